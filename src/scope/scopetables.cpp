/*
 * Holds the fixed steps of the scope's time, duration, prescaler and threshold settings and the
 * arithmetic for moving along them. Two searches, FirstAbove and LastBelow, serve most of the up
 * and down functions and rely on every table being in ascending order. Further down, the Fit
 * functions match duration and sampling interval to a limited number of samples, and the position
 * functions place the visible window in the recording. Nothing here keeps state; results depend on
 * the arguments and the constant tables alone.
 */
#include "scope/scopetables.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cwchar>
#include <string>

namespace scopetables {

namespace {

// No 0.002, 0.005, 0.02 or 0.05 s rows: 0.01 follows 0.001 directly.
constexpr std::array<UnitRow, 20> kTimePerDiv{{
    {0.001, 0.001, L"s/"}, {0.01, 0.01, L"s/"},   {0.1, 0.1, L"s/"},     {0.2, 0.2, L"s/"},
    {0.5, 0.5, L"s/"},     {1, 1, L"s/"},         {2, 2, L"s/"},         {6, 0.1, L"min/"},
    {12, 0.2, L"min/"},    {30, 0.5, L"min/"},    {60, 1, L"min/"},      {120, 2, L"min/"},
    {180, 3, L"min/"},     {360, 0.1, L"h/"},     {720, 0.2, L"h/"},     {1800, 0.5, L"h/"},
    {3600, 1, L"h/"},      {8640, 0.1, L"d/"},    {17280, 0.2, L"d/"},   {43200, 0.5, L"d/"},
}};

// Each row holds the seconds, then the same time as a number and its unit: 18000 s is 5 h. The
// first two must agree when a row is added.
constexpr std::array<UnitRow, 19> kDuration{{
    {1, 1, L"s"},          {2, 2, L"s"},          {5, 5, L"s"},          {10, 10, L"s"},
    {20, 20, L"s"},        {60, 1, L"min"},       {120, 2, L"min"},      {300, 5, L"min"},
    {600, 10, L"min"},     {1200, 20, L"min"},    {1800, 30, L"min"},    {3600, 1, L"h"},
    {7200, 2, L"h"},       {18000, 5, L"h"},      {36000, 10, L"h"},     {86400, 1, L"d"},
    {172800, 2, L"d"},     {259200, 3, L"d"},     {345600, 4, L"d"},
}};

constexpr std::array<double, 13> kPrescaler{1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000};
constexpr std::array<double, 15> kThreshold{0.2, 0.5, 1,   2,    5,    10,   20,  50,
                                            100, 200, 500, 1000, 2000, 5000, 10000};

constexpr std::array<TriggerSource, 7> kTriggers{{
    {L"FreeRun", L"", false},
    {L"Error", L"", false},
    {L"MotorCurrent", L"A", true},
    {L"DCVoltage", L"V", true},
    {L"SetFrequency", L"Hz", true},
    {L"LockState", L"", true},
    {L"FieldWeakCurrent", L"A", true},
}};

// Rows are compared with a tenth of a per mille of slack, so that a shown
// value that went through text and back still finds its own row.
template <typename Row, typename Value>
size_t FirstAbove(std::span<const Row> rows, double value, Value of) {
    // For 10 in the prescaler table, 10 < 9.99 fails and 10 < 19.98 holds, so the step goes to 20.
    // A value past the end stays on the last row.
    for (size_t i = 0; i < rows.size(); ++i)
        if (value < of(rows[i]) * 0.999)
            return i;
    return rows.size() - 1;
}

template <typename Row, typename Value>
size_t LastBelow(std::span<const Row> rows, double value, Value of) {
    // The test lowers i before the body uses it, so the unsigned index visits row 0 and stops
    // without wrapping. If no row is smaller, row 0 is the answer.
    for (size_t i = rows.size(); i-- > 0;)
        if (value > of(rows[i]) * 1.001)
            return i;
    return 0;
}

double SecondsOf(const UnitRow& row) { return row.seconds; }
double Plain(double v) { return v; }

}  // namespace

std::span<const UnitRow> TimePerDivTable() { return kTimePerDiv; }
std::span<const UnitRow> DurationTable() { return kDuration; }
std::span<const double> PrescalerTable() { return kPrescaler; }
std::span<const double> ThresholdTable() { return kThreshold; }
std::span<const TriggerSource> TriggerSources() { return kTriggers; }

double NextScaleStep(double x) {
    // Written as a negated comparison so that NaN is caught along with zero and negative values,
    // before the logarithm.
    if (!(x > 0))
        return 1.0;
    // The power of ten at or below x: 20 gives 10, and the first of 10, 20, 50 and 100 above 20 is
    // 50.
    const double d = std::pow(10.0, std::floor(std::log10(x)));
    for (double f : {1.0, 2.0, 5.0, 10.0})
        if (f * d > x)
            return f * d;
    return 10.0 * d;
}

double PreviousScaleStep(double x) {
    if (!(x > 0))
        return 1.0;
    const double d = std::pow(10.0, std::floor(std::log10(x)));
    for (double f : {5.0, 2.0, 1.0})
        if (f * d < x)
            return f * d;
    // Reached when x is itself a power of ten: for 10 none of 50, 20 and 10 is smaller, so the
    // step is 5.
    return 0.5 * d;
}

size_t TimePerDivRowUp(double seconds) { return FirstAbove(TimePerDivTable(), seconds, SecondsOf); }

size_t TimePerDivRowDown(double seconds, double sampleInterval, bool internalScope) {
    if (seconds < 0.001)
        return 0;
    if (internalScope)
        return LastBelow(TimePerDivTable(), seconds, SecondsOf);
    // A coarse sample interval stops the scan at the largest row that shows
    // fewer than five samples per division.
    for (size_t i = kTimePerDiv.size(); i-- > 0;) {
        const double row = kTimePerDiv[i].seconds * 1.001;
        // With samples every 2 s, going down from 6 s stays at 6 s, because 5 * 2 = 10 already
        // exceeds 6.006.
        if (seconds > row || 5 * sampleInterval > row)
            return i;
    }
    return 0;
}

// Finds the smallest step at which ten divisions hold the duration: 60 s gives the 6 s row. Beyond
// 432000 s no row is enough and the result is -1, which must not be used as an index.
int TimePerDivRowForDuration(double durationSeconds) {
    for (size_t i = 0; i < kTimePerDiv.size(); ++i)
        if (durationSeconds * 0.999 <= 10 * kTimePerDiv[i].seconds)
            return int(i);
    return -1;
}

size_t DurationRowUp(double seconds) {
    // Needed because of the slack in the search: 0.9995 is not below 0.999, so it would skip the 1
    // s row.
    if (seconds < 1)
        return 0;
    return FirstAbove(DurationTable(), seconds, SecondsOf);
}

size_t DurationRowDown(double seconds) {
    if (seconds < 1)
        return 0;
    return LastBelow(DurationTable(), seconds, SecondsOf);
}

double PrescalerUp(double value) {
    if (value == 0)
        return kPrescaler.front();
    return kPrescaler[FirstAbove(PrescalerTable(), value, Plain)];
}

double PrescalerDown(double value) { return kPrescaler[LastBelow(PrescalerTable(), value, Plain)]; }

double ThresholdUp(double value) {
    // 0.2 is the floor in both directions, for negative values too.
    if (value < 0.2)
        return 0.2;
    return kThreshold[FirstAbove(ThresholdTable(), value, Plain)];
}

double ThresholdDown(double value) {
    if (value < 0.2)
        return 0.2;
    return kThreshold[LastBelow(ThresholdTable(), value, Plain)];
}

double DurationUnitFactor(const wchar_t* unit) {
    if (std::wcscmp(unit, L"min") == 0)
        return 60;
    if (std::wcscmp(unit, L"h") == 0)
        return 3600;
    if (std::wcscmp(unit, L"d") == 0)
        return 86400;
    // Seconds and any unknown unit count as 1. The comparison is exact, including upper and lower
    // case.
    return 1;
}

double TimePerDivUnitFactor(const wchar_t* unit, const wchar_t* divisionText) {
    const wchar_t* slash = std::wcschr(unit, L'/');
    // The text after the slash must equal divisionText: "min/div" with "div" leaves "min" and
    // gives 60. Anything else counts as seconds.
    if (!slash || std::wcscmp(slash + 1, divisionText) != 0)
        return 1;
    const std::wstring prefix(unit, slash);
    return DurationUnitFactor(prefix.c_str());
}

uint32_t ExpectedSampleCount(double durationSeconds, double intervalSeconds) {
    if (!(intervalSeconds > 0))
        return UINT32_MAX;
    // The extra one counts the sample at the start: 10 s at 2 s intervals makes 6. The limit is
    // tested before the cast, as converting a double that is too large is undefined.
    const double n = durationSeconds / intervalSeconds + 1;
    return n >= double(UINT32_MAX) ? UINT32_MAX : uint32_t(n);
}

double FitIntervalToCapacity(double durationSeconds, double intervalSeconds, uint32_t capacity) {
    // Bounded: each step multiplies the interval by at least two, and a
    // capacity of 0 never fits.
    for (int step = 0; step < 200 && ExpectedSampleCount(durationSeconds, intervalSeconds) > capacity; ++step)
        intervalSeconds = NextScaleStep(intervalSeconds);
    // A day at 1 s with room for 20000 samples goes from 86401 over 43201 (2 s) to 17281 (5 s),
    // which fits.
    return intervalSeconds;
}

// Returns -1 when the duration fits as it is, otherwise the row to use: 3600 s at 1 s with room
// for 1000 samples steps down to 600 s, row 8.
int FitDurationToCapacity(double durationSeconds, double intervalSeconds, uint32_t capacity) {
    int row = -1;
    while (ExpectedSampleCount(durationSeconds, intervalSeconds) > capacity) {
        const size_t next = DurationRowDown(durationSeconds);
        // The same row twice means the shortest duration is reached. Row 0 is then returned even
        // though it does not fit.
        if (row == int(next))
            break;
        row = int(next);
        durationSeconds = kDuration[next].seconds;
    }
    return row;
}

double TimePositionLowerBound(uint32_t divisions, double durationSeconds, double timePerDiv) {
    if (!(timePerDiv > 0))
        return 0;
    // Positions are in divisions and at most 0. With 10 divisions of 2 s, a 60 s recording can
    // move to -20. The 0.05 s keeps a tiny excess, such as 60.04 s, from opening another division.
    return std::min(0.0, std::floor(divisions - (durationSeconds - 0.05) / timePerDiv));
}

double ClampTimePosition(double position, uint32_t divisions, double durationSeconds, double timePerDiv) {
    return std::clamp(position, TimePositionLowerBound(divisions, durationSeconds, timePerDiv), 0.0);
}

double KeepTimeWindow(double oldStart, double oldEnd, double durationSeconds, double timePerDiv,
                      uint32_t divisions) {
    // A window at the end of the recording keeps its end on the right edge, one at the start stays
    // at the start, and any other keeps its middle. For 20 to 40 s at a new 1 s per division and
    // 10 divisions, the middle of 30 gives 5 - 30 = -25. The timePerDiv must be positive, and the
    // result is not limited here.
    if (oldStart > 0 && oldEnd >= durationSeconds)
        return divisions - std::floor(oldEnd / timePerDiv + 0.5);
    if (oldStart == 0 && oldEnd < durationSeconds)
        return -std::floor(oldStart / timePerDiv + 0.5);
    return double(divisions / 2) - std::floor((oldStart + oldEnd) / (2 * timePerDiv) + 0.5);
}

ShownDuration ShowDuration(double durationSeconds) {
    const double c = std::ceil(durationSeconds);
    if (c >= 60) {
        const double m = c / 60;
        // Rounds up, so the shown time is not too short: 61 s becomes 1.1 min and 605 s becomes 11
        // min. As c is already rounded, 59.5 s shows as 1 min.
        return {m > 10 ? std::ceil(m) : std::ceil(10 * m) / 10, L"min"};
    }
    return {durationSeconds, L"s"};
}

}  // namespace scopetables
