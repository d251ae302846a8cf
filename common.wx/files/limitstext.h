#pragma once

// The range help texts of number inputs ("Min value = ..." and so on, one
// per line), from the library's translatable texts.

#include <wx/string.h>

#include <cstdint>

namespace mvx {

// A line only for a limit that is set (not the type's extreme) and for a
// tolerable value outside the range; empty when there is none.
wxString BuildLimitsText(const wxString& unit, double minimum, double maximum, double tolerable, int32_t precision);
wxString BuildLimitsText(int32_t minimum, int32_t maximum, int32_t tolerable, const wxString& unit);
wxString BuildLimitsText(uint32_t minimum, uint32_t maximum, uint32_t tolerable, const wxString& unit);

}  // namespace mvx
