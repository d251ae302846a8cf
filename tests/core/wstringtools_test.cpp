/*
 * Exercises the wide-string helpers in mv::str, mainly at their edges: positions at or past the
 * end, counts that are too large or wrap around, empty texts and null pointers. Positions are
 * unsigned, and kNotFound reports a failed search. Many tests carry one string through several
 * in-place calls, so each expected value depends on the calls before it and inserting a step
 * changes those that follow. The locale-dependent checks expect the "C" locale.
 */
#include "core/wstringtools.h"

#include <gtest/gtest.h>

#include <clocale>

namespace str = mv::str;
using str::kNotFound;

TEST(WStringTests, EveryTestIsFalseAtTheLength) {
    const std::wstring t = L"aB1 _.";
    const uint32_t n = static_cast<uint32_t>(t.size());
    EXPECT_FALSE(str::IsAsciiAt(t, n));
    EXPECT_FALSE(str::IsAlnumAt(t, n));
    EXPECT_FALSE(str::IsAlphaAt(t, n));
    EXPECT_FALSE(str::IsBlankAt(t, n));
    EXPECT_FALSE(str::IsCntrlAt(t, n));
    EXPECT_FALSE(str::IsIdentCharAt(t, n, false));
    EXPECT_FALSE(str::IsDecimalPointAt(t, n));
    EXPECT_FALSE(str::IsThousandsSepAt(t, n));
    EXPECT_FALSE(str::IsDigitOfBaseAt(t, n, 36));
    EXPECT_FALSE(str::IsGraphAt(t, n));
    EXPECT_FALSE(str::IsLowerAt(t, n));
    EXPECT_FALSE(str::IsOneOfAt(t, n, L"a"));
    // This range includes the null character, so reading the terminator at the end would wrongly
    // give true.
    EXPECT_FALSE(str::IsInRangeAt(t, n, 0, 0xFFFF));
    EXPECT_FALSE(str::IsPrintAt(t, n));
    EXPECT_FALSE(str::IsPunctAt(t, n));
    EXPECT_FALSE(str::IsSpaceAt(t, n));
    EXPECT_FALSE(str::IsUpperAt(t, n));
    // The length itself is a valid position, namely the end, although no character test succeeds
    // there.
    EXPECT_TRUE(str::IsPositionValid(t, n));
    EXPECT_FALSE(str::IsPositionValid(t, n + 1));

    EXPECT_TRUE(str::IsAlphaAt(t, 0));
    EXPECT_TRUE(str::IsUpperAt(t, 1));
    EXPECT_TRUE(str::IsBlankAt(t, 3));
    EXPECT_TRUE(str::IsDecimalPointAt(t, 5));  // "C" locale
    EXPECT_FALSE(str::IsAlphaAt(L"\x4e2d", 0)); // beyond the single-byte classes
}

TEST(WStringTests, IdentifierCharsAndDigits) {
    EXPECT_TRUE(str::IsIdentCharAt(L"7", 0, false));
    EXPECT_FALSE(str::IsIdentCharAt(L"7", 0, true));
    std::wstring id = L"3-phase";
    str::MakeIdentifier(id);
    // The leading digit and the hyphen each become an underscore, so the length stays the same; a
    // digit further on, as in phase3, is allowed.
    EXPECT_EQ(id, L"__phase");
    id = L"phase3";
    str::MakeIdentifier(id);
    EXPECT_EQ(id, L"phase3");
    EXPECT_TRUE(str::IsDigitOfBaseAt(L"f", 0, 16));
    EXPECT_FALSE(str::IsDigitOfBaseAt(L"g", 0, 16));
    EXPECT_EQ(str::DigitValueAt(L"Z", 0, 36, -1), 35);
    EXPECT_EQ(str::DigitValueAt(L"9", 0, 8, -1), -1);
    // Base 37 is beyond the 36 digits and letters, so the fallback comes back even for a plain 1.
    EXPECT_EQ(str::DigitValueAt(L"1", 0, 37, -1), -1);
}

TEST(WStringAccess, PositionsAndFallbacks) {
    EXPECT_EQ(str::CharAtOr(L"ab", 2, L'?'), L'?');
    EXPECT_EQ(str::FirstCharOr(L"", L'?'), L'?');
    EXPECT_EQ(str::LastChar(L""), 0);
    EXPECT_EQ(str::LastIndex(L""), kNotFound);
    // The middle is taken of the part from the start position on: four characters remain from 1,
    // and 1 + 4 / 2 gives 3.
    EXPECT_EQ(str::MidIndex(L"abcde", 1), 3u);
    EXPECT_EQ(str::MidIndex(L"abcde", 5), kNotFound);
    EXPECT_EQ(str::CountFrom(L"abc", 1), 2u);
    EXPECT_EQ(str::StartOfLast(L"abc", 4), kNotFound);
    std::wstring t;
    EXPECT_FALSE(str::SetLastChar(t, L'x'));
    t = L"ab";
    EXPECT_TRUE(str::SetCharAt(t, 1, L'z'));
    EXPECT_FALSE(str::SetCharAt(t, 2, L'z'));
    EXPECT_EQ(t, L"az");
}

TEST(WStringCompare, PositionsBeyondTheLengthCountAsSmaller) {
    // Past the end, the text ranks below even the empty string; exactly at the end, the empty rest
    // equals it.
    EXPECT_LT(str::CompareAt(L"abc", 4, L""), 0);
    EXPECT_FALSE(str::EqualsAt(L"abc", 4, L""));
    EXPECT_TRUE(str::EqualsAt(L"abc", 3, L""));
    EXPECT_TRUE(str::StartsWithAt(L"xabc", 1, L"ab"));
    EXPECT_TRUE(str::EndsWith(L"name.csv", L".csv"));
    // The text is shorter than the suffix, so an unsigned difference of the lengths would wrap
    // around.
    EXPECT_FALSE(str::EndsWith(L"v", L".csv"));
    EXPECT_TRUE(str::EndsWithNoCase(L"NAME.CSV", L".csv"));
    EXPECT_TRUE(str::EqualsNoCase(L"Kestro", L"kESTRO"));
    EXPECT_LT(str::CompareNoCase(L"abc", L"ABD"), 0);
    EXPECT_TRUE(str::StartsWithNoCase(L"Hello", L"HE"));
    // A null entry is passed over but still counts, so Two is found at index 2.
    const wchar_t* list[] = {L"one", nullptr, L"Two"};
    EXPECT_EQ(str::FindInListNoCase(list, 3, L"two"), 2u);
    EXPECT_EQ(str::FindInListNoCase(list, 3, L"three"), kNotFound);
    EXPECT_EQ(str::FindInListNoCase(nullptr, 3, L"one"), kNotFound);
}

TEST(WStringSearch, RangesClipAndWrap) {
    EXPECT_EQ(str::FindCharInRange(L"abcabc", L'c', 3, 0xFFFFFFFF), 5u);
    // A zero count searches nothing, while the huge count above is clipped to the end of the text.
    EXPECT_EQ(str::FindCharInRange(L"abcabc", L'c', 3, 0), kNotFound);
    EXPECT_TRUE(str::AllCharsInRange(L"", L"", 5, 1));
    EXPECT_TRUE(str::AllCharsInRange(L"ca", L"abc", 0, 3));
    // Every character of the first text must occur within the range of the second. From position 1
    // that range is bc, which lacks the a.
    EXPECT_FALSE(str::AllCharsInRange(L"ca", L"abc", 1, 3));
    EXPECT_TRUE(str::HasAnyOfInRange(L"xc", L"abc", 1, 5));
    EXPECT_FALSE(str::HasAnyOfInRange(L"xc", L"abc", 1, 0xFFFFFFFF));  // wrapping sum: empty
    EXPECT_TRUE(str::OnlyCharsOfInRange(L"ab", L"abc", 0, 2));
    // Here the roles are swapped: the range may hold nothing but the listed characters, and the c
    // breaks that. An empty range passes.
    EXPECT_FALSE(str::OnlyCharsOfInRange(L"ab", L"abc", 0, 3));
    EXPECT_TRUE(str::OnlyCharsOfInRange(L"", L"abc", 3, 1));
    EXPECT_EQ(str::FindNearestOf(L"abcxxxxx", L"x", 5), 5u);
    EXPECT_EQ(str::FindNearestOf(L"...x...x", L"x", 5), 7u);  // candidates at 3 and 7: the later wins
    EXPECT_EQ(str::FindNearestNotOf(L"xxax", L"x", 0), 2u);
    EXPECT_EQ(str::FindNearestOf(L"", L"x", 0), kNotFound);
    EXPECT_EQ(str::FindLongestPrefix(L"abcd", {L"ab", L"abc", L"x", L""}), 1u);
    // An empty prefix fits any text, and among equally long matches the last index is returned.
    EXPECT_EQ(str::FindLongestPrefix(L"q", {L"", L""}), 1u);
    EXPECT_EQ(str::FindLongestPrefixNoCase(L"ABCD", {L"ab", L"x"}), 0u);
    EXPECT_EQ(str::FindLongestPrefix(L"q", {L"x"}), kNotFound);
}

TEST(WStringSearch, KeywordsLongestAndLaterWin) {
    uint32_t pos = 0;
    // The result is the keyword's index in the list, and the position moves past the match. Here
    // abc beats ab, so the position goes from 0 to 3.
    EXPECT_EQ(str::MatchKeywordAt(L"abcd", pos, L"ab,abc", L','), 1u);
    EXPECT_EQ(pos, 3u);
    pos = 0;
    // The trailing comma adds an empty keyword at index 2, which matches as well but loses to the
    // longer ab.
    EXPECT_EQ(str::MatchKeywordNoCaseAt(L"ABx", pos, L"x,ab,", L','), 1u);
    EXPECT_EQ(pos, 2u);
    pos = 0;
    EXPECT_EQ(str::MatchKeywordAt(L"q", pos, L"x,,y", L','), 1u);  // the empty keyword
    EXPECT_EQ(pos, 0u);
    // A start beyond the text finds nothing and leaves the position as it was.
    pos = 5;
    EXPECT_EQ(str::MatchKeywordAt(L"abc", pos, L"a", L','), kNotFound);
    EXPECT_EQ(pos, 5u);
    pos = 0;
    EXPECT_EQ(str::MatchKeywordAt(L"a", pos, L"abc", L','), kNotFound);
}

TEST(WStringSearch, OccurrencesDoNotOverlap) {
    EXPECT_EQ(str::CountOccurrences(L"aaaa", L"aa", 0, 100), 2u);
    // An occurrence must lie wholly inside the range; one character cannot hold aa.
    EXPECT_EQ(str::CountOccurrences(L"aaaa", L"aa", 0, 1), 0u);
    EXPECT_EQ(str::CountOccurrences(L"abab", L"ab", 1, 100), 1u);
    EXPECT_EQ(str::CountOccurrencesNoCase(L"AbaB", L"ab", 0, 4), 2u);
}

TEST(WStringCopy, CutsAndSplits) {
    EXPECT_EQ(str::Mid(L"abcdef", 2, 3), L"cde");
    // Position 4 is past the end and gives an empty result, where std::wstring::substr would
    // throw.
    EXPECT_EQ(str::Mid(L"abc", 4, 1), L"");
    EXPECT_EQ(str::Right(L"abc", 9), L"abc");
    std::wstring t = L"abcdef";
    EXPECT_EQ(str::TakeLeft(t, 2), L"ab");
    EXPECT_EQ(str::TakeRight(t, 9), L"cdef");
    EXPECT_EQ(t, L"");
    t = L"abcdef";
    std::wstring out;
    str::TakeMid(out, t, 1, 2);
    EXPECT_EQ(out, L"bc");
    EXPECT_EQ(t, L"adef");
    std::wstring rest;
    // The reverse of TakeMid: the middle stays in the text, and the pieces on both sides are
    // joined in rest.
    str::IsolateMid(t, rest, 1, 2);
    EXPECT_EQ(t, L"de");
    EXPECT_EQ(rest, L"af");
    std::wstring tail = L"x";
    // Nothing lies behind position 2, yet the old content of tail is still cleared.
    EXPECT_FALSE(str::SplitOffTail(t, 2, tail));
    EXPECT_EQ(tail, L"");

    wchar_t buf[4];
    // The returned count includes the terminator: three characters and the null fill the buffer of
    // four. An empty copy therefore returns 1, and 0 is left for a null buffer.
    EXPECT_EQ(str::CopyToBuffer(buf, 4, L"abcdef", 1, 100), 4u);
    EXPECT_STREQ(buf, L"bcd");
    EXPECT_EQ(str::CopyToBuffer(buf, 4, L"abcdef", 9, 1), 1u);
    EXPECT_STREQ(buf, L"");
    EXPECT_EQ(str::CopyToBuffer(nullptr, 4, L"a", 0, 1), 0u);

    std::vector<std::wstring> parts{L"keep"};
    // Splitting an empty text still gives one empty part. Parts are added behind those already
    // present, and a trailing delimiter yields a final empty one.
    EXPECT_EQ(str::Split(parts, L"", L';'), 1u);
    EXPECT_EQ(str::Split(parts, L"a;b;", L';'), 3u);
    EXPECT_EQ(parts, (std::vector<std::wstring>{L"keep", L"", L"a", L"b", L""}));
    EXPECT_EQ(str::Join(parts, L"-", 2, 2), L"a-b");
    EXPECT_EQ(str::Join(parts, L"-", 2, 0xFFFFFFFF), L"");  // first + count wraps
    EXPECT_EQ(str::Join(parts, L"-", 5, 1), L"");
}

TEST(WStringRemove, InPlaceCuts) {
    std::wstring t = L"abcdef";
    str::RemoveMid(t, 1, 2);
    EXPECT_EQ(t, L"adef");
    str::KeepMid(t, 1, 2);
    EXPECT_EQ(t, L"de");
    // Keeping a range that starts past the end keeps nothing, so the text becomes empty.
    str::KeepMid(t, 5, 2);
    EXPECT_EQ(t, L"");
    t = L"  xx  ";
    str::Trim(t, L" ");
    EXPECT_EQ(t, L"xx");
    str::TrimRight(t, L"x");
    EXPECT_EQ(t, L"");
    t = L"a.b.c";
    // The range starts at 2, so the dot at index 1 remains.
    EXPECT_EQ(str::RemoveChars(L".", t, 2, 100), 1u);
    EXPECT_EQ(t, L"a.bc");
    t = L"abcabc";
    // Only the range from 1 is compared, here bcabc, which shrinks to bca. The a in front of it
    // does not count as a first occurrence.
    EXPECT_TRUE(str::RemoveDuplicateChars(t, 1, 100));
    EXPECT_EQ(t, L"abca");
    EXPECT_FALSE(str::RemoveDuplicateChars(t, 0, 3));
    EXPECT_EQ(str::PopBack(t), L'a');
    EXPECT_EQ(str::PopFront(t), L'a');
    t = L"dir.old/name";
    EXPECT_EQ(str::RemoveExtension(t), 3u);  // the "." may stand in a folder name
    t = L"c:/dir\\x/file.txt";
    str::RemovePath(t);
    EXPECT_EQ(t, L"file.txt");
    t = L"\"q\"";
    EXPECT_TRUE(str::Unenclose(t, L'"', L'"'));
    EXPECT_EQ(t, L"q");
    // A single character cannot serve as both the opening and the closing delimiter.
    EXPECT_FALSE(str::Unenclose(t, L'q', L'q'));
}

TEST(WStringAdd, PartsAndDelimiters) {
    std::wstring t;
    // The IfNotEmpty form leaves an empty text alone, so the building up starts with the next
    // call: bc, bcz, 1bcz, then 1--bcz.
    str::AppendPartIfNotEmpty(t, L"abc", 0, 1);
    EXPECT_EQ(t, L"");
    str::AppendPart(t, L"abc", 1, 100);
    str::AppendCPart(t, L"xyz", 2, 5);
    str::PrependCPart(t, L"12", 0, 1);
    str::InsertRepeated(t, 1, L'-', 2);
    str::AppendCPart(t, nullptr, 0, 1);
    EXPECT_EQ(t, L"1--bcz");
    str::PrependRepeatedIfNotEmpty(t, L'>', 1);
    EXPECT_EQ(t, L">1--bcz");

    struct Case {
        const wchar_t* text;
        int mode;
        const wchar_t* result;
        bool added;
    };
    // Mode 1 adds only the delimiter that is missing, while mode 0 adds both regardless. The
    // result tells whether anything was added.
    const Case cases[] = {{L"", 1, L"()", true},     {L"a", 1, L"(a)", true},  {L"(a", 1, L"(a)", true},
                          {L"(a)", 1, L"(a)", false}, {L"(", 1, L"()", true},   {L"(a)", 0, L"((a))", true}};
    for (const Case& c : cases) {
        std::wstring s = c.text;
        EXPECT_EQ(str::Enclose(s, L'(', L')', c.mode), c.added) << c.text;
        EXPECT_EQ(s, c.result) << c.text;
    }
    // With equal delimiters a lone quote counts as the opening one, so the closing one is added.
    std::wstring q = L"\"";
    EXPECT_TRUE(str::Enclose(q, L'"', 1));
    EXPECT_EQ(q, L"\"\"");
}

TEST(WStringReplace, CountedAndRanges) {
    std::wstring t = L"a-b-c";
    EXPECT_EQ(str::ReplaceAllCounted(t, L"-", L"+", 1), 1u);
    EXPECT_EQ(t, L"a+b-c");
    t = L"aaa";
    str::ReplaceAll(t, L"a", L"aa");  // never searched again
    EXPECT_EQ(t, L"aaaaaa");
    t = L"xAbxaB";
    EXPECT_EQ(str::ReplaceAllCountedNoCase(t, L"ab", L"-", 9), 2u);
    EXPECT_EQ(t, L"x-x-");
    t = L"abcdef";
    // Both ranges are clipped on their own: bc is replaced by YZ, all that follows position 1 of
    // the source.
    str::ReplaceRange(t, 1, 2, std::wstring(L"XYZ"), 1, 9);
    EXPECT_EQ(t, L"aYZdef");
    // A null source acts as an empty one, so the range is simply removed.
    str::ReplaceRange(t, 0, 3, static_cast<const wchar_t*>(nullptr), 0, 0);
    EXPECT_EQ(t, L"def");
    str::ReplaceRange(t, 0, 1, L"ab", 3, 1);  // source position beyond the C string
    EXPECT_EQ(t, L"def");
    str::ReplaceRange(t, 1, 9, 3u, L'*');
    EXPECT_EQ(t, L"d***");
}

TEST(WStringTransform, CaseAndSorting) {
    std::wstring t = L"hELLO wORLD it's 3rd";
    // The apostrophe does not start a new word, and in 3rd the digit takes the first place, so the
    // r stays small.
    str::CapitalizeWords(t, 0, 100);
    EXPECT_EQ(t, L"Hello World It's 3rd");
    str::ToUpperRange(t, 0, 5);
    EXPECT_EQ(t.substr(0, 6), L"HELLO ");
    t = L"dcba";
    str::SortChars(t, false, 1, 100);
    EXPECT_EQ(t, L"dabc");
    str::SortChars(t, true, 0, 4);
    EXPECT_EQ(t, L"dcba");
}

TEST(WStringWidth, PadAndFitModes) {
    struct Pad {
        int mode;
        const wchar_t* result;
    };
    // Modes 1 to 4 put the fill left, on both sides, in the middle and right. For the three
    // missing characters modes 2 and 3 halve down: one fill character goes in front, or one letter
    // stays before the fill.
    for (const Pad& p : {Pad{1, L"***abc"}, Pad{2, L"*abc**"}, Pad{3, L"a***bc"}, Pad{4, L"abc***"}}) {
        std::wstring t = L"abc";
        EXPECT_TRUE(str::PadTo(t, 6, p.mode, L'*'));
        EXPECT_EQ(t, p.result);
    }
    std::wstring t = L"abc";
    EXPECT_FALSE(str::PadTo(t, 6, 9, L'*'));
    EXPECT_FALSE(str::PadTo(t, 3, 1, L'*'));

    struct Fit {
        int mode;
        const wchar_t* result;
    };
    // The modes name the place of the cut: left, both ends, middle, right. Markers count towards
    // the width, so mode 2 keeps only three of five characters.
    for (const Fit& f : {Fit{1, L"~6789"}, Fit{2, L"~345~"}, Fit{3, L"01~89"}, Fit{4, L"0123~"}}) {
        std::wstring s = L"0123456789";
        EXPECT_TRUE(str::FitTo(s, 5, f.mode, L'~'));
        EXPECT_EQ(s, f.result) << f.mode;
    }
    std::wstring s = L"0123456789";
    // Five characters remain beside the marker, and the odd one goes to the left part.
    EXPECT_TRUE(str::FitTo(s, 6, 3, L'~'));
    EXPECT_EQ(s, L"012~89");
    s = L"0123456789";
    EXPECT_TRUE(str::FitTo(s, 6, 4, str::kNoMarker));
    EXPECT_EQ(s, L"012345");
    EXPECT_TRUE(str::FitTo(s, 0, 1, L'~'));
    EXPECT_EQ(s, L"");
    s = L"abc";
    EXPECT_FALSE(str::Justify(s, 3, 1, 1, L' ', L'~'));
    // The first mode is for padding, the second for cutting; here the text is too short, so
    // padding mode 4 fills on the right.
    EXPECT_TRUE(str::Justify(s, 5, 4, 1, L' ', L'~'));
    EXPECT_EQ(s, L"abc  ");
}

TEST(WStringConvert, NarrowAndConstruction) {
    // The flag has control characters replaced too, so the tab turns into a question mark like the
    // non-ASCII letter.
    EXPECT_EQ(str::ToNarrow(L"a\x00e4\tb", '?', true), "a??b");
    EXPECT_EQ(str::ToNarrow(L"a\tb", '?', false), "a\tb");
    EXPECT_EQ(str::FromNarrow("a\xe4\n", L'?', true), L"a??");
    EXPECT_EQ(str::FromNarrow(static_cast<const char*>(nullptr), L'?', true), L"");
    EXPECT_EQ(str::CharRange(L'a', L'd'), L"abcd");
    EXPECT_EQ(str::CharRange(L'd', L'a'), L"");
    // A range of one character gives an empty text, whatever the length asked for.
    EXPECT_EQ(str::RandomText(5, L'a', L'a'), L"");
    // The content is random, so only the length and the permitted characters can be checked.
    const std::wstring r = str::RandomText(50, L'a', L'c');
    EXPECT_EQ(r.size(), 50u);
    EXPECT_EQ(r.find_first_not_of(L"abc"), std::wstring::npos);
    EXPECT_STREQ(str::NonNull(nullptr, nullptr), L"");
    EXPECT_STREQ(str::NonNull(nullptr, L"f"), L"f");
    // Unlike with RemoveExtension, a dot in a folder name is not taken for the start of an
    // extension.
    EXPECT_EQ(str::ChangeExtension(L"dir.old/name", L"txt"), L"dir.old/name.txt");
    EXPECT_EQ(str::ChangeExtension(L"a.csv", L"txt"), L"a.txt");
    EXPECT_EQ(str::ChangeExtension(L"a.", L"txt"), L"a.txt");
    EXPECT_EQ(str::DecimalPoint(), L".");
    // The "C" locale defines no thousands separator, hence the empty string.
    EXPECT_EQ(str::ThousandsSeparator(), L"");
}
