// Tests, comparisons and searches of the wide-string tools.

#include "core/wstringtools.h"

#include "core/wstringtools_internal.h"

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cwchar>

namespace mv::str {

using namespace detail;

namespace {

// Takes the C classification function as a template argument, so the locale-based tests below are
// one-line instantiations. The order of the checks matters: the index is tested before text[i] is
// read, and the byte range before the call, because these functions have undefined behaviour for
// values that fit neither unsigned char nor EOF.
template <int (*Class)(int)>
bool ClassAt(const std::wstring& text, uint32_t i) {
    return i < Len(text) && InByteRange(text[i]) && Class(static_cast<int>(text[i])) != 0;
}

// Maps digits to 0-9 and letters of either case to 10-35, so L'F' and L'f' both give 5 + 10 = 15.
// It knows nothing of the base, so callers must still check the value against theirs.
int DigitValue(wchar_t c) {
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'A' && c <= L'Z')
        return c - L'A' + 10;
    if (c >= L'a' && c <= L'z')
        return c - L'a' + 10;
    return -1;
}

bool InSet(const std::wstring& set, wchar_t c) {
    return set.find(c) != std::wstring::npos;
}

bool IsIdentChar(wchar_t c, bool first) {
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || c == L'_' || (!first && c >= L'0' && c <= L'9');
}

wchar_t FirstUnitOf(const std::wstring& w) {
    return w.empty() ? 0 : w[0];
}

}  // namespace

// The lower bound matters where wchar_t is signed, since a negative unit would otherwise pass the
// test against 128.
bool IsAsciiAt(const std::wstring& text, uint32_t i) { return i < Len(text) && text[i] >= 0 && text[i] < 128; }
bool IsAlnumAt(const std::wstring& text, uint32_t i) { return ClassAt<std::isalnum>(text, i); }
bool IsAlphaAt(const std::wstring& text, uint32_t i) { return ClassAt<std::isalpha>(text, i); }
bool IsBlankAt(const std::wstring& text, uint32_t i) { return i < Len(text) && (text[i] == L' ' || text[i] == L'\t'); }
bool IsCntrlAt(const std::wstring& text, uint32_t i) { return ClassAt<std::iscntrl>(text, i); }
bool IsIdentCharAt(const std::wstring& text, uint32_t i, bool first) { return i < Len(text) && IsIdentChar(text[i], first); }
bool IsGraphAt(const std::wstring& text, uint32_t i) { return ClassAt<std::isgraph>(text, i); }
bool IsLowerAt(const std::wstring& text, uint32_t i) { return ClassAt<std::islower>(text, i); }
bool IsPrintAt(const std::wstring& text, uint32_t i) { return ClassAt<std::isprint>(text, i); }
bool IsPunctAt(const std::wstring& text, uint32_t i) { return ClassAt<std::ispunct>(text, i); }
bool IsSpaceAt(const std::wstring& text, uint32_t i) { return ClassAt<std::isspace>(text, i); }
bool IsUpperAt(const std::wstring& text, uint32_t i) { return ClassAt<std::isupper>(text, i); }

bool IsDecimalPointAt(const std::wstring& text, uint32_t i) {
    return i < Len(text) && text[i] == FirstUnitOf(DecimalPoint());
}

bool IsThousandsSepAt(const std::wstring& text, uint32_t i) {
    return i < Len(text) && text[i] == FirstUnitOf(ThousandsSeparator());
}

bool IsDigitOfBaseAt(const std::wstring& text, uint32_t i, uint32_t base) {
    if (i >= Len(text))
        return false;
    const int v = DigitValue(text[i]);
    return v >= 0 && static_cast<uint32_t>(v) < base;
}

bool IsOneOfAt(const std::wstring& text, uint32_t i, const std::wstring& set) {
    return i < Len(text) && InSet(set, text[i]);
}

bool IsInRangeAt(const std::wstring& text, uint32_t i, wchar_t lo, wchar_t hi) {
    return i < Len(text) && lo <= text[i] && text[i] <= hi;
}

bool IsPositionValid(const std::wstring& text, uint32_t position) { return position <= Len(text); }

wchar_t CharAtOr(const std::wstring& text, uint32_t i, wchar_t fallback) { return i < Len(text) ? text[i] : fallback; }
wchar_t FirstCharOr(const std::wstring& text, wchar_t fallback) { return text.empty() ? fallback : text[0]; }
wchar_t LastChar(const std::wstring& text) { return text.empty() ? 0 : text.back(); }
uint32_t LastIndex(const std::wstring& text) { return text.empty() ? kNotFound : Len(text) - 1; }

bool SetCharAt(std::wstring& text, uint32_t i, wchar_t c) {
    if (i >= Len(text))
        return false;
    text[i] = c;
    return true;
}

bool SetLastChar(std::wstring& text, wchar_t c) {
    if (text.empty())
        return false;
    text.back() = c;
    return true;
}

int DigitValueAt(const std::wstring& text, uint32_t i, uint32_t base, int fallback) {
    if (base < 2 || base > 36 || i >= Len(text))
        return fallback;
    // The unit as one byte, as the single-byte original read it.
    const int v = DigitValue(static_cast<wchar_t>(static_cast<unsigned char>(text[i])));
    // Only the low eight bits were looked up, so unit 0x0135 counts as 0x35, L'5', and gives 5 in
    // base 10, whereas IsDigitOfBaseAt answers false for the same unit.
    return v >= 0 && static_cast<uint32_t>(v) < base ? v : fallback;
}

uint32_t MidIndex(const std::wstring& text, uint32_t position) {
    // Halving the remaining length, rather than the sum of both ends, avoids overflow; length 10
    // and position 4 give 4 + 6 / 2 = 7.
    return position < Len(text) ? position + (Len(text) - position) / 2 : kNotFound;
}

uint32_t CountFrom(const std::wstring& text, uint32_t position) {
    return position < Len(text) ? Len(text) - position : 0;
}

uint32_t StartOfLast(const std::wstring& text, uint32_t n) { return n > Len(text) ? kNotFound : Len(text) - n; }

int CompareAt(const std::wstring& text, uint32_t position, const std::wstring& other) {
    // A position equal to the length is allowed: the pointer then rests on the terminator and the
    // text compares as an empty string. Beyond that it would leave the buffer, hence the early -1,
    // which callers cannot tell from an ordinary "less".
    if (position > Len(text))
        return -1;
    // wcscmp stops at the first NUL, so characters after an embedded NUL play no part in the
    // result.
    return std::wcscmp(text.c_str() + position, other.c_str());
}

int CompareNAt(const std::wstring& text, uint32_t position, const std::wstring& other, uint32_t n) {
    if (position > Len(text))
        return -1;
    return std::wcsncmp(text.c_str() + position, other.c_str(), n);
}

int CompareNoCase(const std::wstring& text, const std::wstring& other) {
    return CompareNoCaseN(text.c_str(), other.c_str(), SIZE_MAX);
}

int CompareNoCaseAt(const std::wstring& text, uint32_t position, const std::wstring& other) {
    if (position > Len(text))
        return -1;
    return CompareNoCaseN(text.c_str() + position, other.c_str(), SIZE_MAX);
}

int CompareNNoCaseAt(const std::wstring& text, uint32_t position, const std::wstring& other, uint32_t n) {
    if (position > Len(text))
        return -1;
    return CompareNoCaseN(text.c_str() + position, other.c_str(), n);
}

// The boolean forms from here to EndsWithNoCase come down to the compare functions above. A
// position past the end yields -1 there and so reads as unequal here.
bool EqualsAt(const std::wstring& t, uint32_t p, const std::wstring& o) { return CompareAt(t, p, o) == 0; }
bool EqualsNAt(const std::wstring& t, uint32_t p, const std::wstring& o, uint32_t n) { return CompareNAt(t, p, o, n) == 0; }
// Limiting the comparison to the length of o turns equality into a prefix test.
bool StartsWithAt(const std::wstring& t, uint32_t p, const std::wstring& o) { return EqualsNAt(t, p, o, Len(o)); }
bool StartsWith(const std::wstring& t, const std::wstring& o) { return StartsWithAt(t, 0, o); }
bool EqualsNoCase(const std::wstring& t, const std::wstring& o) { return CompareNoCase(t, o) == 0; }
bool EqualsNoCaseAt(const std::wstring& t, uint32_t p, const std::wstring& o) { return CompareNoCaseAt(t, p, o) == 0; }
bool EqualsNNoCaseAt(const std::wstring& t, uint32_t p, const std::wstring& o, uint32_t n) {
    return CompareNNoCaseAt(t, p, o, n) == 0;
}
bool StartsWithNoCaseAt(const std::wstring& t, uint32_t p, const std::wstring& o) { return EqualsNNoCaseAt(t, p, o, Len(o)); }
bool StartsWithNoCase(const std::wstring& t, const std::wstring& o) { return StartsWithNoCaseAt(t, 0, o); }

bool EndsWith(const std::wstring& text, const std::wstring& suffix) {
    // The size test must come first, since the unsigned subtraction would wrap for a suffix longer
    // than the text. With "report.txt" and ".txt" the comparison starts at 10 - 4 = 6.
    return suffix.size() <= text.size() && EqualsAt(text, Len(text) - Len(suffix), suffix);
}

bool EndsWithNoCase(const std::wstring& text, const std::wstring& suffix) {
    return suffix.size() <= text.size() && EqualsNoCaseAt(text, Len(text) - Len(suffix), suffix);
}

uint32_t FindInListNoCase(const wchar_t* const* list, uint32_t length, const std::wstring& text) {
    if (!list)
        return kNotFound;
    for (uint32_t i = 0; i < length; ++i)
        if (list[i] && CompareNoCaseN(list[i], text.c_str(), SIZE_MAX) == 0)
            return i;
    return kNotFound;
}

uint32_t FindCharInRange(const std::wstring& text, wchar_t c, uint32_t position, uint32_t count) {
    if (count == 0 || position >= Len(text))
        return kNotFound;
    // The loop reads text[i] without a check of its own, so it relies on RangeEnd not going beyond
    // the length passed in.
    const uint32_t end = RangeEnd(Len(text), position, count);
    for (uint32_t i = position; i < end; ++i)
        if (text[i] == c)
            return i;
    return kNotFound;
}

bool HasCharInRange(const std::wstring& text, wchar_t c, uint32_t position, uint32_t count) {
    return FindCharInRange(text, c, position, count) != kNotFound;
}

bool AllCharsInRange(const std::wstring& chars, const std::wstring& text, uint32_t position, uint32_t count) {
    for (wchar_t c : chars)
        if (!HasCharInRange(text, c, position, count))
            return false;
    return true;
}

bool HasAnyOfInRange(const std::wstring& set, const std::wstring& text, uint32_t position, uint32_t count) {
    if (set.empty() || position >= Len(text))
        return false;
    const uint32_t sum = position + count;  // a wrapping sum makes the range empty
    // Position 2 with count 0xFFFFFFFF sums to 1, which is below 2, so end becomes 2 and the loop
    // does not run.
    const uint32_t end = sum < position ? position : std::min(sum, Len(text));
    for (uint32_t i = position; i < end; ++i)
        if (InSet(set, text[i]))
            return true;
    return false;
}

bool OnlyCharsOfInRange(const std::wstring& set, const std::wstring& text, uint32_t position, uint32_t count) {
    if (position >= Len(text))
        return true;
    const uint32_t sum = position + count;
    // When the sum wraps, the empty range leaves no character to object to and the answer is true,
    // while HasAnyOfInRange answers false.
    const uint32_t end = sum < position ? position : std::min(sum, Len(text));
    for (uint32_t i = position; i < end; ++i)
        if (!InSet(set, text[i]))
            return false;
    return true;
}

namespace {

// Serves both nearest searches: member selects whether characters inside or outside the set
// qualify. The entire text is scanned and position serves just to measure distance, so it may lie
// beyond the end.
uint32_t FindNearest(const std::wstring& text, const std::wstring& set, uint32_t position, bool member) {
    uint32_t best = kNotFound;
    uint64_t bestDistance = UINT64_MAX;
    for (uint32_t i = 0; i < Len(text); ++i) {
        if (InSet(set, text[i]) != member)
            continue;
        const uint64_t d = i > position ? i - position : position - i;
        // Accepting an equal distance lets the later index win a tie: in "a-b" with set "ab" and
        // position 1, both letters are 1 away and the answer is 2.
        if (d <= bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

uint32_t LongestPrefix(const std::wstring& text, const std::vector<std::wstring>& list, bool noCase) {
    uint32_t best = kNotFound;
    size_t bestLength = 0;
    for (uint32_t i = 0; i < list.size(); ++i) {
        const std::wstring& e = list[i];
        // Skipping only strictly shorter entries leaves equal lengths in play, so the last of
        // several equally long matches wins. For "foobar" and the list "fo", "foo", "bar" the
        // answer is 1. An empty entry matches any text but loses to a longer match.
        if (e.size() < bestLength)
            continue;
        const bool match = noCase ? StartsWithNoCase(text, e) : StartsWith(text, e);
        if (match) {
            best = i;
            bestLength = e.size();
        }
    }
    return best;
}

// Treats keywords as a separated list and returns the zero-based number of the longest entry found
// at position, which then moves past the match. With "format=1" at position 0 and "for|format|in"
// split at L'|', "for" matches first, "format" replaces it, "in" is too short to be tried, and the
// result is 1 with position 6.
uint32_t MatchKeyword(const std::wstring& text, uint32_t& position, const std::wstring& keywords, wchar_t separator,
                      bool noCase) {
    if (position > Len(text) || keywords.empty())
        return kNotFound;
    uint32_t best = kNotFound;
    uint32_t bestLength = 0;
    uint32_t number = 0;
    size_t start = 0;
    while (start <= keywords.size()) {
        size_t stop = keywords.find(separator, start);
        if (stop == std::wstring::npos)
            stop = keywords.size();
        const uint32_t length = static_cast<uint32_t>(stop - start);
        // The second test keeps a keyword from running past the end of the text; the first lets a
        // later keyword of equal length win.
        if (length >= bestLength && length <= Len(text) - position) {
            const std::wstring kw = keywords.substr(start, length);
            const bool match = noCase ? CompareNoCaseN(text.c_str() + position, kw.c_str(), length) == 0
                                      : text.compare(position, length, kw) == 0;
            if (match) {
                best = number;
                bestLength = length;
            }
        }
        // Skipped and empty entries are counted too, so the number stays the entry's place in the
        // list.
        ++number;
        // A separator at the very end opens no further keyword.
        if (stop == keywords.size() || stop + 1 == keywords.size())
            break;
        start = stop + 1;
    }
    // Moving position only after the loop lets all keywords be compared at the same starting
    // point.
    if (best != kNotFound)
        position += bestLength;
    return best;
}

uint32_t Occurrences(const std::wstring& text, const std::wstring& pattern, uint32_t position, uint32_t count,
                     bool noCase) {
    // An empty pattern must be refused here: plen would be 0, each match would leave i where it
    // is, and the loop below would not end.
    if (position >= Len(text) || count == 0 || pattern.empty())
        return 0;
    const uint32_t end = RangeEnd(Len(text), position, count);
    const uint32_t plen = Len(pattern);
    if (end - position < plen)
        return 0;
    uint32_t n = 0;
    uint32_t i = position;
    // The whole match has to fit inside the range, so an occurrence that straddles its end is not
    // counted.
    while (i + plen <= end) {
        const bool match = noCase ? CompareNoCaseN(text.c_str() + i, pattern.c_str(), plen) == 0
                                  : text.compare(i, plen, pattern) == 0;
        if (match) {
            ++n;
            // Jumping over the match keeps occurrences from overlapping: "banana" holds "ana"
            // once, since after the match at 1 the scan resumes at 4.
            i += plen;
        } else {
            ++i;
        }
    }
    return n;
}

}  // namespace

uint32_t FindNearestOf(const std::wstring& t, const std::wstring& s, uint32_t p) { return FindNearest(t, s, p, true); }
uint32_t FindNearestNotOf(const std::wstring& t, const std::wstring& s, uint32_t p) { return FindNearest(t, s, p, false); }
uint32_t FindLongestPrefix(const std::wstring& t, const std::vector<std::wstring>& l) { return LongestPrefix(t, l, false); }
uint32_t FindLongestPrefixNoCase(const std::wstring& t, const std::vector<std::wstring>& l) { return LongestPrefix(t, l, true); }

uint32_t MatchKeywordAt(const std::wstring& text, uint32_t& position, const std::wstring& keywords, wchar_t separator) {
    return MatchKeyword(text, position, keywords, separator, false);
}

uint32_t MatchKeywordNoCaseAt(const std::wstring& text, uint32_t& position, const std::wstring& keywords,
                              wchar_t separator) {
    return MatchKeyword(text, position, keywords, separator, true);
}

uint32_t CountOccurrences(const std::wstring& t, const std::wstring& p, uint32_t pos, uint32_t count) {
    return Occurrences(t, p, pos, count, false);
}

uint32_t CountOccurrencesNoCase(const std::wstring& t, const std::wstring& p, uint32_t pos, uint32_t count) {
    return Occurrences(t, p, pos, count, true);
}

}  // namespace mv::str
