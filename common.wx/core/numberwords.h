#pragma once
// Internal: the words of infinity and NaN that number texts may hold, on
// narrow and wide texts.

namespace mv::words {

inline constexpr const char* kInfinity[] = {"infinity", "inf"};
inline constexpr const char* kNaN[] = {"snan", "qnan", "nan%", "nanq", "nans", "nan", "ind"};

template <typename Ch>
Ch FoldAscii(Ch c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<Ch>(c - 'A' + 'a') : c;
}

// Length of the first word of the table that starts text (letter case
// ignored), 0 for none.
template <typename Ch, int N>
int Match(const Ch* text, const char* const (&table)[N]) {
    for (const char* w : table) {
        int i = 0;
        while (w[i] && FoldAscii(text[i]) == static_cast<Ch>(w[i]))
            ++i;
        if (!w[i])
            return i;
    }
    return 0;
}

// What may follow a NaN word: decimal digits, or a group in parentheses up
// to and including ")". Returns the position behind it.
template <typename Ch>
const Ch* SkipNaNTail(const Ch* p) {
    if (*p >= '0' && *p <= '9') {
        while (*p >= '0' && *p <= '9')
            ++p;
        return p;
    }
    if (*p == '(') {
        const Ch* q = p + 1;
        while (*q && *q != ')')
            ++q;
        if (*q == ')')
            return q + 1;
    }
    return p;
}

}  // namespace mv::words
