/*
 * Stateless functions over a Limits value. ValueToPosition and PositionToValue map each side of
 * zero along its own straight line, while StepUp and StepDown stop at negmin, 0 and posmin on the
 * way. Only the two maps check AreValid; Constrain and the steps take the limits as given.
 */
#include "controls/setpointrule.h"

#include <cfloat>
#include <cmath>

namespace setpoint {

namespace {

constexpr double kEpsRel = FLT_EPSILON;
constexpr double kEpsAbs = FLT_MIN;

// The absolute part keeps the tolerance above zero when r is 0; at 100 it is about 0.000012.
double Tol(double r) { return std::fabs(r) * kEpsRel + kEpsAbs; }
bool Near(double a, double r) { return std::fabs(a - r) <= Tol(r); }
bool AtLeast(double a, double r) { return a >= r - Tol(r); }
bool AtMost(double a, double r) { return a <= r + Tol(r); }
bool Within(double x, double a, double b) { return a - Tol(a) <= x && x <= b + Tol(b); }
bool IsZero(double x) { return std::fabs(x) <= kEpsAbs; }

}  // namespace

bool AreValid(const Limits& l) {
    return !(l.lo > 0 || l.negmin > 0 || l.lo > l.negmin || l.posmin < 0 || l.hi < 0 || l.posmin > l.hi);
}

double Round(double value) { return std::floor(value * 10.0 + 0.5) / 10.0; }

// With posmin 5 and hi 50, 0.04 becomes 0, 3.2 becomes 5 and 70 becomes 50.
double Constrain(double value, const Limits& l) {
    const double r = Round(value);
    if (Near(r, 0.0))
        return 0.0;
    if (r >= 0)
        return l.posmin > r ? l.posmin : std::fmin(l.hi, r);
    return l.lo > r ? l.lo : std::fmin(l.negmin, r);
}

int DeadBandHalfWidth(int smin, int smax, int clientWidth) {
    if (clientWidth == 0)
        return 0;
    // Range 20000 at 400 pixels: 20000 * 20 / 400 / 2 = 500 positions.
    return ((smax - smin) * 20 / clientWidth) / 2;
}

int ValueToPosition(double v, const Limits& l, int smin, int smax, int hw) {
    if (!AreValid(l))
        return 0;
    if (AtLeast(v, 0.0)) {
        // Equal limits would divide by zero below.
        if (AtMost(v, l.posmin) || Near(l.hi, l.posmin))
            return 0;
        // With posmin 0, hi 100, smax 10000 and hw 500, 50 gives 500 + 50 * 9500 / 100 = 5250.
        return static_cast<int>(std::trunc(hw + (v - l.posmin) * (smax - hw) / (l.hi - l.posmin)));
    }
    if (AtLeast(v, l.negmin) || Near(l.negmin, l.lo))
        return 0;
    return static_cast<int>(std::trunc(smin + (v - l.lo) * (-hw - smin) / (l.negmin - l.lo)));
}

double PositionToValue(int p, const Limits& l, int smin, int smax, int hw) {
    if (!AreValid(l) || (-hw < p && p < hw))
        return 0.0;
    double A, B, a, b;
    if (p >= 0) {
        A = hw;
        B = smax;
        a = l.posmin;
        b = l.hi;
    } else {
        A = smin;
        B = -hw;
        a = l.lo;
        b = l.negmin;
    }
    if (A == B)
        return 0.0;
    return a + (p - A) * (b - a) / (B - A);
}

double StepUp(double c, double step, const Limits& l) {
    if (Near(c, l.negmin) && !IsZero(l.negmin))
        return 0.0;
    double n = c + step;
    // With negmin -5, a step of 0.5 from -5.2 stops at -5; the next goes to 0, then to posmin.
    if (!IsZero(l.negmin) && Within(l.negmin, c, n))
        n = l.negmin;
    if (IsZero(c) && !IsZero(l.posmin))
        n = l.posmin;
    else if (!IsZero(c) && Within(0.0, c, n))
        n = 0.0;
    return AtLeast(n, l.hi) ? l.hi : n;
}

double StepDown(double c, double step, const Limits& l) {
    if (Near(c, l.posmin) && !IsZero(l.posmin))
        return 0.0;
    double n = c - step;
    if (!IsZero(l.posmin) && Within(l.posmin, n, c))
        n = l.posmin;
    if (IsZero(c) && !IsZero(l.negmin))
        return l.negmin;
    if (!IsZero(c) && Within(0.0, n, c))
        n = 0.0;
    return AtMost(n, l.lo) ? l.lo : n;
}

}  // namespace setpoint
