/*
 * Compares the exact strings that number formatting produces, from printf patterns through
 * automatic, fixed and hexadecimal forms to the text helpers for zeros and digit groups. The
 * expected strings assume a locale whose decimal point is a dot. A negative width or precision
 * stands for "not given" throughout.
 */
#include "core/valuetext.h"

#include <gtest/gtest.h>

#include <limits>

using namespace mvx;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(ValueText, PrintfFormats) {
    EXPECT_EQ(BuildPrintfFormat(2, -1), "%.2f");
    // With a width but no precision the dot remains, which printf reads as zero decimals; without
    // either, %f prints six.
    EXPECT_EQ(BuildPrintfFormat(-1, 8), "%8.f");
    EXPECT_EQ(BuildPrintfFormat(2, 8), "%8.2f");
    EXPECT_EQ(BuildPrintfFormat(-1, -1), "%f");
}

TEST(ValueText, AutomaticForm) {
    // Seven significant digits survive, so 1234567.5 becomes 1 234 568. Exponents step by three
    // and have three digits: 1e10 turns into 10E+009, while 9.5e9 is still written out. Negative
    // zero loses its sign.
    struct {
        double v;
        const char* group;
        const char* expected;
    } cases[] = {
        {123.456, "", "123.456"},
        {0.000123456789, "", "0.0001234568"},
        {1.5e12, "", "1.5E+012"},
        {1e10, "", "10E+009"},
        {9.5e9, "", "9500000000"},
        {-2.5e-12, "", "-0.0000000000025"},
        {2.0, "", "2"},
        {0.0, "", "0"},
        {-0.0, "", "0"},
        {1234567.5, " ", "1 234 568"},
        {-1234.5, " ", "-1 234.5"},
        {1.5e12, " ", "1.5 E+012"},
        {0.000123456789, " ", "0.000 123 456 8"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatAutomatic(-1, c.v, c.group), c.expected) << c.v;
    EXPECT_EQ(FormatAutomatic(12, 2.5, ""), "    2.5");  // the width pads before zeros are dropped
    // Here NaN yields some text, while the fixed and plain forms below return an empty string.
    EXPECT_FALSE(FormatAutomatic(-1, kNaN, "").empty());
}

TEST(ValueText, FixedFormAndUnits) {
    EXPECT_EQ(FormatFixed(-1, "", "", "", 3.14159, 2), "3.14");
    // Both this value and -0.004 round to zero at two decimals, but only the smaller one loses its
    // minus.
    EXPECT_EQ(FormatFixed(-1, "", "", "", -0.0004, 2), "0.00");
    EXPECT_EQ(FormatFixed(-1, "", "", "", -0.004, 2), "-0.00");
    EXPECT_EQ(FormatFixed(-1, "V", "", "", kNaN, 2), "");
    // The width covers the number alone; blank and unit come on top.
    EXPECT_EQ(FormatFixed(6, "A", " ", "", 1.5, 1), "   1.5 A");
    EXPECT_EQ(FormatUnit("V", " ", ""), " V");
    EXPECT_EQ(FormatUnit("3~", "", ""), "[3~]");
    EXPECT_EQ(FormatUnit("", "<", ">"), "<>");
    EXPECT_EQ(FormatValueWithUnit("rpm", -1, -1, " ", " ", "", 1500.25), "1 500.25 rpm");
    // The brackets keep a unit that begins with a digit apart from the number: 5.0 and 2A would
    // otherwise read 5.02A.
    EXPECT_EQ(FormatValueWithUnit("2A", 1, -1, " ", "", "", 5.0), "5.0[2A]");
    EXPECT_EQ(FormatPlainNumber(kNaN, -1, -1), "");
    EXPECT_EQ(FormatPlainNumber(1234.5, -1, -1), "1234.5");
}

TEST(ValueText, IntegersAndHex) {
    EXPECT_EQ(FormatInt64(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(FormatUInt64(18446744073709551615ull), "18446744073709551615");
    EXPECT_EQ(FormatHex(4, int64_t(255), "0x", ""), "0x00FF");
    EXPECT_EQ(FormatHex(-1, int64_t(255), "", "H"), "FFH");
    EXPECT_EQ(FormatHex(-5, uint64_t(255), "", ""), "FF");
    // Negative numbers appear as their 64-bit two's complement, hence sixteen digits.
    EXPECT_EQ(FormatHex(-1, int64_t(-1), "", ""), "FFFFFFFFFFFFFFFF");
    EXPECT_EQ(FormatBoolDigit(true), "1");
    EXPECT_EQ(FormatBoolDigit(false), "0");
}

TEST(ValueText, TextHelpers) {
    wxString t;
    EXPECT_FALSE(AppendIfNotEmpty(t, "x"));
    EXPECT_FALSE(AppendCharsIfNotEmpty(t, '-', 3));
    t = "a";
    EXPECT_TRUE(AppendIfNotEmpty(t, "\n"));
    EXPECT_TRUE(AppendCharsIfNotEmpty(t, '-', 3));
    EXPECT_EQ(t, "a\n---");
    EXPECT_EQ(StripTrailingZeros("1.500", false), "1.5");
    EXPECT_EQ(StripTrailingZeros("1.000", false), "1");
    EXPECT_EQ(StripTrailingZeros("1.000", true), "1.0");
    EXPECT_EQ(StripTrailingZeros("100", false), "100");
    EXPECT_EQ(InsertDigitGroups("1234567.123456", "'", " ", 3), "1'234'567.123 456");
    // Groups are counted away from the decimal point on both sides, each side with its own
    // separator.
    EXPECT_EQ(InsertDigitGroups("-1234", "'", "", 3), "-1'234");
    EXPECT_EQ(InsertDigitGroups("1234", ".", "", 3), "1234");  // equals the separator
    EXPECT_EQ(InsertDigitGroups("1234", "'", "", 0), "1234");
    wxString p = "1.5";
    ToLocaleDecimalPoint(p);
    EXPECT_EQ(p, "1.5");
    FromLocaleDecimalPoint(p);
    EXPECT_EQ(p, "1.5");
}

}  // namespace
