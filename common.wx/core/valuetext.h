#pragma once

// Measured values and settings as people read them: a number with a chosen
// count of decimals or in an automatic form, the locale's decimal separator,
// optional digit groups, and a unit with its own prefix and suffix text.
// Numbers are printed by the C library; the separator searched for in the
// print is the toolkit locale's decimal point (the application sets both
// from one locale at start-up).

#include <wx/string.h>

#include <cstdint>

namespace mvx {

// The toolkit locale's decimal point ("." when it gives none).
wxString LocaleDecimalPoint();

// A C print format for a double with conversion "f": precision below 0
// means the C default (or none, with a width), width below 0 none.
wxString BuildPrintfFormat(int32_t precision, int32_t width);
// prefix, unit, suffix; the unit in square brackets when it starts with a digit.
wxString FormatUnit(const wxString& unit, const wxString& prefix, const wxString& suffix);
// About 7 significant digits; from 1e10 on an exponent in steps of three.
wxString FormatAutomatic(int32_t width, double value, const wxString& groupSeparator);
wxString FormatFixed(int32_t width, const wxString& unit, const wxString& prefix, const wxString& suffix,
                     double value, int32_t decimals);
// precision below 0: the automatic form (grouped), else the fixed form.
wxString FormatValueWithUnit(const wxString& unit, int32_t precision, int32_t width, const wxString& groupSeparator,
                             const wxString& prefix, const wxString& suffix, double value);
// No unit, no grouping; NaN gives the empty text.
wxString FormatPlainNumber(double value, int32_t precision, int32_t width);

bool AppendIfNotEmpty(wxString& text, const wxString& addition);
bool AppendCharsIfNotEmpty(wxString& text, wxUniChar character, size_t count);

wxString FormatInt64(int64_t value);
wxString FormatUInt64(uint64_t value);
// Upper-case digits; digits -1: as many as needed, else at least that many
// (a negative count behaves as none). A signed value prints its 64-bit pattern.
wxString FormatHex(int32_t digits, int64_t value, const wxString& prefix, const wxString& suffix);
wxString FormatHex(int32_t digits, uint64_t value, const wxString& prefix, const wxString& suffix);
wxString FormatBoolDigit(bool value);

// The first "." becomes the locale decimal separator, and back.
void ToLocaleDecimalPoint(wxString& text);
void FromLocaleDecimalPoint(wxString& text);
wxString StripTrailingZeros(const wxString& text, bool keepOneZero);
wxString InsertDigitGroups(const wxString& text, const wxString& groupSeparator, const wxString& fractionSeparator,
                           int32_t groupSize);

}  // namespace mvx
