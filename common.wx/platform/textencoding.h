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
// Invalid sequences become U+FFFD instead of failing the whole text.
wxString FromUtf8(const void* data, size_t size);
inline wxString FromUtf8(const std::string& bytes) { return FromUtf8(bytes.data(), bytes.size()); }

// Number of UTF-16 code units the text occupies.
size_t Utf16Length(const wxString& text);

// Decodes a byte buffer whose encoding is told by its byte-order mark:
// FF FE for UTF-16LE, FE FF for UTF-16BE, EF BB BF or none for UTF-8.
wxString FromBytesByBom(const void* data, size_t size);

}  // namespace textenc
