/*
 * Turns the text of numbers into values and back, working on UTF-8 bytes with std::from_chars and
 * std::to_chars so that the user's locale has no say. The two number parsers trim the text,
 * require the whole of it to be consumed and write their output argument only on success. The list
 * parser splits at commas and hands each token that isn't blank to the unsigned parser.
 */
#include "views/developervaluelist.h"

#include <wx/tokenzr.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace devnum {
namespace {

std::string Trimmed(const wxString& text) {
    wxString t = text;
    t.Trim(true).Trim(false);
    return std::string(t.utf8_str());
}

}  // namespace

ParseError ParseUnsigned(const wxString& text, uint64_t max, uint64_t& value) {
    const std::string s = Trimmed(text);
    int base = 10;
    size_t start = 0;
    // A bare "0x" fails the length test, is read as decimal, stops at the "x" and is refused.
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X'))
        base = 16, start = 2;
    if (start >= s.size())
        return ParseError::NotANumber;
    uint64_t parsed = 0;
    const char* first = s.data() + start;
    const char* last = s.data() + s.size();
    const auto [end, error] = std::from_chars(first, last, parsed, base);
    // An overflow passes this test so that the trailing-character check comes first: twenty nines
    // followed by "x" is no number, twenty nines alone are out of range.
    if (end == first || (error != std::errc() && error != std::errc::result_out_of_range))
        return ParseError::NotANumber;
    if (end != last)
        return ParseError::NotANumber;
    if (error == std::errc::result_out_of_range || parsed > max)
        return ParseError::OutOfRange;
    value = parsed;
    return ParseError::None;
}

ParseError ParseFloat(const wxString& text, double& value) {
    const std::string s = Trimmed(text);
    if (s.empty())
        return ParseError::NotANumber;
    const char* first = s.data();
    const char* last = s.data() + s.size();
    // std::from_chars takes a leading minus but no plus, so the plus is skipped here.
    if (*first == '+')
        ++first;
    double parsed = 0;
    const auto [end, error] = std::from_chars(first, last, parsed, std::chars_format::general);
    if (end == first || end != last)
        return ParseError::NotANumber;
    // "1e39" fits a double but not a float and is out of range, as is "inf"; "nan" counts as no
    // number.
    if (error == std::errc::result_out_of_range || !std::isfinite(parsed) ||
        std::fabs(parsed) > std::numeric_limits<float>::max())
        return std::isnan(parsed) ? ParseError::NotANumber : ParseError::OutOfRange;
    if (error != std::errc())
        return ParseError::NotANumber;
    value = parsed;
    return ParseError::None;
}

wxString FormatFloat(double value) {
    // The largest double needs 309 digits before the point, so sign, point and six decimals still
    // fit.
    char buffer[400];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    if (error != std::errc())
        return wxString();
    return wxString::FromAscii(buffer, static_cast<size_t>(end - buffer));
}

size_t CountTokens(const wxString& text) {
    wxStringTokenizer tokens(text, L",", wxTOKEN_DEFAULT);
    return tokens.CountTokens();
}

ValueList ParseValueList(const wxString& text) {
    ValueList list;
    wxStringTokenizer tokens(text, L",", wxTOKEN_DEFAULT);
    // "5,,0x10," gives 5, 0 and 16.
    while (tokens.HasMoreTokens()) {
        const wxString token = tokens.GetNextToken();
        wxString trimmed = token;
        trimmed.Trim(true).Trim(false);
        uint64_t value = 0;
        if (!trimmed.empty()) {
            const ParseError error = ParseUnsigned(trimmed, std::numeric_limits<uint32_t>::max(), value);
            if (error != ParseError::None) {
                list.error = error;
                list.badToken = trimmed;
                // On an error the values read so far are dropped, so a caller gets a whole list or
                // none.
                list.values.clear();
                return list;
            }
        }
        list.values.push_back(static_cast<uint32_t>(value));
    }
    return list;
}

}  // namespace devnum
