#include "core/numberparse.h"

#include "core/bithelpers.h"
#include "core/cintegerscan.h"
#include "core/numberwords.h"

#include <charconv>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cwchar>
#include <cwctype>
#include <limits>
#include <langinfo.h>
#include <locale.h>

namespace mv {

namespace {

locale_t CLocale() {
    // One process-wide "C" locale object, made on first use and kept.
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return loc;
}

// The string forms see the text up to its end; an embedded NUL leaves the
// rest unconsumed, so such a text is never at end.
template <typename R>
R AtEndOfString(R r, const std::wstring& text) {
    r.atEnd = r.consumed >= 0 && static_cast<size_t>(r.consumed) == text.size();
    return r;
}

int Distance(const wchar_t* from, const wchar_t* to) { return static_cast<int>(to - from); }

bool IsDecimalDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// A plain decimal number that fills the whole text ("-12.5", "3e-7"),
// read with from_chars: the same correctly rounded value as wcstod gives,
// several times faster, which counts when a file holds thousands. Anything
// else (space, hexadecimal, words, a radix other than '.', a result that is
// not a normal number) is left to wcstod.
bool ParsePlainDecimal(const wchar_t* text, bool cLocale, double& value, const wchar_t*& stop) {
    char buf[64];
    size_t n = 0;
    const wchar_t* p = text;
    if (*p == L'-')
        buf[n++] = static_cast<char>(*p++);
    size_t digits = 0;
    for (; IsDecimalDigit(*p) && n < sizeof buf - 1; ++p, ++digits)
        buf[n++] = static_cast<char>(*p);
    if (*p == L'.') {
        buf[n++] = '.';
        for (++p; IsDecimalDigit(*p) && n < sizeof buf - 1; ++p, ++digits)
            buf[n++] = static_cast<char>(*p);
    }
    if (digits == 0)
        return false;
    if ((*p == L'e' || *p == L'E') && n < sizeof buf - 3) {
        buf[n++] = 'e';
        ++p;
        if (*p == L'-' || *p == L'+')
            buf[n++] = static_cast<char>(*p++);
        if (!IsDecimalDigit(*p))
            return false;
        for (; IsDecimalDigit(*p) && n < sizeof buf - 1; ++p)
            buf[n++] = static_cast<char>(*p);
    }
    if (*p != 0)
        return false;
    if (!cLocale) {
        const char* radix = nl_langinfo(RADIXCHAR);
        if (!radix || radix[0] != '.' || radix[1] != 0)
            return false;
    }
    double v = 0;
    const auto res = std::from_chars(buf, buf + n, v);
    if (res.ec != std::errc() || res.ptr != buf + n || !(std::isnormal(v) || v == 0))
        return false;
    value = v;
    stop = p;
    return true;
}

}  // namespace

// --- doubles ---------------------------------------------------------------------

DoubleParseResult ParseDoubleWithOptions(const wchar_t* text, double dflt, uint32_t options) {
    DoubleParseResult r;
    r.value = dflt;
    if (!text)
        return r;

    if (options & ParseLeadingWords) {
        const wchar_t* p = text;
        bool negative = false;
        if (*p == L'+' || *p == L'-')
            negative = *p++ == L'-';
        const wchar_t* end = nullptr;
        if (int n = words::Match(p, words::kInfinity)) {
            r.value = negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
            end = p + n;
        } else if (int m = words::Match(p, words::kNaN)) {
            r.value = std::numeric_limits<double>::quiet_NaN();
            end = words::SkipNaNTail(p + m);
        }
        if (end) {
            r.consumed = Distance(text, end);
            r.error = false;
            r.atEnd = *end == 0;
            return r;
        }
    }

    double v = 0;
    const wchar_t* stop = nullptr;
    bool rangeError = false;
    if (!ParsePlainDecimal(text, (options & ParseInCLocale) && CLocale(), v, stop)) {
        const int savedErrno = errno;
        errno = 0;
        wchar_t* stopPtr = nullptr;
        v = (options & ParseInCLocale) && CLocale() ? wcstod_l(text, &stopPtr, CLocale())
                                                    : std::wcstod(text, &stopPtr);
        rangeError = errno == ERANGE;
        errno = savedErrno;
        stop = stopPtr;
    }
    // The suffix forms only ever follow a number; on their own ("#INF",
    // "k") they are not one.
    const bool haveNumber = stop != text;

    if ((options & ParseHashForms) && haveNumber && *stop == L'#') {
        if (int n = words::Match(stop + 1, words::kInfinity)) {
            v = std::signbit(v) ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
            stop += 1 + n;
        } else if (int m = words::Match(stop + 1, words::kNaN)) {
            v = std::numeric_limits<double>::quiet_NaN();
            stop += 1 + m;
        }
    }
    if ((options & ParseSiPrefix) && haveNumber) {
        int taken = 0;
        const double factor = SiPrefixFactor(stop, &taken);
        if (taken) {
            const bool wasFinite = std::isfinite(v);
            v *= factor;
            // 1e308k does not fit a double: the same overflow as 1e311.
            if (wasFinite && !std::isfinite(v))
                rangeError = true;
            stop += taken;
        }
    }

    r.consumed = Distance(text, stop);
    r.atEnd = *stop == 0;
    if (!rangeError) {
        r.value = v;
        r.error = false;
    }
    return r;
}

DoubleParseResult ParseDoubleWithOptions(const std::wstring& text, double dflt, uint32_t options) {
    return AtEndOfString(ParseDoubleWithOptions(text.c_str(), dflt, options), text);
}

double SiPrefixFactor(const wchar_t* text, int* consumed) {
    struct Prefix {
        wchar_t c;
        double factor;
    };
    static constexpr Prefix kTable[] = {
        {L'h', 1e2},   {L'k', 1e3},   {L'M', 1e6},   {L'G', 1e9},   {L'T', 1e12},  {L'P', 1e15},
        {L'E', 1e18},  {L'Z', 1e21},  {L'Y', 1e24},  {L'd', 1e-1},  {L'c', 1e-2},  {L'm', 1e-3},
        {L'u', 1e-6},  {L'\u00B5', 1e-6}, {L'n', 1e-9}, {L'p', 1e-12}, {L'f', 1e-15}, {L'a', 1e-18},
        {L'z', 1e-21}, {L'y', 1e-24},
    };
    int taken = 0;
    double factor = 1.0;
    if (text) {
        if (text[0] == L'd' && text[1] == L'a') {
            taken = 2;
            factor = 10.0;
        } else {
            for (const Prefix& p : kTable) {
                if (text[0] == p.c) {
                    taken = 1;
                    factor = p.factor;
                    break;
                }
            }
        }
    }
    if (consumed)
        *consumed = taken;
    return factor;
}

// --- integers ------------------------------------------------------------------------

Int64ParseResult ParseInt64(const wchar_t* text, int radix, int64_t dflt) {
    Int64ParseResult r;
    r.radix = radix;
    if (!text)
        return r;
    const wchar_t* p = SkipWhitespace(text);
    const cscan::Scan<wchar_t> s = cscan::ScanInteger(p, radix);
    // Hexadecimal without a minus sign is read unsigned, so that sixteen
    // digits give any bit pattern (FFFFFFFFFFFFFFFF is -1).
    const cscan::Converted c = (radix == 16 && *p != L'-') ? cscan::ToUnsigned64(s) : cscan::ToSigned64(s);
    r.consumed = Distance(text, s.end);
    r.atEnd = *s.end == 0;
    if (c.overflow) {
        r.value = dflt;
    } else {
        r.value = static_cast<int64_t>(c.bits);
        r.error = false;
    }
    return r;
}

Int64ParseResult ParseInt64(const std::wstring& text, int radix, int64_t dflt) {
    return AtEndOfString(ParseInt64(text.c_str(), radix, dflt), text);
}

namespace {
// "#", "0x" or both at the start of an unsigned text.
int UIntPrefixLength(const wchar_t* p) {
    int n = *p == L'#' ? 1 : 0;
    if (p[n] == L'0' && (p[n + 1] == L'x' || p[n + 1] == L'X'))
        n += 2;
    return n;
}
}  // namespace

UInt64ParseResult ParseUInt64(const wchar_t* text, int radix, uint64_t dflt) {
    UInt64ParseResult r;
    r.radix = radix;
    if (!text)
        return r;
    const int skip = UIntPrefixLength(text);
    const wchar_t* p = text + skip;
    const int base = skip ? 16 : radix;
    const cscan::Scan<wchar_t> s = cscan::ScanInteger(p, base);
    const cscan::Converted c = cscan::ToUnsigned64(s);
    r.consumed = Distance(p, s.end);
    r.atEnd = *s.end == 0;
    if (c.overflow) {
        r.value = dflt;
    } else {
        r.value = c.bits;
        r.error = false;
    }
    return r;
}

UInt64ParseResult ParseUInt64(const std::wstring& text, int radix, uint64_t dflt) {
    UInt64ParseResult r = ParseUInt64(text.c_str(), radix, dflt);
    // Consumed leaves out the skipped "#" and "0x"; at end is about the
    // whole text, so it keeps the C form's answer unless a NUL cut it short.
    if (text.find(L'\0') != std::wstring::npos)
        r.atEnd = false;
    return r;
}

namespace {

struct MarkerScan {
    const wchar_t* digits = nullptr;  // behind white space, sign and prefix
    bool negative = false;
    int radix = 10;
    bool suffix = false;
    int suffixDigits = 0;
    int suffixLength = 0;
};

MarkerScan ScanMarkers(const wchar_t* text, const RadixMarkerList& markers, bool allowMinus) {
    MarkerScan m;
    const wchar_t* p = SkipWhitespace(text);
    if (*p == L'+' || (allowMinus && *p == L'-'))
        m.negative = *p++ == L'-';
    int prefixLength = 0;
    m.radix = markers.FindPrefix(p, &prefixLength);
    if (prefixLength == 0) {
        m.radix = markers.FindSuffix(p, &m.suffixDigits, &m.suffixLength);
        m.suffix = m.suffixLength > 0;
    }
    m.digits = p + prefixLength;
    return m;
}

// Common tail of both marker parsers: the consumed count of the whole text
// and the check that a suffix marker sits right behind the digits read.
template <typename R, typename V>
R FinishMarkers(R r, const wchar_t* text, const MarkerScan& m, V dflt) {
    const int lead = Distance(text, m.digits);
    if (m.suffix) {
        if (r.consumed != m.suffixDigits) {
            r.value = dflt;
            r.error = true;
            r.consumed = WideLength(text);
            r.atEnd = false;
            return r;
        }
        r.consumed += m.suffixLength;
    }
    r.consumed += lead;
    r.atEnd = text[r.consumed] == 0;
    return r;
}

}  // namespace

Int64ParseResult ParseInt64WithMarkers(const wchar_t* text, const RadixMarkerList& markers, uint32_t bitWidth,
                                       int64_t dflt) {
    if (!text) {
        Int64ParseResult r;
        r.radix = 10;
        return r;
    }
    const MarkerScan m = ScanMarkers(text, markers, true);
    Int64ParseResult r = ParseInt64(m.digits, m.radix, dflt);
    if (!r.error && m.negative)
        NegateInt64(r.value);
    if (!r.error && m.radix == 16 && bitWidth != 0) {
        bool overflow = false;
        r.value = SignExtend(bitWidth, &overflow, static_cast<uint64_t>(r.value));
        if (overflow)
            r.error = true;
    }
    return FinishMarkers(r, text, m, dflt);
}

Int64ParseResult ParseInt64WithMarkers(const std::wstring& text, const RadixMarkerList& markers,
                                       uint32_t bitWidth, int64_t dflt) {
    return AtEndOfString(ParseInt64WithMarkers(text.c_str(), markers, bitWidth, dflt), text);
}

UInt64ParseResult ParseUInt64WithMarkers(const wchar_t* text, const RadixMarkerList& markers, uint64_t dflt) {
    if (!text) {
        UInt64ParseResult r;
        r.radix = 10;
        return r;
    }
    const MarkerScan m = ScanMarkers(text, markers, false);
    UInt64ParseResult r = ParseUInt64(m.digits, m.radix, dflt);
    // ParseUInt64 counts behind its own "#" and "0x"; here every character
    // counts, also for the check that the digits end at a suffix marker
    // ("0Xe" is not "e" with the suffix "X").
    r.consumed += UIntPrefixLength(m.digits);
    return FinishMarkers(r, text, m, dflt);
}

UInt64ParseResult ParseUInt64WithMarkers(const std::wstring& text, const RadixMarkerList& markers,
                                         uint64_t dflt) {
    return AtEndOfString(ParseUInt64WithMarkers(text.c_str(), markers, dflt), text);
}

// --- wide character helpers ------------------------------------------------------------

int DigitValue36(wchar_t c) { return cscan::Digit36(c); }

const wchar_t* SkipDigits(int radix, const wchar_t* text) {
    if (radix < 2 || radix > 36 || !text)
        return nullptr;
    while (true) {
        const int d = DigitValue36(*text);
        if (d < 0 || d >= radix)
            return text;
        ++text;
    }
}

const wchar_t* SkipWhitespace(const wchar_t* text) {
    if (!text)
        return nullptr;
    while (*text && cscan::IsSpace(*text))
        ++text;
    return text;
}

int WideLength(const wchar_t* text) { return text ? static_cast<int>(std::wcslen(text)) : 0; }

bool StartsWithNoCaseWide(const wchar_t* text, const wchar_t* prefix, int n) {
    if (!text || !prefix || n <= 0)
        return false;
    for (int i = 0; i < n; ++i) {
        if (std::towlower(static_cast<wint_t>(text[i])) != std::towlower(static_cast<wint_t>(prefix[i])))
            return false;
        if (text[i] == 0)
            return true;  // both ended together before n
    }
    return true;
}

int HexDigitValueWide(wchar_t c, int dflt) {
    const int d = DigitValue36(c);
    return (d >= 0 && d < 16) ? d : dflt;
}

void NegateInt64(int64_t& value) {
    if (value != std::numeric_limits<int64_t>::min())
        value = -value;
}

}  // namespace mv
