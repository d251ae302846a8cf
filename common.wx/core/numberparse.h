#pragma once
// Reading numbers from wide texts: doubles (with the words of
// infinity and NaN, the "1.#INF" forms and SI prefixes), signed and unsigned
// 64-bit integers (with radix markers and bit-width sign extension), and the
// classification of a text as a number. Every parser takes a C text (which
// may be null) or a std::wstring; in the string form a character after an
// embedded NUL counts as trailing text.

#include "core/radixmarker.h"

#include <cstdint>
#include <string>

namespace mv {

// Every result starts with the error flag set, nothing consumed and the
// at-end flag clear.
struct DoubleParseResult {
    double value = 0.0;
    int consumed = 0;
    bool error = true;
    bool atEnd = false;  // every character of the text was consumed
};

struct Int64ParseResult {
    int64_t value = 0;
    int consumed = 0;
    int radix = 0;
    bool error = true;
    bool atEnd = false;
};

struct UInt64ParseResult {
    uint64_t value = 0;
    int consumed = 0;
    int radix = 0;
    bool error = true;
    bool atEnd = false;
};

enum DoubleParseOption : uint32_t {
    ParseInCLocale = 1,       // "." whatever the C library's numeric locale
    ParseLeadingWords = 2,    // leading "inf", "infinity", "nan", "ind", ...
    ParseHashForms = 4,       // 1.#INF, -1.#IND, 1.#QNAN
    ParseSiPrefix = 8,        // 4.7k, 10da, 3u
};

// A text without any number is no error: 0.0, nothing consumed. Overflow
// and underflow give the default with the error flag.
DoubleParseResult ParseDoubleWithOptions(const wchar_t* text, double dflt, uint32_t options);
DoubleParseResult ParseDoubleWithOptions(const std::wstring& text, double dflt, uint32_t options);

// radix 0: "0x" hexadecimal, leading "0" octal, else decimal; 2 to 36.
// With radix 16 an unsigned reading gives any bit pattern of 16 digits.
Int64ParseResult ParseInt64(const wchar_t* text, int radix, int64_t dflt);
Int64ParseResult ParseInt64(const std::wstring& text, int radix, int64_t dflt);
// A leading "#" and then "0x" select hexadecimal; a minus sign wraps
// modulo 2^64. Consumed counts from behind those prefixes.
UInt64ParseResult ParseUInt64(const wchar_t* text, int radix, uint64_t dflt);
UInt64ParseResult ParseUInt64(const std::wstring& text, int radix, uint64_t dflt);

// Radix from the marker list; hexadecimal numbers are sign-extended from
// bitWidth (0: not at all), an overflow of the width sets the error flag.
Int64ParseResult ParseInt64WithMarkers(const wchar_t* text, const RadixMarkerList& markers, uint32_t bitWidth,
                                       int64_t dflt);
Int64ParseResult ParseInt64WithMarkers(const std::wstring& text, const RadixMarkerList& markers,
                                       uint32_t bitWidth, int64_t dflt);
UInt64ParseResult ParseUInt64WithMarkers(const wchar_t* text, const RadixMarkerList& markers, uint64_t dflt);
UInt64ParseResult ParseUInt64WithMarkers(const std::wstring& text, const RadixMarkerList& markers,
                                         uint64_t dflt);

// Number classes of ClassifyNumberText; the negative class is one above
// the positive one.
enum NumberClass {
    NotANumber = 0,
    InfinityPositive = 1,
    InfinityNegative = 2,
    NaNPositive = 3,
    NaNNegative = 4,
    FinitePositive = 5,
    FiniteNegative = 6,
};

// separator 0 accepts "," or "." and hands the one found back. length is
// the count of characters that make the number (0 for NotANumber).
int ClassifyNumberText(const wchar_t* text, wchar_t& separator, int& length);
int ClassifyNumberText(const std::wstring& text, wchar_t& separator, int& length);
// Narrow form: *end is set behind the number (to text for NotANumber).
int ClassifyNumberText(const char* text, char& separator, const char** end);

// Factor of the SI prefix at the start of text ("da" before "d"; letters
// compared exactly), and the characters it took; 1.0 and 0 for none.
double SiPrefixFactor(const wchar_t* text, int* consumed);

// --- wide character helpers ------------------------------------------------
int DigitValue36(wchar_t c);                            // 0-35, or -1
const wchar_t* SkipDigits(int radix, const wchar_t* text);  // null for a radix outside 2-36
const wchar_t* SkipWhitespace(const wchar_t* text);
int WideLength(const wchar_t* text);
bool StartsWithNoCaseWide(const wchar_t* text, const wchar_t* prefix, int n);
int HexDigitValueWide(wchar_t c, int dflt);
void NegateInt64(int64_t& value);  // INT64_MIN stays itself

}  // namespace mv
