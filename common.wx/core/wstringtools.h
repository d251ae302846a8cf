/*
 * Gives callers a toolbox for inspecting and editing std::wstring values that they own and pass
 * in. Const references mark text that is only read, while non-const ones mark strings or positions
 * that a call may change. The tests build on one another: the Equals, StartsWith and EndsWith
 * forms reduce to the Compare forms, and the separator tests ask DecimalPoint and
 * ThousandsSeparator. A search result can feed the functions that take a position, once it has
 * been checked against kNotFound.
 */
#pragma once

// Free functions on wide strings: character tests at a position,
// comparisons, range searches, copies and cuts, padding and shortening,
// replacing, splitting and joining, narrow conversion and the C locale's
// separators. Positions and counts are 32-bit; a failed search answers
// kNotFound. Out-of-range positions never fail: they clip or do nothing.
// Character classes and case mapping are those of the C library's
// single-byte functions in the current C locale; code units above 255
// belong to no class and map to themselves.

#include <cstdint>
#include <string>
#include <vector>

namespace mv::str {

// The largest 32-bit value, which no index into a shorter text can equal. Test for it before doing
// arithmetic, as kNotFound + 1 wraps to 0.
constexpr uint32_t kNotFound = 0xFFFFFFFFu;
// U+FFFF is a Unicode noncharacter, so it does not clash with a character that ordinary text would
// use as a marker.
constexpr wchar_t kNoMarker = 0xFFFF;

// Character tests (false when the index is not below the length).
bool IsAsciiAt(const std::wstring& text, uint32_t i);
bool IsAlnumAt(const std::wstring& text, uint32_t i);
bool IsAlphaAt(const std::wstring& text, uint32_t i);
// Accepts just space and tab, without consulting the locale, unlike the class tests around it.
bool IsBlankAt(const std::wstring& text, uint32_t i);
bool IsCntrlAt(const std::wstring& text, uint32_t i);
// ASCII letters and the underscore qualify, and digits when first is false, so L'7' is refused as
// the opening character.
bool IsIdentCharAt(const std::wstring& text, uint32_t i, bool first);
// Here and in IsThousandsSepAt only the first unit of the locale's string is compared; an empty
// string counts as 0, which no printable character equals.
bool IsDecimalPointAt(const std::wstring& text, uint32_t i);
bool IsThousandsSepAt(const std::wstring& text, uint32_t i);
// Letters of either case serve as digits from 10 up, so base 16 takes L'f' but not L'g'. Bases
// above 36 add no further digits, and base 0 accepts nothing.
bool IsDigitOfBaseAt(const std::wstring& text, uint32_t i, uint32_t base);
bool IsGraphAt(const std::wstring& text, uint32_t i);
bool IsLowerAt(const std::wstring& text, uint32_t i);
bool IsOneOfAt(const std::wstring& text, uint32_t i, const std::wstring& set);
// Both ends are included, and lo above hi matches nothing.
bool IsInRangeAt(const std::wstring& text, uint32_t i, wchar_t lo, wchar_t hi);
bool IsPrintAt(const std::wstring& text, uint32_t i);
bool IsPunctAt(const std::wstring& text, uint32_t i);
bool IsSpaceAt(const std::wstring& text, uint32_t i);
bool IsUpperAt(const std::wstring& text, uint32_t i);
// The position just behind the last character counts as valid, so true does not promise that a
// character can be read there.
bool IsPositionValid(const std::wstring& text, uint32_t position);

// Character access and positions.
wchar_t CharAtOr(const std::wstring& text, uint32_t i, wchar_t fallback);
wchar_t FirstCharOr(const std::wstring& text, wchar_t fallback);
// Gives 0 for an empty text, which looks the same as a stored NUL.
wchar_t LastChar(const std::wstring& text);
uint32_t LastIndex(const std::wstring& text);
// Overwrites an existing character and never grows the text; false means that nothing was changed.
bool SetCharAt(std::wstring& text, uint32_t i, wchar_t c);
bool SetLastChar(std::wstring& text, wchar_t c);
// A base outside 2 to 36, an index past the end and a non-digit all give fallback. Passing a value
// such as -1 keeps these cases apart from a real digit.
int DigitValueAt(const std::wstring& text, uint32_t i, uint32_t base, int fallback);
uint32_t MidIndex(const std::wstring& text, uint32_t position);
uint32_t CountFrom(const std::wstring& text, uint32_t position);
// With n equal to 0 the answer is the length itself; with n above the length it is kNotFound.
uint32_t StartOfLast(const std::wstring& text, uint32_t n);

// Comparisons; the ...At forms answer -1 for a position beyond the length.
int CompareAt(const std::wstring& text, uint32_t position, const std::wstring& other);
int CompareNAt(const std::wstring& text, uint32_t position, const std::wstring& other, uint32_t n);
int CompareNoCase(const std::wstring& text, const std::wstring& other);
int CompareNoCaseAt(const std::wstring& text, uint32_t position, const std::wstring& other);
int CompareNNoCaseAt(const std::wstring& text, uint32_t position, const std::wstring& other, uint32_t n);
bool EqualsAt(const std::wstring& text, uint32_t position, const std::wstring& other);
bool EqualsNAt(const std::wstring& text, uint32_t position, const std::wstring& other, uint32_t n);
// An empty other matches at any position up to and including the length.
bool StartsWithAt(const std::wstring& text, uint32_t position, const std::wstring& other);
bool StartsWith(const std::wstring& text, const std::wstring& other);
bool EndsWith(const std::wstring& text, const std::wstring& suffix);
bool EqualsNoCase(const std::wstring& text, const std::wstring& other);
bool EqualsNoCaseAt(const std::wstring& text, uint32_t position, const std::wstring& other);
bool EqualsNNoCaseAt(const std::wstring& text, uint32_t position, const std::wstring& other, uint32_t n);
bool StartsWithNoCaseAt(const std::wstring& text, uint32_t position, const std::wstring& other);
bool StartsWithNoCase(const std::wstring& text, const std::wstring& other);
bool EndsWithNoCase(const std::wstring& text, const std::wstring& suffix);
// Null entries in list are skipped rather than ending the search. The index of the first match is
// returned, and a null list gives kNotFound.
uint32_t FindInListNoCase(const wchar_t* const* list, uint32_t length, const std::wstring& text);

// Searches within a range (position, count).
uint32_t FindCharInRange(const std::wstring& text, wchar_t c, uint32_t position, uint32_t count);
bool HasCharInRange(const std::wstring& text, wchar_t c, uint32_t position, uint32_t count);
// The character set comes before text here and in the next two functions, while the searches after
// them take text first; both are wide strings, so a swap compiles. Repeats in chars do not count:
// "aa" is satisfied by a single L'a', and empty chars give true.
bool AllCharsInRange(const std::wstring& chars, const std::wstring& text, uint32_t position, uint32_t count);
bool HasAnyOfInRange(const std::wstring& set, const std::wstring& text, uint32_t position, uint32_t count);
bool OnlyCharsOfInRange(const std::wstring& set, const std::wstring& text, uint32_t position, uint32_t count);
// Looks to both sides of position; of two equally near characters the later one is returned.
uint32_t FindNearestOf(const std::wstring& text, const std::wstring& set, uint32_t position);
uint32_t FindNearestNotOf(const std::wstring& text, const std::wstring& set, uint32_t position);
// Returns an index into list, not a length; among equally long matches the last entry wins.
uint32_t FindLongestPrefix(const std::wstring& text, const std::vector<std::wstring>& list);
uint32_t FindLongestPrefixNoCase(const std::wstring& text, const std::vector<std::wstring>& list);
// The result numbers the keywords from 0, and position moves behind the matched text so that the
// caller can parse on from there. Without a match position keeps its value.
uint32_t MatchKeywordAt(const std::wstring& text, uint32_t& position, const std::wstring& keywords, wchar_t separator);
uint32_t MatchKeywordNoCaseAt(const std::wstring& text, uint32_t& position, const std::wstring& keywords,
                              wchar_t separator);
uint32_t CountOccurrences(const std::wstring& text, const std::wstring& pattern, uint32_t position, uint32_t count);
uint32_t CountOccurrencesNoCase(const std::wstring& text, const std::wstring& pattern, uint32_t position,
                                uint32_t count);

// Copies and cuts.
std::wstring Mid(const std::wstring& text, uint32_t position, uint32_t count);
std::wstring Right(const std::wstring& text, uint32_t n);
std::wstring TakeLeft(std::wstring& text, uint32_t n);
std::wstring TakeRight(std::wstring& text, uint32_t n);
// The receiving string comes first, whereas IsolateMid and SplitOffTail take text first. Both are
// non-const wide strings, so swapped arguments compile.
void TakeMid(std::wstring& output, std::wstring& text, uint32_t position, uint32_t count);
void IsolateMid(std::wstring& text, std::wstring& rest, uint32_t position, uint32_t count);
bool SplitOffTail(std::wstring& text, uint32_t position, std::wstring& tail);
uint32_t CopyToBuffer(wchar_t* buffer, uint32_t bufferLength, const std::wstring& text, uint32_t position,
                      uint32_t count);
uint32_t Split(std::vector<std::wstring>& output, const std::wstring& text, wchar_t separator);
std::wstring Join(const std::vector<std::wstring>& list, const std::wstring& separator, uint32_t first,
                  uint32_t count);

// Removing in place.
void RemoveLeft(std::wstring& text, uint32_t n);
void RemoveRight(std::wstring& text, uint32_t n);
void RemoveMid(std::wstring& text, uint32_t position, uint32_t n);
void KeepMid(std::wstring& text, uint32_t position, uint32_t count);
bool Truncate(std::wstring& text, uint32_t n);
void TrimRight(std::wstring& text, const wchar_t* set);
void Trim(std::wstring& text, const wchar_t* set);
uint32_t RemoveChars(const std::wstring& set, std::wstring& text, uint32_t position, uint32_t count);
bool RemoveDuplicateChars(std::wstring& text, uint32_t position, uint32_t count);
wchar_t PopBack(std::wstring& text);
wchar_t PopFront(std::wstring& text);
uint32_t RemoveExtension(std::wstring& text);
void RemovePath(std::wstring& text);
bool Unenclose(std::wstring& text, wchar_t open, wchar_t close);

// Adding.
void AppendPart(std::wstring& target, const std::wstring& source, uint32_t position, uint32_t count);
void AppendCPart(std::wstring& target, const wchar_t* source, uint32_t position, uint32_t count);
void AppendRepeated(std::wstring& target, wchar_t c, uint32_t count);
void PrependPart(std::wstring& target, const std::wstring& source, uint32_t position, uint32_t count);
void PrependCPart(std::wstring& target, const wchar_t* source, uint32_t position, uint32_t count);
void InsertRepeated(std::wstring& target, uint32_t position, wchar_t c, uint32_t count);
void PrependRepeated(std::wstring& target, wchar_t c, uint32_t count);
void PrependChar(std::wstring& text, wchar_t c);
void AppendPartIfNotEmpty(std::wstring& target, const std::wstring& source, uint32_t position, uint32_t count);
void AppendCPartIfNotEmpty(std::wstring& target, const wchar_t* source, uint32_t position, uint32_t count);
void AppendRepeatedIfNotEmpty(std::wstring& target, wchar_t c, uint32_t count);
void PrependPartIfNotEmpty(std::wstring& target, const std::wstring& source, uint32_t position, uint32_t count);
void PrependCPartIfNotEmpty(std::wstring& target, const wchar_t* source, uint32_t position, uint32_t count);
void PrependRepeatedIfNotEmpty(std::wstring& target, wchar_t c, uint32_t count);
bool IsEnclosed(const std::wstring& text, wchar_t open, wchar_t close);
// Mode 1 adds only the delimiters that are missing; any other mode adds both.
bool Enclose(std::wstring& text, wchar_t open, wchar_t close, int mode);
// A call with three arguments picks this form, and wchar_t converts to int. Enclose(text, L'(',
// L')') therefore compiles with the closing character taken as mode 41, so both delimiters need
// the four-argument form.
bool Enclose(std::wstring& text, wchar_t c, int mode);

// Replacing.
void ReplaceAll(std::wstring& text, const std::wstring& pattern, const std::wstring& replacement);
uint32_t ReplaceAllCounted(std::wstring& text, const std::wstring& pattern, const std::wstring& replacement,
                           uint32_t maximum);
uint32_t ReplaceAllCountedNoCase(std::wstring& text, const std::wstring& pattern, const std::wstring& replacement,
                                 uint32_t maximum);
void ReplaceRange(std::wstring& text, uint32_t position, uint32_t n, const std::wstring& source,
                  uint32_t sourcePosition, uint32_t sourceCount);
void ReplaceRange(std::wstring& text, uint32_t position, uint32_t n, const wchar_t* source, uint32_t sourcePosition,
                  uint32_t sourceCount);
// Here count stands before c, the reverse of InsertRepeated. Integers and wchar_t convert into
// each other, so swapped arguments would compile.
void ReplaceRange(std::wstring& text, uint32_t position, uint32_t n, uint32_t count, wchar_t c);

// Transforming.
void ToLowerRange(std::wstring& text, uint32_t position, uint32_t count);
void ToUpperRange(std::wstring& text, uint32_t position, uint32_t count);
void CapitalizeWords(std::wstring& text, uint32_t position, uint32_t count);
void MakeIdentifier(std::wstring& text);
void SortChars(std::wstring& text, bool descending, uint32_t position, uint32_t count);

// Width. Pad modes: 1 right-align, 2 centre, 3 pad in the middle, 4 left-
// align. Cut modes: 1 keep the end, 2 keep the middle, 3 cut the middle,
// 4 keep the start; the marker (kNoMarker for none) shows the cut.
bool PadTo(std::wstring& text, uint32_t width, int mode, wchar_t c);
bool FitTo(std::wstring& text, uint32_t width, int mode, wchar_t marker);
// Both modes are plain int but number different cases, so their order matters: 1 right-aligns as
// padMode and keeps the end as cutMode.
bool Justify(std::wstring& text, uint32_t width, int padMode, int cutMode, wchar_t padChar, wchar_t marker);

// Conversion and construction.
std::string ToNarrow(const std::wstring& text, char replacement, bool controls);
std::wstring FromNarrow(const std::string& text, wchar_t replacement, bool controls);
// A literal or char pointer binds here directly, without a temporary std::string.
std::wstring FromNarrow(const char* text, wchar_t replacement, bool controls);
std::wstring CharRange(wchar_t lo, wchar_t hi);
std::wstring RandomText(uint32_t count, wchar_t lo, wchar_t hi);
const wchar_t* NonNull(const wchar_t* text, const wchar_t* fallback);
// Only "/" separates folders here, so a "." in a folder name stays.
std::wstring ChangeExtension(const std::wstring& path, const std::wstring& extension);
std::wstring DecimalPoint();
std::wstring ThousandsSeparator();

}  // namespace mv::str
