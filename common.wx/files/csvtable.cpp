/*
 * Builds CSV text by appending fields and separators to one string, and reads records back from
 * that string through a separate position. m_recordStart carries the state between AddField,
 * EndRecord and AddRecord, so that a field separator goes only between the fields of a record.
 * Escaping, quoting and splitting are left to CsvString, which is handed the separators and the
 * quote held by the base class.
 */
#include "files/csvtable.h"

namespace mvx {

CsvTable::CsvTable() : m_fieldSeparator(wxS(",")), m_recordSeparator(wxS("\n")), m_quote(DefaultCsvQuote()) {}

CsvTable::CsvTable(const wxString& fieldSeparator, const wxString& recordSeparator, const wxString& quote)
    : m_fieldSeparator(fieldSeparator), m_recordSeparator(recordSeparator), m_quote(quote) {}

CsvTable::~CsvTable() = default;

CsvTableSequential::CsvTableSequential() = default;

CsvTableSequential::CsvTableSequential(const wxString& text) : m_text(text) {}

CsvTableSequential::CsvTableSequential(const wxString& fieldSeparator, const wxString& recordSeparator,
                                       const wxString& quote)
    : CsvTable(fieldSeparator, recordSeparator, quote) {}

CsvTableSequential::CsvTableSequential(const wxString& text, const wxString& fieldSeparator,
                                       const wxString& recordSeparator, const wxString& quote)
    : CsvTable(fieldSeparator, recordSeparator, quote), m_text(text) {}

void CsvTableSequential::Clear() {
    m_text.clear();
    m_recordStart = true;
}

void CsvTableSequential::AddField(const wxString& text) {
    if (!m_recordStart)
        m_text += m_fieldSeparator;
    // The text is escaped before it is quoted, so the enclosing quotes are not escaped themselves.
    // QuoteField is given both separators, since either of them inside a field would otherwise
    // split it on reading.
    m_text += CsvString::QuoteField(m_fieldSeparator + m_recordSeparator, m_quote,
                                    CsvString::EscapeField(text, m_quote));
    m_recordStart = false;
}

void CsvTableSequential::EndRecord() {
    m_text += m_recordSeparator;
    m_recordStart = true;
}

void CsvTableSequential::AddRecord(const CsvString& record) {
    // Closes a record left open by AddField, so that its fields do not run into this one.
    if (!m_recordStart)
        EndRecord();
    for (const wxString& field : record.GetFields())
        AddField(field);
    EndRecord();
}

bool CsvTableSequential::ReadRecord(wxArrayString& fields) {
    if (m_readPos >= m_text.length()) {
        fields.Clear();
        return false;
    }
    CsvString::Split(ReadRecordText(), fields, m_fieldSeparator, m_quote);
    return true;
}

wxString CsvTableSequential::ReadRecordText() {
    CsvString::SkipChars(m_text, m_readPos, m_recordSeparator);
    if (m_readPos >= m_text.length())
        return wxString();
    wxString record = CsvString::GetNextFieldUnmangled(m_text, m_readPos, m_recordSeparator, m_quote);
    // Skipping the separators behind the last record brings the position to the end of the text,
    // so the next ReadRecord returns false instead of one more empty record.
    CsvString::SkipChars(m_text, m_readPos, m_recordSeparator);
    return record;
}

}  // namespace mvx
