#pragma once

// Durations as seconds with a unit ("1.50 s") or as a clock time
// ("1:02:03"), for the time axes and read-outs of the oscilloscope.

#include <wx/string.h>

#include <cstdint>

namespace mv {

struct DurationFormat {
    int32_t mode = 0;             // 0 automatic, 1 seconds with unit, other: clock time
    int32_t secondsDecimals = 2;  // mode 1, at most 3 are used
    int32_t clockDecimals = 0;    // clock mode, at most 3 are used
    wxString unit = wxS(" s");
    wxString separator = wxS(":");
    int32_t autoMinimum = -60000;  // automatic mode prints seconds strictly
    int32_t autoMaximum = 60000;   // between these two (milliseconds)
};

// `modeOut` (may be null) receives the mode actually used.
wxString FormatDuration(int32_t milliseconds, const DurationFormat& format, int32_t* modeOut = nullptr);
// The same for counts of 100 ns; the limits of the format stay milliseconds.
wxString FormatDuration100ns(int64_t units, const DurationFormat& format, int32_t* modeOut = nullptr);

// Seconds with up to 3 (7) decimals, rounded to the decimals shown; a
// value that rounds to zero never shows a minus sign. Without the leading
// zero a value below one second starts at the decimal separator.
wxString FormatMillisecondsAsSeconds(int32_t milliseconds, int32_t decimals, bool leadingZero);
wxString FormatUnitsAsSeconds(int64_t units, int32_t decimals, bool leadingZero);

}  // namespace mv
