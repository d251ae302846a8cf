#pragma once

// The fixed steps of the oscilloscope's settings (time per division,
// acquisition duration, prescaler, trigger threshold, the 1-2-5 scale
// sequence) and the arithmetic the control panels do with them, kept apart
// from the controls so that every rule can be checked alone.

#include <cstddef>
#include <cstdint>
#include <span>

namespace scopetables {

// One row of a unit table: its length in seconds and how it is shown.
struct UnitRow {
    double seconds;
    double shown;
    const wchar_t* unit;  // the time-per-division rows append the "div" text
};

struct TriggerSource {
    const wchar_t* name;
    const wchar_t* thresholdUnit;
    bool usesThreshold;
};

std::span<const UnitRow> TimePerDivTable();
std::span<const UnitRow> DurationTable();
std::span<const double> PrescalerTable();
std::span<const double> ThresholdTable();
std::span<const TriggerSource> TriggerSources();

// The 1-2-5 sequence; 1.0 for a value <= 0.
double NextScaleStep(double x);
double PreviousScaleStep(double x);

// Row indices into the tables above.
size_t TimePerDivRowUp(double seconds);
size_t TimePerDivRowDown(double seconds, double sampleInterval, bool internalScope);
// The smallest row whose ten divisions hold the duration; -1 for none.
int TimePerDivRowForDuration(double durationSeconds);
size_t DurationRowUp(double seconds);
size_t DurationRowDown(double seconds);
double PrescalerUp(double value);
double PrescalerDown(double value);
double ThresholdUp(double value);
double ThresholdDown(double value);

// Seconds per shown unit: "min" 60, "h" 3600, "d" 86400, else 1. The time
// per division units carry the division text after the slash, which is
// compared as given.
double DurationUnitFactor(const wchar_t* unit);
double TimePerDivUnitFactor(const wchar_t* unit, const wchar_t* divisionText);

uint32_t ExpectedSampleCount(double durationSeconds, double intervalSeconds);
// The interval raised along the 1-2-5 sequence until the recording fits.
double FitIntervalToCapacity(double durationSeconds, double intervalSeconds, uint32_t capacity);
// The duration row reached by stepping down until the recording fits (the
// first row at the latest); -1 when it fits as it is.
int FitDurationToCapacity(double durationSeconds, double intervalSeconds, uint32_t capacity);

// The leftmost time position (in divisions, <= 0) that still shows the
// end of a recording of `durationSeconds`.
double TimePositionLowerBound(uint32_t divisions, double durationSeconds, double timePerDiv);
double ClampTimePosition(double position, uint32_t divisions, double durationSeconds, double timePerDiv);
// After a change of the time per division: the position that keeps the
// right edge, the left edge or the centre of the old window in view.
double KeepTimeWindow(double oldStart, double oldEnd, double durationSeconds, double timePerDiv,
                      uint32_t divisions);

// How a recorded duration is shown: minutes from 60 s on, else seconds.
struct ShownDuration {
    double value;
    const wchar_t* unit;
};
ShownDuration ShowDuration(double durationSeconds);

}  // namespace scopetables
