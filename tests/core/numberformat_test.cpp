/*
 * Checks the text that the number formatting functions return, mostly as whole strings, so a
 * change in padding, sign, letter case or separators shows up. The tests go from plain reals
 * through grouping, hexadecimal, times and dates to taking a formatted number apart again, and end
 * with the small helpers. They share just the constants and the helper in the unnamed namespace
 * and depend on no order.
 */
#include "core/numberformat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace mv;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Fixes the texts for NaN and infinity to "---" and "oo" and passes 0 as the last argument, so the
// rows below need only value, precision and flags.
std::wstring Real(double v, int32_t prec, NumberFormatFlags f = 0, int32_t g = 0, const wchar_t* sep = nullptr) {
    return FormatReal(v, prec, f, g, sep, L"---", L"oo", 0);
}

TEST(NumberFormat, ValueTextConversions) {
    EXPECT_EQ(DoubleToText(0.1), L"0.1");
    EXPECT_EQ(DoubleToText(1e20), L"1e+20");
    EXPECT_EQ(DoubleToText(1.0 / 3.0), L"0.3333333333333333");
    EXPECT_EQ(FloatToText(0.1f), L"0.1");
    EXPECT_EQ(Int64ToText(std::numeric_limits<int64_t>::min()), L"-9223372036854775808");
    EXPECT_EQ(UInt64ToText(18446744073709551615ull), L"18446744073709551615");
}

TEST(NumberFormat, RealNumbers) {
    // Precision -1 gives up to 15 significant digits, one fewer than DoubleToText gives for the
    // same third, and 104 gives four, so 123.456 becomes 123.5. The minus goes when all digits
    // round to zero, as with -0.004 at two decimals, and zero takes no plus either. Halves round
    // up: 0.05 is 0.5 tenths and becomes 0.1. NumFmtForcePoint keeps the point after stripped
    // zeros, but adds none at precision 0.
    struct {
        double v;
        int32_t prec;
        NumberFormatFlags flags;
        const wchar_t* expected;
    } cases[] = {
        {2.5, 2, 0, L"2.50"},
        {2.5, 2, NumFmtStripZeros, L"2.5"},
        {2.0, 2, NumFmtStripZeros, L"2"},
        {2.0, 2, NumFmtStripZeros | NumFmtForcePoint, L"2."},
        {2.0, 0, NumFmtForcePoint, L"2"},
        {-0.004, 2, 0, L"0.00"},
        {0.05, 1, 0, L"0.1"},
        {0.05, 0, 0, L"0"},
        {1.0 / 3.0, -1, 0, L"0.333333333333333"},
        {123.456, -1, 0, L"123.456"},
        {123.456, 104, 0, L"123.5"},
        {0.0, 104, 0, L"0.0"},
        {0.0, 104, NumFmtSiPrefix, L"0.000"},
        {-0.0, -1, 0, L"0"},
        {1e-310, 3, 0, L"0.000"},
        {5.0, 1, NumFmtPlus, L"+5.0"},
        {-5.0, 1, NumFmtPlus, L"-5.0"},
        {0.0, 1, NumFmtPlus, L"0.0"},
        {1e15, 5, 0, L"184467440737095.51615"},
        {2.5, 1, NumFmtShowExponent, L"2.5e+000"},
        {2.5, 1, NumFmtShowExponent | NumFmtUpper | NumFmtBlankBeforeExponent, L"2.5 E+000"},
        {2.5, 1, NumFmtShowExponent | NumFmtCompactExponent, L"2.5e0"},
        {2.5, 1, NumFmtShowExponent | NumFmtTimesTen, L"2.5\u00B710^+000"},
        {kNaN, 2, 0, L"---"},
        {-kInf, 2, 0, L"-oo"},
        {kInf, 2, 0, L"oo"},
        {kInf, 2, NumFmtPlus, L"+oo"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Real(c.v, c.prec, c.flags), c.expected) << c.v << " prec " << c.prec;
    EXPECT_EQ(FormatReal(kNaN, 2, 0, 0, nullptr, nullptr, nullptr, 0), L"");
    // The last argument is put straight in front of the decimal point and so marks where the
    // integer part ends.
    EXPECT_EQ(FormatReal(2.5, 2, 0, 0, nullptr, nullptr, nullptr, L'|'), L"2|.50");
}

TEST(NumberFormat, Grouping) {
    // Groups are counted away from the point on both sides: leftwards in 1 234 567, rightwards in
    // 0.123 456. Exactly three digits get no separator, and a null separator turns grouping off
    // even with a group size of 3.
    EXPECT_EQ(Real(1234567.891, 3, 0, 3, L" "), L"1 234 567.891");
    EXPECT_EQ(Real(0.123456, 6, 0, 3, L" "), L"0.123 456");
    EXPECT_EQ(Real(123.0, 0, 0, 3, L" "), L"123");
    EXPECT_EQ(Real(1234.0, 0, 0, 3, nullptr), L"1234");
    EXPECT_EQ(FormatInt64Grouped(1234567, 0, 3, L"'"), L"1'234'567");
    EXPECT_EQ(FormatInt64Grouped(123, 0, 3, L"'"), L"123");
    EXPECT_EQ(FormatInt64Grouped(-1234, NumFmtPlus, 3, L"."), L"-1.234");
    EXPECT_EQ(FormatInt64Grouped(5, NumFmtPlus, 3, L"."), L"+5");
    EXPECT_EQ(FormatInt64Grouped(std::numeric_limits<int64_t>::min(), 0, 0, nullptr), L"-9223372036854775808");
}

TEST(NumberFormat, ExponentsAndPrefixes) {
    EXPECT_EQ(FormatExponent(5, false), L"+005");
    EXPECT_EQ(FormatExponent(5, true), L"5");
    EXPECT_EQ(FormatExponent(-12, false), L"-012");
    EXPECT_EQ(FormatExponent(308, true), L"308");
    EXPECT_EQ(FormatExponent(0, true), L"0");
    EXPECT_EQ(SiPrefix(-6, true), L"\u00B5");
    EXPECT_EQ(SiPrefix(-6, false), L"u");
    EXPECT_EQ(SiPrefix(1, false), L"");
    EXPECT_EQ(SiPrefix(3, false), L"k");
}

TEST(NumberFormat, Hexadecimal) {
    EXPECT_EQ(FormatHexDigits(255, 4, -1, NumFmtUpper, 0, nullptr), L"00FF");
    EXPECT_EQ(FormatHexDigits(-1, -1, -1, NumFmtSigned, 0, nullptr), L"-1");
    // Masking cuts a negative value to the digits asked for, so -1 with four digits is ffff;
    // without the flag all 16 digits of the two's complement appear.
    EXPECT_EQ(FormatHexDigits(-1, 4, -1, NumFmtMaskNegative, 0, nullptr), L"ffff");
    EXPECT_EQ(FormatHexDigits(-1, -1, -1, 0, 0, nullptr), L"ffffffffffffffff");
    EXPECT_EQ(FormatHexDigits(255, -1, 6, 0, 0, nullptr), L"    ff");
    EXPECT_EQ(FormatHexDigits(255, -1, 6, NumFmtZeroFill | NumFmtPlus, 0, nullptr), L"+000ff");
    // The width counts signs and separators too: nine characters hold eight digits and one blank,
    // so 0xABCDE gets three zeros in front.
    EXPECT_EQ(FormatHexDigits(0xABCDE, -1, 9, NumFmtZeroFill | NumFmtUpper, 4, L" "), L"000A BCDE");
    EXPECT_EQ(FormatUHexDigits(0x1234, -1, -1, NumFmtPlus, 2, L":"), L"+12:34");
    EXPECT_EQ(FormatHexC(-1, 4, true), L"0xffff");
    EXPECT_EQ(FormatHexC(-1, 4, false), L"0xffffffffffffffff");
    EXPECT_EQ(FormatHexC(10, 2, false), L"0x0a");
    EXPECT_EQ(FormatHexC(10, 3, false), L"0x000000000000000a");
    EXPECT_EQ(FormatInt64WithHex(-2, 2), L"-2 (0xfe)");
    EXPECT_EQ(FormatUInt64WithHex(255, 8), L"255 (0x000000ff)");
    EXPECT_EQ(MaskNegativeToDigits(2, 0x7F), 0x7F);
    EXPECT_EQ(MaskNegativeToDigits(2, -0x81), -0x81);  // does not fit two digits
    EXPECT_EQ(MaskNegativeToDigits(16, -1), -1);
}

TEST(NumberFormat, TimesAndDates) {
    EXPECT_EQ(FormatClockTime(3723.5, -1, 0, 0, nullptr, L"n", L"i", 0), L"1:02:03.5");
    EXPECT_EQ(FormatClockTime(59, 0, 0, 0, nullptr, L"n", L"i", 0), L"0:00:59");
    EXPECT_EQ(FormatClockTime(-3723.5, -1, 0, 0, nullptr, L"n", L"i", 0), L"-1:02:03.5");
    EXPECT_EQ(FormatClockTime(kNaN, 0, 0, 0, nullptr, L"n", L"i", 0), L"n");
    EXPECT_EQ(FormatClockTime(1e300, 0, 0, 0, nullptr, L"n", L"i", 0).substr(0, 5), L"92233");  // clamped, no crash
    EXPECT_EQ(FormatDateUtc(0), L"1970-01-01");
    EXPECT_EQ(FormatDateUtc(1704412800), L"2024-01-05");
    EXPECT_EQ(FormatDateUtc(1e12), L"invalid");
    // Dates are accepted from 12 hours before the epoch up to 13:59:59 on 3001-01-01; one second
    // beyond either end gives "invalid".
    EXPECT_EQ(FormatDateUtc(-43200), L"1969-12-31");
    EXPECT_EQ(FormatDateUtc(-43201), L"invalid");
    EXPECT_EQ(FormatDateUtc(32535266399.0), L"3001-01-01");
    EXPECT_EQ(FormatDateUtc(32535266400.0), L"invalid");
    EXPECT_EQ(FormatDateUtc(-kInf), L"-Inf");
    EXPECT_EQ(FormatDateUtc(kNaN), L"NaN");
    EXPECT_EQ(FormatDateTimeUtc(1704412800 + 3723, 0, -1, 0, 0, nullptr, L"n", L"i", 0), L"2024-01-05 01:02:03");
    EXPECT_EQ(FormatDateTimeUtc(kInf, 0, 5, NumFmtPlus, 0, nullptr, L"n", L"i", 0), L"   +i");
    // Days are cut toward zero but the sign stays: -100 seconds is no whole day and still reads
    // -0, while 3.5 days read +3.
    EXPECT_EQ(FormatDays(-100, -1, 0, 0, nullptr, L"n", L"i", 0), L"-0");
    EXPECT_EQ(FormatDays(86400 * 3.5, 4, NumFmtPlus, 0, nullptr, L"n", L"i", 0), L"  +3");
    EXPECT_EQ(FormatDaysAndTime(90061, 0, -1, 0, 0, nullptr, L"n", L"i", 0), L"1d 1:01:01");
}

TEST(NumberFormat, LocatesAndSplitsNumbers) {
    // Positions are zero-based indexes into the text, and -1 stands for a part that is absent.
    NumberLocation l = LocateNumber(L"U = 12.50 V");
    EXPECT_EQ(l.firstDigit, 4);
    EXPECT_EQ(l.separator, 6);
    EXPECT_EQ(l.lastFractionDigit, 8);
    l = LocateNumber(L"12 V");
    EXPECT_EQ(l.firstDigit, 0);
    EXPECT_EQ(l.separator, -1);
    l = LocateNumber(L"12.");
    EXPECT_EQ(l.separator, 2);
    EXPECT_EQ(l.lastFractionDigit, -1);
    l = LocateNumber(L".5");
    EXPECT_EQ(l.firstDigit, -1);
    EXPECT_EQ(l.lastFractionDigit, 1);

    std::wstring prefix, integer, sep, fraction, rest = L"old";
    SplitNumberText(L".5 V", prefix, integer, sep, fraction, rest);
    EXPECT_EQ(prefix, L"");
    EXPECT_EQ(integer, L"");
    EXPECT_EQ(sep, L".");
    EXPECT_EQ(fraction, L"5");
    EXPECT_EQ(rest, L" V");
    prefix = integer = sep = fraction = L"";
    rest = L"old";
    // When the number runs to the end of the text, rest is left as the caller passed it, here
    // "old". Text without a number goes wholly to prefix, and rest is then cleared.
    SplitNumberText(L"x=12.34", prefix, integer, sep, fraction, rest);
    EXPECT_EQ(prefix + L"|" + integer + L"|" + sep + L"|" + fraction + L"|" + rest, L"x=|12|.|34|old");
    prefix = integer = sep = fraction = L"";
    SplitNumberText(L"abc", prefix, integer, sep, fraction, rest);
    EXPECT_EQ(prefix, L"abc");
    EXPECT_EQ(rest, L"");
}

TEST(NumberFormat, SupportFunctions) {
    // Halves go up, and what uint64_t cannot hold is clamped: negatives and NaN to 0, larger
    // values to the maximum.
    EXPECT_EQ(RoundToUInt64(2.5), 3u);
    EXPECT_EQ(RoundToUInt64(-3), 0u);
    EXPECT_EQ(RoundToUInt64(1e30), 18446744073709551615ull);
    EXPECT_EQ(RoundToUInt64(kNaN), 0u);
    EXPECT_TRUE(IsNegative32(-1));
    EXPECT_FALSE(IsNegative32(0));
    EXPECT_EQ(HexDigitChar(NumFmtUpper, 11, L'?'), L'B');
    EXPECT_EQ(HexDigitChar(0, 11, L'?'), L'b');
    EXPECT_EQ(HexDigitChar(0, 16, L'?'), L'?');
    EXPECT_EQ(SelectText(false, L"a", L"b"), L"b");
    EXPECT_EQ(SpecialValueText(L"x", L"-", true, 3), L" -x");
    EXPECT_EQ(SpecialValueText(nullptr, L"-", true, 2), L"  ");
    EXPECT_TRUE(IsTiny(1e-310));
    EXPECT_FALSE(IsTiny(1e-300));
    EXPECT_EQ(RemapCode(3), 4);
    EXPECT_EQ(RemapCode(2), 5);
    EXPECT_EQ(RemapCode(7), 7);
    EXPECT_EQ(DecimalPointChar(), L'.');
    EXPECT_TRUE(IsHexDigit(L'f'));
    EXPECT_FALSE(IsHexDigit(L'g'));
}

}  // namespace
