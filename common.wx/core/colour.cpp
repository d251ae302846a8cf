#include "core/colour.h"

namespace mvx {

namespace {

// Set once and never changed; built on first use so that no colour object
// is made before the toolkit's own static objects exist.
const wxColour& DefaultColour() {
    static const wxColour colour(0, 0, 0, 0);
    return colour;
}

}  // namespace

wxColour ColourFromARGB(int32_t argb) {
    uint32_t c = static_cast<uint32_t>(argb);
    return wxColour(static_cast<unsigned char>((c >> 16) & 0xFF), static_cast<unsigned char>((c >> 8) & 0xFF),
                    static_cast<unsigned char>(c & 0xFF), static_cast<unsigned char>((c >> 24) & 0xFF));
}

int32_t GetDefaultColourARGB() {
    const wxColour& c = DefaultColour();
    uint32_t packed = (uint32_t(c.Alpha()) << 24) | (uint32_t(c.Red()) << 16) | (uint32_t(c.Green()) << 8) |
                      uint32_t(c.Blue());
    return static_cast<int32_t>(packed);
}

}  // namespace mvx
