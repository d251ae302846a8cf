#pragma once

// One CSV record and the field rules that every CSV reader and writer of the
// program shares: splitting, joining, escaping, quoting and separator
// detection. "line" is the text of one record; "pos" an index into it that
// the scanning routines advance.

#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstddef>

namespace mvx {

// The double quote, as the translation catalogue gives it (itself when no
// catalogue translates it).
wxString DefaultCsvQuote();

class CsvString {
public:
    CsvString();
    // An empty separator is detected from the line first.
    CsvString(const wxString& line, const wxString& separator, const wxString& quote);
    CsvString(const wxArrayString& fields, const wxString& separator, const wxString& quote);
    CsvString(const CsvString&) = default;
    CsvString& operator=(const CsvString&) = default;

    static void Split(const wxString& line, wxArrayString& fields, wxString separator, const wxString& quote);
    static wxString GetNextField(const wxString& line, size_t& pos, const wxString& separator,
                                 const wxString& quote);
    static wxString GetNextFieldUnmangled(const wxString& line, size_t& pos, const wxString& separator,
                                          const wxString& quote);
    static void Join(wxString& out, const wxArrayString& fields, const wxString& separator,
                     const wxString& quote);
    static wxString EscapeField(const wxString& field, const wxString& quote);
    static wxString UnescapeField(const wxString& field, const wxString& quote);
    static wxString QuoteField(const wxString& separator, const wxString& quote, const wxString& field);
    static wxString DetectSeparator(const wxString& line, const wxString& quote);
    static bool HasOpenQuote(const wxString& line, const wxString& quote);
    static void SkipChars(const wxString& line, size_t& pos, const wxString& characters);

    wxString ToString() const;
    wxString ToString(const wxString& separator, const wxString& quote);

    void AddField(const wxString& field) { m_fields.Add(field); }
    const wxArrayString& GetFields() const { return m_fields; }
    wxArrayString& GetFields() { return m_fields; }
    const wxString& GetSeparator() const { return m_separator; }
    void SetSeparator(const wxString& separator) { m_separator = separator; }
    const wxString& GetQuote() const { return m_quote; }
    void SetQuote(const wxString& quote) { m_quote = quote; }

private:
    wxArrayString m_fields;
    wxString m_separator;
    wxString m_quote;
};

}  // namespace mvx
