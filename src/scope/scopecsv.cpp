/*
 * Turns a recording into spreadsheet text and writes it to disk. ExportCsv has MakeCsvBytes build
 * the whole file in memory and then writes it in one go. Text passes through Field, which escapes
 * and quotes, while samples take the shorter way through Number, as there can be very many of
 * them. Both append to one Utf16Bytes buffer.
 */
#include "scope/scopecsv.h"

#include "files/filehelpers.h"
#include "files/mvxcsvstring.h"
#include "scope/scopetexts.h"

#include <wx/intl.h>

#include <cerrno>
#include <charconv>
#include <cstring>

namespace scopecsv {

namespace {

// UTF-16LE code units appended to a byte string.
class Utf16Bytes {
public:
    void Reserve(size_t n) { m_bytes.reserve(n); }
    // Low byte first by arithmetic, so the result is little-endian on any processor.
    void Unit(uint16_t u) {
        m_bytes.push_back(char(u & 0xff));
        m_bytes.push_back(char(u >> 8));
    }
    void Units(const std::vector<uint16_t>& units) {
        for (uint16_t u : units)
            Unit(u);
    }
    void Text(const wxString& text) {
        for (wxUniChar ch : text) {
            const uint32_t c = ch.GetValue();
            // Beyond 16 bits a surrogate pair is needed: U+1F600 leaves 0xF600 after the
            // subtraction and becomes 0xD83D, 0xDE00.
            if (c >= 0x10000) {
                Unit(uint16_t(0xd800 + ((c - 0x10000) >> 10)));
                Unit(uint16_t(0xdc00 + ((c - 0x10000) & 0x3ff)));
            } else {
                Unit(uint16_t(c));
            }
        }
    }
    // ASCII bytes as code units: the numbers, which never leave ASCII
    // except for the decimal point.
    void Ascii(const char* p, size_t n, uint16_t point) {
        for (size_t i = 0; i < n; ++i)
            Unit(p[i] == '.' ? point : uint16_t(uint8_t(p[i])));
    }
    std::string Take() { return std::move(m_bytes); }

private:
    std::string m_bytes;
};

void Field(Utf16Bytes& out, const wxString& text, const Format& f) {
    // Escaping comes first, on the bare text, so that the enclosing quotes are not escaped
    // themselves.
    out.Text(mvx::CsvString::QuoteField(f.separator, f.quote, mvx::CsvString::EscapeField(text, f.quote)));
}

// "%f" as printf writes it (six decimals, no grouping), with the locale's
// decimal point.
void Number(Utf16Bytes& out, double v, uint16_t point, bool quoted, const wxString& quote) {
    // The largest double has 309 digits before the point; with sign, point and six decimals that
    // is 317 characters, so 400 is enough.
    char buffer[400];
    const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 6);
    const size_t n = r.ec == std::errc() ? size_t(r.ptr - buffer) : 0;
    if (quoted)
        out.Text(quote);
    out.Ascii(buffer, n, point);
    if (quoted)
        out.Text(quote);
}

}  // namespace

wxChar LocaleDecimalPoint() {
    const wxString point = wxLocale::GetInfo(wxLOCALE_DECIMAL_POINT, wxLOCALE_CAT_NUMBER);
    // Number puts in exactly one code unit for the point, so an empty or longer locale text falls
    // back to a dot.
    return point.length() == 1 ? wxChar(point[0]) : wxChar('.');
}

std::string MakeCsvBytes(const mvx::ScopeData& data, const Format& format) {
    Utf16Bytes out;
    const uint32_t samples = data.GetSampleCount();
    std::vector<uint32_t> channels;
    // The list is made once and used for both the header and the samples, which keeps the columns
    // in step.
    for (uint32_t c = 0; c < data.GetChannelCount(); ++c)
        if (data.IsChannelValid(c))
            channels.push_back(c);
    // About 12 code units a field.
    out.Reserve(size_t(samples) * (channels.size() + 1) * 24 + 256);
    out.Unit(0xfeff);

    const wxDateTime start = data.GetStartTime();
    // Without a valid start time the date and its separator are both dropped, and the comment
    // becomes the first field.
    if (start.IsValid()) {
        Field(out, start.Format("%x %X"), format);
        out.Text(format.separator);
    }
    Field(out, data.GetComment(), format);
    out.Text("\r\n");

    Field(out, scopetext::Timestamp.GetText(), format);
    for (uint32_t c : channels) {
        const ScopeChannelInfo& info = data.GetChannelInfo(c);
        wxString name = info.GetName();
        if (!info.GetUnit().empty())
            name += " [" + info.GetUnit() + "]";
        out.Text(format.separator);
        Field(out, name, format);
    }
    out.Text("\r\n");

    // The loop below includes the last index, so an empty recording must leave before it.
    if (samples == 0)
        return out.Take();
    // A number holding the separator is quoted, as the writer quotes any
    // such field.
    const uint16_t point = uint16_t(format.decimalPoint);
    // With a comma as both separator and decimal point, 1.5 is written as "1,500000" in quotes;
    // otherwise it would split into two fields.
    const bool quoted = format.separator.length() == 1 && format.separator[0] == format.decimalPoint;
    // Converted once here, since it is appended before every value of every sample.
    std::vector<uint16_t> separator;
    for (wxUniChar ch : format.separator)
        separator.push_back(uint16_t(ch.GetValue()));
    const uint32_t last = data.GetLastIndex();
    for (uint32_t s = data.GetFirstIndex(); s <= last; ++s) {
        Number(out, data.GetSampleTime(s), point, quoted, format.quote);
        for (uint32_t c : channels) {
            out.Units(separator);
            Number(out, data.GetSampleValue(c, s), point, quoted, format.quote);
        }
        // The sample records end with LF alone, as spreadsheets read them.
        out.Unit('\n');
    }
    return out.Take();
}

bool ExportCsv(const mvx::ScopeData& data, const Format& format, const wxString& path, wxString* error) {
    const std::string bytes = MakeCsvBytes(data, format);
    if (mvx::WriteFileAtomically(path, {std::string_view(bytes)}) == mvx::ReplaceFileError::None)
        return true;
    if (error)
        *error = wxString(std::strerror(errno));
    return false;
}

}  // namespace scopecsv
