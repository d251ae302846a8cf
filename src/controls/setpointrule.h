#pragma once

// The arithmetic of the PC setpoint controls: rounding to one decimal,
// the dead band around zero, the limits, the slider's scale with its dead
// zone in the middle, and the key steps that never jump across zero or
// into the dead band. Comparisons are tolerant at float precision, as the
// drive holds its setpoints as floats.

namespace setpoint {

struct Limits {
    double lo = -100.0;     // lowest setpoint
    double negmin = 0.0;    // upper end of the negative range
    double posmin = 0.0;    // lower end of the positive range
    double hi = 100.0;      // highest setpoint
};

// lo <= negmin <= 0 <= posmin <= hi.
bool AreValid(const Limits& limits);

// One decimal, halves rounded up.
double Round(double value);
// The rounded value kept at zero, out of the dead band and inside the
// limits: what a setpoint control writes for the value asked.
double Constrain(double value, const Limits& limits);

// Slider positions worth 10 pixels on each side of the centre; 0 for a
// slider without width.
int DeadBandHalfWidth(int smin, int smax, int clientWidth);
// The slider position of a value, and the value of a position (0 inside
// the dead zone and whenever the limits are not valid).
int ValueToPosition(double value, const Limits& limits, int smin, int smax, int halfWidth);
double PositionToValue(int position, const Limits& limits, int smin, int smax, int halfWidth);

// One key step up or down from the current setpoint.
double StepUp(double current, double step, const Limits& limits);
double StepDown(double current, double step, const Limits& limits);

}  // namespace setpoint
