#include "platform/textencoding.h"

#include <gtest/gtest.h>

TEST(TextEncoding, Utf16LeWithAndWithoutBom) {
    wxString text = wxString::FromUTF8("A\xc3\xa4\xf0\x9f\x98\x80");  // A, a-umlaut, emoji
    std::string bytes = textenc::ToUtf16LE(text, true);
    EXPECT_EQ(bytes, std::string("\xff\xfe" "A\0" "\xe4\0" "\x3d\xd8\x00\xde", 10));
    EXPECT_EQ(textenc::ToUtf16LE(text, false), bytes.substr(2));
    EXPECT_EQ(textenc::FromUtf16LE(bytes), text);
    EXPECT_EQ(textenc::FromUtf16LE(bytes.substr(2)), text);
    EXPECT_EQ(textenc::Utf16Length(text), 4u);
}

TEST(TextEncoding, BrokenInputIsReplacedNotRejected) {
    // lone high surrogate, then an odd trailing byte
    std::string bytes("\x00\xd8" "B\0" "C", 5);
    EXPECT_EQ(textenc::FromUtf16LE(bytes), wxString(wxUniChar(0xFFFD)) + "B");
    // truncated and overlong UTF-8 sequences
    EXPECT_EQ(textenc::FromUtf8(std::string("a\xc3")), wxString("a") + wxUniChar(0xFFFD));
    EXPECT_EQ(textenc::FromUtf8(std::string("\xc0\xaf")), wxString(wxUniChar(0xFFFD)) + wxUniChar(0xFFFD));
}

TEST(TextEncoding, Utf8RoundTrip) {
    wxString text = wxString::FromUTF8("x\xe2\x82\xac\xf0\x9f\x98\x80");
    EXPECT_EQ(textenc::FromUtf8(textenc::ToUtf8(text)), text);
}

TEST(TextEncoding, DetectsEncodingByBom) {
    EXPECT_EQ(textenc::FromBytesByBom(std::string("\xff\xfe" "a\0", 4).data(), 4), "a");
    EXPECT_EQ(textenc::FromBytesByBom(std::string("\xfe\xff\0a", 4).data(), 4), "a");
    EXPECT_EQ(textenc::FromBytesByBom("\xef\xbb\xbf" "b", 4), "b");
    EXPECT_EQ(textenc::FromBytesByBom("c", 1), "c");
}
