/*
 * Converts texts between wxString, UTF-8 and UTF-16 bytes, replacing what cannot be represented
 * instead of failing. Decoding runs through DecodeUtf8 or FromUtf16, which turn bytes into code
 * points; WideOut gathers these for the functions that return a wxString. ToUtf16LE and ToUtf8 go
 * over the text twice, first to measure and then to fill a string of exactly that size, so both
 * passes must treat each character alike.
 */
#include "platform/textencoding.h"

#include <cstdint>

namespace textenc {
namespace {

constexpr uint32_t kReplacement = 0xFFFD;

uint32_t Checked(uint32_t cp) { return cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) ? kReplacement : cp; }

// Collects characters in a small buffer and appends them in runs: one
// append per character costs more than the conversion itself.
class WideOut {
public:
    explicit WideOut(wxString& out) : m_out(out) {}
    ~WideOut() { Flush(); }
    void Put(uint32_t cp) {
        m_buf[m_n++] = static_cast<wchar_t>(Checked(cp));
        // Emptying the buffer as soon as it is full guarantees a free place for the next Put.
        if (m_n == kSize)
            Flush();
    }
    void Flush() {
        m_out.append(m_buf, m_n);
        m_n = 0;
    }

private:
    static constexpr size_t kSize = 256;
    wxString& m_out;
    wchar_t m_buf[kSize];
    size_t m_n = 0;
};

// One character from UTF-8 at p[i]; an invalid or cut sequence gives
// U+FFFD and moves on by one byte.
uint32_t DecodeUtf8(const unsigned char* p, size_t size, size_t& i) {
    // The smallest code point that needs 0, 1, 2 or 3 continuation bytes. Anything below it is an
    // overlong form: C0 80 decodes to 0, which is under 0x80.
    static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    const unsigned char c = p[i];
    if (c < 0x80) {
        ++i;
        return c;
    }
    // The lead byte tells how many bytes follow; 4 marks one that cannot lead, namely 80 to BF or
    // F8 to FF.
    const size_t extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 4;
    // The caller must pass i below size, or the subtraction wraps. The remaining bytes include the
    // lead, so E2 82 at the end has two left where three are needed and counts as cut.
    if (extra == 4 || extra >= size - i) {
        ++i;
        return kReplacement;
    }
    // Keeps the payload bits of the lead byte; each continuation byte adds six more. E2 82 AC
    // gives 0x2, then 0x82, then 0x20AC.
    uint32_t cp = extra == 1 ? (c & 0x1Fu) : extra == 2 ? (c & 0x0Fu) : (c & 0x07u);
    for (size_t k = 1; k <= extra; ++k) {
        if ((p[i + k] & 0xC0) != 0x80) {
            // Only the lead byte is consumed, so the byte that broke the sequence is decoded by
            // itself: C3 41 gives U+FFFD and then "A".
            ++i;
            return kReplacement;
        }
        cp = (cp << 6) | (p[i + k] & 0x3Fu);
    }
    if (cp < kMin[extra]) {
        ++i;
        return kReplacement;
    }
    i += extra + 1;
    // A surrogate or a value above U+10FFFF written in the right byte pattern is consumed whole:
    // ED A0 80 moves i by three and gives a single U+FFFD.
    return Checked(cp);
}

// Writes the low byte first whatever the machine's byte order, and returns the place for the next
// unit.
char* PutUnit(char* out, uint32_t unit) {
    out[0] = static_cast<char>(unit & 0xFF);
    out[1] = static_cast<char>(unit >> 8);
    return out + 2;
}

// Code point (already checked) as one or two UTF-16LE units.
char* PutUtf16(char* out, uint32_t cp) {
    if (cp < 0x10000)
        return PutUnit(out, cp);
    // U+1F600 leaves 0xF600 here; its upper ten bits, 0x3D, make D83D and its lower ten, 0x200,
    // make DE00.
    cp -= 0x10000;
    out = PutUnit(out, 0xD800 + (cp >> 10));
    return PutUnit(out, 0xDC00 + (cp & 0x3FF));
}

size_t Utf8Length(uint32_t cp) { return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4; }

wxString FromUtf16(const unsigned char* p, size_t size, bool bigEndian) {
    wxString out;
    size_t units = size / 2;
    out.reserve(units);
    WideOut w(out);
    auto unitAt = [&](size_t i) -> uint16_t {
        return bigEndian ? static_cast<uint16_t>(p[2 * i] << 8 | p[2 * i + 1])
                         : static_cast<uint16_t>(p[2 * i + 1] << 8 | p[2 * i]);
    };
    for (size_t i = 0; i < units; ++i) {
        uint16_t u = unitAt(i);
        // A high surrogate with no low one after it falls through to Put, which turns it into
        // U+FFFD. The unit after it is not consumed: D83D 0041 gives U+FFFD and "A".
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units) {
            uint16_t low = unitAt(i + 1);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                w.Put(0x10000 + ((u - 0xD800u) << 10) + (low - 0xDC00u));
                ++i;
                continue;
            }
        }
        w.Put(u);
    }
    // Needed before the return: the destructor of w runs only after the result has been formed,
    // when a late append could miss it.
    w.Flush();
    return out;
}

}  // namespace

std::string ToUtf16LE(const wxString& text, bool withBom) {
    const wxStringCharType* s = text.wx_str();
    const size_t n = text.length();
    size_t units = withBom ? 1 : 0;
    // A lone surrogate goes out as it is; only what UTF-16 cannot hold at
    // all is replaced.
    auto unitOf = [](uint32_t cp) { return cp > 0x10FFFF ? kReplacement : cp; };
    // Uses the same replacement as the writing loop below; a differing count would leave the
    // output too short or padded with zeros.
    for (size_t i = 0; i < n; ++i)
        units += unitOf(static_cast<uint32_t>(s[i])) >= 0x10000 ? 2 : 1;
    std::string out(units * 2, '\0');
    char* o = out.data();
    if (withBom)
        o = PutUnit(o, 0xFEFF);
    for (size_t i = 0; i < n; ++i)
        o = PutUtf16(o, unitOf(static_cast<uint32_t>(s[i])));
    return out;
}

wxString FromUtf16LE(const void* data, size_t size) {
    auto* p = static_cast<const unsigned char*>(data);
    if (size >= 2 && p[0] == 0xFF && p[1] == 0xFE) {
        p += 2;
        size -= 2;
    }
    return FromUtf16(p, size, false);
}

// Unlike ToUtf16LE, this replaces a lone surrogate too, which then takes the three bytes EF BF BD.
std::string ToUtf8(const wxString& text) {
    const wxStringCharType* s = text.wx_str();
    const size_t n = text.length();
    size_t bytes = 0;
    // Utf8Length must choose the same limits as the branches below, since they write without
    // checking for room.
    for (size_t i = 0; i < n; ++i)
        bytes += Utf8Length(Checked(static_cast<uint32_t>(s[i])));
    std::string out(bytes, '\0');
    char* o = out.data();
    for (size_t i = 0; i < n; ++i) {
        const uint32_t cp = Checked(static_cast<uint32_t>(s[i]));
        if (cp < 0x80) {
            *o++ = static_cast<char>(cp);
        } else if (cp < 0x800) {
            *o++ = static_cast<char>(0xC0 | (cp >> 6));
            *o++ = static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            *o++ = static_cast<char>(0xE0 | (cp >> 12));
            *o++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            *o++ = static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            *o++ = static_cast<char>(0xF0 | (cp >> 18));
            *o++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            *o++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            *o++ = static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

// The data must not lie inside out, because the resize may move its buffer.
void AppendUtf8AsUtf16LE(std::string& out, const char* data, size_t size) {
    auto* p = reinterpret_cast<const unsigned char*>(data);
    const size_t start = out.size();
    // No byte of UTF-8 yields more than two bytes of UTF-16.
    out.resize(start + size * 2);
    char* o = out.data() + start;
    for (size_t i = 0; i < size;)
        o = PutUtf16(o, DecodeUtf8(p, size, i));
    // Cuts off the unused part of the estimate: the three bytes of U+20AC reserve six bytes and
    // fill two.
    out.resize(static_cast<size_t>(o - out.data()));
}

std::string Utf8ToUtf16LE(const char* data, size_t size, bool withBom) {
    std::string out;
    // Room for the worst case and the mark, so the resize in the append needs no second
    // allocation.
    out.reserve(size * 2 + 2);
    if (withBom)
        out.append("\xFF\xFE", 2);
    AppendUtf8AsUtf16LE(out, data, size);
    return out;
}

void FromUtf8(const char* data, size_t size, std::wstring& out) {
    auto* p = reinterpret_cast<const unsigned char*>(data);
    size_t ascii = 0;
    // Plain ASCII is widened directly; decoding starts at the first byte of 0x80 or more, which is
    // always the start of a sequence or a fault.
    while (ascii < size && p[ascii] < 0x80)
        ++ascii;
    // Resized and filled in place: assigning a range of another character
    // type would build a temporary text and allocate every time.
    out.resize(ascii);
    for (size_t i = 0; i < ascii; ++i)
        out[i] = static_cast<wchar_t>(p[i]);
    for (size_t i = ascii; i < size;)
        out.push_back(static_cast<wchar_t>(DecodeUtf8(p, size, i)));
}

wxString FromUtf8(const void* data, size_t size) {
    auto* p = static_cast<const unsigned char*>(data);
    wxString out;
    out.reserve(size);
    WideOut w(out);
    for (size_t i = 0; i < size;)
        w.Put(DecodeUtf8(p, size, i));
    w.Flush();
    return out;
}

// Empty input passes. The bytes are compared as well as the length because an encoded surrogate
// also consumes three bytes and yields U+FFFD.
bool IsStrictUtf8(const void* data, size_t size) {
    auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size;) {
        const size_t start = i;
        // The decoder answers every fault with U+FFFD; only that character
        // written out (EF BF BD) is one in the text itself.
        if (DecodeUtf8(p, size, i) == kReplacement &&
            !(i - start == 3 && p[start] == 0xEF && p[start + 1] == 0xBF && p[start + 2] == 0xBD))
            return false;
    }
    return true;
}

// Agrees with ToUtf16LE without a mark, whose result has twice this many bytes. A value above
// U+10FFFF counts as one unit, since it is written as U+FFFD.
size_t Utf16Length(const wxString& text) {
    size_t n = 0;
    for (wxUniChar ch : text)
        n += (ch.GetValue() >= 0x10000 && ch.GetValue() <= 0x10FFFF) ? 2 : 1;
    return n;
}

wxString FromBytesByBom(const void* data, size_t size) {
    auto* p = static_cast<const unsigned char*>(data);
    // Calls FromUtf16 directly, so just one mark is removed and a second stays in the text as
    // U+FEFF.
    if (size >= 2 && p[0] == 0xFF && p[1] == 0xFE)
        return FromUtf16(p + 2, size - 2, false);
    if (size >= 2 && p[0] == 0xFE && p[1] == 0xFF)
        return FromUtf16(p + 2, size - 2, true);
    if (size >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF)
        return FromUtf8(p + 3, size - 3);
    return FromUtf8(p, size);
}

}  // namespace textenc
