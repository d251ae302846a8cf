#pragma once
// Tolerant comparison of floating numbers: two numbers are equal when they
// differ by no more than |reference| * eps_rel + eps_abs. Device integers,
// floats and printed doubles that mean the same setting rarely share bits.

#include <cstdint>

namespace mv {

// Result of a comparison whose operands cannot be ordered (NaN, null, ...).
inline constexpr int NotComparable = 0x7FFFFFFF;

struct Tolerance {
    double eps_rel = 0.0;
    double eps_abs = 0.0;

    constexpr Tolerance() = default;
    constexpr Tolerance(double rel, double abs) : eps_rel(rel), eps_abs(abs) {}

    double GetAbs() const { return eps_abs; }
    double At(double v) const;  // 0.0 for infinities and NaN
    double Below(double v) const { return v - At(v); }
    double Above(double v) const { return v + At(v); }

    // Process-wide defaults (DBL_EPSILON/DBL_MIN and FLT_EPSILON/FLT_MIN).
    // The two-number setters store absolute values; the object form stores
    // the tolerance as it is.
    static void SetDefaultDouble(double rel, double abs);
    static void SetDefaultDouble(const Tolerance& t);
    static void SetDefaultFloat(double rel, double abs);
    static void SetDefaultFloat(const Tolerance& t);
    static void ResetDefaultDouble();
    static void ResetDefaultFloat();
    static Tolerance DefaultDouble();
    static Tolerance DefaultFloat();

    static float FloatMin();
    static float FloatEpsilon();
    static double DoubleEpsilon();
};

// Closed interval [lo, hi]; both bounds NaN when built from a NaN.
struct ToleranceRange {
    double lo;
    double hi;

    // Around v: v -/+ tol.At(v), kept within -DBL_MAX..DBL_MAX. An infinite
    // v gives the one-point range of that infinity, so an infinity equals
    // the same infinity.
    ToleranceRange(double v, const Tolerance& tol);
    // Between a and b (swapped when a > b). Mode 1 closes an end (the
    // tolerance widens the range), any other mode opens it (it narrows).
    ToleranceRange(double a, double b, int lowerMode, int upperMode, const Tolerance& tol);

    int Compare(double x) const;  // -1, 0, 1 or NotComparable
    bool IsOutside(double x) const;
    bool IsValid() const;
};

// --- with a tolerance object; the band lies around ref -------------------
int CompareWithTolerance(const Tolerance& tol, double x, double ref);
bool IsGreaterWithTolerance(const Tolerance& tol, double x, double ref);
bool IsGreaterOrEqualWithTolerance(const Tolerance& tol, double x, double ref);
bool IsLessWithTolerance(const Tolerance& tol, double x, double ref);
bool IsLessOrEqualWithTolerance(const Tolerance& tol, double x, double ref);
bool IsOutsideTolerance(const Tolerance& tol, double x, double ref);
bool IsNearlyEqualDefault(double x, double ref);
bool IsNearlyZeroDefault(double x);
int SignWithTolerance(const Tolerance& tol, double x);
bool HaveSameToleranceSign(const Tolerance& tol, double a, double b);

// --- with the two parts given; tol(v) = |v| * rel + abs -------------------
double ToleranceAt(double v, double rel, double abs);
bool IsNearlyEqual(double x, double ref, double rel, double abs);
bool IsGreaterOrNearlyEqual(double x, double ref, double rel, double abs);
bool IsLessOrNearlyEqual(double x, double ref, double rel, double abs);
bool IsDefinitelyGreater(double x, double ref, double rel, double abs);
bool IsDefinitelyLess(double x, double ref, double rel, double abs);
bool IsNearlyZero(double x, double rel, double abs);
bool IsInRangeWithTolerance(double x, double lo, double hi, double rel, double abs);
bool IsStrictlyInsideWithTolerance(double x, double lo, double hi, double rel, double abs);
double ClampWithTolerance(double x, double lo, double hi, double rel, double abs);

// --- plain helpers on doubles ----------------------------------------------
bool IsNaN(double x);
bool IsFinite(double x);
bool IsNormal(double x);
bool IsPositiveInfinity(double x);
bool IsNegativeInfinity(double x);
bool IsQuietNaN(double x);
bool IsSignalingNaN(double x);
bool IsEitherNaN(double a, double b);
bool NeitherNaN(double a, double b);
double Clamp(double x, double lo, double hi);  // NaN gives hi
double Max(double a, double b);                // a NaN operand gives a
double Min(double a, double b);
double Signum(double x);
bool HaveSameSign(double a, double b);
double QuietNaN();
double PositiveInfinity();
double NegativeInfinity();

// Double to float; a finite double beyond +/-FLT_MAX gives the infinity of
// its sign and sets *overflow (which is never cleared).
float NarrowToFloat(double x, bool* overflow);
float NarrowToFloat(double x);

}  // namespace mv
