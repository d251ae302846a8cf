/*
 * A collection of independent helpers for numbers and texts; only a few build on each other. The
 * integer parsers first let DetectNumberBase strip a hexadecimal marker and then check the range
 * of the 32-bit or 16-bit result. The special floating-point parsers share SpecialKind and build
 * their NaN values from bit patterns. Failures come back as a fallback, zero, NaN or empty text,
 * in some cases with a flag, so callers that must tell failure from a real value need that flag.
 */
#include "core/stringtools.h"

#include <wx/tokenzr.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <limits>

namespace mv {

uint64_t PowerOfTen64(int32_t n) {
    uint64_t v = 1;
    // 10^19 is the largest power of ten that fits in 64 bits, so a larger n returns 10^19 instead
    // of wrapping.
    for (int32_t i = 0; i < n && i < 19; ++i)
        v *= 10;
    return v;
}

uint32_t PowerOfTen32(int32_t n) {
    uint32_t v = 1;
    // The same limit for 32 bits is 10^9; n = 12 also gives 1000000000.
    for (int32_t i = 0; i < n && i < 9; ++i)
        v *= 10;
    return v;
}

// Subtracting the smaller from the larger avoids unsigned wrap: 3 and 5 give 2.
uint32_t AbsDifference(uint32_t a, uint32_t b) { return a > b ? a - b : b - a; }

uint32_t HashString(const char16_t* text) {
    // Null hashes to 0 like an empty text. For "ab" the result is 97 * 65599 + 98 = 6363201.
    uint32_t h = 0;
    if (text)
        for (; *text; ++text)
            h = uint32_t(*text) + h * 65599u;
    return h;
}

uint32_t HashString(std::wstring_view text) noexcept {
    uint32_t h = 0;
    for (wchar_t wc : text) {
        uint32_t c = static_cast<uint32_t>(wc);
        // A view may hold embedded zeros; stopping at the first one gives the same hash as the
        // zero-terminated overload.
        if (c == 0)
            break;
        if (c >= 0x10000) {
            // U+1F600 leaves 0xF600 here, which becomes the units 0xD83D and 0xDE00, so the result
            // matches the hash of the same text in UTF-16.
            c -= 0x10000;
            h = (0xD800u + (c >> 10)) + h * 65599u;
            h = (0xDC00u + (c & 0x3FFu)) + h * 65599u;
        } else {
            h = c + h * 65599u;
        }
    }
    return h;
}

uint32_t HashString(const wxString& text) { return HashString(std::wstring_view(text.wc_str(), text.length())); }

int DetectNumberBase(wxString& text) {
    if (text.empty())
        return 10;
    // A marker is found in either case, and the text handed back is then in capitals: "0x1f" and
    // "1fh" both become "1F". Without a marker the text is untouched, so "FF" alone is later read
    // as decimal and fails.
    const wxString upper = text.Upper();
    if (upper.StartsWith(wxS("#"))) {
        text = upper.Mid(1);
        return 16;
    }
    if (upper.StartsWith(wxS("0X"))) {
        text = upper.Mid(2);
        return 16;
    }
    if (upper.EndsWith(wxS("H"))) {
        text = upper.Left(upper.length() - 1);
        return 16;
    }
    return 10;
}

uint32_t ParseULong(const wxString& text, uint32_t fallback, bool* error) {
    wxString copy = text;
    const int base = DetectNumberBase(copy);
    wxULongLong_t v = 0;
    // unsigned long is 64 bits here; the stored numbers are 32 bits wide.
    if (!copy.ToULongLong(&v, base) || v > std::numeric_limits<uint32_t>::max()) {
        // The flag is only ever set, not cleared, so the caller has to start it at false. One flag
        // can thus collect errors over several calls.
        if (error)
            *error = true;
        return fallback;
    }
    return static_cast<uint32_t>(v);
}

int32_t ParseLong(const wxString& text) {
    wxString copy = text;
    const int base = DetectNumberBase(copy);
    wxLongLong_t v = 0;
    // The range is that of a signed number even for hexadecimal input: "#FFFFFFFF" is 4294967295
    // and yields 0, not -1.
    if (!copy.ToLongLong(&v, base) || v < std::numeric_limits<int32_t>::min() ||
        v > std::numeric_limits<int32_t>::max())
        return 0;
    return static_cast<int32_t>(v);
}

uint16_t ParseUInt16(const wxString& text, bool* error) {
    // A local flag is used because error may be null, and the 16-bit check needs to know about a
    // failure in any case.
    bool err = false;
    const uint32_t v = ParseULong(text, 0, &err);
    if (err || v >= 0x10000) {
        if (error)
            *error = true;
        return 0;
    }
    return static_cast<uint16_t>(v);
}

double ParseDouble(const wxString& text, double fallback) {
    double v = 0;
    // The conversion leaves errno alone on success, so an old ERANGE would otherwise make a good
    // number look out of range. Text such as "1e999" gives the fallback.
    errno = 0;
    if (!text.ToDouble(&v) || errno == ERANGE)
        return fallback;
    return v;
}

namespace {

double DoubleFromBits(uint64_t bits) {
    double d;
    // Copying the bytes is the defined way to reinterpret a bit pattern; a pointer cast would
    // break the aliasing rules.
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

float FloatFromBits(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// 0 for a plain number, else 1 infinity, 2 signalling NaN, 3 quiet NaN;
// `negative` tells a leading minus sign.
int SpecialKind(const wxString& text, bool& negative) {
    // The callers come here only after finding a "#". "-1.#INF" gives 1 with negative set, and a
    // marker that is neither "#INF" nor "#SNAN" ends up as 3.
    const wxString upper = text.Upper();
    negative = upper.StartsWith(wxS("-"));
    if (upper.Contains(wxS("#INF")))
        return 1;
    if (upper.Contains(wxS("#SNAN")))
        return 2;
    return 3;
}

}  // namespace

double ParseDoubleSpecial(const wxString& text, bool& ok) {
    ok = true;
    const double quiet = DoubleFromBits(0x7FF8000000000000ull);
    // Empty text is accepted as a quiet NaN with ok still true; unreadable text returns the same
    // NaN but clears ok.
    if (text.empty())
        return quiet;
    if (!text.Contains(wxS("#"))) {
        double v = 0;
        if (!text.ToDouble(&v)) {
            ok = false;
            return quiet;
        }
        return v;
    }
    bool negative = false;
    switch (SpecialKind(text, negative)) {
    case 1:
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    case 2:
        // Differs from the quiet pattern only in its lowest bit; the top bit carries the sign.
        return DoubleFromBits(negative ? 0xFFF8000000000001ull : 0x7FF8000000000001ull);
    default:
        return DoubleFromBits(negative ? 0xFFF8000000000000ull : 0x7FF8000000000000ull);
    }
}

float ParseFloatSpecial(const wxString& text, bool& ok) {
    ok = true;
    const float quiet = FloatFromBits(0x7FC00000u);
    if (text.empty())
        return quiet;
    if (!text.Contains(wxS("#"))) {
        // Plain numbers are read as double and then narrowed. Empty, unreadable and special texts
        // follow the same rules as in ParseDoubleSpecial, with 32-bit patterns.
        double v = 0;
        if (!text.ToDouble(&v)) {
            ok = false;
            return quiet;
        }
        return static_cast<float>(v);
    }
    bool negative = false;
    switch (SpecialKind(text, negative)) {
    case 1:
        return FloatFromBits(negative ? 0xFF800000u : 0x7F800000u);
    case 2:
        return FloatFromBits(negative ? 0xFFC00001u : 0x7FC00001u);
    default:
        return FloatFromBits(negative ? 0xFFC00000u : 0x7FC00000u);
    }
}

int HexDigitValue(wxUniChar c, int fallback) {
    // Only ASCII digits and letters count; 'c' gives 99 - 97 + 10 = 12. The caller picks a
    // fallback outside 0 to 15 to recognise other characters.
    const uint32_t v = c.GetValue();
    if (v >= '0' && v <= '9')
        return int(v - '0');
    if (v >= 'A' && v <= 'F')
        return int(v - 'A' + 10);
    if (v >= 'a' && v <= 'f')
        return int(v - 'a' + 10);
    return fallback;
}

wxString FormatSystemError(uint32_t code) {
    // A larger code would turn negative in the cast to int below.
    if (code > uint32_t(std::numeric_limits<int>::max()))
        return wxString();
    char buf[512];
    // The GNU strerror_r may return a static text instead of filling buf.
    const char* msg = strerror_r(int(code), buf, sizeof buf);
    if (!msg)
        return wxString();
    // glibc invents "Unknown error N" for codes without a message.
    if (std::strncmp(msg, "Unknown error", 13) == 0)
        return wxString();
    wxString text(msg, wxConvLibc);
    // The conversion by the C locale yields empty text when it cannot decode the bytes, so they
    // are tried as UTF-8.
    if (text.empty())
        text = wxString::FromUTF8(msg);
    text.Trim(true);
    return text;
}

wxString JoinTexts(const wxArrayString& texts, const wxString& separator) {
    wxString out;
    for (size_t i = 0; i < texts.size(); ++i) {
        // The separator goes before every text but the first, so neither end of the result carries
        // one.
        if (i)
            out << separator;
        out << texts[i];
    }
    return out;
}

size_t TokenizeText(wxArrayString& out, const wxString& text, const wxString& delimiters) {
    // This mode keeps empty tokens, the trailing one included: "a;;b;" split at ";" gives four.
    // They are appended to what out already holds.
    wxStringTokenizer tok(text, delimiters, wxTOKEN_RET_EMPTY_ALL);
    size_t n = 0;
    while (tok.HasMoreTokens()) {
        out.Add(tok.GetNextToken());
        ++n;
    }
    return n;
}

size_t CountEqualTexts(const wxString& text, const wxArrayString& texts, bool caseSensitive) {
    size_t n = 0;
    for (const wxString& t : texts)
        if (t.length() == text.length() && t.IsSameAs(text, caseSensitive))
            ++n;
    return n;
}

wxString PopLastText(wxArrayString& texts) {
    if (texts.empty())
        return wxString();
    // Copied before the removal, which destroys the array's element.
    wxString last = texts.Last();
    texts.RemoveAt(texts.size() - 1);
    return last;
}

wxString RemovePrefix(const wxString& text, const wxString& prefix, bool caseSensitive) {
    // Capitals serve only the comparison; the rest is cut from the original text, so "GainX"
    // without "gain" is "X".
    const bool starts = caseSensitive ? text.StartsWith(prefix) : text.Upper().StartsWith(prefix.Upper());
    return starts ? text.Mid(prefix.length()) : text;
}

int FindBlankNearestMiddle(const wxString& text) {
    const long half = long(text.length() / 2);
    int best = -1;
    long bestDistance = 0;
    int i = 0;
    for (wxUniChar c : text) {
        if (c == ' ') {
            const long distance = std::labs(long(i) - half);
            // With <= a tie goes to the later blank: in "a b c" the middle is 2, the blanks at 1
            // and 3 are equally near, and 3 wins. Without a blank the result stays -1.
            if (best < 0 || distance <= bestDistance) {
                best = i;
                bestDistance = distance;
            }
        }
        ++i;
    }
    return best;
}

void ReplaceDigitsWith8(wxString& text) {
    // The length and all other characters are kept: "-12.5" becomes "-88.8".
    for (auto it = text.begin(); it != text.end(); ++it)
        if (*it >= '0' && *it <= '9')
            *it = '8';
}

void SplitAtMiddleBlank(const wxString& text, wxString& first, wxString& second) {
    first = text;
    second.clear();
    const int b = FindBlankNearestMiddle(text);
    if (b >= 0) {
        // The blank itself is dropped: "Motor speed" becomes "Motor" and "speed". second is taken
        // before first is shortened, so text and first may be the same string; text and second may
        // not, as second is cleared above.
        second = text.Mid(size_t(b) + 1);
        first = text.Left(size_t(b));
    }
}

}  // namespace mv
