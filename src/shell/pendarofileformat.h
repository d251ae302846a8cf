#pragma once

// The container format of the second drive family's device parameter
// files: the kind tag "*TP*", the root type "Pendaro" and a scramble key
// of its own; every other field keeps the container default.

#include "files/encodedfile.h"

#include <cstdint>

inline constexpr const wchar_t* kPendaroFileKindTag = L"*TP*";
inline constexpr const wchar_t* kPendaroFileTypeValue = L"Pendaro";
// Differs from the container's default key and from the keys of the main
// family's kinds.
inline constexpr uint8_t kPendaroFileKeyByte = 0x96;

mvxEncodedFile MakePendaroFileFormat();
