#pragma once

// Numbers as wide text without the GUI toolkit: the value text conversions
// of the C library, and the number formatting toolkit (real numbers under an
// options word, grouped integers, hexadecimal, clock times, days and dates,
// locating the number inside a text). The decimal separator is the C
// library's locale decimal point of the calling thread.
//
// Texts passed as `const wchar_t*` may be null: a null group separator means
// no grouping, a null NaN or infinity text an empty result for that value.

#include <cstdint>
#include <string>

namespace mv {

using NumberFormatFlags = uint32_t;
enum : NumberFormatFlags {
    NumFmtPlus = 0x0001,
    NumFmtSigned = 0x0002,
    NumFmtZeroFill = 0x0004,
    NumFmtStripZeros = 0x0008,
    NumFmtForcePoint = 0x0010,
    NumFmtMaskNegative = 0x0020,
    NumFmtUpper = 0x0040,
    NumFmtSiPrefix = 0x0080,
    NumFmtMicroSign = 0x0100,
    NumFmtBlankBeforeExponent = 0x0200,
    NumFmtCompactExponent = 0x1000,
    NumFmtTimesTen = 0x4000,
    NumFmtShowExponent = 0x8000,
};

// Value text conversions: "%.16g", "%.7g" and base-10 integers.
std::wstring DoubleToText(double value);
std::wstring FloatToText(float value);
std::wstring Int64ToText(int64_t value);
std::wstring UInt64ToText(uint64_t value);

// Precision: 0..100 fixed decimals (at most 15 written), above 100
// significant digits (precision - 100), negative automatic (15 significant
// digits, trailing zeros dropped).
std::wstring FormatReal(double value, int32_t precision, NumberFormatFlags flags, int32_t groupSize,
                        const wchar_t* groupSeparator, const wchar_t* nanText, const wchar_t* infText,
                        wchar_t pointMarker);
std::wstring FormatInt64Grouped(int64_t value, NumberFormatFlags flags, int32_t groupSize,
                                const wchar_t* groupSeparator);
std::wstring FormatUInt64Digits(uint64_t value);
// digits < 0: as many as needed; width < 0: no padding (low 8 bits count).
std::wstring FormatHexDigits(int64_t value, int32_t digits, int32_t width, NumberFormatFlags flags,
                             int32_t groupSize, const wchar_t* groupSeparator);
std::wstring FormatUHexDigits(uint64_t value, int32_t digits, int32_t width, NumberFormatFlags flags,
                              int32_t groupSize, const wchar_t* groupSeparator);
std::wstring FormatHexC(int64_t value, int32_t digits, bool maskNegative);
std::wstring FormatInt64WithHex(int64_t value, int32_t digits);
std::wstring FormatUInt64WithHex(uint64_t value, int32_t digits);
std::wstring SiPrefix(int32_t exponent, bool microSign);
std::wstring FormatExponent(int32_t exponent, bool compact);

std::wstring FormatClockTime(double seconds, int32_t precision, NumberFormatFlags flags, int32_t groupSize,
                             const wchar_t* groupSeparator, const wchar_t* nanText, const wchar_t* infText,
                             wchar_t pointMarker);
// Seconds since 1970-01-01 00:00 UTC as "YYYY-MM-DD", or "invalid" outside
// 1969-12-31 12:00:00 .. 3001-01-01 13:59:59.
std::wstring FormatDateUtc(double seconds);
std::wstring FormatDateTimeUtc(double seconds, int32_t precision, int32_t width, NumberFormatFlags flags,
                               int32_t groupSize, const wchar_t* groupSeparator, const wchar_t* nanText,
                               const wchar_t* infText, wchar_t pointMarker);
std::wstring FormatDays(double seconds, int32_t width, NumberFormatFlags flags, int32_t groupSize,
                        const wchar_t* groupSeparator, const wchar_t* nanText, const wchar_t* infText,
                        wchar_t pointMarker);
std::wstring FormatDaysAndTime(double seconds, int32_t precision, int32_t width, NumberFormatFlags flags,
                               int32_t groupSize, const wchar_t* groupSeparator, const wchar_t* nanText,
                               const wchar_t* infText, wchar_t pointMarker);

// Indexes of the first digit, the decimal separator and the last fraction
// digit; -1 for each one absent.
struct NumberLocation {
    int32_t firstDigit = -1;
    int32_t separator = -1;
    int32_t lastFractionDigit = -1;
};
NumberLocation LocateNumber(const std::wstring& text);
// prefix, integer and fraction are appended to; separator and rest are set
// (rest only where the text goes on after the number).
void SplitNumberText(const std::wstring& text, std::wstring& prefix, std::wstring& integer,
                     std::wstring& separator, std::wstring& fraction, std::wstring& rest);

// Support functions.
uint64_t RoundToUInt64(double x);
bool IsNegative32(int32_t value);
int64_t MaskNegativeToDigits(int32_t digits, int64_t value);
wchar_t DecimalPointChar();
wchar_t ThousandsSeparatorChar();
bool IsDecimalDigit(wchar_t c);
bool IsHexDigit(wchar_t c);
wchar_t HexDigitChar(NumberFormatFlags flags, uint32_t digit, wchar_t fallback);
std::wstring SelectText(bool flag, const wchar_t* a, const wchar_t* b);
std::wstring SpecialValueText(const wchar_t* text, const wchar_t* prefix, bool usePrefix, int32_t width);
bool IsTiny(double x);
int32_t RemapCode(int32_t code);

}  // namespace mv
