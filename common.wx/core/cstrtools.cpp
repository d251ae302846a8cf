/*
 * Tools for NUL-terminated byte texts that accept null: character tests, hexadecimal conversion
 * both ways, bounded copying, trimming, and splitting into key/value pairs or fields. The bounded
 * copies all end in CopyN, which measures the source, cuts it to the output size and terminates
 * it; CopyBounded, CopyRange and AppendBounded only work out its arguments. The hex readers stop
 * on the out-of-range value HexDigitValueNarrow gives for a non-digit, the terminator included. No
 * state is kept between calls, so a caller walks fields by passing on the returned position.
 */
#include "core/cstrtools.h"

#include <cctype>
#include <cstring>
#include <strings.h>

namespace mv {

namespace {
// isspace is undefined for negative values other than EOF, so bytes above 0x7F must pass through
// unsigned char where char is signed.
bool Space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
}  // namespace

size_t StringLength(const char* text) { return text ? std::strlen(text) : 0; }
bool IsEmpty(const char* text) { return !text || !*text; }
bool IsSpaceAt(const char* text) { return text && *text && Space(*text); }
bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }
bool IsDigitAt(const char* text) { return text && IsDigitChar(*text); }
bool IsHexDigitChar(char c) { return HexDigitValueNarrow(c) < 16; }
bool IsHexDigitAt(const char* text) { return text && IsHexDigitChar(*text); }

bool IsHexString(const char* text) {
    if (IsEmpty(text))
        return false;
    for (; *text; ++text)
        if (!IsHexDigitChar(*text))
            return false;
    return true;
}

unsigned HexDigitValueNarrow(char c) {
    if (c >= '0' && c <= '9')
        return static_cast<unsigned>(c - '0');
    if (c >= 'A' && c <= 'F')
        return static_cast<unsigned>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f')
        return static_cast<unsigned>(c - 'a' + 10);
    return 0xFF;
}

char NibbleToHexChar(unsigned nibble) { return "0123456789ABCDEF"[nibble & 0xF]; }

uint32_t ParseHexAll(const char* text, int* count) {
    uint32_t v = 0;
    int n = 0;
    // Digits beyond the eighth push the oldest ones out at the top but are still counted:
    // "123456789" gives 0x23456789 with a count of 9.
    for (; text && IsHexDigitChar(text[n]); ++n)
        v = (v << 4) | HexDigitValueNarrow(text[n]);
    if (count)
        *count = n;
    return v;
}

uint32_t ParseHex(const char* text, int n) {
    uint32_t v = 0;
    for (int i = 0; text && i < n && IsHexDigitChar(text[i]); ++i)
        v = (v << 4) | HexDigitValueNarrow(text[i]);
    return v;
}

uint8_t ParseHexByte(const char* text, int* used) {
    int n = 0;
    unsigned v = 0;
    while (n < 2 && text && IsHexDigitChar(text[n]))
        v = (v << 4) | HexDigitValueNarrow(text[n++]);
    if (used)
        *used = n;
    return static_cast<uint8_t>(v);
}

int ParseHexBytes(size_t count, uint8_t* out, const char* text) {
    for (size_t i = 0; i < count; ++i) {
        int used = 0;
        const uint8_t b = ParseHexByte(text, &used);
        // A lone digit is as incomplete as none: reporting success there
        // would leave byte i unwritten without telling the caller.
        if (used < 2)
            return static_cast<int>(i + 1);
        // With a null out the digits are still checked, so the call can serve as a pure validity
        // test.
        if (out)
            out[i] = b;
        text += 2;
    }
    return 0;
}

bool ByteToHex(char* out, size_t size, uint8_t byte) {
    if (!out || size < 2)
        return false;
    out[0] = NibbleToHexChar(byte >> 4);
    out[1] = NibbleToHexChar(byte);
    return true;
}

bool BytesToHex(size_t size, char* out, const uint8_t* bytes, size_t count) {
    // The limit on count is tested before 2 * count + 1 is formed, so that sum cannot wrap to a
    // small number. Three bytes need a size of 7.
    if (!out || (!bytes && count) || count > (SIZE_MAX - 1) / 2 || size < 2 * count + 1)
        return false;
    for (size_t i = 0; i < count; ++i)
        ByteToHex(out + 2 * i, 2, bytes[i]);
    out[2 * count] = 0;
    return true;
}

bool StartsWithNoCase(const char* text, const char* prefix, size_t n) {
    return text && prefix && (n == 0 || strncasecmp(text, prefix, n) == 0);
}

// The first match wins, so an entry must stand before any shorter entry that is its prefix, and an
// empty entry hides everything after it. *rest is left untouched when nothing matches.
int FindPrefixInTable(const char* const* table, const char* text, int count, const char** rest) {
    if (!text)
        text = "";
    for (int i = 0; table && i < count; ++i) {
        const char* entry = table[i] ? table[i] : "";
        const size_t n = std::strlen(entry);
        if (n == 0 || strncasecmp(text, entry, n) == 0) {
            if (rest)
                *rest = text + n;
            return i;
        }
    }
    return -1;
}

bool ContainsChar(const char* text, char c) { return text && c && std::strchr(text, c) != nullptr; }

bool CopyN(char* out, size_t size, const char* source, size_t n) {
    // Never read behind the source's terminator, whatever n says.
    n = source ? strnlen(source, n) : 0;
    if (!out || size == 0)
        return n == 0;
    // One place is reserved for the terminator: size 4 with "abcd" copies "abc" and returns false.
    // memmove lets source and output overlap.
    const size_t k = n < size - 1 ? n : size - 1;
    if (k)
        std::memmove(out, source, k);
    out[k] = 0;
    return n < size;
}

bool CopyBounded(char* out, size_t size, const char* source) {
    return CopyN(out, size, source, StringLength(source));
}

bool CopyRange(char* out, size_t size, const char* begin, const char* end) {
    // Two null pointers count as an empty range and succeed; a single null or a reversed range
    // fails.
    if (!begin || !end || end < begin) {
        if (out && size)
            out[0] = 0;
        return begin == end;
    }
    return CopyN(out, size, begin, static_cast<size_t>(end - begin));
}

bool AppendBounded(char* out, size_t size, const char* text) {
    if (!out || size == 0)
        return IsEmpty(text);
    const size_t len = strnlen(out, size);
    // Past this test len is below size, so at least the terminator fits. With "abc" in 8 bytes, 5
    // remain and 4 more characters can be added.
    if (len == size) {
        out[size - 1] = 0;  // the content was never terminated inside size
        return false;
    }
    return CopyBounded(out + len, size - len, text ? text : "");
}

char* TrimRight(char* text) {
    if (!text)
        return text;
    size_t n = std::strlen(text);
    while (n > 0 && Space(text[n - 1]))
        --n;
    text[n] = 0;
    return text;
}

char* Trim(char* text) {
    if (!text)
        return text;
    TrimRight(text);
    size_t lead = 0;
    while (text[lead] && Space(text[lead]))
        ++lead;
    // The text moves down inside its own buffer, terminator included (+ 1), so the returned
    // pointer is still the one passed in.
    if (lead)
        std::memmove(text, text + lead, std::strlen(text + lead) + 1);
    return text;
}

const char* SkipLineBreak(const char* text) {
    if (!text)
        return text;
    // Pairs are tested first so that "\r\n" counts as one break; "\n\n" advances by one only.
    if ((text[0] == '\r' && text[1] == '\n') || (text[0] == '\n' && text[1] == '\r'))
        return text + 2;
    if (text[0] == '\r' || text[0] == '\n')
        return text + 1;
    return text;
}

int SplitKeyValue(char separator, const char* text, char* key, size_t keySize, char* value, size_t valueSize) {
    if (key && keySize)
        key[0] = 0;
    if (value && valueSize)
        value[0] = 0;
    if (!key || !keySize || !value || !valueSize)
        return -1;
    if (!text)
        return 0;
    while (*text && Space(*text))
        ++text;
    if (!*text)
        return 0;
    // strchr would find the terminator for a zero separator and the value would then start behind
    // the text, so zero means key only. Only the first separator splits: "a = b=c" gives "a" and
    // "b=c".
    const char* sep = separator ? std::strchr(text, separator) : nullptr;
    const char* keyEnd = sep ? sep : text + std::strlen(text);
    while (keyEnd > text && Space(keyEnd[-1]))
        --keyEnd;
    if (!CopyRange(key, keySize, text, keyEnd)) {
        key[0] = 0;
        return -1;
    }
    if (!sep)
        return 1;
    const char* v = sep + 1;
    while (*v && Space(*v))
        ++v;
    if (!*v)
        return 2;
    const char* vEnd = v + std::strlen(v);
    while (vEnd > v && Space(vEnd[-1]))
        --vEnd;
    // A value that is too long is dropped whole rather than cut, but the key already written
    // stays.
    if (!CopyRange(value, valueSize, v, vEnd)) {
        value[0] = 0;
        return -1;
    }
    return 2;
}

bool IsSeparatorAt(const char* text) { return text && *text == kFieldSeparator; }

const char* SkipSpaceToSeparator(const char* text) {
    if (!text)
        return text;
    while (*text && *text != kFieldSeparator && Space(*text))
        ++text;
    return text;
}

const char* SkipPastSeparator(const char* text) {
    if (!text)
        return text;
    const char* sep = std::strchr(text, kFieldSeparator);
    // Without a further separator this is the terminator, so a loop over fields ends on an empty
    // text.
    return sep ? sep + 1 : text + std::strlen(text);
}

const char* NextField(char (&out)[kFieldSize], const char* text) {
    out[0] = 0;
    if (!text)
        return nullptr;
    const char* begin = SkipSpaceToSeparator(text);
    const char* sep = std::strchr(begin, kFieldSeparator);
    const char* end = sep ? sep : begin + std::strlen(begin);
    // Kept before trimming, because the caller continues from the separator, not from the field's
    // last character: " a b | c" yields "a b" and a pointer to the '|'.
    const char* stop = end;
    while (end > begin && Space(end[-1]))
        --end;
    if (!CopyRange(out, kFieldSize, begin, end)) {
        out[0] = 0;
        return nullptr;
    }
    return stop;
}

}  // namespace mv
