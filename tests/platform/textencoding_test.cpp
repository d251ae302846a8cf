/*
 * Checks conversion between wxString and UTF-8 or UTF-16 bytes, the choice of decoder by byte
 * order mark, and a strict UTF-8 test. The decoders replace broken input and carry on, whereas the
 * strict test reports it.
 */
#include "platform/textencoding.h"

#include <gtest/gtest.h>

TEST(TextEncoding, Utf16LeWithAndWithoutBom) {
    wxString text = wxString::FromUTF8("A\xc3\xa4\xf0\x9f\x98\x80");  // A, a-umlaut, emoji
    std::string bytes = textenc::ToUtf16LE(text, true);
    // The length is given because the bytes contain zeros: 2 for the mark, 2 for A, 2 for the
    // umlaut and 4 for the emoji's surrogate pair make 10.
    EXPECT_EQ(bytes, std::string("\xff\xfe" "A\0" "\xe4\0" "\x3d\xd8\x00\xde", 10));
    EXPECT_EQ(textenc::ToUtf16LE(text, false), bytes.substr(2));
    EXPECT_EQ(textenc::FromUtf16LE(bytes), text);
    EXPECT_EQ(textenc::FromUtf16LE(bytes.substr(2)), text);
    EXPECT_EQ(textenc::Utf16Length(text), 4u);
}

TEST(TextEncoding, BrokenInputIsReplacedNotRejected) {
    // lone high surrogate, then an odd trailing byte
    std::string bytes("\x00\xd8" "B\0" "C", 5);
    // The lone surrogate becomes U+FFFD, B survives, and the odd last byte is dropped without a
    // replacement.
    EXPECT_EQ(textenc::FromUtf16LE(bytes), wxString(wxUniChar(0xFFFD)) + "B");
    // truncated and overlong UTF-8 sequences
    EXPECT_EQ(textenc::FromUtf8(std::string("a\xc3")), wxString("a") + wxUniChar(0xFFFD));
    // Each byte of the overlong pair gets its own replacement character.
    EXPECT_EQ(textenc::FromUtf8(std::string("\xc0\xaf")), wxString(wxUniChar(0xFFFD)) + wxUniChar(0xFFFD));
}

TEST(TextEncoding, Utf8RoundTrip) {
    wxString text = wxString::FromUTF8("x\xe2\x82\xac\xf0\x9f\x98\x80");
    EXPECT_EQ(textenc::FromUtf8(textenc::ToUtf8(text)), text);
}

TEST(TextEncoding, DetectsEncodingByBom) {
    EXPECT_EQ(textenc::FromBytesByBom(std::string("\xff\xfe" "a\0", 4).data(), 4), "a");
    EXPECT_EQ(textenc::FromBytesByBom(std::string("\xfe\xff\0a", 4).data(), 4), "a");
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // escape.
    EXPECT_EQ(textenc::FromBytesByBom("\xef\xbb\xbf" "b", 4), "b");
    EXPECT_EQ(textenc::FromBytesByBom("c", 1), "c");
}

// F4 8F BF BF is U+10FFFF and valid; F4 90 80 80 is one code point further and not. An encoded
// U+FFFD is valid too, so finding that character after decoding would not prove broken input.
TEST(TextEncoding, OnlyStrictUtf8IsUtf8) {
    const struct {
        const char* name;
        std::string bytes;
        bool utf8;
    } cases[] = {
        {"ascii", "PLK;1;2", true},
        {"two bytes", "f\xC3\xBCr", true},
        {"three bytes", "\xE2\x82\xAC", true},
        {"four bytes", "\xF0\x9F\x98\x80", true},
        {"last code point", "\xF4\x8F\xBF\xBF", true},
        {"the replacement character itself", "\xEF\xBF\xBD", true},
        {"empty", "", true},
        {"overlong two", "\xC0\xAF", false},
        {"overlong three", "PLK\xE0\x9C\x91", false},
        {"overlong four", "\xF0\x8F\xBF\xBF", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false},
        {"lead F5", "\xF5\x80\x80\x80", false},
        {"cut at the end", "ab\xE2\x82", false},
        {"stray continuation", "a\x80" "b", false},
        {"Windows-1252", "f\xFCr \xD6l", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(textenc::IsStrictUtf8(c.bytes), c.utf8) << c.name;
}
