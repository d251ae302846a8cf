#pragma once

// Conversions between the program's wide texts and the byte encodings that
// files and wire formats name. wxString holds 32-bit code points on Linux;
// the files of this program count and store 16-bit code units.

#include <wx/string.h>

#include <cstddef>
#include <string>

namespace textenc {

// UTF-16 little-endian bytes, optionally preceded by the byte-order mark
// FF FE. Characters above U+FFFF become surrogate pairs.
std::string ToUtf16LE(const wxString& text, bool withBom);

// Decodes UTF-16LE bytes; a leading byte-order mark is skipped, a lone
// surrogate becomes U+FFFD and an odd trailing byte is ignored.
wxString FromUtf16LE(const void* data, size_t size);
inline wxString FromUtf16LE(const std::string& bytes) { return FromUtf16LE(bytes.data(), bytes.size()); }

std::string ToUtf8(const wxString& text);
// UTF-8 straight to UTF-16LE bytes; invalid sequences become U+FFFD.
std::string Utf8ToUtf16LE(const char* data, size_t size, bool withBom);
// The same, appended to what `out` holds.
void AppendUtf8AsUtf16LE(std::string& out, const char* data, size_t size);
// Invalid sequences become U+FFFD instead of failing the whole text.
wxString FromUtf8(const void* data, size_t size);
inline wxString FromUtf8(const std::string& bytes) { return FromUtf8(bytes.data(), bytes.size()); }
// The same into a buffer the caller keeps between calls (replacing its
// content), so that converting many short texts allocates nothing.
void FromUtf8(const char* data, size_t size, std::wstring& out);

// Whether the bytes are UTF-8 as the standard defines it: no overlong
// form, no surrogate, nothing above U+10FFFF, no cut sequence. The
// toolkit's own test takes all of these, so a code-page text would pass
// for UTF-8.
bool IsStrictUtf8(const void* data, size_t size);
inline bool IsStrictUtf8(const std::string& bytes) { return IsStrictUtf8(bytes.data(), bytes.size()); }

// Number of UTF-16 code units the text occupies.
size_t Utf16Length(const wxString& text);

// Decodes a byte buffer whose encoding is told by its byte-order mark:
// FF FE for UTF-16LE, FE FF for UTF-16BE, EF BB BF or none for UTF-8.
wxString FromBytesByBom(const void* data, size_t size);

}  // namespace textenc
