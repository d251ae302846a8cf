/*
 * Turns numbers into text: reals with fixed or significant digits, integers in decimal or
 * hexadecimal, with optional grouping, signs and padding. The public formatters settle sign,
 * special values and digit count, then hand a non-negative magnitude or bit pattern to a digit
 * writer that appends to the text begun so far. Reals are scaled to one 64-bit integer first, so
 * rounding happens once and the digits are then split off by powers of ten. Decimal point and
 * exponent mark come from the C locale and the flags.
 */
#include "core/numberformat.h"

#include "core/numberformat_impl.h"

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cwchar>
#include <limits>

namespace mv {
namespace numfmt {

// Entry n is 10^n. 10^19 is the largest power of ten that fits 64 bits, so any index must stay
// below 20.
const uint64_t kPow10[20] = {1ull,
                             10ull,
                             100ull,
                             1000ull,
                             10000ull,
                             100000ull,
                             1000000ull,
                             10000000ull,
                             100000000ull,
                             1000000000ull,
                             10000000000ull,
                             100000000000ull,
                             1000000000000ull,
                             10000000000000ull,
                             100000000000000ull,
                             1000000000000000ull,
                             10000000000000000ull,
                             100000000000000000ull,
                             1000000000000000000ull,
                             10000000000000000000ull};

// Zero counts as one digit, 999 as three, 1000 as four. The test of n comes first to keep the
// index inside the table.
int DecimalDigitCount(uint64_t v) {
    int n = 1;
    while (n < 20 && v >= kPow10[n])
        ++n;
    return n;
}

int HexDigitCount(uint64_t v) {
    int n = 1;
    // Stopping at 16 keeps the shift at 60 or less; shifting a 64-bit value by 64 is undefined.
    while (n < 16 && v >= (1ull << (4 * n)))
        ++n;
    return n;
}

bool Grouping(int32_t groupSize, const wchar_t* sep) { return groupSize > 0 && sep != nullptr; }

// Only the low 8 bits of the width count, so 0x105 pads to 5 characters. A negative width means no
// padding, and longer text is never cut.
void PadFront(std::wstring& s, int32_t width, bool pointMarker) {
    if (width < 0)
        return;
    const size_t w = static_cast<size_t>(width & 0xFF) + (pointMarker ? 1 : 0);
    if (s.length() < w)
        s.insert(0, w - s.length(), L' ');
}

// Writes |x| (already non-negative, sign done by the caller) with D
// decimals; see FormatReal.
void WriteDigits(std::wstring& out, double x, int decimals, bool strip, bool forcePoint, wchar_t point,
                 int32_t groupSize, const wchar_t* groupSep, wchar_t marker) {
    if (decimals > 15)
        decimals = 15;
    if (decimals < 0)
        decimals = 0;
    // The number becomes one integer in units of the last decimal place: 12.5 with 2 decimals is
    // 1250.
    uint64_t n = RoundToUInt64(x * static_cast<double>(kPow10[decimals]));
    const int digits = DecimalDigitCount(n);
    // At least one digit stands before the point: 0.05 with 2 decimals gives n = 5, a single
    // digit, and is still written as 0.05.
    const int integerDigits = digits - decimals > 1 ? digits - decimals : 1;
    const bool group = Grouping(groupSize, groupSep);
    int32_t counter = 0;
    if (group) {
        // The first group takes what is left over: 1234567 in groups of 3 has seven digits, so the
        // counter starts at 1 and the first separator follows the 1.
        counter = integerDigits % groupSize;
        if (counter == 0)
            counter = groupSize;
    }
    for (int p = integerDigits + decimals - 1; p >= 0; --p) {
        // This is the first decimal place. The integer digits have been subtracted by now, so n
        // holds only the fraction, and n == 0 means that no decimals are left to show.
        if (p == decimals - 1) {
            if (marker)
                out += marker;
            if (forcePoint || n != 0 || !strip)
                out += point;
        }
        // Stripping works by stopping early: 12.50 is n = 1250, which is down to 0 after the 5, so
        // the last zero is never written.
        if (n == 0 && p < decimals && strip)
            break;
        const uint64_t digit = p < 20 ? n / kPow10[p] : 0;
        out += static_cast<wchar_t>(L'0' + digit);
        if (p < 20)
            n -= digit * kPow10[p];
        if (group && --counter == 0) {
            // Groups go on behind the point, but none is closed right at the point or at the end:
            // 1234.5678 in groups of 3 becomes 1,234.567,8 with commas as separators.
            if (p != decimals && p != 0)
                out += groupSep;
            counter = groupSize;
        }
    }
}

void WriteHex(std::wstring& out, uint64_t value, int32_t digits, int32_t width, NumberFormatFlags flags,
              int32_t groupSize, const wchar_t* groupSep) {
    const bool group = Grouping(groupSize, groupSep);
    int count = HexDigitCount(value);
    // digits is a minimum; a value that needs more digits is written in full.
    if (digits > count)
        count = digits;
    if ((flags & NumFmtZeroFill) && width > 0) {
        const int32_t r = (width & 0xFF) - static_cast<int32_t>(out.length());
        if (r > 0) {
            // Finds how many digits fill r characters when separators take their share: with
            // groups of 4 and r = 9 it is 4 + 4 = 8 digits plus one separator. With r = 10 it is
            // again 8, and PadFront supplies the missing blank.
            const int32_t fit = group ? r % (groupSize + 1) + groupSize * (r / (groupSize + 1)) : r;
            if (fit > count)
                count = fit;
        }
    }
    if (count > 64)
        count = 64;
    int32_t counter = 0;
    if (group) {
        counter = count % groupSize;
        if (counter == 0)
            counter = groupSize;
    }
    for (int p = count - 1; p >= 0; --p) {
        // Positions from 16 up are leading zeros; shifting the value that far would be undefined.
        const uint32_t digit = p < 16 ? static_cast<uint32_t>((value >> (4 * p)) & 0xF) : 0;
        out += HexDigitChar(flags, digit, L'?');
        if (group && --counter == 0) {
            if (p != 0)
                out += groupSep;
            counter = groupSize;
        }
    }
    // A sign is already part of the text, so the blanks go in front of it.
    PadFront(out, width, false);
}

}  // namespace numfmt

using namespace numfmt;

// With 16 digits 0.1 prints as 0.1, but telling all doubles apart takes 17, so two neighbouring
// values can give the same text.
std::wstring DoubleToText(double value) {
    wchar_t buf[256];
    const int n = std::swprintf(buf, 256, L"%.*g", 16, value);
    return n < 0 ? std::wstring() : std::wstring(buf, static_cast<size_t>(n));
}

std::wstring FloatToText(float value) {
    wchar_t buf[256];
    const int n = std::swprintf(buf, 256, L"%.*g", 7, static_cast<double>(value));
    return n < 0 ? std::wstring() : std::wstring(buf, static_cast<size_t>(n));
}

std::wstring Int64ToText(int64_t value) { return std::to_wstring(value); }
std::wstring UInt64ToText(uint64_t value) { return std::to_wstring(value); }

std::wstring FormatReal(double value, int32_t precision, NumberFormatFlags flags, int32_t groupSize,
                        const wchar_t* groupSeparator, const wchar_t* nanText, const wchar_t* infText,
                        wchar_t pointMarker) {
    if (std::isnan(value))
        return SpecialValueText(nanText, nullptr, false, -1);
    if (std::isinf(value))
        return value < 0 ? SpecialValueText(infText, L"-", true, -1)
                         : SpecialValueText(infText, L"+", (flags & NumFmtPlus) != 0, -1);
    const bool strip = precision < 0 || (flags & NumFmtStripZeros);
    // precision has three meanings: 0 to 100 is a number of decimals, above 100 it is 100 plus the
    // significant digits, and a negative value asks for about 15 significant digits with trailing
    // zeros stripped.
    const int32_t significant = precision > 100 ? precision - 100 : -1;
    int32_t decimals = precision <= 100 ? precision : -1;
    double x = value;
    // Zero is handled apart because its logarithm below would be minus infinity.
    if (x == 0 || IsTiny(x)) {
        x = 0;
        if (precision > 100)
            decimals = (flags & NumFmtSiPrefix) ? 3 : 1;
    } else if (decimals < 0) {
        // Significant digits become decimals through the size of the number: 123.456 with
        // precision 104 gives floor(4 - 2.09) = 1 decimal and prints 123.5.
        decimals = static_cast<int32_t>(std::floor((significant >= 0 ? significant : 15) - std::log10(std::fabs(x))));
    }
    // Integer digits are never rounded away: 12345 with precision 103 would need -2 decimals and
    // is written in full.
    if (decimals < 0)
        decimals = 0;
    // A value that would round to zero becomes zero before the sign is written: -0.004 with 2
    // decimals gives 0.00, not -0.00.
    if (std::fabs(x) < 0.5 * std::pow(10.0, -decimals))
        x = 0;

    std::wstring out;
    if (x < 0) {
        out += L'-';
        x = -x;
    } else if (x > 0 && (flags & NumFmtPlus)) {
        out += L'+';
    }
    WriteDigits(out, x, decimals, strip, (flags & NumFmtForcePoint) != 0, DecimalPointChar(), groupSize,
                groupSeparator, pointMarker);
    if (flags & NumFmtShowExponent) {
        if (flags & NumFmtBlankBeforeExponent)
            out += L' ';
        // The digits are never scaled, so the exponent is 0 and its SI prefix
        // empty: the letter form always follows.
        if (flags & NumFmtSiPrefix)
            out += SiPrefix(0, (flags & NumFmtMicroSign) != 0);
        out += (flags & NumFmtTimesTen) ? L"\u00B710^" : (flags & NumFmtUpper) ? L"E" : L"e";
        out += FormatExponent(0, (flags & NumFmtCompactExponent) != 0);
    }
    return out;
}

std::wstring FormatInt64Grouped(int64_t value, NumberFormatFlags flags, int32_t groupSize,
                                const wchar_t* groupSeparator) {
    std::wstring out;
    uint64_t magnitude;
    if (value < 0) {
        out += L'-';
        // Negating in unsigned arithmetic also works for the smallest int64_t, whose magnitude
        // 9223372036854775808 has no signed counterpart.
        magnitude = 0 - static_cast<uint64_t>(value);
    } else {
        if (value > 0 && (flags & NumFmtPlus))
            out += L'+';
        magnitude = static_cast<uint64_t>(value);
    }
    const std::wstring digits = std::to_wstring(magnitude);
    if (!Grouping(groupSize, groupSeparator))
        return out + digits;
    const size_t g = static_cast<size_t>(groupSize);
    for (size_t i = 0; i < digits.length(); ++i) {
        out += digits[i];
        // Counting the digits still to come places the separators from the right: 1234567 in
        // groups of 3 breaks where 6 and 3 digits are left.
        const size_t left = digits.length() - 1 - i;
        if (left > 0 && left % g == 0)
            out += groupSeparator;
    }
    return out;
}

std::wstring FormatUInt64Digits(uint64_t value) { return std::to_wstring(value); }

std::wstring FormatHexDigits(int64_t value, int32_t digits, int32_t width, NumberFormatFlags flags,
                             int32_t groupSize, const wchar_t* groupSeparator) {
    std::wstring out;
    uint64_t u = static_cast<uint64_t>(value);
    // A minus sign is used only without a fixed digit count: -255 becomes -ff. Otherwise a
    // negative value shows its two's complement bits.
    if (digits < 0 && (flags & NumFmtSigned) && value < 0) {
        out += L'-';
        u = 0 - u;
    } else if (flags & NumFmtPlus) {
        out += L'+';
    }
    if (flags & NumFmtMaskNegative)
        u = static_cast<uint64_t>(MaskNegativeToDigits(digits, static_cast<int64_t>(u)));
    WriteHex(out, u, digits, width, flags, groupSize, groupSeparator);
    return out;
}

std::wstring FormatUHexDigits(uint64_t value, int32_t digits, int32_t width, NumberFormatFlags flags,
                              int32_t groupSize, const wchar_t* groupSeparator) {
    std::wstring out;
    if (flags & NumFmtPlus)
        out += L'+';
    WriteHex(out, value, digits, width, flags, groupSize, groupSeparator);
    return out;
}

std::wstring FormatHexC(int64_t value, int32_t digits, bool maskNegative) {
    if (maskNegative)
        value = MaskNegativeToDigits(digits, value);
    // Digit counts other than 2, 4 and 8 fall back to the full 16. The width only fills with
    // zeros, so a larger value still shows all its digits.
    const int width = digits == 2 || digits == 4 || digits == 8 ? digits : 16;
    wchar_t buf[128];
    const int n = std::swprintf(buf, 128, L"0x%0*llx", width, static_cast<unsigned long long>(value));
    return n < 0 ? std::wstring() : std::wstring(buf, static_cast<size_t>(n));
}

std::wstring FormatInt64WithHex(int64_t value, int32_t digits) {
    // The hex part is masked to the digit count, so -1 with 2 digits reads "-1 (0xff)".
    return Int64ToText(value) + L" (" + FormatHexC(value, digits, true) + L")";
}

std::wstring FormatUInt64WithHex(uint64_t value, int32_t digits) {
    // No masking here: an unsigned value with its high bits set is a large number, not a narrow
    // negative one.
    return UInt64ToText(value) + L" (" + FormatHexC(static_cast<int64_t>(value), digits, false) + L")";
}

// Exponents without an entry, such as 0, 1 or 4, give an empty text.
std::wstring SiPrefix(int32_t exponent, bool microSign) {
    switch (exponent) {
    case 24: return L"Y";
    case 21: return L"Z";
    case 18: return L"E";
    case 15: return L"P";
    case 12: return L"T";
    case 9: return L"G";
    case 6: return L"M";
    case 3: return L"k";
    case 2: return L"h";
    case -1: return L"d";
    case -2: return L"c";
    case -3: return L"m";
    case -6: return microSign ? L"\u00B5" : L"u";
    case -9: return L"n";
    case -12: return L"p";
    case -15: return L"f";
    case -18: return L"a";
    case -21: return L"z";
    case -24: return L"y";
    default: return std::wstring();
    }
}

std::wstring FormatExponent(int32_t exponent, bool compact) {
    std::wstring out;
    // Widened to 64 bits so that negating the smallest int32_t cannot overflow.
    int64_t e = exponent;
    if (e < 0) {
        out += L'-';
        e = -e;
    } else if (!compact) {
        out += L'+';
    }
    std::wstring digits = std::to_wstring(e);
    // The long form has a sign and at least three digits: 5 gives +005, where the compact form
    // gives 5.
    if (!compact && digits.length() < 3)
        digits.insert(0, 3 - digits.length(), L'0');
    return out + digits;
}

// ------------------------------------------------------------- support

uint64_t RoundToUInt64(double x) {
    const double r = std::floor(x + 0.5);
    // Written as a negated test because each comparison with NaN is false.
    if (!(r > 0))
        return 0;  // below zero, and NaN
    // The bound is 2^64; converting a double that large to uint64_t would be undefined.
    if (r >= 18446744073709551616.0)
        return std::numeric_limits<uint64_t>::max();
    return static_cast<uint64_t>(r);
}

bool IsNegative32(int32_t value) { return (static_cast<uint32_t>(value) & 0x80000000u) != 0; }

int64_t MaskNegativeToDigits(int32_t digits, int64_t value) {
    // With 16 digits there is nothing to mask, and the shift by 64 further down would be
    // undefined.
    if (digits < 1 || digits > 15)
        return value;
    const uint64_t u = static_cast<uint64_t>(value);
    const uint64_t below = (1ull << (4 * digits - 1)) - 1;
    // Masks only if every bit from the narrow sign bit upwards is set, so that the shorter form
    // still reads as the same negative number. With 2 digits -128 becomes 0x80, while -129 and 255
    // stay unchanged.
    if ((u | below) != ~0ull)
        return value;
    return static_cast<int64_t>(u & ((1ull << (4 * digits)) - 1));
}

wchar_t DecimalPointChar() {
    // Follows the C locale set for the process; a point is used when the locale names none.
    const lconv* lc = std::localeconv();
    return lc && lc->decimal_point && lc->decimal_point[0] ? static_cast<wchar_t>(static_cast<unsigned char>(lc->decimal_point[0]))
                                                            : L'.';
}

wchar_t ThousandsSeparatorChar() {
    const lconv* lc = std::localeconv();
    return lc && lc->thousands_sep && lc->thousands_sep[0] ? static_cast<wchar_t>(static_cast<unsigned char>(lc->thousands_sep[0]))
                                                            : L',';
}

bool IsDecimalDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

bool IsHexDigit(wchar_t c) { return IsDecimalDigit(c) || (c >= L'A' && c <= L'F') || (c >= L'a' && c <= L'f'); }

wchar_t HexDigitChar(NumberFormatFlags flags, uint32_t digit, wchar_t fallback) {
    if (digit < 10)
        return static_cast<wchar_t>(L'0' + digit);
    if (digit < 16)
        return static_cast<wchar_t>(((flags & NumFmtUpper) ? L'A' : L'a') + (digit - 10));
    return fallback;
}

std::wstring SelectText(bool flag, const wchar_t* a, const wchar_t* b) {
    const wchar_t* t = flag ? a : b;
    return t ? std::wstring(t) : std::wstring();
}

std::wstring SpecialValueText(const wchar_t* text, const wchar_t* prefix, bool usePrefix, int32_t width) {
    std::wstring out;
    // Without a text the prefix is dropped too, so a null text yields nothing but padding.
    if (text) {
        if (usePrefix && prefix)
            out += prefix;
        out += text;
    }
    PadFront(out, width, false);
    return out;
}

// DBL_MIN is the smallest normal double, so zero and subnormal values count as tiny; NaN does not.
bool IsTiny(double x) { return std::fabs(x) < DBL_MIN; }

int32_t RemapCode(int32_t code) { return code == 3 ? 4 : code == 2 ? 5 : code; }

}  // namespace mv
