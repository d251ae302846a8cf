/*
 * Writes and reads CSV text through a common base that keeps file name, separator and quote and
 * closes the current file before it creates or opens another. CsvFileSequential writes straight to
 * a file handle, and its record-start flag decides whether a separator goes before the next field.
 * CsvTextFile works on lines in memory: opening converts the whole file, splits it, picks a
 * separator if none is set and joins records that span lines, after which ReadLine and ReadRecord
 * step through the result by index.
 */
#include "files/csvfile.h"

#include "files/filehelpers.h"

#include <wx/filename.h>
#include <wx/log.h>

#include <string>

namespace mvx {
namespace {

// The text must not be empty, as its first character is read unchecked.
bool StartsWithAsciiLetter(const wxString& text) {
    const wxUniChar c = text[0];
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// True when the bytes are a byte-order mark of UTF-16 or UTF-8 and nothing else, which is a valid
// file with no text.
bool IsBomOnly(const std::string& b) {
    return b == "\xFF\xFE" || b == "\xFE\xFF" || b == "\xEF\xBB\xBF";
}

}  // namespace

// ---------------------------------------------------------------- CsvFile

CsvFile::CsvFile() : m_quote(DefaultCsvQuote()) {}
CsvFile::CsvFile(const wxString& fileName) : m_fileName(fileName), m_quote(DefaultCsvQuote()) {}
CsvFile::CsvFile(const wxString& separator, const wxString& quote) : m_separator(separator), m_quote(quote) {}
CsvFile::CsvFile(const wxString& fileName, const wxString& separator, const wxString& quote)
    : m_fileName(fileName), m_separator(separator), m_quote(quote) {}
CsvFile::~CsvFile() = default;

// For example, 42 is handed to WriteField as \42, while Pump goes unchanged. A first letter
// outside a to z and A to Z, such as an umlaut, gets the backslash too.
bool CsvFile::WriteTextField(const wxString& text) {
    if (!text.empty() && !StartsWithAsciiLetter(text))
        return WriteField(wxS("\\") + text);
    return WriteField(text);
}

bool CsvFile::Close() { return DoClose(); }

bool CsvFile::Create(const wxString& fileName) {
    // The name changes before the old file is closed. That works because DoClose uses the handle
    // or the lines in memory and not the name.
    m_fileName = fileName;
    return Create();
}

bool CsvFile::Create() {
    // Close also returns false when nothing was open, so its result says nothing about whether to
    // go on.
    Close();
    return DoCreate();
}

bool CsvFile::Open(const wxMBConv& conv) {
    Close();
    return DoOpen(conv);
}

bool CsvFile::Open(const wxString& fileName, const wxMBConv& conv) {
    m_fileName = fileName;
    return Open(conv);
}

// ------------------------------------------------------ CsvFileSequential

CsvFileSequential::CsvFileSequential() = default;

// The result of opening is dropped here; callers find it out with IsOpened.
CsvFileSequential::CsvFileSequential(const wxString& fileName) : CsvFile(fileName) { DoOpen(wxConvAuto()); }

CsvFileSequential::CsvFileSequential(const wxString& separator, const wxString& quote)
    : CsvFile(separator, quote) {}

CsvFileSequential::CsvFileSequential(const wxString& fileName, const wxString& separator, const wxString& quote)
    : CsvFile(fileName, separator, quote) {
    DoOpen(wxConvAuto());
}

CsvFileSequential::~CsvFileSequential() {
    // Closing has to happen in this destructor: by the time the base destructor runs, this class's
    // DoClose can no longer be reached. CsvTextFile does the same.
    Close();
    if (m_file.IsOpened())
        m_file.Close();
}

void CsvFileSequential::Reset() {
    if (m_file.IsOpened())
        m_file.Seek(0);
    m_recordStart = true;
}

bool CsvFileSequential::Exists() const { return wxFileName::FileExists(m_fileName); }

bool CsvFileSequential::IsOpened() const { return m_file.IsOpened(); }

bool CsvFileSequential::Eof() const { return !m_file.IsOpened() || m_file.Eof(); }

bool CsvFileSequential::WriteText(const wxString& text) {
    // Empty text succeeds even without an open file, so an empty separator is no error, but
    // success here does not prove that a file is open.
    if (text.empty())
        return true;
    if (!m_file.IsOpened())
        return false;
    wxLogNull quiet;
    return WriteUtf16Text(m_file, text);
}

bool CsvFileSequential::WriteField(const wxString& text) {
    if (!m_recordStart && !WriteText(m_separator))
        return false;
    // Cleared before the text is written, so that a first field that writes nothing still counts
    // and the next one gets its separator.
    m_recordStart = false;
    return WriteText(CsvString::QuoteField(m_separator, m_quote, CsvString::EscapeField(text, m_quote)));
}

bool CsvFileSequential::WriteRawField(const wxString& text) {
    if (!m_recordStart && !WriteText(m_separator))
        return false;
    return WriteText(text);
}

bool CsvFileSequential::EndRecord() {
    wxLogNull quiet;
    if (!m_file.IsOpened() || !WriteUtf16LineEnd(m_file))
        return false;
    m_recordStart = true;
    return true;
}

bool CsvFileSequential::WriteRecord(const CsvString& record) {
    bool ok = true;
    // A record begun with WriteField is ended first, so the new one starts on its own line.
    if (!m_recordStart)
        ok = EndRecord();
    // The call stands before the flag so that it runs even after an earlier failure; the same
    // holds for EndRecord below.
    ok = WriteText(record.ToString()) && ok;
    return EndRecord() && ok;
}

bool CsvFileSequential::ReadRecord(wxArrayString& fields) {
    fields.Clear();
    return false;
}

wxString CsvFileSequential::ReadLine() { return wxString(); }

bool CsvFileSequential::DoOpen(const wxMBConv&) {
    wxLogNull quiet;  // the callers report, the library shows nothing
    // With the flag set, closing a file that was only read does not try to write a line end to it.
    m_recordStart = true;
    return m_file.Open(m_fileName, wxFile::read, wxS_DEFAULT);
}

bool CsvFileSequential::DoCreate() {
    wxLogNull quiet;
    m_recordStart = true;
    // The second argument lets an existing file be overwritten, whereas CsvTextFile::DoCreate
    // refuses one.
    if (!m_file.Create(m_fileName, true, wxS_DEFAULT))
        return false;
    WriteUtf16Bom(m_file);  // the file is created even when this fails
    return true;
}

bool CsvFileSequential::DoClose() {
    if (!m_file.IsOpened())
        return false;
    // A record still open gets its line end before the handle goes.
    if (!m_recordStart)
        EndRecord();
    return m_file.Close();
}

// ------------------------------------------------------------ CsvTextFile

CsvTextFile::CsvTextFile() = default;
CsvTextFile::CsvTextFile(const wxString& fileName) : CsvFile(fileName) {}
CsvTextFile::CsvTextFile(const wxString& separator, const wxString& quote) : CsvFile(separator, quote) {}
CsvTextFile::CsvTextFile(const wxString& fileName, const wxString& separator, const wxString& quote)
    : CsvFile(fileName, separator, quote) {}

CsvTextFile::~CsvTextFile() {
    Close();
    m_lines.clear();
}

void CsvTextFile::Reset() {
    m_lines.clear();
    m_pending.clear();
    m_readIndex = 0;
}

bool CsvTextFile::Exists() const { return wxFileName::FileExists(m_fileName); }

bool CsvTextFile::IsOpened() const { return m_opened; }

bool CsvTextFile::Eof() const { return m_readIndex >= m_lines.size(); }

bool CsvTextFile::WriteField(const wxString& text) {
    if (!m_pending.empty())
        m_pending += m_separator;
    m_pending += CsvString::QuoteField(m_separator, m_quote, CsvString::EscapeField(text, m_quote));
    return true;
}

bool CsvTextFile::EndRecord() {
    m_lines.push_back(m_pending);
    m_pending.clear();
    return true;
}

// Returns true past the last line as well, with the fields of an empty text, so callers must test
// Eof before each read.
bool CsvTextFile::ReadRecord(wxArrayString& fields) {
    CsvString::Split(ReadLine(), fields, m_separator, m_quote);
    return true;
}

wxString CsvTextFile::ReadLine() {
    if (m_readIndex >= m_lines.size())
        return wxString();
    return m_lines[m_readIndex++];
}

bool CsvTextFile::DoOpen(const wxMBConv& conv) {
    wxLogNull quiet;
    // Cleared first, so that a failed open leaves the object closed and without lines.
    m_opened = false;
    m_lines.clear();
    std::string bytes;
    if (m_fileName.empty() || !wxFileName::FileExists(m_fileName) || !ReadFileBytes(m_fileName, bytes))
        return false;
    return OpenBytes(bytes, conv);
}

bool CsvTextFile::OpenBytes(const std::string& bytes, const wxMBConv& conv) {
    Close();
    m_opened = false;
    m_lines.clear();
    wxString text;
    if (!bytes.empty()) {
        text = wxString(bytes.data(), conv, bytes.size());
        // A converter that cannot read the bytes yields empty text, just as a file holding only a
        // byte-order mark does; the check tells the two apart.
        if (text.empty() && !IsBomOnly(bytes))
            return false;  // the converter rejected the bytes
    }
    m_lines = SplitLines(text);
    m_opened = true;
    m_pending.clear();
    m_readIndex = 0;
    // A separator found here stays in the object and is used for later files too, unless
    // SetSeparator replaces it.
    if (m_separator.empty() && !m_lines.empty())
        m_separator = CsvString::DetectSeparator(m_lines.front(), m_quote);
    JoinSplitRecords();
    return true;
}

// A line with an odd number of quotes continues on the next one. The quote
// count of a joined line is kept as a running parity, so a long file with an
// unclosed quote near its start joins in linear time.
void CsvTextFile::JoinSplitRecords() {
    if (m_lines.size() < 2)
        return;
    const bool oneCharQuote = m_quote.length() == 1;
    auto oddQuotes = [&](const wxString& line) {
        size_t count = 0;
        if (oneCharQuote)
            for (wxUniChar c : line)
                if (c == m_quote[0])
                    ++count;
        return count % 2 == 1;
    };
    std::vector<wxString> joined;
    joined.reserve(m_lines.size());
    size_t i = 0;
    while (i < m_lines.size()) {
        wxString line = std::move(m_lines[i++]);
        if (CsvString::HasOpenQuote(line, m_quote)) {
            bool open = true;
            while (open && i < m_lines.size()) {
                const wxString& next = m_lines[i++];
                line += wxS("\\n");
                line += next;
                // An odd count flips the state and an even one keeps it. With the double quote as
                // quote, the lines a;"b then c then d";e hold 1, 0 and 1 quotes: the first opens,
                // the second stays inside, the third closes, and all three become one line. The
                // breaks between them are stored as a backslash and the letter n. A quote that is
                // not closed takes in everything to the end.
                open = open != oddQuotes(next);
            }
        }
        joined.push_back(std::move(line));
    }
    m_lines = std::move(joined);
}

bool CsvTextFile::DoCreate() {
    wxLogNull quiet;
    if (m_fileName.empty() || wxFileName::FileExists(m_fileName))
        return false;
    wxFile file;
    // Creating without overwrite also fails if the file appeared after the check above.
    if (!file.Create(m_fileName, false, wxS_DEFAULT))
        return false;
    file.Close();
    m_lines.clear();
    m_pending.clear();
    m_readIndex = 0;
    m_opened = true;
    return true;
}

bool CsvTextFile::DoClose() {
    if (!m_opened)
        return false;
    if (!m_pending.empty())
        EndRecord();
    m_lines.clear();
    m_readIndex = 0;
    m_opened = false;
    return true;
}

}  // namespace mvx
