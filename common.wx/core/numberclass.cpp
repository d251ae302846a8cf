// ClassifyNumberText: is a text a number, which kind, and which decimal
// separator does it use.
#include "core/numberparse.h"

#include "core/cintegerscan.h"
#include "core/numberwords.h"

namespace mv {

namespace {

using cscan::IsDigit;

template <typename Ch>
const Ch* SkipDecimal(const Ch* p) {
    while (IsDigit(*p))
        ++p;
    return p;
}

// The class, and *end behind the number; NotANumber leaves *end alone.
template <typename Ch>
int Classify(const Ch* text, Ch& separator, const Ch** end) {
    if (!text)
        return NotANumber;
    const Ch* p = text;
    int sign = 0;
    if (*p == '+' || *p == '-')
        sign = *p++ == '-' ? 1 : 0;

    if (int n = words::Match(p, words::kInfinity)) {
        *end = p + n;
        // Relies on each negative class being numbered one above its positive counterpart; the
        // same holds for the NaN and finite classes.
        return InfinityPositive + sign;
    }
    if (int n = words::Match(p, words::kNaN)) {
        *end = words::SkipNaNTail(p + n);
        return NaNPositive + sign;
    }

    const Ch* intStart = p;
    p = SkipDecimal(p);
    const bool haveInt = p != intStart;
    Ch sep = separator;
    bool found = false;
    // A separator of 0 means undecided: the first comma or point met here is adopted. Otherwise
    // only the given character counts.
    if (sep == 0 && (*p == ',' || *p == '.')) {
        sep = *p;
        found = true;
    }
    // A digit must follow unless digits came before: ".5" is a number, "." alone is not.
    if (sep != 0 && *p == sep && IsDigit(p[1])) {
        p = SkipDecimal(p + 1);
    } else if (!haveInt) {
        return NotANumber;
    } else if (sep != 0 && *p == sep) {
        ++p;  // "5." is a number, the separator belongs to it
    }

    if (*p == 'e' || *p == 'E') {
        const Ch* q = p + 1;
        if (*q == '+' || *q == '-')
            ++q;
        // An exponent without digits rejects the whole text: "5e" is not read as 5 followed by a
        // letter.
        if (!IsDigit(*q))
            return NotANumber;
        p = SkipDecimal(q);
    }

    int cls = FinitePositive + sign;
    // Handles forms such as "1.#INF". If no known word follows, the number stays finite and ends
    // before the '#'.
    if (*p == '#') {
        if (int n = words::Match(p + 1, words::kInfinity)) {
            cls = InfinityPositive + sign;
            p += 1 + n;
        } else if (int m = words::Match(p + 1, words::kNaN)) {
            cls = NaNPositive + sign;
            p += 1 + m;
        }
    }
    // Reported only on success, so a rejected text such as "1,5e" leaves the caller's separator
    // undecided.
    if (found)
        separator = sep;
    *end = p;
    return cls;
}

}  // namespace

int ClassifyNumberText(const wchar_t* text, wchar_t& separator, int& length) {
    const wchar_t* end = text;
    const int cls = Classify(text, separator, &end);
    // Text behind the number is no error: "12 kg" gives length 2. A caller that needs the whole
    // text to be a number compares the length itself.
    length = cls == NotANumber ? 0 : static_cast<int>(end - text);
    return cls;
}

int ClassifyNumberText(const std::wstring& text, wchar_t& separator, int& length) {
    return ClassifyNumberText(text.c_str(), separator, length);
}

int ClassifyNumberText(const char* text, char& separator, const char** end) {
    const char* stop = text;
    const int cls = Classify(text, separator, &stop);
    if (end)
        *end = stop;
    return cls;
}

}  // namespace mv
