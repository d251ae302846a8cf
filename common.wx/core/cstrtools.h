#pragma once
// Bounded tools on narrow NUL-terminated texts, hexadecimal byte helpers,
// and the "|"-separated field reader the formula texts are split with. A
// missing (null) text is treated as empty unless said otherwise; outputs
// are always left terminated when one is given.

#include <cstddef>
#include <cstdint>

namespace mv {

inline constexpr char kFieldSeparator = '|';
inline constexpr size_t kFieldSize = 256;  // NextField's output, terminator included

size_t StringLength(const char* text);
bool IsEmpty(const char* text);
bool IsSpaceAt(const char* text);
bool IsDigitChar(char c);
bool IsDigitAt(const char* text);
bool IsHexDigitChar(char c);
bool IsHexDigitAt(const char* text);
bool IsHexString(const char* text);

// 0-15, or a value above 15 for any other character.
unsigned HexDigitValueNarrow(char c);
char NibbleToHexChar(unsigned nibble);  // capitals; only the low 4 bits count
// Value of the leading hexadecimal digits (wrapping at 32 bits).
uint32_t ParseHexAll(const char* text, int* count);
uint32_t ParseHex(const char* text, int n);
// The byte of the first one or two digits; *used is 0, 1 or 2.
uint8_t ParseHexByte(const char* text, int* used);
// count bytes of two digits each: 0 when all were read, i + 1 when byte i
// lacks a digit (it stays unwritten, reading stops).
int ParseHexBytes(size_t count, uint8_t* out, const char* text);
bool ByteToHex(char* out, size_t size, uint8_t byte);
bool BytesToHex(size_t size, char* out, const uint8_t* bytes, size_t count);

// Both present and (n = 0 or the first n characters equal ignoring case).
bool StartsWithNoCase(const char* text, const char* prefix, size_t n);
// Index of the first table text that starts text (ignoring case; an empty
// or missing entry always matches), *rest set behind it; -1 for none.
int FindPrefixInTable(const char* const* table, const char* text, int count, const char** rest);
bool ContainsChar(const char* text, char c);

// Copy at most size - 1 characters and a terminator; true when nothing was
// cut. A missing source or n = 0 writes "" and is true.
bool CopyN(char* out, size_t size, const char* source, size_t n);
bool CopyBounded(char* out, size_t size, const char* source);
bool CopyRange(char* out, size_t size, const char* begin, const char* end);
// Appends behind the current content; a missing text appends nothing.
bool AppendBounded(char* out, size_t size, const char* text);

char* TrimRight(char* text);
char* Trim(char* text);
const char* SkipLineBreak(const char* text);

// key [separator value]: -1 an output is missing or too small, 0 empty
// text, 1 key only, 2 key and value (which may be empty).
int SplitKeyValue(char separator, const char* text, char* key, size_t keySize, char* value, size_t valueSize);

bool IsSeparatorAt(const char* text);
const char* SkipSpaceToSeparator(const char* text);
const char* SkipPastSeparator(const char* text);
// The field up to the next separator, trimmed, into out; returns the
// position of the separator (or the end), or null when text is missing or
// the field does not fit.
const char* NextField(char (&out)[kFieldSize], const char* text);

}  // namespace mv
