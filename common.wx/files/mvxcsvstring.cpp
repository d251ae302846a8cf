/*
 * Splits a line of separated values into fields and joins fields back into a line, with quotes,
 * escapes and a separator guessed from the line when none is given. Split walks a position through
 * the line with GetNextField, which cuts out the raw text, trims it, strips the quotes and then
 * undoes the escapes. Join goes the other way and escapes each field before it is quoted.
 */
#include "files/mvxcsvstring.h"

#include <wx/intl.h>

namespace mvx {
namespace {

// The tab is left out because it can be a separator; skipping it would swallow empty fields.
const wxString kBlanks = wxS(" \n\r");

bool StartsWithAt(const wxString& line, size_t pos, const wxString& what) {
    if (what.empty() || pos + what.length() > line.length())
        return false;
    return line.compare(pos, what.length(), what) == 0;
}

bool IsSeparatorChar(wxUniChar c) { return c == ',' || c == ';' || c == '\t'; }

bool IsTrailingSpace(wxUniChar c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The field scan treats a character as a quote only when the quote text is
// exactly one character.
bool IsQuoteChar(const wxString& quote, wxUniChar c) { return quote.length() == 1 && quote[0] == c; }

}  // namespace

wxString DefaultCsvQuote() { return wxGetTranslation(wxS("\"")); }

CsvString::CsvString() : m_separator(wxS(",")), m_quote(DefaultCsvQuote()) {}

CsvString::CsvString(const wxString& line, const wxString& separator, const wxString& quote)
    : m_separator(separator), m_quote(quote) {
    // The detected separator is stored, so that ToString later joins with the one the line was
    // split by.
    if (m_separator.empty())
        m_separator = DetectSeparator(line, quote);
    Split(line, m_fields, m_separator, m_quote);
}

CsvString::CsvString(const wxArrayString& fields, const wxString& separator, const wxString& quote)
    : m_fields(fields), m_separator(separator), m_quote(quote) {}

void CsvString::SkipChars(const wxString& line, size_t& pos, const wxString& characters) {
    const size_t n = line.length();
    // A byte order mark, in either byte order, is passed over at the very start of the line only.
    if (pos == 0 && n > 0 && (line[0] == wxUniChar(0xFEFF) || line[0] == wxUniChar(0xFFFE)))
        pos = 1;
    while (pos < n && characters.find(line[pos]) != wxString::npos)
        ++pos;
}

// A call leaves pos on the separator after the field, and the next call steps over it. For a,b the
// first call returns a with pos 1, the second b with pos 3.
wxString CsvString::GetNextFieldUnmangled(const wxString& line, size_t& pos, const wxString& separator,
                                          const wxString& quote) {
    const size_t n = line.length();
    SkipChars(line, pos, kBlanks);
    if (pos >= n) {
        pos = n;
        return wxString();
    }
    if (StartsWithAt(line, pos, separator)) {
        pos += separator.length();
        // A separator at the end of the line stands for one last empty field, so "a," gives two
        // fields.
        if (pos >= n)
            return wxString();
    }
    // Without a separator no position ends a field, so the rest of the line
    // is one field; scanning for an empty separator would never advance.
    bool inQuotes = false;
    size_t i = pos;
    for (; i < n; ++i) {
        const wxUniChar c = line[i];
        // A doubled quote switches twice and so leaves the state as it was.
        if (IsQuoteChar(quote, c)) {
            inQuotes = !inQuotes;
            continue;
        }
        if (!inQuotes && StartsWithAt(line, i, separator))
            break;
    }
    if (i >= n && inQuotes) {
        // an unclosed quote swallows the rest of the line
        pos = n;
        return wxString();
    }
    wxString field = line.substr(pos, i - pos);
    pos = i;
    SkipChars(line, pos, kBlanks);
    return field;
}

wxString CsvString::GetNextField(const wxString& line, size_t& pos, const wxString& separator,
                                 const wxString& quote) {
    wxString field = GetNextFieldUnmangled(line, pos, separator, quote);
    size_t end = field.length();
    // Trimming comes before the quote check, so blanks after a closing quote do not hide it, and
    // blanks inside the quotes survive.
    while (end > 0 && IsTrailingSpace(field[end - 1]))
        --end;
    field.Truncate(end);
    if (field.length() >= 2 && IsQuoteChar(quote, field[0]) && IsQuoteChar(quote, field.Last()))
        field = field.substr(1, field.length() - 2);
    return UnescapeField(field, quote);
}

void CsvString::Split(const wxString& line, wxArrayString& fields, wxString separator, const wxString& quote) {
    fields.Clear();
    if (separator.empty())
        separator = DetectSeparator(line, quote);
    size_t pos = 0;
    while (pos < line.length())
        fields.Add(GetNextField(line, pos, separator, quote));
}

wxString CsvString::EscapeField(const wxString& field, const wxString& quote) {
    wxString out = field;
    if (!quote.empty())
        out.Replace(quote, quote + quote);
    out.Replace(wxS("\t"), wxS("\\t"));
    return out;
}

wxString CsvString::UnescapeField(const wxString& field, const wxString& quote) {
    wxString out = field;
    out.Replace(wxS("\\n"), wxS("\n"));
    out.Replace(wxS("\\t"), wxS("\t"));
    if (!quote.empty())
        out.Replace(quote + quote, quote);
    // Done last: a leading \n has already become a line break here, and dropping the backslash
    // first would leave a plain n.
    if (!out.empty() && out[0] == '\\')
        out.erase(0, 1);
    return out;
}

// Expects a field that went through EscapeField: a"b becomes a""b there and "a""b" here. Escaping
// after quoting would double the outer quotes as well.
wxString CsvString::QuoteField(const wxString& separator, const wxString& quote, const wxString& field) {
    bool needs = false;
    for (wxUniChar c : field) {
        if (c == '\n' || c == '\'' || separator.find(c) != wxString::npos || quote.find(c) != wxString::npos) {
            needs = true;
            break;
        }
    }
    return needs ? quote + field + quote : field;
}

void CsvString::Join(wxString& out, const wxArrayString& fields, const wxString& separator,
                     const wxString& quote) {
    out.clear();
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out += separator;
        out += QuoteField(separator, quote, EscapeField(fields[i], quote));
    }
}

wxString CsvString::DetectSeparator(const wxString& line, const wxString& quote) {
    const bool hasComma = line.find(',') != wxString::npos;
    const bool hasSemicolon = line.find(';') != wxString::npos;
    const bool hasTab = line.find('\t') != wxString::npos;
    const int kinds = int(hasComma) + int(hasSemicolon) + int(hasTab);
    if (kinds == 1)
        return hasComma ? wxS(",") : hasSemicolon ? wxS(";") : wxS("\t");

    const size_t q = quote.empty() ? wxString::npos : line.find(quote);
    if (q != wxString::npos) {
        // With several candidates, the separator beside the first quote wins: in a;"b,c" it is the
        // semicolon before the quote.
        for (size_t i = q; i > 0; --i) {
            const wxUniChar c = line[i - 1];
            if (IsSeparatorChar(c))
                return wxString(c);
            if (c != ' ')
                break;
        }
        // No separator stands before the quote, so look behind the closing one: "a,b";c gives the
        // semicolon.
        bool inQuotes = false;
        for (size_t i = q; i < line.length(); ++i) {
            const wxUniChar c = line[i];
            if (IsQuoteChar(quote, c)) {
                inQuotes = !inQuotes;
                continue;
            }
            if (inQuotes)
                continue;
            if (IsSeparatorChar(c))
                return wxString(c);
            if (c != ' ')
                break;
        }
    }
    // No quote decides, so the order is tab, semicolon, comma; 1,5;2,5 is split at the semicolon.
    if (hasTab)
        return wxS("\t");
    if (hasSemicolon)
        return wxS(";");
    if (hasComma)
        return wxS(",");
    return wxString();
}

bool CsvString::HasOpenQuote(const wxString& line, const wxString& quote) {
    size_t pos = 0;
    SkipChars(line, pos, kBlanks);
    if (pos >= line.length())
        return false;
    if (quote.length() != 1)
        return false;
    // Doubled quotes add two and keep the count even; a,"b has one quote and is open.
    size_t count = 0;
    for (wxUniChar c : line)
        if (c == quote[0])
            ++count;
    return count % 2 == 1;
}

wxString CsvString::ToString() const {
    wxString out;
    Join(out, m_fields, m_separator, m_quote);
    return out;
}

// The new separator and quote stay in the object and also apply to later calls of the version
// without arguments.
wxString CsvString::ToString(const wxString& separator, const wxString& quote) {
    m_separator = separator;
    m_quote = quote;
    return ToString();
}

}  // namespace mvx
