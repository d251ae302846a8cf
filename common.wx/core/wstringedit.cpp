// Copies, cuts, additions, replacements, width and conversions of the
// wide-string tools.

#include "core/wstringtools.h"

#include "core/wstringtools_internal.h"

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <functional>

namespace mv::str {

using namespace detail;

namespace {

bool InCSet(const wchar_t* set, wchar_t c) {
    // wcschr also finds the terminator of the set, so without the first test a null character in
    // the text would count as a member.
    return c != 0 && std::wcschr(set, c) != nullptr;
}

}  // namespace

std::wstring Mid(const std::wstring& text, uint32_t position, uint32_t count) {
    // A position equal to the length passes and yields the empty text; beyond it substr would
    // throw.
    if (position > Len(text))
        return std::wstring();
    return text.substr(position, RangeEnd(Len(text), position, count) - position);
}

std::wstring Right(const std::wstring& text, uint32_t n) {
    // The comparison also keeps the unsigned subtraction from wrapping when n exceeds the length.
    return n >= Len(text) ? text : text.substr(Len(text) - n);
}

// Moves up to n characters out of text: with 2, "abcdef" returns "ab" and keeps "cdef". A larger n
// takes the whole text.
std::wstring TakeLeft(std::wstring& text, uint32_t n) {
    const uint32_t k = std::min(n, Len(text));
    std::wstring left = text.substr(0, k);
    text.erase(0, k);
    return left;
}

std::wstring TakeRight(std::wstring& text, uint32_t n) {
    const uint32_t k = std::min(n, Len(text));
    std::wstring right = text.substr(Len(text) - k);
    text.erase(Len(text) - k);
    return right;
}

// Cuts the range out of text into output, replacing what output held. The two must be different
// strings, because output is written before text is shortened. A position beyond the end clears
// output and leaves text as it was.
void TakeMid(std::wstring& output, std::wstring& text, uint32_t position, uint32_t count) {
    if (position > Len(text)) {
        output.clear();
        return;
    }
    const uint32_t end = RangeEnd(Len(text), position, count);
    output = text.substr(position, end - position);
    text.erase(position, end - position);
}

// The reverse of TakeMid: text keeps the range and rest receives what surrounded it. Isolating
// positions 2 and 3 of "abcdef" leaves "cd" in text and "abef" in rest. A position beyond the end
// selects nothing, so the whole text moves to rest.
void IsolateMid(std::wstring& text, std::wstring& rest, uint32_t position, uint32_t count) {
    if (position > Len(text)) {
        rest = text;
        text.clear();
        return;
    }
    const uint32_t end = RangeEnd(Len(text), position, count);
    // rest must be built first, since the next step overwrites the text it is taken from.
    rest = text.substr(0, position) + text.substr(end);
    text = text.substr(position, end - position);
}

bool SplitOffTail(std::wstring& text, uint32_t position, std::wstring& tail) {
    // A position at the end leaves nothing to split off and reports false with an empty tail;
    // position 0 moves a non-empty text over completely.
    if (position >= Len(text)) {
        tail.clear();
        return false;
    }
    tail = text.substr(position);
    text.erase(position);
    return true;
}

// Returns the number of units written including the terminator, so a result of 0 means there was
// no buffer to write to, and 1 means an empty text was stored.
uint32_t CopyToBuffer(wchar_t* buffer, uint32_t bufferLength, const std::wstring& text, uint32_t position,
                      uint32_t count) {
    if (!buffer || bufferLength == 0)
        return 0;
    uint32_t n = 0;
    // One unit is reserved for the terminator. For "abcdef" from position 1 with count 10 and a
    // buffer of 4, the smallest of 10, 3 and 5 is taken: "bcd" is stored and 4 returned.
    if (count != 0 && position < Len(text))
        n = std::min({count, bufferLength - 1, Len(text) - position});
    // The clamp keeps the source pointer inside the text when position lies beyond it, even though
    // n is 0 then.
    std::wmemcpy(buffer, text.data() + std::min(position, Len(text)), n);
    buffer[n] = 0;
    return n + 1;
}

// Appends to output without clearing it and returns the number of parts added, which is one more
// than the number of separators. "a;;b" split at the semicolon gives "a", an empty part and "b";
// an empty text gives one empty part.
uint32_t Split(std::vector<std::wstring>& output, const std::wstring& text, wchar_t separator) {
    uint32_t parts = 0;
    size_t start = 0;
    for (;;) {
        const size_t stop = text.find(separator, start);
        output.push_back(text.substr(start, stop == std::wstring::npos ? std::wstring::npos : stop - start));
        ++parts;
        if (stop == std::wstring::npos)
            return parts;
        // After a trailing separator start equals the length, which find and substr accept; the
        // last part is then empty.
        start = stop + 1;
    }
}

std::wstring Join(const std::vector<std::wstring>& list, const std::wstring& separator, uint32_t first,
                  uint32_t count) {
    std::wstring out;
    const uint32_t size = static_cast<uint32_t>(list.size());
    const uint32_t sum = first + count;  // a wrapping sum selects no entry
    // A count of UINT32_MAX reaches to the end of the list from first 0, but from first 1 the sum
    // wraps to 0 and the result is empty.
    if (first >= size || sum < first)
        return out;
    const uint32_t end = std::min(sum, size);
    for (uint32_t i = first; i < end; ++i) {
        if (i > first)
            out += separator;
        out += list[i];
    }
    return out;
}

void RemoveLeft(std::wstring& text, uint32_t n) { text.erase(0, std::min(n, Len(text))); }
// The clamp keeps the unsigned difference from wrapping to a position that erase would reject with
// an exception.
void RemoveRight(std::wstring& text, uint32_t n) { text.erase(Len(text) - std::min(n, Len(text))); }

void RemoveMid(std::wstring& text, uint32_t position, uint32_t n) {
    if (n == 0 || position >= Len(text))
        return;
    text.erase(position, RangeEnd(Len(text), position, n) - position);
}

// The complement of RemoveMid: what lies outside the range is dropped. An empty selection
// therefore clears the text here, while RemoveMid leaves it unchanged.
void KeepMid(std::wstring& text, uint32_t position, uint32_t count) {
    if (count == 0 || position >= Len(text)) {
        text.clear();
        return;
    }
    text = text.substr(position, RangeEnd(Len(text), position, count) - position);
}

// Returns whether anything was cut; n equal to the length counts as no change.
bool Truncate(std::wstring& text, uint32_t n) {
    if (n >= Len(text))
        return false;
    text.erase(n);
    return true;
}

void TrimRight(std::wstring& text, const wchar_t* set) {
    if (!set || !*set)
        return;
    size_t end = text.size();
    while (end > 0 && InCSet(set, text[end - 1]))
        --end;
    text.erase(end);
}

void Trim(std::wstring& text, const wchar_t* set) {
    // The right end goes first. A text made up of characters from the set is empty after this
    // step, and the loop below then ends at once.
    TrimRight(text, set);
    if (!set || !*set)
        return;
    size_t start = 0;
    while (start < text.size() && InCSet(set, text[start]))
        ++start;
    text.erase(0, start);
}

// Collects the characters of the range that are not in set and writes them back in one
// replacement, so text outside the range is not affected. Removing "-" from the whole of "a-b-c"
// leaves "abc" and returns 2.
uint32_t RemoveChars(const std::wstring& set, std::wstring& text, uint32_t position, uint32_t count) {
    if (set.empty() || text.empty() || position >= Len(text))
        return 0;
    const uint32_t end = RangeEnd(Len(text), position, count);
    std::wstring kept;
    for (uint32_t i = position; i < end; ++i)
        if (set.find(text[i]) == std::wstring::npos)
            kept += text[i];
    const uint32_t removed = end - position - Len(kept);
    text.replace(position, end - position, kept);
    return removed;
}

// Keeps the first occurrence of a character and the order of the rest: "abcab" becomes "abc".
// Characters outside the range are neither compared nor changed, and false means that the range
// had no repetition.
bool RemoveDuplicateChars(std::wstring& text, uint32_t position, uint32_t count) {
    if (position >= Len(text))
        return false;
    const uint32_t end = RangeEnd(Len(text), position, count);
    std::wstring kept;
    for (uint32_t i = position; i < end; ++i)
        if (kept.find(text[i]) == std::wstring::npos)
            kept += text[i];
    if (Len(kept) == end - position)
        return false;
    text.replace(position, end - position, kept);
    return true;
}

// The result 0 stands for an empty text but also for a null character taken from its end; a caller
// that must tell them apart has to test for emptiness first.
wchar_t PopBack(std::wstring& text) {
    if (text.empty())
        return 0;
    const wchar_t c = text.back();
    text.pop_back();
    return c;
}

wchar_t PopFront(std::wstring& text) {
    if (text.empty())
        return 0;
    const wchar_t c = text.front();
    text.erase(0, 1);
    return c;
}

// The returned index of the dot is also the new length: "a.tar.gz" becomes "a.tar" and gives 5.
uint32_t RemoveExtension(std::wstring& text) {
    const size_t dot = text.rfind(L'.');
    if (dot == std::wstring::npos)
        return kNotFound;
    text.erase(dot);
    return static_cast<uint32_t>(dot);
}

void RemovePath(std::wstring& text) {
    // The colon covers a drive prefix without a slash, as in "C:name". A text that ends in one of
    // these characters becomes empty.
    const size_t sep = text.find_last_of(L"\\/:");
    if (sep != std::wstring::npos)
        text.erase(0, sep + 1);
}

bool IsEnclosed(const std::wstring& text, wchar_t open, wchar_t close) {
    // Two characters are required so that a single quotation mark does not count as both the
    // opening and the closing one.
    return text.size() > 1 && text.front() == open && text.back() == close;
}

// Takes off one layer per call: "((a))" becomes "(a)".
bool Unenclose(std::wstring& text, wchar_t open, wchar_t close) {
    if (!IsEnclosed(text, open, close))
        return false;
    text = text.substr(1, text.size() - 2);
    return true;
}

// Mode 1 adds just the marks that are missing and returns whether it added one; other modes, and
// an empty text, get both marks unconditionally.
bool Enclose(std::wstring& text, wchar_t open, wchar_t close, int mode) {
    if (mode != 1 || text.empty()) {
        text = open + text + close;
        return true;
    }
    // Matters when both marks are the same character: a text that is one quotation mark would
    // otherwise pass as closed, and no second mark would be added. It is determined before the
    // insertion below changes the text.
    const bool lone = text.size() == 1 && text[0] == open;
    bool added = false;
    if (text.front() != open) {
        text.insert(text.begin(), open);
        added = true;
    }
    if (lone || text.back() != close) {
        text += close;
        added = true;
    }
    return added;
}

bool Enclose(std::wstring& text, wchar_t c, int mode) { return Enclose(text, c, c, mode); }

void AppendPart(std::wstring& target, const std::wstring& source, uint32_t position, uint32_t count) {
    if (position < Len(source))
        target.append(source, position, RangeEnd(Len(source), position, count) - position);
}

void AppendCPart(std::wstring& target, const wchar_t* source, uint32_t position, uint32_t count) {
    if (!source || count == 0)
        return;
    const size_t length = std::wcslen(source);
    if (position >= length)
        return;
    // The remaining length bounds the copy, so a count of UINT32_MAX takes everything up to the
    // terminator.
    target.append(source + position, std::min<size_t>(count, length - position));
}

void AppendRepeated(std::wstring& target, wchar_t c, uint32_t count) { target.append(count, c); }

void PrependPart(std::wstring& target, const std::wstring& source, uint32_t position, uint32_t count) {
    if (position <= Len(source))
        target.insert(0, source, position, RangeEnd(Len(source), position, count) - position);
}

void PrependCPart(std::wstring& target, const wchar_t* source, uint32_t position, uint32_t count) {
    if (!source)
        return;
    const size_t length = std::wcslen(source);
    if (position >= length)
        return;
    target.insert(0, source + position, std::min<size_t>(count, length - position));
}

void InsertRepeated(std::wstring& target, uint32_t position, wchar_t c, uint32_t count) {
    // A position equal to the length appends; one beyond it does nothing, where insert would
    // throw.
    if (position <= Len(target))
        target.insert(position, count, c);
}

void PrependRepeated(std::wstring& target, wchar_t c, uint32_t count) { InsertRepeated(target, 0, c, count); }
void PrependChar(std::wstring& text, wchar_t c) { text.insert(text.begin(), c); }

// This and the next five functions leave an empty target empty. They suit separators between list
// items, which must not stand before the first one.
void AppendPartIfNotEmpty(std::wstring& t, const std::wstring& s, uint32_t p, uint32_t n) {
    if (!t.empty())
        AppendPart(t, s, p, n);
}
void AppendCPartIfNotEmpty(std::wstring& t, const wchar_t* s, uint32_t p, uint32_t n) {
    if (!t.empty())
        AppendCPart(t, s, p, n);
}
void AppendRepeatedIfNotEmpty(std::wstring& t, wchar_t c, uint32_t n) {
    if (!t.empty())
        AppendRepeated(t, c, n);
}
void PrependPartIfNotEmpty(std::wstring& t, const std::wstring& s, uint32_t p, uint32_t n) {
    if (!t.empty())
        PrependPart(t, s, p, n);
}
void PrependCPartIfNotEmpty(std::wstring& t, const wchar_t* s, uint32_t p, uint32_t n) {
    if (!t.empty())
        PrependCPart(t, s, p, n);
}
void PrependRepeatedIfNotEmpty(std::wstring& t, wchar_t c, uint32_t n) {
    if (!t.empty())
        PrependRepeated(t, c, n);
}

namespace {

// Builds the result in a second string from left to right, so inserted text is not searched again
// and matches do not overlap: replacing "aa" by "b" in "aaa" gives "ba" and returns 1. Since text
// is exchanged at the end, pattern and replacement may refer to text itself.
uint32_t ReplaceCounted(std::wstring& text, const std::wstring& pattern, const std::wstring& replacement,
                        uint32_t maximum, bool noCase) {
    // An empty pattern would match without moving i forward.
    if (maximum == 0 || pattern.empty() || text.size() < pattern.size())
        return 0;
    std::wstring out;
    uint32_t n = 0;
    size_t i = 0;
    const size_t plen = pattern.size();
    while (i + plen <= text.size()) {
        const bool match = noCase ? CompareNoCaseN(text.c_str() + i, pattern.c_str(), plen) == 0
                                  : text.compare(i, plen, pattern) == 0;
        if (match) {
            out += replacement;
            i += plen;
            if (++n == maximum)
                break;
        } else {
            out += text[i++];
        }
    }
    // Copies what the loop left over: the end too short for a match, or the whole remainder after
    // the maximum was reached.
    out.append(text, i, std::wstring::npos);
    text.swap(out);
    return n;
}

}  // namespace

void ReplaceAll(std::wstring& text, const std::wstring& pattern, const std::wstring& replacement) {
    ReplaceCounted(text, pattern, replacement, UINT32_MAX, false);
}

uint32_t ReplaceAllCounted(std::wstring& text, const std::wstring& pattern, const std::wstring& replacement,
                           uint32_t maximum) {
    return ReplaceCounted(text, pattern, replacement, maximum, false);
}

uint32_t ReplaceAllCountedNoCase(std::wstring& text, const std::wstring& pattern, const std::wstring& replacement,
                                 uint32_t maximum) {
    return ReplaceCounted(text, pattern, replacement, maximum, true);
}

void ReplaceRange(std::wstring& text, uint32_t position, uint32_t n, const std::wstring& source,
                  uint32_t sourcePosition, uint32_t sourceCount) {
    // An empty source part leaves text unchanged in this overload, so it cannot be used to delete
    // the range.
    if (position >= Len(text) || sourcePosition >= Len(source))
        return;
    const uint32_t end = RangeEnd(Len(text), position, n);
    const uint32_t sourceEnd = RangeEnd(Len(source), sourcePosition, sourceCount);
    text.replace(position, end - position, source, sourcePosition, sourceEnd - sourcePosition);
}

// Here a null or empty source, or a sourceCount of 0, deletes the range instead, provided that
// sourcePosition is not beyond the source.
void ReplaceRange(std::wstring& text, uint32_t position, uint32_t n, const wchar_t* source, uint32_t sourcePosition,
                  uint32_t sourceCount) {
    if (position >= Len(text))
        return;
    const size_t length = source ? std::wcslen(source) : 0;
    if (sourcePosition > length)
        return;
    const uint32_t end = RangeEnd(Len(text), position, n);
    const size_t take = source && sourceCount ? std::min<size_t>(sourceCount, length - sourcePosition) : 0;
    // With nothing to take, a literal stands in, which avoids pointer arithmetic on a null source.
    text.replace(position, end - position, take ? source + sourcePosition : L"", take);
}

void ReplaceRange(std::wstring& text, uint32_t position, uint32_t n, uint32_t count, wchar_t c) {
    if (position >= Len(text))
        return;
    // The range shrinks or grows to count copies of c; a count of 0 deletes it.
    text.replace(position, RangeEnd(Len(text), position, n) - position, count, c);
}

namespace {

// Maps one unit to one unit in place, so the length of the text does not change.
void MapRange(std::wstring& text, uint32_t position, uint32_t count, wchar_t (*map)(wchar_t)) {
    if (position >= Len(text))
        return;
    const uint32_t end = RangeEnd(Len(text), position, count);
    for (uint32_t i = position; i < end; ++i)
        text[i] = map(text[i]);
}

// The range test must come first, because std::isalpha and std::isspace are undefined for values
// outside unsigned char other than EOF.
bool IsAlphaUnit(wchar_t c) { return InByteRange(c) && std::isalpha(static_cast<int>(c)); }
bool IsSpaceUnit(wchar_t c) { return InByteRange(c) && std::isspace(static_cast<int>(c)); }

}  // namespace

void ToLowerRange(std::wstring& text, uint32_t position, uint32_t count) { MapRange(text, position, count, Lower); }
void ToUpperRange(std::wstring& text, uint32_t position, uint32_t count) { MapRange(text, position, count, Upper); }

void CapitalizeWords(std::wstring& text, uint32_t position, uint32_t count) {
    if (position >= Len(text))
        return;
    const uint32_t end = RangeEnd(Len(text), position, count);
    // The start of the range counts as the start of a word, even when position lies inside one.
    bool start = true;
    for (uint32_t i = position; i < end; ++i) {
        const wchar_t c = text[i];
        if (IsSpaceUnit(c)) {
            start = true;
        } else if (IsAlphaUnit(c)) {
            text[i] = start ? Upper(c) : Lower(c);
            start = false;
        } else {
            // A digit or sign also uses up the start of the word, so "3RD" becomes "3rd" and not
            // "3Rd".
            start = false;
        }
    }
}

// Replaces characters one for one, so the length stays: "2nd value" becomes "_nd_value". A digit
// is refused in the first place only, and an empty text stays empty.
void MakeIdentifier(std::wstring& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        const bool ok = (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || c == L'_' ||
                        (i > 0 && c >= L'0' && c <= L'9');
        if (!ok)
            text[i] = L'_';
    }
}

// Orders by numeric character value, not by the rules of a language, so capitals come before small
// letters: "bAa" becomes "Aab".
void SortChars(std::wstring& text, bool descending, uint32_t position, uint32_t count) {
    if (position >= Len(text) || count < 2)
        return;
    const uint32_t end = RangeEnd(Len(text), position, count);
    if (descending)
        std::sort(text.begin() + position, text.begin() + end, std::greater<wchar_t>());
    else
        std::sort(text.begin() + position, text.begin() + end);
}

// The mode says where the padding goes: 1 in front, 2 on both sides, 3 in the middle, 4 behind.
// Padding "abc" to 6 with dots gives ".abc.." in mode 2, where the odd one goes behind, and
// "a...bc" in mode 3.
bool PadTo(std::wstring& text, uint32_t width, int mode, wchar_t c) {
    if (Len(text) >= width)
        return false;
    const uint32_t n = width - Len(text);
    switch (mode) {
    case 1:
        text.insert(0, n, c);
        return true;
    case 2:
        text.insert(0, n / 2, c);
        text.append(n - n / 2, c);
        return true;
    case 3:
        text.insert(text.size() / 2, n, c);
        return true;
    case 4:
        text.append(n, c);
        return true;
    default:
        return false;
    }
}

bool FitTo(std::wstring& text, uint32_t width, int mode, wchar_t marker) {
    if (width >= Len(text))
        return false;
    // Handled before the modes, since writing a marker needs at least one remaining character.
    if (width == 0) {
        text.clear();
        return true;
    }
    const uint32_t e = Len(text) - width;
    // The marker overwrites a kept character instead of being added, so the text still has the
    // requested width.
    const bool mark = marker != kNoMarker;
    switch (mode) {
    case 1:
        text.erase(0, e);
        if (mark)
            text.front() = marker;
        break;
    case 2:
        // The front loses half of the excess, and cutting to width removes the rest behind.
        // "abcdef" cut to 3 becomes "bcd", or "~c~" with the marker "~".
        text.erase(0, e / 2);
        text.erase(width);
        if (mark) {
            text.front() = marker;
            text.back() = marker;
        }
        break;
    case 3:
        // Keeps both ends: "abcdef" cut to 3 becomes "aef", or "a~f" with a marker.
        text.erase(width / 2, e);
        if (mark)
            text[width / 2] = marker;
        break;
    case 4:
        text.erase(width);
        if (mark)
            text.back() = marker;
        break;
    default:
        break;
    }
    return true;
}

bool Justify(std::wstring& text, uint32_t width, int padMode, int cutMode, wchar_t padChar, wchar_t marker) {
    if (Len(text) == width)
        return false;
    return Len(text) < width ? PadTo(text, width, padMode, padChar) : FitTo(text, width, cutMode, marker);
}

std::string ToNarrow(const std::wstring& text, char replacement, bool controls) {
    std::string out;
    out.reserve(text.size());
    for (wchar_t c : text) {
        // wchar_t is signed on some platforms, hence the test for negative values. With controls
        // set, tabs and line breaks are replaced too.
        const bool replace = c < 0 || c >= 128 || (controls && c < 32);
        out += replace ? replacement : static_cast<char>(c);
    }
    return out;
}

std::wstring FromNarrow(const char* text, wchar_t replacement, bool controls) {
    std::wstring out;
    if (!text)
        return out;
    for (const char* p = text; *p; ++p) {
        // Plain char may be signed; without this cast bytes from 128 up would be negative and pass
        // the test below.
        const unsigned char b = static_cast<unsigned char>(*p);
        out += (b >= 128 || (controls && b < 32)) ? replacement : static_cast<wchar_t>(b);
    }
    return out;
}

// Unlike the pointer overload, this one goes by the stored length and so does not stop at an
// embedded null character.
std::wstring FromNarrow(const std::string& text, wchar_t replacement, bool controls) {
    std::wstring out;
    out.reserve(text.size());
    for (char ch : text) {
        const unsigned char b = static_cast<unsigned char>(ch);
        out += (b >= 128 || (controls && b < 32)) ? replacement : static_cast<wchar_t>(b);
    }
    return out;
}

std::wstring CharRange(wchar_t lo, wchar_t hi) {
    std::wstring out;
    // The 64-bit counter lets the loop end even when hi is the greatest wchar_t. With lo above hi
    // the result is empty.
    for (int64_t c = lo; c <= hi; ++c)
        out += static_cast<wchar_t>(c);
    return out;
}

std::wstring RandomText(uint32_t count, wchar_t lo, wchar_t hi) {
    std::wstring out;
    if (!(lo < hi))
        return out;
    // Both ends belong to the range: from "a" to "c" the span is 3 and the offsets are 0 to 2. The
    // sequence comes from std::rand, so it repeats for the same std::srand seed.
    const int64_t span = static_cast<int64_t>(hi) - lo + 1;
    for (uint32_t i = 0; i < count; ++i)
        out += static_cast<wchar_t>(lo + std::rand() % span);
    return out;
}

const wchar_t* NonNull(const wchar_t* text, const wchar_t* fallback) {
    return text ? text : fallback ? fallback : L"";
}

std::wstring ChangeExtension(const std::wstring& path, const std::wstring& extension) {
    std::wstring out = path;
    const size_t dot = out.rfind(L'.');
    // A dot followed by a slash belongs to a directory name and stays: "a.b/c" with "txt" becomes
    // "a.b/c.txt". The extension is passed without its dot.
    if (dot != std::wstring::npos && out.find(L'/', dot) == std::wstring::npos)
        out.erase(dot);
    return out + L"." + extension;
}

namespace {

std::wstring Widen(const char* narrow) {
    wchar_t buffer[65] = {};
    // mbstowcs writes no terminator when it fills its limit, so the limit is one less than the
    // zeroed buffer. On an invalid sequence the partly written buffer is turned into an empty
    // text.
    if (narrow && std::mbstowcs(buffer, narrow, 64) == static_cast<size_t>(-1))
        buffer[0] = 0;
    return buffer;
}

}  // namespace

// Reads the C library's current locale, and copies at once because later setlocale or localeconv
// calls may overwrite the structure.
std::wstring DecimalPoint() { return Widen(std::localeconv()->decimal_point); }
std::wstring ThousandsSeparator() { return Widen(std::localeconv()->thousands_sep); }

}  // namespace mv::str
