#pragma once

// The number texts of the developer window: the comma-separated value
// lists and the grid cells. Every conversion is the C locale's whatever the
// user's locale, a text that is no number is refused rather than read as
// 0, and a number outside its field is refused rather than cut or
// saturated.

#include <wx/string.h>

#include <cstdint>
#include <vector>

namespace devnum {

enum class ParseError { None, NotANumber, OutOfRange };

// Decimal digits, or hexadecimal after "0x"; blanks around are skipped. A
// leading zero is an ordinary decimal digit ("010" is ten): read as octal,
// a table pasted with padded numbers would turn "09" into 0 without a word.
ParseError ParseUnsigned(const wxString& text, uint64_t max, uint64_t& value);
// A decimal floating-point number within the range of a 32-bit float.
ParseError ParseFloat(const wxString& text, double& value);
// "%f" with a decimal point.
wxString FormatFloat(double value);

struct ValueList {
    ParseError error = ParseError::None;
    // The token the error names.
    wxString badToken;
    // One value per token, in order.
    std::vector<uint32_t> values;
};

// The tokens of the text split at commas: a token between two commas that
// holds nothing stands for 0, a comma at the end opens no token.
size_t CountTokens(const wxString& text);
ValueList ParseValueList(const wxString& text);

}  // namespace devnum
