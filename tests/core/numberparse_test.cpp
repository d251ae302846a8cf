/*
 * Checks the functions that read numbers from text: doubles, integers with a given radix or with
 * radix markers, and a classifier. The parse results share one shape: consumed counts characters
 * used, atEnd tells whether nothing is left, and error marks input that could not be delivered as
 * asked. Text without a number gives 0 and no error, while a value out of range normally gives the
 * caller's default. The larger tables run as parameterized tests, where a struct holds one row and
 * TEST_P compares the result with it.
 */
#include "core/numberparse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

const double kInf = std::numeric_limits<double>::infinity();
constexpr uint32_t kWordsAndHash = mv::ParseLeadingWords | mv::ParseHashForms;

// The test passes -7.0 as the default, and the tables use it as value only in rows with error set,
// so a row shows whether the default or a parsed number came back.
struct DoubleCase {
    const wchar_t* text;
    uint32_t options;
    double value;  // NaN: expect NaN
    int consumed;
    bool error;
    bool atEnd;
};

// googletest finds this by argument-dependent lookup and prints the text of a failing row;
// otherwise it would print the bytes of the struct.
void PrintTo(const DoubleCase& c, std::ostream* os) { *os << testing::PrintToString(std::wstring(c.text)); }

class ParseDouble : public testing::TestWithParam<DoubleCase> {};

TEST_P(ParseDouble, GivesValueCountAndFlags) {
    const DoubleCase& c = GetParam();
    // The pointer and the std::wstring overload must agree, so every row runs through both.
    for (const mv::DoubleParseResult& r :
         {mv::ParseDoubleWithOptions(c.text, -7.0, c.options),
          mv::ParseDoubleWithOptions(std::wstring(c.text), -7.0, c.options)}) {
        // NaN compares unequal to itself, so EXPECT_EQ could not pass for it.
        if (std::isnan(c.value))
            EXPECT_TRUE(std::isnan(r.value)) << r.value;
        else
            EXPECT_EQ(r.value, c.value);
        EXPECT_EQ(r.consumed, c.consumed);
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(r.atEnd, c.atEnd);
    }
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// An unclosed bracket is not part of the number: nan(ind uses 3 characters, while -nan(ind) uses
// all 9. 1.#X falls back to "1." and consumes 2. Too small is an error just like too large, so
// 1e-400 gives the default, not 0. Leading blanks count as consumed; a trailing blank is left and
// clears atEnd.
INSTANTIATE_TEST_SUITE_P(
    WordsAndHashForms, ParseDouble,
    testing::Values(DoubleCase{L"inf", kWordsAndHash, kInf, 3, false, true},
                    DoubleCase{L"-Infinity", kWordsAndHash, -kInf, 9, false, true},
                    DoubleCase{L"NaN", kWordsAndHash, kNaN, 3, false, true},
                    DoubleCase{L"-nan(ind)", kWordsAndHash, kNaN, 9, false, true},
                    DoubleCase{L"nan(ind", kWordsAndHash, kNaN, 3, false, false},
                    DoubleCase{L"QNaN123", kWordsAndHash, kNaN, 7, false, true},
                    DoubleCase{L"1.#INF", kWordsAndHash, kInf, 6, false, true},
                    DoubleCase{L"-1.#INF", kWordsAndHash, -kInf, 7, false, true},
                    DoubleCase{L"-1.#IND", kWordsAndHash, kNaN, 7, false, true},
                    DoubleCase{L"1.#QNAN", kWordsAndHash, kNaN, 7, false, true},
                    DoubleCase{L"1.#X", kWordsAndHash, 1.0, 2, false, false},
                    DoubleCase{L"#INF", kWordsAndHash, 0.0, 0, false, false},
                    DoubleCase{L"1e999", kWordsAndHash, -7.0, 5, true, true},
                    DoubleCase{L"-1e999", kWordsAndHash, -7.0, 6, true, true},
                    DoubleCase{L"1e-400", kWordsAndHash, -7.0, 6, true, true},
                    DoubleCase{L"abc", kWordsAndHash, 0.0, 0, false, false},
                    DoubleCase{L"", kWordsAndHash, 0.0, 0, false, true},
                    DoubleCase{L" 2.5", kWordsAndHash, 2.5, 4, false, true},
                    DoubleCase{L"2.5 ", kWordsAndHash, 2.5, 3, false, false},
                    DoubleCase{L"-0.125", 0, -0.125, 6, false, true},
                    // without option 2 the C library still reads its own words
                    DoubleCase{L"inf", 0, kInf, 3, false, true},
                    // without option 4 the "#" is left
                    DoubleCase{L"1.#INF", 0, 1.0, 2, false, false}));

// Values are compared exactly, so the scaled result must be the very double that the literal
// gives. The longer prefix wins: 10da is 10 * 10, while 5d is 5 * 0.1. Letter case matters: 1M is
// 1e6, 1m is 1e-3, and an upper-case K is left as trailing text. 1e308k would be 1e311, and its
// prefix still counts in the 6 characters consumed.
INSTANTIATE_TEST_SUITE_P(
    SiPrefixes, ParseDouble,
    testing::Values(DoubleCase{L"4.7k", mv::ParseSiPrefix, 4700.0, 4, false, true},
                    DoubleCase{L"10da", mv::ParseSiPrefix, 100.0, 4, false, true},
                    DoubleCase{L"3u", mv::ParseSiPrefix, 3e-6, 2, false, true},
                    DoubleCase{L"3\u00B5", mv::ParseSiPrefix, 3e-6, 2, false, true},
                    DoubleCase{L"2K", mv::ParseSiPrefix, 2.0, 1, false, false},
                    DoubleCase{L"5d", mv::ParseSiPrefix, 0.5, 2, false, true},
                    DoubleCase{L"1M", mv::ParseSiPrefix, 1e6, 2, false, true},
                    DoubleCase{L"1m", mv::ParseSiPrefix, 1e-3, 2, false, true},
                    // no number, no prefix
                    DoubleCase{L"k", mv::ParseSiPrefix, 0.0, 0, false, false},
                    // the factor must not push a number out of range
                    DoubleCase{L"1e308k", mv::ParseSiPrefix, -7.0, 6, true, true},
                    DoubleCase{L"4.7k", 0, 4.7, 3, false, false}));

TEST(ParseDouble, MissingTextIsAnErrorWithTheDefault) {
    // The cast names the pointer overload. Null differs from empty text: it is an error, returns
    // the default and is not at its end, while empty text gives 0 with atEnd set.
    const mv::DoubleParseResult r = mv::ParseDoubleWithOptions(static_cast<const wchar_t*>(nullptr), 3.0, 0);
    EXPECT_EQ(r.value, 3.0);
    EXPECT_TRUE(r.error);
    EXPECT_FALSE(r.atEnd);
}

TEST(ParseDouble, EmbeddedNulIsTrailingText) {
    // The explicit length 5 keeps the NUL and the x in the string. Parsing that relied on a
    // terminator alone would report the end after 1.5, with two characters still to come.
    const std::wstring text(L"1.5\0x", 5);
    const mv::DoubleParseResult r = mv::ParseDoubleWithOptions(text, 0.0, 0);
    EXPECT_EQ(r.value, 1.5);
    EXPECT_FALSE(r.atEnd);
}

TEST(ParseDouble, KeepsErrnoOfTheCaller) {
    // EDOM differs from the ERANGE that the C library sets for a number such as 1e999, so a leaked
    // errno would show.
    errno = EDOM;
    mv::ParseDoubleWithOptions(L"1e999", 0.0, 0);
    EXPECT_EQ(errno, EDOM);
}

struct IntCase {
    const wchar_t* text;
    int radix;
    int64_t value;
    int consumed;
    bool error;
    bool atEnd;
};

class ParseInt64 : public testing::TestWithParam<IntCase> {};

TEST_P(ParseInt64, GivesValueCountAndFlags) {
    const IntCase& c = GetParam();
    // 99 is the default and occurs in the table only where error is set. The result repeats the
    // radix asked for, even 0 or an invalid one.
    const mv::Int64ParseResult r = mv::ParseInt64(c.text, c.radix, 99);
    EXPECT_EQ(r.value, c.value);
    EXPECT_EQ(r.consumed, c.consumed);
    EXPECT_EQ(r.radix, c.radix);
    EXPECT_EQ(r.error, c.error);
    EXPECT_EQ(r.atEnd, c.atEnd);
}

// Sixteen hex digits are taken as a bit pattern, so FFFFFFFFFFFFFFFF is -1, while decimal
// 9223372036854775808 is out of range. Blanks alone are consumed, but a lone minus consumes
// nothing. Radix 0 lets the text choose: 0x1f is 31 and 010 is octal 8. With radix 16, "0x" has no
// digit behind the x, so just the 0 is read. zz in radix 36 is 35 * 36 + 35 = 1295. Radix 1 and 37
// fail with nothing consumed.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseInt64,
    testing::Values(IntCase{L"  -42", 10, -42, 5, false, true},
                    IntCase{L"9223372036854775807", 10, INT64_MAX, 19, false, true},
                    IntCase{L"9223372036854775808", 10, 99, 19, true, true},
                    IntCase{L"-9223372036854775808", 10, INT64_MIN, 20, false, true},
                    IntCase{L"-9223372036854775809", 10, 99, 20, true, true},
                    IntCase{L"12abc", 10, 12, 2, false, false}, IntCase{L"   ", 10, 0, 3, false, true},
                    IntCase{L"abc", 10, 0, 0, false, false}, IntCase{L"-", 10, 0, 0, false, false},
                    IntCase{L"FFFFFFFFFFFFFFFF", 16, -1, 16, false, true},
                    IntCase{L"10000000000000000", 16, 99, 17, true, true},
                    IntCase{L"-ff", 16, -255, 3, false, true}, IntCase{L"0x1f", 0, 31, 4, false, true},
                    IntCase{L"010", 0, 8, 3, false, true}, IntCase{L"0x", 16, 0, 1, false, false},
                    IntCase{L"zz", 36, 1295, 2, false, true}, IntCase{L"12", 1, 99, 0, true, false},
                    IntCase{L"12", 37, 99, 0, true, false}));

struct UIntCase {
    const wchar_t* text;
    int radix;
    uint64_t value;
    int consumed;
    bool error;
    bool atEnd;
};

class ParseUInt64 : public testing::TestWithParam<UIntCase> {};

TEST_P(ParseUInt64, GivesValueCountAndFlags) {
    const UIntCase& c = GetParam();
    const mv::UInt64ParseResult r = mv::ParseUInt64(c.text, c.radix, 99);
    EXPECT_EQ(r.value, c.value);
    EXPECT_EQ(r.consumed, c.consumed);
    EXPECT_EQ(r.radix, c.radix);
    EXPECT_EQ(r.error, c.error);
    EXPECT_EQ(r.atEnd, c.atEnd);
}

// A leading # or 0x switches to hex but is left out of consumed, so #ff and 0xFF both report 2,
// and the result still names radix 10. Leading blanks do count. -1 wraps around to UINT64_MAX
// instead of failing, and a lone # gives 0 with no error.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseUInt64,
    testing::Values(UIntCase{L"#ff", 10, 255, 2, false, true}, UIntCase{L"0xFF", 10, 255, 2, false, true},
                    UIntCase{L"#0x1F", 10, 31, 2, false, true}, UIntCase{L"-1", 10, UINT64_MAX, 2, false, true},
                    UIntCase{L"  7", 10, 7, 3, false, true},
                    UIntCase{L"18446744073709551615", 10, UINT64_MAX, 20, false, true},
                    UIntCase{L"18446744073709551616", 10, 99, 20, true, true},
                    UIntCase{L"12 ", 10, 12, 2, false, false}, UIntCase{L"#", 10, 0, 0, false, true}));

// width is a bit count: with 16, FFFF reads as -1, since the top one of those bits is taken as the
// sign. Rows with width 0 show no such narrowing.
struct MarkerCase {
    const wchar_t* text;
    int style;
    uint32_t width;
    int64_t value;
    int consumed;
    bool error;
    bool atEnd;
};

void PrintTo(const MarkerCase& c, std::ostream* os) { *os << testing::PrintToString(std::wstring(c.text)); }

class ParseWithMarkers : public testing::TestWithParam<MarkerCase> {};

TEST_P(ParseWithMarkers, FindsRadixFromMarkers) {
    const MarkerCase& c = GetParam();
    const mv::Int64ParseResult r = mv::ParseInt64WithMarkers(c.text, mv::RadixMarkerList(c.style), c.width, 99);
    EXPECT_EQ(r.value, c.value);
    EXPECT_EQ(r.consumed, c.consumed);
    EXPECT_EQ(r.error, c.error);
    EXPECT_EQ(r.atEnd, c.atEnd);
}

// Style 1 takes suffixes such as h, b and o, style 0 prefixes such as 0x, and style 2 prefixes
// that start with #. Markers count in consumed. #H1FFFF needs 17 bits where the width is 16: error
// is set, yet value is the low 16 bits, -1, and not the default 99.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseWithMarkers,
    testing::Values(MarkerCase{L"1Fh", 1, 0, 31, 3, false, true}, MarkerCase{L"1011b", 1, 0, 11, 5, false, true},
                    MarkerCase{L"777o", 1, 0, 511, 4, false, true}, MarkerCase{L"12", 1, 0, 12, 2, false, true},
                    MarkerCase{L"-1fH", 1, 0, -31, 4, false, true}, MarkerCase{L" 1Fh", 1, 0, 31, 4, false, true},
                    MarkerCase{L"0x1Fh", 1, 0, 99, 5, true, false}, MarkerCase{L"0x1F", 0, 0, 31, 4, false, true},
                    MarkerCase{L"-0x10", 0, 0, -16, 5, false, true}, MarkerCase{L"0b101", 0, 0, 5, 5, false, true},
                    MarkerCase{L"0o17 ", 0, 0, 15, 4, false, false},
                    MarkerCase{L"#HFFFF", 2, 16, -1, 6, false, true},
                    MarkerCase{L"#H1FFFF", 2, 16, -1, 7, true, true},
                    MarkerCase{L"#xFF", 2, 8, -1, 4, false, true}, MarkerCase{L"#b11", 2, 16, 3, 4, false, true},
                    MarkerCase{L"ffh", 1, 8, -1, 3, false, true}));

TEST(ParseWithMarkers, UnsignedFormSkipsOnlyPlus) {
    const mv::RadixMarkerList hex(0);
    mv::UInt64ParseResult r = mv::ParseUInt64WithMarkers(L"+0xFFFFFFFFFFFFFFFF", hex, 0);
    EXPECT_EQ(r.value, UINT64_MAX);
    EXPECT_TRUE(r.atEnd);
    // One plus, two marker characters and 16 digits make 19; unlike in ParseUInt64, the marker is
    // counted.
    EXPECT_EQ(r.consumed, 19);
    r = mv::ParseUInt64WithMarkers(L"1Fh", mv::RadixMarkerList(1), 0);
    EXPECT_EQ(r.value, 31u);
    EXPECT_TRUE(r.atEnd);
    r = mv::ParseUInt64WithMarkers(L"#1F", mv::RadixMarkerList(1), 0);
    EXPECT_EQ(r.value, 31u);
    EXPECT_EQ(r.consumed, 3);
    EXPECT_TRUE(r.atEnd);
    EXPECT_FALSE(mv::ParseUInt64WithMarkers(static_cast<const wchar_t*>(nullptr), hex, 0).atEnd);
    // The digits behind a skipped "0x" do not end at the suffix marker.
    r = mv::ParseUInt64WithMarkers(L"0Xe", mv::RadixMarkerList(1), 7);
    EXPECT_TRUE(r.error);
    EXPECT_EQ(r.value, 7u);
    EXPECT_EQ(r.consumed, 3);
}

TEST(RadixMarkers, ConstructionAndMatching) {
    EXPECT_EQ(mv::RadixMarker(L"", 16, 0).Length(), 0);
    EXPECT_FALSE(mv::RadixMarker(L"0123456789abcdef", 16, 0).HasRadix());  // 16 characters
    EXPECT_EQ(mv::RadixMarker(L"0123456789abcde", 16, 0).Length(), 15);
    EXPECT_EQ(mv::RadixMarker(L'\0', 16, 0).Length(), 0);
    EXPECT_EQ(mv::RadixMarker(L'\0', L'x', 16, 0).Length(), 0);
    EXPECT_EQ(mv::RadixMarker(L'h', L'\0', 16, 1).Length(), 1);
    const mv::RadixMarker m(L'0', L'X', 16, mv::RadixMarker::Prefix);
    EXPECT_EQ(m.MatchAt(L"0x1"), 2);
    EXPECT_EQ(m.MatchAt(L"0"), 0);
    EXPECT_EQ(m.MatchAt(nullptr), 0);
    EXPECT_TRUE(m.IsPrefix());
    mv::RadixMarkerList list(L"$", 16, mv::RadixMarker::Prefix);
    list.Append(mv::RadixMarkerList(1));
    // Appending a list to itself must not go wrong while its own storage grows. One marker plus
    // four from style 1 make 5, doubled 10.
    list.Append(list);
    EXPECT_EQ(list.Markers().size(), 10u);
    int len = -1;
    EXPECT_EQ(list.FindPrefix(L"$ff", &len), 16);
    EXPECT_EQ(len, 1);
    EXPECT_EQ(list.FindPrefix(L"ff", &len), 10);
    EXPECT_EQ(len, 0);
    int digits = -1, mlen = -1;
    EXPECT_EQ(list.FindSuffix(L"17o", &digits, &mlen), 8);
    EXPECT_EQ(digits, 2);
    EXPECT_EQ(mlen, 1);
    EXPECT_TRUE(mv::RadixMarkerList(7).Markers().empty());
}

// A separatorIn of 0 accepts a point or a comma and reports the one found. A preset separator
// rules out the other, so 1,5 with a point preset ends after the 1.
struct ClassCase {
    const wchar_t* text;
    wchar_t separatorIn;
    int cls;
    wchar_t separatorOut;
    int length;
};

void PrintTo(const ClassCase& c, std::ostream* os) { *os << testing::PrintToString(std::wstring(c.text)); }

class Classify : public testing::TestWithParam<ClassCase> {};

TEST_P(Classify, TellsClassSeparatorAndLength) {
    const ClassCase& c = GetParam();
    wchar_t sep = c.separatorIn;
    int len = -1;
    EXPECT_EQ(mv::ClassifyNumberText(c.text, sep, len), c.cls);
    EXPECT_EQ(sep, c.separatorOut);
    EXPECT_EQ(len, c.length);

    // The narrow form agrees and points behind the number.
    std::string narrow;
    for (const wchar_t* p = c.text; *p; ++p)
        narrow += static_cast<char>(*p);
    char nsep = static_cast<char>(c.separatorIn);
    const char* end = nullptr;
    EXPECT_EQ(mv::ClassifyNumberText(narrow.c_str(), nsep, &end), c.cls);
    EXPECT_EQ(nsep, static_cast<char>(c.separatorOut));
    if (c.cls != mv::NotANumber) {
        EXPECT_EQ(end - narrow.c_str(), c.length);
    }
}

// The rows use 0 for no number, 1 and 2 for plus and minus infinity, 3 for NaN, 4 for -ind, 5 and
// 6 for positive and negative numbers. An exponent without digits spoils the whole text, so 5e has
// length 0, whereas other text behind a complete number is left, as in 1# with length 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, Classify,
    testing::Values(ClassCase{L"1,5", 0, 5, L',', 3}, ClassCase{L"-.5", 0, 6, L'.', 3}, ClassCase{L"5.", 0, 5, L'.', 2},
                    ClassCase{L".", 0, 0, 0, 0}, ClassCase{L"e5", 0, 0, 0, 0}, ClassCase{L"5e", 0, 0, 0, 0},
                    ClassCase{L"-inf", 0, 2, 0, 4}, ClassCase{L"+Infinity", 0, 1, 0, 9},
                    ClassCase{L"nan(123)", 0, 3, 0, 8}, ClassCase{L"-ind", 0, 4, 0, 4},
                    ClassCase{L"1.5e-3x", 0, 5, L'.', 6}, ClassCase{L"1,5", L'.', 5, L'.', 1},
                    ClassCase{L"-1.#INF", 0, 2, L'.', 7}, ClassCase{L"1.#QNAN", 0, 3, L'.', 7},
                    ClassCase{L"1#", 0, 5, 0, 1}, ClassCase{L"12", 0, 5, 0, 2}, ClassCase{L"", 0, 0, 0, 0},
                    ClassCase{L"-", 0, 0, 0, 0}));

TEST(SiPrefix, FactorsAndCounts) {
    int n = -1;
    EXPECT_EQ(mv::SiPrefixFactor(L"da", &n), 10.0);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(mv::SiPrefixFactor(L"dx", &n), 0.1);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(mv::SiPrefixFactor(L"Y", &n), 1e24);
    EXPECT_EQ(mv::SiPrefixFactor(L"y", &n), 1e-24);
    EXPECT_EQ(mv::SiPrefixFactor(L"K", &n), 1.0);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(mv::SiPrefixFactor(nullptr, &n), 1.0);
    EXPECT_EQ(n, 0);
}

TEST(WideHelpers, DigitsWhitespaceAndCase) {
    EXPECT_EQ(mv::DigitValue36(L'7'), 7);
    EXPECT_EQ(mv::DigitValue36(L'z'), 35);
    EXPECT_EQ(mv::DigitValue36(L'Z'), 35);
    EXPECT_EQ(mv::DigitValue36(L'-'), -1);
    const wchar_t* t = L"1012";
    // Stops at the 2, which is no binary digit. A radix outside 2 to 36 gives null, so the result
    // needs a check before use.
    EXPECT_EQ(mv::SkipDigits(2, t), t + 3);
    EXPECT_EQ(mv::SkipDigits(37, t), nullptr);
    EXPECT_EQ(mv::SkipDigits(1, t), nullptr);
    const wchar_t* w = L" \t\n x";
    EXPECT_EQ(*mv::SkipWhitespace(w), L'x');
    EXPECT_EQ(mv::WideLength(nullptr), 0);
    EXPECT_EQ(mv::WideLength(L"abc"), 3);
    EXPECT_TRUE(mv::StartsWithNoCaseWide(L"HeLLo", L"hel", 3));
    EXPECT_FALSE(mv::StartsWithNoCaseWide(L"HeLLo", L"hel", 0));
    EXPECT_FALSE(mv::StartsWithNoCaseWide(nullptr, L"hel", 3));
    EXPECT_FALSE(mv::StartsWithNoCaseWide(L"he", L"hel", 3));
    EXPECT_EQ(mv::HexDigitValueWide(L'f', -1), 15);
    EXPECT_EQ(mv::HexDigitValueWide(L'g', -1), -1);
    int64_t v = 5;
    mv::NegateInt64(v);
    EXPECT_EQ(v, -5);
    // INT64_MIN has no positive counterpart in int64_t and is expected back unchanged.
    v = INT64_MIN;
    mv::NegateInt64(v);
    EXPECT_EQ(v, INT64_MIN);
}

}  // namespace
