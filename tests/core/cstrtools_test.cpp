/*
 * Covers small helpers for C strings: classifying characters, reading and writing hex, copying
 * into fixed buffers, trimming, and splitting keys and fields. Across them a null text mostly
 * counts as an empty one, and output goes to buffers whose size the caller passes. The return
 * value tells whether the whole result fitted or how much was used, so callers have to look at it.
 * The field functions form a chain in which NextField stops at a separator and SkipPastSeparator
 * moves beyond it.
 */
#include "core/cstrtools.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(CStrTools, ClassifiersTreatMissingTextAsEmpty) {
    EXPECT_EQ(mv::StringLength(nullptr), 0u);
    EXPECT_TRUE(mv::IsEmpty(nullptr));
    EXPECT_TRUE(mv::IsEmpty(""));
    // The terminator is not a space, so loops that skip spaces stop at the end of the text.
    EXPECT_FALSE(mv::IsSpaceAt(""));
    EXPECT_TRUE(mv::IsSpaceAt("\tx"));
    EXPECT_FALSE(mv::IsDigitAt(nullptr));
    EXPECT_TRUE(mv::IsDigitAt("7"));
    EXPECT_TRUE(mv::IsHexDigitAt("f"));
    EXPECT_FALSE(mv::IsHexDigitChar('g'));
    EXPECT_TRUE(mv::IsHexString("09afAF"));
    // An empty text has no digit and so does not count as hex, although it holds no wrong
    // character either.
    EXPECT_FALSE(mv::IsHexString(""));
    EXPECT_FALSE(mv::IsHexString("12 "));
    EXPECT_TRUE(mv::ContainsChar("a|b", '|'));
    EXPECT_FALSE(mv::ContainsChar(nullptr, '|'));
}

TEST(CStrTools, HexDigitsAndBytes) {
    // A result above 15 is the sign for "not a hex digit".
    EXPECT_GT(mv::HexDigitValueNarrow('x'), 15u);
    EXPECT_EQ(mv::HexDigitValueNarrow('b'), 11u);
    EXPECT_EQ(mv::NibbleToHexChar(12), 'C');
    int count = -1;
    // Reading stops at the first character that is no hex digit; count says how many were taken,
    // here 3 before the z.
    EXPECT_EQ(mv::ParseHexAll("1aFz", &count), 0x1AFu);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(mv::ParseHexAll("123456789", &count), 0x23456789u);  // wraps at 32 bits
    EXPECT_EQ(mv::ParseHexAll(nullptr, &count), 0u);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(mv::ParseHex("ABCDEF", 4), 0xABCDu);
    EXPECT_EQ(mv::ParseHex("AB", 4), 0xABu);
    int used = -1;
    // At most two digits are read. The count separates a real zero from no digit at all: "x" gives
    // 0 with 0 used.
    EXPECT_EQ(mv::ParseHexByte("7fff", &used), 0x7F);
    EXPECT_EQ(used, 2);
    EXPECT_EQ(mv::ParseHexByte("7", &used), 7);
    EXPECT_EQ(used, 1);
    EXPECT_EQ(mv::ParseHexByte("x", &used), 0);
    EXPECT_EQ(used, 0);

    char buf[8] = "zz";
    EXPECT_FALSE(mv::ByteToHex(buf, 1, 0xAB));
    // Two characters suffice because no terminator is written, which is why the check below passes
    // a length.
    EXPECT_TRUE(mv::ByteToHex(buf, 2, 0xAB));
    EXPECT_EQ(std::string(buf, 2), "AB");
    const uint8_t bytes[] = {0x01, 0xFE, 0x7A};
    // Three bytes need six digits and a terminator, so 6 is one too small and 7 just fits.
    EXPECT_FALSE(mv::BytesToHex(6, buf, bytes, 3));
    EXPECT_TRUE(mv::BytesToHex(7, buf, bytes, 3));
    EXPECT_STREQ(buf, "01FE7A");
    EXPECT_FALSE(mv::BytesToHex(7, nullptr, bytes, 3));
    EXPECT_FALSE(mv::BytesToHex(7, buf, nullptr, 3));
}

TEST(CStrTools, ParseHexBytesReportsTheFirstIncompleteByte) {
    uint8_t out[3] = {0, 0, 0};
    EXPECT_EQ(mv::ParseHexBytes(3, out, "01fE7a"), 0);
    EXPECT_EQ(out[1], 0xFE);
    EXPECT_EQ(out[2], 0x7A);
    uint8_t out2[3] = {0, 0, 0};
    // The result is the position of the bad byte counted from 1, with 0 for success: index 2 is
    // reported as 3. Complete bytes before it are already stored.
    EXPECT_EQ(mv::ParseHexBytes(3, out2, "0102"), 3);  // byte 2 has no digit
    EXPECT_EQ(out2[1], 2);
    uint8_t out3[3] = {0, 0, 0x55};
    EXPECT_EQ(mv::ParseHexBytes(3, out3, "01025"), 3);  // byte 2 has one digit
    // A byte with a single digit is not stored, so the old 0x55 stays.
    EXPECT_EQ(out3[2], 0x55);
    EXPECT_EQ(mv::ParseHexBytes(1, out3, nullptr), 1);
}

TEST(CStrTools, PrefixesAndTables) {
    EXPECT_TRUE(mv::StartsWithNoCase("SIN(x)", "sin", 3));
    // Comparing zero characters matches any text, but a missing text still fails.
    EXPECT_TRUE(mv::StartsWithNoCase("abc", "xyz", 0));
    EXPECT_FALSE(mv::StartsWithNoCase(nullptr, "", 0));
    EXPECT_FALSE(mv::StartsWithNoCase("si", "sin", 3));
    const char* const table[] = {"cos", "SIN", "sinh"};
    const char* rest = nullptr;
    // The first match in table order wins, not the longest. "SIN" stands before "sinh" and takes
    // its text, leaving "h(x)"; a longer name has to come before its own prefix to be found.
    EXPECT_EQ(mv::FindPrefixInTable(table, "sinh(x)", 3, &rest), 1);
    EXPECT_STREQ(rest, "h(x)");
    EXPECT_EQ(mv::FindPrefixInTable(table, "tan", 3, &rest), -1);
    const char* const withEmpty[] = {"x", ""};
    // An empty entry matches everything and consumes nothing, so it can serve as a last catch-all.
    EXPECT_EQ(mv::FindPrefixInTable(withEmpty, "abc", 2, &rest), 1);
    EXPECT_STREQ(rest, "abc");
    EXPECT_EQ(mv::FindPrefixInTable(nullptr, "abc", 2, &rest), -1);
}

TEST(CStrTools, BoundedCopiesAlwaysTerminate) {
    char four[4];
    // False means the text was cut; what fits is still copied and terminated.
    EXPECT_FALSE(mv::CopyBounded(four, sizeof four, "abcdef"));
    EXPECT_STREQ(four, "abc");
    EXPECT_TRUE(mv::CopyBounded(four, sizeof four, "abc"));
    EXPECT_TRUE(mv::CopyBounded(four, sizeof four, nullptr));
    EXPECT_STREQ(four, "");
    // Reaching the requested count is success, even though the source goes on.
    EXPECT_TRUE(mv::CopyN(four, sizeof four, "abcdef", 2));
    EXPECT_STREQ(four, "ab");
    EXPECT_TRUE(mv::CopyN(four, sizeof four, "ab", 1000));  // stops at the source's end
    EXPECT_TRUE(mv::CopyN(nullptr, 0, "abc", 0));
    // Without a destination, only copying nothing can succeed.
    EXPECT_FALSE(mv::CopyN(nullptr, 0, "abc", 2));
    EXPECT_TRUE(mv::CopyN(four, 0, nullptr, 5));

    const char* src = "hello";
    EXPECT_TRUE(mv::CopyRange(four, sizeof four, src + 1, src + 3));
    EXPECT_STREQ(four, "el");
    // An end before the start is refused, and the destination is emptied instead of keeping "el".
    EXPECT_FALSE(mv::CopyRange(four, sizeof four, src + 3, src + 1));
    EXPECT_STREQ(four, "");
    EXPECT_TRUE(mv::CopyRange(nullptr, 0, src, src));
    EXPECT_FALSE(mv::CopyRange(nullptr, 0, src, src + 1));

    char six[6] = "abc";
    EXPECT_TRUE(mv::AppendBounded(six, sizeof six, "de"));
    EXPECT_STREQ(six, "abcde");
    char five[5] = "abc";
    // Five bytes leave room for one more character, so "d" is added and "e" is dropped.
    EXPECT_FALSE(mv::AppendBounded(five, sizeof five, "de"));
    EXPECT_STREQ(five, "abcd");
    EXPECT_TRUE(mv::AppendBounded(five, sizeof five, nullptr));
    char full[3] = {'a', 'b', 'c'};  // no terminator inside its size
    // With no terminator there is no end to append at. The last character is given up for one, so
    // that the buffer is a valid string afterwards.
    EXPECT_FALSE(mv::AppendBounded(full, sizeof full, "x"));
    EXPECT_STREQ(full, "ab");
}

TEST(CStrTools, TrimmingAndLineBreaks) {
    char a[] = "  ab c \t\n";
    EXPECT_STREQ(mv::TrimRight(a), "  ab c");
    EXPECT_STREQ(mv::Trim(a), "ab c");
    char b[] = "   ";
    EXPECT_STREQ(mv::Trim(b), "");
    EXPECT_EQ(mv::TrimRight(nullptr), nullptr);
    // CR and LF in either order are one line break, while two LFs are two.
    for (const char* s : {"\r\nx", "\n\rx", "\rx", "\nx"})
        EXPECT_STREQ(mv::SkipLineBreak(s), "x") << s;
    EXPECT_STREQ(mv::SkipLineBreak("\n\nx"), "\nx");
    EXPECT_STREQ(mv::SkipLineBreak("x"), "x");
}

// The result is 2 when a separator was found, 1 for a key alone, 0 for blank text and -1 when
// something does not fit.
struct KeyValueCase {
    const char* text;
    int result;
    const char* key;
    const char* value;
};

TEST(CStrTools, SplitKeyValue) {
    // The first separator splits, so further ones belong to the value. A key that is too long
    // leaves both outputs empty; a value that is too long keeps the key.
    const KeyValueCase cases[] = {{" key = value ", 2, "key", "value"},
                                  {"key", 1, "key", ""},
                                  {"key=", 2, "key", ""},
                                  {"   ", 0, "", ""},
                                  {"a=b=c", 2, "a", "b=c"},
                                  {"=v", 2, "", "v"},
                                  {"toolongkey=v", -1, "", ""},
                                  {"k=toolongvalue", -1, "k", ""}};
    for (const KeyValueCase& c : cases) {
        // The outputs start as "x" to show that parts not found are emptied. Eight bytes hold
        // seven characters and the terminator.
        char key[8] = "x", value[8] = "x";
        EXPECT_EQ(mv::SplitKeyValue('=', c.text, key, sizeof key, value, sizeof value), c.result) << c.text;
        EXPECT_STREQ(key, c.key) << c.text;
        EXPECT_STREQ(value, c.value) << c.text;
    }
    char key[8], value[8];
    EXPECT_EQ(mv::SplitKeyValue('=', nullptr, key, sizeof key, value, sizeof value), 0);
    EXPECT_EQ(mv::SplitKeyValue('=', "a=b", nullptr, 0, value, sizeof value), -1);
    EXPECT_EQ(mv::SplitKeyValue('=', "a=b", key, sizeof key, value, 0), -1);
}

TEST(CStrTools, FieldsSeparatedByBars) {
    char field[mv::kFieldSize];
    const char* text = "  abc  |def";
    const char* pos = mv::NextField(field, text);
    EXPECT_STREQ(field, "abc");
    // Spaces around the field are dropped, but the position returned is that of the bar itself,
    // index 7.
    EXPECT_EQ(pos, text + 7);
    EXPECT_TRUE(mv::IsSeparatorAt(pos));
    // NextField does not step over the bar, so the caller has to skip it or the next call would
    // start on it.
    pos = mv::NextField(field, mv::SkipPastSeparator(pos));
    EXPECT_STREQ(field, "def");
    EXPECT_EQ(*pos, '\0');
    EXPECT_EQ(mv::NextField(field, nullptr), nullptr);
    const std::string wide(300, 'x');
    // A field that does not fit gives null and an empty buffer instead of a cut text. 255
    // characters are the longest that fit.
    EXPECT_EQ(mv::NextField(field, wide.c_str()), nullptr);
    EXPECT_STREQ(field, "");
    const std::string fits(255, 'y');
    EXPECT_NE(mv::NextField(field, fits.c_str()), nullptr);
    EXPECT_EQ(std::strlen(field), 255u);
    EXPECT_STREQ(mv::SkipSpaceToSeparator("  |x"), "|x");
    EXPECT_STREQ(mv::SkipSpaceToSeparator("  x"), "x");
    // Without a separator the skip ends at the terminator.
    EXPECT_STREQ(mv::SkipPastSeparator("abc"), "");
}

}  // namespace
