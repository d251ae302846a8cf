#pragma once

// The kinds of document file: each is an encoded container with its own
// kind tag right after the magic, the type value of its root element and
// the key byte its archive is scrambled with. A descriptor is made anew
// wherever a file of the kind is read or written; the key of a kind never
// changes, since a file is read back only with the key it was written with.

#include "files/encodedfile.h"

#include <wx/string.h>

namespace filekind {

inline constexpr const wchar_t* kMotorTag = L"*TM*";
inline constexpr const wchar_t* kDeviceTag = L"*TN*";
inline constexpr const wchar_t* kParameterUpdateTag = L"*U2*";
inline constexpr const wchar_t* kScopeTag = L"*TS*";
inline constexpr const wchar_t* kPendaroTag = L"*TP*";

// One per kind, all different from each other and from the container's
// default key.
inline constexpr uint8_t kMotorKey = 0x5A;
inline constexpr uint8_t kDeviceKey = 0x3C;
inline constexpr uint8_t kParameterUpdateKey = 0x69;
inline constexpr uint8_t kScopeKey = 0xC3;
inline constexpr uint8_t kPendaroKey = 0x96;

}  // namespace filekind

mvxEncodedFile MakeKestroMotorParameterFileFormat();
mvxEncodedFile MakeKestroFileFormat();
mvxEncodedFile MakeKestroParameterUpdateFileFormat();
mvxEncodedFile MakeKestroScopeFileFormat();
mvxEncodedFile MakePendaroFileFormat();

// The kind of a main-family document file by its header alone. False when
// the file cannot be read (the reason in `errorText`, when asked for) or is
// of no known kind (`errorText` untouched); `format` is set only on true.
// The second family's files are not recognised.
bool DetectKestroFileFormat(const wxString& fileName, mvxEncodedFile& format, wxString* errorText);
