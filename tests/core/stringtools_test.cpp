/*
 * Pins down the results of the text helpers in mv: name hashing, number parsing, digit tables,
 * system error texts, lists and label layout. The tests call free functions with literal input and
 * share no state, so they can run in any order. Where a parser takes a fallback, the tests pass a
 * value that no valid case yields and check the error flag beside it. NaN results are compared
 * through Bits.
 */
#include "core/stringtools.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstring>

namespace {
// memcpy reads the bytes without the undefined behaviour of a pointer cast. Comparing bits is
// needed because NaN == NaN is false, so EXPECT_EQ on the numbers would fail even for identical
// NaNs.
uint64_t Bits(double d) {
    uint64_t b;
    std::memcpy(&b, &d, sizeof b);
    return b;
}
uint32_t Bits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}
}  // namespace

TEST(StringTools, HashOfNames) {
    EXPECT_EQ(mv::HashString(u""), 0u);
    EXPECT_EQ(mv::HashString(u"a"), 97u);
    // The value follows h = h * 65599 + unit, modulo 2^32, starting at 0: 97, then 97 * 65599 + 98
    // = 6363201, then 6363201 * 65599 + 99, which wraps to 807794786.
    EXPECT_EQ(mv::HashString(u"abc"), 807794786u);
    EXPECT_EQ(mv::HashString(wxString("abc")), 807794786u);
    EXPECT_EQ(mv::HashString(static_cast<const char16_t*>(nullptr)), 0u);
    // Above the 16-bit plane the stored form is a surrogate pair.
    EXPECT_EQ(mv::HashString(wxString::FromUTF8("\xF0\x9F\x98\x80")), mv::HashString(u"\U0001F600"));
}

TEST(StringTools, NumberBaseMarkers) {
    struct Case {
        const char* in;
        int base;
        const char* out;
    } cases[] = {
        {"12h", 16, "12"}, {"h", 16, ""}, {"", 10, ""}, {"#1f", 16, "1F"}, {"0x1f", 16, "1F"}, {"31", 10, "31"},
        {"#12h", 16, "12H"},
    };
    // DetectNumberBase edits its argument, hence the copy t: the marker is cut off and hex digits
    // become upper case. A leading # wins over a trailing h, so "#12h" loses just the # and keeps
    // the H.
    for (const Case& c : cases) {
        wxString t = c.in;
        EXPECT_EQ(mv::DetectNumberBase(t), c.base) << c.in;
        EXPECT_EQ(t, c.out) << c.in;
    }
}

TEST(StringTools, IntegerParsers) {
    struct Case {
        const char* text;
        bool ok;
        uint32_t value;
    } cases[] = {
        {"#1F", true, 31},   {"0x1f", true, 31},         {"1fh", true, 31},       {"31", true, 31},
        {"1F", false, 77},   {"h", false, 77},           {"", false, 77},         {"4294967295", true, 4294967295u},
        {"4294967296", false, 77}, {"#100000000", false, 77}, {"12x", false, 77},
    };
    // Without a marker the text is decimal, so "1F" fails while "1fh" gives 31. 4294967296 is
    // 2^32, one past the range, and must give the fallback 77 instead of wrapping to 0.
    for (const Case& c : cases) {
        bool err = false;
        EXPECT_EQ(mv::ParseULong(c.text, 77, &err), c.value) << c.text;
        EXPECT_EQ(err, !c.ok) << c.text;
    }
    EXPECT_EQ(mv::ParseULong("zz", 5, nullptr), 5u);
    EXPECT_EQ(mv::ParseLong("-12"), -12);
    EXPECT_EQ(mv::ParseLong("#7fffffff"), 2147483647);
    EXPECT_EQ(mv::ParseLong("2147483648"), 0);
    EXPECT_EQ(mv::ParseLong("abc"), 0);

    bool err = false;
    EXPECT_EQ(mv::ParseUInt16("0xFFFF", &err), 65535);
    EXPECT_FALSE(err);
    EXPECT_EQ(mv::ParseUInt16("0x10000", &err), 0);
    EXPECT_TRUE(err);
}

TEST(StringTools, DoubleParsers) {
    EXPECT_EQ(mv::ParseDouble("2.5", -1), 2.5);
    EXPECT_EQ(mv::ParseDouble("2.5x", -1), -1);
    EXPECT_EQ(mv::ParseDouble("1e999", -1), -1);
    EXPECT_EQ(mv::ParseDouble("", -1), -1);

    struct Case {
        const char* text;
        bool ok;
        uint64_t bits;
    } cases[] = {
        {"-#inf", true, Bits(-HUGE_VAL)},         {"#INF", true, Bits(HUGE_VAL)},
        {"#snan", true, 0x7FF8000000000001ull},   {"-#SNAN", true, 0xFFF8000000000001ull},
        {"#x", true, 0x7FF8000000000000ull},      {"-#x", true, 0xFFF8000000000000ull},
        {"abc", false, 0x7FF8000000000000ull},    {"", true, 0x7FF8000000000000ull},
        {"1.25", true, Bits(1.25)},
    };
    for (const Case& c : cases) {
        // Starting from the opposite of the expected flag makes the test fail if the parser leaves
        // ok unwritten.
        bool ok = !c.ok;
        EXPECT_EQ(Bits(mv::ParseDoubleSpecial(c.text, ok)), c.bits) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
    }
    bool ok = false;
    EXPECT_EQ(Bits(mv::ParseFloatSpecial("#snan", ok)), 0x7FC00001u);
    EXPECT_EQ(Bits(mv::ParseFloatSpecial("-#inf", ok)), 0xFF800000u);
    EXPECT_EQ(Bits(mv::ParseFloatSpecial("-#q", ok)), 0xFFC00000u);
    EXPECT_EQ(Bits(mv::ParseFloatSpecial("", ok)), 0x7FC00000u);
    EXPECT_EQ(mv::ParseFloatSpecial("0.5", ok), 0.5f);
    EXPECT_TRUE(ok);
    mv::ParseFloatSpecial("x", ok);
    EXPECT_FALSE(ok);
}

TEST(StringTools, HexDigitsAndPowers) {
    EXPECT_EQ(mv::HexDigitValue('7', -1), 7);
    EXPECT_EQ(mv::HexDigitValue('b', -1), 11);
    EXPECT_EQ(mv::HexDigitValue('F', -1), 15);
    EXPECT_EQ(mv::HexDigitValue('g', -1), -1);
    EXPECT_EQ(mv::PowerOfTen64(2), 100u);
    EXPECT_EQ(mv::PowerOfTen64(19), 10000000000000000000ull);
    EXPECT_EQ(mv::PowerOfTen32(9), 1000000000u);
    EXPECT_EQ(mv::PowerOfTen32(0), 1u);
    // Plain unsigned 3 - 10 would wrap to 4294967289, so the operands must be ordered before
    // subtracting.
    EXPECT_EQ(mv::AbsDifference(3, 10), 7u);
    EXPECT_EQ(mv::AbsDifference(0xFFFFFFFF, 0), 0xFFFFFFFFu);
}

TEST(StringTools, SystemErrorTexts) {
    const wxString text = mv::FormatSystemError(ENOENT);
    EXPECT_FALSE(text.empty());
    EXPECT_FALSE(text.EndsWith(" ") || text.EndsWith("\n"));
    EXPECT_EQ(mv::FormatSystemError(999999), "");
}

TEST(StringTools, ListsAndPrefixes) {
    wxArrayString list;
    // Adjacent separators yield an empty entry, which is why joining with "-" gives two dashes in
    // a row.
    EXPECT_EQ(mv::TokenizeText(list, "a,,b", ","), 3u);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1], "");
    EXPECT_EQ(mv::JoinTexts(list, "-"), "a--b");
    EXPECT_EQ(mv::JoinTexts(wxArrayString(), "-"), "");

    list.Add("B");
    EXPECT_EQ(mv::CountEqualTexts("b", list, true), 1u);
    EXPECT_EQ(mv::CountEqualTexts("b", list, false), 2u);
    EXPECT_EQ(mv::PopLastText(list), "B");
    EXPECT_EQ(list.size(), 3u);
    wxArrayString empty;
    EXPECT_EQ(mv::PopLastText(empty), "");

    EXPECT_EQ(mv::RemovePrefix("ParamX", "param", false), "X");
    EXPECT_EQ(mv::RemovePrefix("ParamX", "param", true), "ParamX");
    EXPECT_EQ(mv::RemovePrefix("ParamX", "Param", true), "X");
}

TEST(StringTools, GaugeLabelLayout) {
    struct Case {
        const char* text;
        int blank;
        const char* first;
        const char* second;
    } cases[] = {
        {"ab cd ef", 5, "ab cd", "ef"}, {"a b c", 3, "a b", "c"}, {"abc", -1, "abc", ""}, {" ", 0, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mv::FindBlankNearestMiddle(c.text), c.blank) << c.text;
        // The stale text shows that second is overwritten even when there is no blank to split at,
        // as with "abc".
        wxString first, second = "stale";
        mv::SplitAtMiddleBlank(c.text, first, second);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(second, c.second);
    }
    wxString label = "-123.45";
    mv::ReplaceDigitsWith8(label);
    EXPECT_EQ(label, "-888.88");
    EXPECT_EQ(mv::TextNarrowNoBreakSpace.length(), 1u);
    // The constant must hold one character, not the three bytes of its UTF-8 form as three
    // characters.
    EXPECT_EQ(mv::TextNarrowNoBreakSpace[0], wxUniChar(0x202F));
}
