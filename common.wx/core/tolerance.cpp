/*
 * Compares floating numbers within a band that grows with the size of the reference. The
 * relational functions that take a Tolerance build a ToleranceRange around the reference and ask
 * on which side of it x lies, which also settles infinities and NaN. Those that take the two parts
 * as numbers work out the bounds directly through ToleranceAt and treat no value specially.
 * Process-wide defaults live in four atomics, which the setters replace and IsNearlyEqualDefault
 * and IsNearlyZeroDefault consult. The rest are small helpers on plain doubles, independent of any
 * tolerance.
 */
#include "core/tolerance.h"

#include <atomic>
#include <bit>
#include <cfloat>
#include <cmath>
#include <limits>

namespace mv {

namespace {

// Plain process-wide numbers; atomics only so that a reader on another
// thread is not a data race. Nobody needs the pair to change as one.
std::atomic<double> gDoubleRel{DBL_EPSILON};
std::atomic<double> gDoubleAbs{DBL_MIN};
std::atomic<double> gFloatRel{FLT_EPSILON};
std::atomic<double> gFloatAbs{FLT_MIN};

}  // namespace

double Tolerance::At(double v) const {
    // An infinite tolerance would turn Below or Above of an infinity into infinity minus infinity,
    // which is NaN; 0.0 leaves the infinity as it is. For 200 with parts 0.01 and 0.5 the result
    // is 2.5.
    return std::isfinite(v) ? std::fabs(v) * eps_rel + eps_abs : 0.0;
}

void Tolerance::SetDefaultDouble(double rel, double abs) {
    SetDefaultDouble(Tolerance(std::fabs(rel), std::fabs(abs)));
}
void Tolerance::SetDefaultDouble(const Tolerance& t) {
    // Relaxed order is enough because no other data is published through these numbers.
    gDoubleRel.store(t.eps_rel, std::memory_order_relaxed);
    gDoubleAbs.store(t.eps_abs, std::memory_order_relaxed);
}
void Tolerance::SetDefaultFloat(double rel, double abs) {
    SetDefaultFloat(Tolerance(std::fabs(rel), std::fabs(abs)));
}
void Tolerance::SetDefaultFloat(const Tolerance& t) {
    gFloatRel.store(t.eps_rel, std::memory_order_relaxed);
    gFloatAbs.store(t.eps_abs, std::memory_order_relaxed);
}
// The constants must match the initial values of the atomics above, or a reset would not restore
// the state at program start.
void Tolerance::ResetDefaultDouble() { SetDefaultDouble(Tolerance(DBL_EPSILON, DBL_MIN)); }
void Tolerance::ResetDefaultFloat() { SetDefaultFloat(Tolerance(FLT_EPSILON, FLT_MIN)); }
Tolerance Tolerance::DefaultDouble() {
    return Tolerance(gDoubleRel.load(std::memory_order_relaxed), gDoubleAbs.load(std::memory_order_relaxed));
}
Tolerance Tolerance::DefaultFloat() {
    return Tolerance(gFloatRel.load(std::memory_order_relaxed), gFloatAbs.load(std::memory_order_relaxed));
}
float Tolerance::FloatMin() { return FLT_MIN; }
float Tolerance::FloatEpsilon() { return FLT_EPSILON; }
double Tolerance::DoubleEpsilon() { return DBL_EPSILON; }

// --- ranges ------------------------------------------------------------------

ToleranceRange::ToleranceRange(double v, const Tolerance& tol) {
    // NaN bounds make each later Compare return NotComparable.
    if (std::isnan(v)) {
        lo = hi = std::numeric_limits<double>::quiet_NaN();
        return;
    }
    if (std::isinf(v)) {
        lo = hi = v;
        return;
    }
    const double t = tol.At(v);
    // Clamped so that a finite value near the largest doubles keeps a
    // finite band.
    lo = (t - DBL_MAX > v) ? -DBL_MAX : v - t;
    // The test subtracts from DBL_MAX because v + t could already have overflowed to infinity. A
    // tolerance that is itself infinite is caught too.
    hi = (v > DBL_MAX - t) ? DBL_MAX : v + t;
}

ToleranceRange::ToleranceRange(double a, double b, int lowerMode, int upperMode, const Tolerance& tol) {
    if (std::isnan(a) || std::isnan(b)) {
        lo = hi = std::numeric_limits<double>::quiet_NaN();
        return;
    }
    // Only the numbers are swapped. The modes belong to the lower and upper end of the finished
    // range, not to a and b. For 100 to 200 with a relative part of 0.01, closed ends give 99 to
    // 202 and open ends 101 to 198.
    if (a > b)
        std::swap(a, b);
    // The tolerance of an infinity is 0 and could not move such an end. An open end therefore
    // stops at the largest finite double, which keeps the infinity itself out.
    const double inf = std::numeric_limits<double>::infinity();
    if (a == -inf)
        lo = lowerMode == 1 ? -inf : -DBL_MAX;
    else
        lo = lowerMode == 1 ? a - tol.At(a) : a + tol.At(a);
    if (b == inf)
        hi = upperMode == 1 ? inf : DBL_MAX;
    else
        hi = upperMode == 1 ? b + tol.At(b) : b - tol.At(b);
}

int ToleranceRange::Compare(double x) const {
    if (std::isnan(lo) || std::isnan(hi) || std::isnan(x))
        return NotComparable;
    // The upper bound goes first. If open ends were narrowed until lo passed hi, nothing is
    // inside, and an x above hi gives 1 even when it is also below lo.
    if (x > hi)
        return 1;
    if (x < lo)
        return -1;
    return 0;
}

bool ToleranceRange::IsOutside(double x) const {
    // NotComparable is a large positive number, so results are tested for exactly -1 and 1 and not
    // by their sign. A NaN counts as not outside.
    const int c = Compare(x);
    return c == -1 || c == 1;
}

bool ToleranceRange::IsValid() const { return !std::isnan(lo) && !std::isnan(hi); }

// --- with a tolerance object ---------------------------------------------------

int CompareWithTolerance(const Tolerance& tol, double x, double ref) {
    // The band depends on ref alone, so the arguments are not interchangeable. With a relative
    // part of 0.1, 111 against 100 is greater (the band ends at 110), while 100 against 111 is
    // equal (the band starts at 99.9).
    return ToleranceRange(ref, tol).Compare(x);
}
bool IsGreaterWithTolerance(const Tolerance& tol, double x, double ref) {
    return CompareWithTolerance(tol, x, ref) == 1;
}
// Not the negation of IsLessWithTolerance: with a NaN operand both are false.
bool IsGreaterOrEqualWithTolerance(const Tolerance& tol, double x, double ref) {
    const int c = CompareWithTolerance(tol, x, ref);
    return c == 1 || c == 0;
}
bool IsLessWithTolerance(const Tolerance& tol, double x, double ref) {
    return CompareWithTolerance(tol, x, ref) == -1;
}
bool IsLessOrEqualWithTolerance(const Tolerance& tol, double x, double ref) {
    const int c = CompareWithTolerance(tol, x, ref);
    return c == -1 || c == 0;
}
bool IsOutsideTolerance(const Tolerance& tol, double x, double ref) {
    const int c = CompareWithTolerance(tol, x, ref);
    return c == -1 || c == 1;
}
bool IsNearlyEqualDefault(double x, double ref) {
    return CompareWithTolerance(Tolerance::DefaultDouble(), x, ref) == 0;
}
bool IsNearlyZeroDefault(double x) {
    // The relative part has no effect around zero, so only the absolute part is used.
    const double a = Tolerance::DefaultDouble().eps_abs;
    return -a <= x && x <= a;
}

int SignWithTolerance(const Tolerance& tol, double x) {
    if (std::isnan(x))
        return NotComparable;
    // Zero is checked first: with an absolute part of 0 both bounds would
    // otherwise claim it, and zero has no sign.
    if (x == 0.0)
        return 0;
    if (x <= -tol.eps_abs)
        return -1;
    if (x >= tol.eps_abs)
        return 1;
    return 0;
}

// Two values that both count as zero have the same sign. A NaN on either side gives false.
bool HaveSameToleranceSign(const Tolerance& tol, double a, double b) {
    const int sa = SignWithTolerance(tol, a);
    return sa != NotComparable && sa == SignWithTolerance(tol, b);
}

// --- with the two parts given ------------------------------------------------

double ToleranceAt(double v, double rel, double abs) { return std::fabs(v) * rel + abs; }
bool IsNearlyEqual(double x, double ref, double rel, double abs) {
    // An infinite ref makes one of the bounds NaN, so here an infinity is not nearly equal to
    // itself, unlike with a ToleranceRange.
    const double t = ToleranceAt(ref, rel, abs);
    return ref - t <= x && x <= ref + t;
}
bool IsGreaterOrNearlyEqual(double x, double ref, double rel, double abs) {
    return x >= ref - ToleranceAt(ref, rel, abs);
}
bool IsLessOrNearlyEqual(double x, double ref, double rel, double abs) {
    return x <= ref + ToleranceAt(ref, rel, abs);
}
bool IsDefinitelyGreater(double x, double ref, double rel, double abs) {
    return x > ref + ToleranceAt(ref, rel, abs);
}
bool IsDefinitelyLess(double x, double ref, double rel, double abs) {
    return x < ref - ToleranceAt(ref, rel, abs);
}
bool IsNearlyZero(double x, double rel, double abs) { return IsNearlyEqual(x, 0.0, rel, abs); }
// Each bound has its own tolerance: 100 to 200 with a relative part of 0.01 accepts 99 to 202,
// ends included.
bool IsInRangeWithTolerance(double x, double lo, double hi, double rel, double abs) {
    return lo - ToleranceAt(lo, rel, abs) <= x && x <= hi + ToleranceAt(hi, rel, abs);
}
bool IsStrictlyInsideWithTolerance(double x, double lo, double hi, double rel, double abs) {
    return lo + ToleranceAt(lo, rel, abs) < x && x < hi - ToleranceAt(hi, rel, abs);
}
// A value within the tolerance of a bound is returned as it is, not pulled onto the bound. With hi
// 100 and a relative part of 0.01, 100.5 stays and 102 becomes 100. NaN passes through, as both
// comparisons are false.
double ClampWithTolerance(double x, double lo, double hi, double rel, double abs) {
    if (x < lo - ToleranceAt(lo, rel, abs))
        return lo;
    if (x > hi + ToleranceAt(hi, rel, abs))
        return hi;
    return x;
}

// --- plain helpers -------------------------------------------------------------

namespace {
// Top bit of the 52-bit fraction of an IEEE 754 double; a NaN is quiet when it is set.
constexpr uint64_t kQuietBit = uint64_t{1} << 51;
}

bool IsNaN(double x) { return std::isnan(x); }
bool IsFinite(double x) { return std::isfinite(x); }
bool IsNormal(double x) { return std::isnormal(x); }
bool IsPositiveInfinity(double x) { return std::isinf(x) && x > 0; }
bool IsNegativeInfinity(double x) { return std::isinf(x) && x < 0; }
bool IsQuietNaN(double x) { return std::isnan(x) && (std::bit_cast<uint64_t>(x) & kQuietBit); }
bool IsSignalingNaN(double x) { return std::isnan(x) && !(std::bit_cast<uint64_t>(x) & kQuietBit); }
bool IsEitherNaN(double a, double b) { return std::isnan(a) || std::isnan(b); }
bool NeitherNaN(double a, double b) { return !IsEitherNaN(a, b); }

double Clamp(double x, double lo, double hi) {
    if (x < lo)
        return lo;
    // Comparisons with NaN are false, so without the explicit test a NaN would fall through and be
    // returned.
    if (x > hi || std::isnan(x))
        return hi;
    return x;
}
// The order of the operands matters with NaN: Max(NaN, 1) is NaN, Max(1, NaN) is 1.
double Max(double a, double b) { return b > a ? b : a; }
double Min(double a, double b) { return b < a ? b : a; }
double Signum(double x) {
    if (std::isnan(x))
        return x;
    if (x < 0)
        return -1.0;
    return x > 0 ? 1.0 : 0.0;
}
// Zero agrees with either sign, so 0 and -3 match; a NaN matches nothing.
bool HaveSameSign(double a, double b) { return (a >= 0 && b >= 0) || (a <= 0 && b <= 0); }
double QuietNaN() { return std::numeric_limits<double>::quiet_NaN(); }
double PositiveInfinity() { return std::numeric_limits<double>::infinity(); }
double NegativeInfinity() { return -std::numeric_limits<double>::infinity(); }

// The range is tested before the cast because converting a double outside the range of float is
// undefined in C++. An infinite input stays infinite and is not reported as overflow, since
// nothing was lost.
float NarrowToFloat(double x, bool* overflow) {
    if (std::isnan(x))
        return std::numeric_limits<float>::quiet_NaN();
    if (x < -static_cast<double>(FLT_MAX)) {
        if (overflow && !std::isinf(x))
            *overflow = true;
        return -std::numeric_limits<float>::infinity();
    }
    if (x > static_cast<double>(FLT_MAX)) {
        if (overflow && !std::isinf(x))
            *overflow = true;
        return std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(x);
}

float NarrowToFloat(double x) { return NarrowToFloat(x, nullptr); }

}  // namespace mv
