#pragma once
// Internal: the C library's integer conversions (strtol family) done by
// our own code on narrow and wide texts, so that the 32-bit "long" of the
// original platform, the exact stop position and the overflow report do not
// depend on this platform's C library. Never reads behind the terminator.

#include <cctype>
#include <cstdint>
#include <cwctype>

namespace mv::cscan {

inline bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
inline bool IsSpace(wchar_t c) { return std::iswspace(static_cast<wint_t>(c)) != 0; }

template <typename Ch>
bool IsDigit(Ch c) {
    return c >= '0' && c <= '9';
}

template <typename Ch>
int Digit36(Ch c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    return -1;
}

template <typename Ch>
struct Scan {
    uint64_t magnitude = 0;
    bool negative = false;
    bool tooBig = false;     // the magnitude does not fit 64 bits
    bool badBase = false;
    const Ch* end = nullptr; // the start of the text when nothing was read
};

// White space, an optional sign, "0x" for base 0 or 16, then digits.
template <typename Ch>
Scan<Ch> ScanInteger(const Ch* text, int base) {
    Scan<Ch> s;
    s.end = text;
    if (base != 0 && (base < 2 || base > 36)) {
        s.badBase = true;
        return s;
    }
    const Ch* p = text;
    while (*p && IsSpace(*p))
        ++p;
    if (*p == '+' || *p == '-') {
        s.negative = *p == '-';
        ++p;
    }
    if ((base == 0 || base == 16) && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        const int d = Digit36(p[2]);
        if (d >= 0 && d < 16) {
            p += 2;
            base = 16;
        }
    }
    if (base == 0)
        base = p[0] == '0' ? 8 : 10;
    const Ch* digits = p;
    const uint64_t b = static_cast<uint64_t>(base);
    for (;; ++p) {
        const int d = Digit36(*p);
        if (d < 0 || d >= base)
            break;
        if (s.magnitude > (UINT64_MAX - static_cast<uint64_t>(d)) / b)
            s.tooBig = true;
        else
            s.magnitude = s.magnitude * b + static_cast<uint64_t>(d);
    }
    if (p != digits)
        s.end = p;
    return s;
}

struct Converted {
    uint64_t bits = 0;
    bool overflow = false;
};

// strtoull: a minus sign negates modulo 2^64.
template <typename Ch>
Converted ToUnsigned64(const Scan<Ch>& s) {
    if (s.tooBig || s.badBase)
        return {s.tooBig ? UINT64_MAX : 0, true};
    return {s.negative ? 0 - s.magnitude : s.magnitude, false};
}

// strtoll: the result must fit int64.
template <typename Ch>
Converted ToSigned64(const Scan<Ch>& s) {
    constexpr uint64_t kMaxPos = static_cast<uint64_t>(INT64_MAX);
    if (s.badBase)
        return {0, true};
    if (s.negative) {
        if (s.tooBig || s.magnitude > kMaxPos + 1)
            return {static_cast<uint64_t>(INT64_MIN), true};
        return {0 - s.magnitude, false};
    }
    if (s.tooBig || s.magnitude > kMaxPos)
        return {kMaxPos, true};
    return {s.magnitude, false};
}

// strtoul of a 32-bit "unsigned long".
template <typename Ch>
Converted ToUnsigned32(const Scan<Ch>& s) {
    if (s.tooBig || s.badBase || s.magnitude > UINT32_MAX)
        return {s.badBase ? 0 : UINT32_MAX, true};
    return {s.negative ? static_cast<uint32_t>(0u - static_cast<uint32_t>(s.magnitude)) : s.magnitude, false};
}

// strtol of a 32-bit "long": clamps on overflow.
template <typename Ch>
int32_t ToSigned32Clamped(const Scan<Ch>& s) {
    if (s.badBase)
        return 0;
    if (s.negative)
        return (s.tooBig || s.magnitude > uint64_t{1} << 31) ? INT32_MIN
                                                             : static_cast<int32_t>(0 - s.magnitude);
    return (s.tooBig || s.magnitude > INT32_MAX) ? INT32_MAX : static_cast<int32_t>(s.magnitude);
}

}  // namespace mv::cscan
