#include "platform/textencoding.h"

#include <cstdint>

namespace textenc {
namespace {

constexpr uint32_t kReplacement = 0xFFFD;

void PutUnit(std::string& out, uint16_t unit) {
    out.push_back(static_cast<char>(unit & 0xFF));
    out.push_back(static_cast<char>(unit >> 8));
}

void AppendCodePoint(wxString& out, uint32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        cp = kReplacement;
    out.append(1, static_cast<wxUniChar>(cp));
}

wxString FromUtf16(const unsigned char* p, size_t size, bool bigEndian) {
    wxString out;
    size_t units = size / 2;
    out.reserve(units);
    auto unitAt = [&](size_t i) -> uint16_t {
        return bigEndian ? static_cast<uint16_t>(p[2 * i] << 8 | p[2 * i + 1])
                         : static_cast<uint16_t>(p[2 * i + 1] << 8 | p[2 * i]);
    };
    for (size_t i = 0; i < units; ++i) {
        uint16_t u = unitAt(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units) {
            uint16_t low = unitAt(i + 1);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                AppendCodePoint(out, 0x10000 + ((u - 0xD800u) << 10) + (low - 0xDC00u));
                ++i;
                continue;
            }
        }
        AppendCodePoint(out, u);
    }
    return out;
}

}  // namespace

std::string ToUtf16LE(const wxString& text, bool withBom) {
    std::string out;
    out.reserve(text.length() * 2 + 2);
    if (withBom)
        PutUnit(out, 0xFEFF);
    for (wxUniChar ch : text) {
        uint32_t cp = ch.GetValue();
        if (cp >= 0x10000 && cp <= 0x10FFFF) {
            cp -= 0x10000;
            PutUnit(out, static_cast<uint16_t>(0xD800 + (cp >> 10)));
            PutUnit(out, static_cast<uint16_t>(0xDC00 + (cp & 0x3FF)));
        } else if (cp > 0x10FFFF) {
            PutUnit(out, kReplacement);
        } else {
            PutUnit(out, static_cast<uint16_t>(cp));
        }
    }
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

std::string ToUtf8(const wxString& text) {
    std::string out;
    out.reserve(text.length());
    for (wxUniChar ch : text) {
        uint32_t cp = ch.GetValue();
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            cp = kReplacement;
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

wxString FromUtf8(const void* data, size_t size) {
    auto* p = static_cast<const unsigned char*>(data);
    static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    wxString out;
    out.reserve(size);
    size_t i = 0;
    while (i < size) {
        unsigned char c = p[i];
        size_t extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 4;
        if (extra == 4 || extra >= size - i) {
            AppendCodePoint(out, kReplacement);
            ++i;
            continue;
        }
        uint32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1Fu) : extra == 2 ? (c & 0x0Fu) : (c & 0x07u);
        bool ok = true;
        for (size_t k = 1; k <= extra && ok; ++k) {
            ok = (p[i + k] & 0xC0) == 0x80;
            cp = (cp << 6) | (p[i + k] & 0x3Fu);
        }
        if (!ok || cp < kMin[extra]) {
            AppendCodePoint(out, kReplacement);
            ++i;
            continue;
        }
        AppendCodePoint(out, cp);
        i += extra + 1;
    }
    return out;
}

size_t Utf16Length(const wxString& text) {
    size_t n = 0;
    for (wxUniChar ch : text)
        n += (ch.GetValue() >= 0x10000 && ch.GetValue() <= 0x10FFFF) ? 2 : 1;
    return n;
}

wxString FromBytesByBom(const void* data, size_t size) {
    auto* p = static_cast<const unsigned char*>(data);
    if (size >= 2 && p[0] == 0xFF && p[1] == 0xFE)
        return FromUtf16(p + 2, size - 2, false);
    if (size >= 2 && p[0] == 0xFE && p[1] == 0xFF)
        return FromUtf16(p + 2, size - 2, true);
    if (size >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF)
        return FromUtf8(p + 3, size - 3);
    return FromUtf8(p, size);
}

}  // namespace textenc
