#include "core/durationformat.h"

#include "core/stringtools.h"

#include <clocale>
#include <cinttypes>

namespace mv {

namespace {

// The decimal separator of the C library locale of this thread, as the
// number formatting of the library uses it.
wxString DecimalSeparator() {
    const lconv* lc = std::localeconv();
    if (!lc || !lc->decimal_point || !*lc->decimal_point)
        return wxS(".");
    return wxString(lc->decimal_point, wxConvLibc);
}

// The count's magnitude (INT64_MIN included); a negative count starts the
// text with its sign.
uint64_t Magnitude(int64_t count, wxString& text) {
    if (count >= 0)
        return uint64_t(count);
    text = wxS("-");
    return uint64_t(0) - uint64_t(count);
}

uint32_t ClampDecimals(int32_t decimals, uint32_t most) {
    const uint32_t d = static_cast<uint32_t>(decimals);  // negative counts as huge
    return d > most ? most : d;
}

// Shared by both resolutions: `perSecond` counts per second, `digits` the
// decimals that make one count.
wxString FormatCountAsSeconds(int64_t count, int32_t decimals, bool leadingZero, uint64_t perSecond,
                              uint32_t digits) {
    const uint32_t d = ClampDecimals(decimals, digits);
    wxString text;
    uint64_t v = Magnitude(count, text);
    const uint64_t u = PowerOfTen64(int32_t(digits - d));
    v += u / 2;
    const uint64_t fraction = (v % perSecond) / u;
    const uint64_t whole = v / perSecond;
    if (whole != 0) {
        text << wxString::Format("%" PRIu64, whole);
    } else {
        if (d == 0 || fraction == 0)
            text.clear();
        if (leadingZero)
            text << wxS("0");
    }
    if (d > 0)
        text << DecimalSeparator() << wxString::Format("%0*" PRIu64, int(d), fraction);
    return text;
}

wxString FormatClock(int64_t count, const DurationFormat& f, uint64_t perSecond, uint32_t digits) {
    wxString text;
    uint64_t v = Magnitude(count, text);
    const uint32_t d = ClampDecimals(f.clockDecimals, digits);
    // Round once, to the decimals shown, before splitting into fields:
    // rounding only the fraction afterwards would carry into a field that
    // has already been printed (0:00.995 with two decimals).
    const uint64_t u = PowerOfTen64(int32_t(digits - d));
    v += u / 2;
    const uint64_t hours = v / (perSecond * 3600);
    const uint64_t minutes = v / (perSecond * 60) % 60;
    const uint64_t seconds = v / perSecond % 60;
    const uint64_t fraction = v % perSecond;
    if (hours != 0)
        text << wxString::Format("%" PRIu64, hours) << f.separator << wxString::Format("%02" PRIu64, minutes);
    else
        text << wxString::Format("%" PRIu64, minutes);
    text << f.separator << wxString::Format("%02" PRIu64, seconds);
    if (d > 0)
        text << DecimalSeparator() << wxString::Format("%0*" PRIu64, int(d), fraction / u);
    return text;
}

}  // namespace

wxString FormatMillisecondsAsSeconds(int32_t milliseconds, int32_t decimals, bool leadingZero) {
    return FormatCountAsSeconds(milliseconds, decimals, leadingZero, 1000, 3);
}

wxString FormatUnitsAsSeconds(int64_t units, int32_t decimals, bool leadingZero) {
    return FormatCountAsSeconds(units, decimals, leadingZero, 10000000, 7);
}

wxString FormatDuration(int32_t milliseconds, const DurationFormat& f, int32_t* modeOut) {
    int32_t mode = f.mode;
    if (mode == 0)
        mode = (f.autoMinimum < milliseconds && milliseconds < f.autoMaximum) ? 1 : 2;
    if (modeOut)
        *modeOut = mode;
    if (mode == 1)
        return FormatMillisecondsAsSeconds(milliseconds, f.secondsDecimals, true) + f.unit;
    return FormatClock(milliseconds, f, 1000, 3);
}

wxString FormatDuration100ns(int64_t units, const DurationFormat& f, int32_t* modeOut) {
    int32_t mode = f.mode;
    if (mode == 0)
        mode = (int64_t(f.autoMinimum) * 10000 < units && units < int64_t(f.autoMaximum) * 10000) ? 1 : 2;
    if (modeOut)
        *modeOut = mode;
    if (mode == 1)
        return FormatUnitsAsSeconds(units, f.secondsDecimals, true) + f.unit;
    return FormatClock(units, f, 10000000, 7);
}

}  // namespace mv
