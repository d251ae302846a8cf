#pragma once

// Packed colours as 0xAARRGGBB: alpha in bits 24-31, red 16-23, green 8-15,
// blue 0-7. Kept in the core so that property lists can read colours
// without the GUI library.

#include <wx/colour.h>

#include <cstdint>

namespace mvx {

// Every value gives a valid colour.
wxColour ColourFromARGB(int32_t argb);
inline wxColour ColourFromARGB(uint32_t argb) { return ColourFromARGB(static_cast<int32_t>(argb)); }

// The packed form of the library's default colour: transparent black, 0.
int32_t GetDefaultColourARGB();

}  // namespace mvx
