#pragma once

// Helpers shared by the two source files of the wide-string tools.

#include <cctype>
#include <cstdint>
#include <string>

namespace mv::str::detail {

inline uint32_t Len(const std::wstring& t) {
    return static_cast<uint32_t>(t.size());
}

// End of the range (position, count) clipped to the length, without
// overflow; the position must not be beyond the length.
inline uint32_t RangeEnd(uint32_t length, uint32_t position, uint32_t count) {
    return count > length - position ? length : position + count;
}

// The C library's single-byte classes; units above 255 are in none.
inline bool InByteRange(wchar_t c) {
    return c >= 0 && c <= 255;
}

inline wchar_t Lower(wchar_t c) {
    return InByteRange(c) ? static_cast<wchar_t>(std::tolower(static_cast<int>(c))) : c;
}

inline wchar_t Upper(wchar_t c) {
    return InByteRange(c) ? static_cast<wchar_t>(std::toupper(static_cast<int>(c))) : c;
}

// wcsnicmp over at most n units of two zero-terminated texts.
inline int CompareNoCaseN(const wchar_t* a, const wchar_t* b, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        const wchar_t ca = Lower(a[i]);
        const wchar_t cb = Lower(b[i]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            return 0;
    }
    return 0;
}

}  // namespace mv::str::detail
