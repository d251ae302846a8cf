/*
 * Checks comparison of floating-point numbers with a tolerance, from the Tolerance type through
 * ranges, signs and plain helper functions up to the comparators for mixed number kinds. The
 * allowance is the relative part times the magnitude of the reference, plus the absolute part.
 * Comparisons return -1, 0, 1 or mv::NotComparable, the last when NaN is involved, and the
 * yes-or-no forms then answer false. The default tolerances are global state that some tests
 * change, so those tests must use the ToleranceTest fixture, which restores them.
 */
#include "core/numbercomparator.h"
#include "core/tolerance.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Every test starts and ends with the built-in defaults.
class ToleranceTest : public testing::Test {
protected:
    // GoogleTest runs this even after a failed ASSERT in the body. Without it a changed default
    // would leak into later tests, including CompareWithDefault, which does not use this fixture
    // and relies on the built-in values.
    void TearDown() override {
        mv::Tolerance::ResetDefaultDouble();
        mv::Tolerance::ResetDefaultFloat();
    }
    // Returns a new copy at each call. A copy kept in a variable would not show a later
    // SetDefaultDouble or reset.
    static mv::Tolerance Dbl() { return mv::Tolerance::DefaultDouble(); }
};

// expected is the position of x relative to ref: 1 means x lies above the band around ref, -1
// below it.
struct CompareCase {
    double x;
    double ref;
    int expected;
};

class CompareWithDefault : public testing::TestWithParam<CompareCase> {};

TEST_P(CompareWithDefault, BandLiesAroundTheReference) {
    const CompareCase& c = GetParam();
    EXPECT_EQ(mv::CompareWithTolerance(mv::Tolerance::DefaultDouble(), c.x, c.ref), c.expected)
        << c.x << " vs " << c.ref;
}

// Near 1.0 doubles are 2.2e-16 apart, which is also the default relative part. So 1.0 + 2.0e-16 is
// stored one step up and still lies in the band, while 1.0 + 4.0e-16 is two steps up and falls
// outside. Around DBL_MIN the absolute part decides: 0.0 is within one DBL_MIN of it, but not of
// -3 * DBL_MIN.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompareWithDefault,
    testing::Values(CompareCase{1.0 + 2.0e-16, 1.0, 0}, CompareCase{1.0 + 4.0e-16, 1.0, 1},
                    CompareCase{1.0 - 4.0e-16, 1.0, -1}, CompareCase{0.0, DBL_MIN, 0},
                    CompareCase{0.0, -3 * DBL_MIN, 1}, CompareCase{kNaN, 1.0, mv::NotComparable},
                    CompareCase{1.0, kNaN, mv::NotComparable}, CompareCase{kNaN, kNaN, mv::NotComparable},
                    // an infinity equals the same infinity, and nothing else
                    CompareCase{kInf, kInf, 0}, CompareCase{-kInf, -kInf, 0}, CompareCase{DBL_MAX, kInf, -1},
                    CompareCase{kInf, DBL_MAX, 1}, CompareCase{-kInf, kInf, -1},
                    // the band near the largest doubles stays finite
                    CompareCase{DBL_MAX, DBL_MAX, 0}, CompareCase{kInf, -DBL_MAX, 1}));

TEST_F(ToleranceTest, ComparisonIsNotSymmetricAtTheEdge) {
    // With rel 0.05 the band around 1.051 reaches down to 0.99845, the band
    // around 1.0 only up to 1.05.
    const mv::Tolerance t(0.05, 0.0);
    EXPECT_EQ(mv::CompareWithTolerance(t, 1.0, 1.051), 0);
    EXPECT_EQ(mv::CompareWithTolerance(t, 1.051, 1.0), 1);
}

// The two integers say whether the lower and the upper end belong to the range. A closed end is
// widened outwards by the tolerance, so above2 still counts as inside. An open end is pulled
// inwards, so below2, although less than 2.0, already compares as above the range.
TEST_F(ToleranceTest, RangeBetweenTwoValuesWithOpenAndClosedEnds) {
    const double above2 = std::nextafter(2.0, 3.0);
    const double below2 = std::nextafter(2.0, 1.0);
    EXPECT_EQ(mv::ToleranceRange(1.0, 2.0, 1, 1, Dbl()).Compare(above2), 0);
    EXPECT_EQ(mv::ToleranceRange(1.0, 2.0, 1, 0, Dbl()).Compare(below2), 1);
    EXPECT_EQ(mv::ToleranceRange(1.0, 2.0, 1, 0, Dbl()).Compare(1.5), 0);
    EXPECT_EQ(mv::ToleranceRange(2.0, 1.0, 1, 1, Dbl()).Compare(1.5), 0);  // swapped ends
    // An infinite end has no band around it, so the closed or open setting alone decides whether
    // infinity itself belongs to the range.
    EXPECT_EQ(mv::ToleranceRange(-kInf, 0.0, 1, 1, Dbl()).Compare(-kInf), 0);
    EXPECT_TRUE(mv::ToleranceRange(-kInf, 0.0, 0, 1, Dbl()).IsOutside(-kInf));
    EXPECT_TRUE(mv::ToleranceRange(0.0, kInf, 1, 0, Dbl()).IsOutside(kInf));
    const mv::ToleranceRange bad(kNaN, 1.0, 1, 1, Dbl());
    EXPECT_FALSE(bad.IsValid());
    EXPECT_EQ(bad.Compare(0.5), mv::NotComparable);
    // For an invalid range Compare and IsOutside disagree in form: IsOutside is false, which must
    // not be read as "inside". Test IsValid first.
    EXPECT_FALSE(bad.IsOutside(0.5));
    EXPECT_FALSE(mv::ToleranceRange(kNaN, Dbl()).IsValid());
}

TEST_F(ToleranceTest, DefaultsAreReadAtEveryCallAndSettersTakeMagnitudes) {
    EXPECT_EQ(Dbl().eps_rel, DBL_EPSILON);
    EXPECT_EQ(Dbl().eps_abs, DBL_MIN);
    EXPECT_EQ(mv::Tolerance::DefaultFloat().eps_rel, static_cast<double>(FLT_EPSILON));
    // The overload with two numbers stores magnitudes, so -1e-9 becomes 1e-9. The overload that
    // takes a Tolerance, used further down, keeps the sign.
    mv::Tolerance::SetDefaultDouble(-1e-9, -1e-12);
    EXPECT_EQ(Dbl().eps_rel, 1e-9);
    EXPECT_EQ(Dbl().eps_abs, 1e-12);
    // The difference of 1e-10 is below the allowance of 1e-9 set above. After the reset the
    // allowance is about 2.2e-16 and the same pair is no longer equal.
    EXPECT_TRUE(mv::IsNearlyEqualDefault(1.0 + 1e-10, 1.0));
    mv::Tolerance::SetDefaultDouble(mv::Tolerance(-1.0, 0.0));  // stored as given
    EXPECT_EQ(Dbl().eps_rel, -1.0);
    mv::Tolerance::ResetDefaultDouble();
    EXPECT_EQ(Dbl().eps_rel, DBL_EPSILON);
    EXPECT_FALSE(mv::IsNearlyEqualDefault(1.0 + 1e-10, 1.0));
}

TEST_F(ToleranceTest, ToleranceObjectBoundsAndSigns) {
    const mv::Tolerance t(0.1, 1.0);
    // The magnitude of x is used: 0.1 * 10 + 1.0 = 2.0. For infinity the product would be infinite
    // and the band would take in everything, so the allowance there is 0, as it is for NaN.
    EXPECT_EQ(t.At(-10.0), 2.0);
    EXPECT_EQ(t.At(kInf), 0.0);
    EXPECT_EQ(t.At(kNaN), 0.0);
    EXPECT_EQ(t.Below(10.0), 8.0);
    EXPECT_EQ(t.Above(10.0), 12.0);
    EXPECT_EQ(mv::SignWithTolerance(t, -1.0), -1);
    // The zero band is open here: with an absolute part of 1.0 the value 1.0 already has a sign
    // and 0.5 has none.
    EXPECT_EQ(mv::SignWithTolerance(t, 1.0), 1);
    EXPECT_EQ(mv::SignWithTolerance(t, 0.5), 0);
    EXPECT_EQ(mv::SignWithTolerance(t, kNaN), mv::NotComparable);
    // Zero has no sign, even without an absolute part.
    EXPECT_EQ(mv::SignWithTolerance(mv::Tolerance(0.0, 0.0), 0.0), 0);
    EXPECT_EQ(mv::SignWithTolerance(mv::Tolerance(0.0, 0.0), -0.0), 0);
    // 0.2 and -0.3 both lie in the zero band and so share the sign 0, although their real signs
    // differ. Two NaNs share none.
    EXPECT_TRUE(mv::HaveSameToleranceSign(t, 0.2, -0.3));
    EXPECT_FALSE(mv::HaveSameToleranceSign(t, 2.0, -3.0));
    EXPECT_FALSE(mv::HaveSameToleranceSign(t, kNaN, kNaN));
    // Zero-band bounds: DBL_MIN is nearly zero, yet has sign 1.
    EXPECT_TRUE(mv::IsNearlyZeroDefault(DBL_MIN));
    EXPECT_EQ(mv::SignWithTolerance(Dbl(), DBL_MIN), 1);
    EXPECT_FALSE(mv::IsNearlyZeroDefault(kNaN));
}

TEST_F(ToleranceTest, RelationsWithTolerance) {
    const mv::Tolerance t(0.0, 0.5);
    EXPECT_TRUE(mv::IsGreaterWithTolerance(t, 2.0, 1.0));
    // 0.6 is less than 1.0, but within the absolute allowance of 0.5, so "greater or equal" holds.
    // Likewise 1.4 still counts as "less or equal", while 1.6 is past the upper limit of 1.5.
    EXPECT_TRUE(mv::IsGreaterOrEqualWithTolerance(t, 0.6, 1.0));
    EXPECT_TRUE(mv::IsLessWithTolerance(t, 0.0, 1.0));
    EXPECT_TRUE(mv::IsLessOrEqualWithTolerance(t, 1.4, 1.0));
    EXPECT_TRUE(mv::IsOutsideTolerance(t, 1.6, 1.0));
    // NaN is neither outside nor inside, so negating one relation does not give its opposite once
    // NaN can occur.
    EXPECT_FALSE(mv::IsOutsideTolerance(t, kNaN, 1.0));
    EXPECT_FALSE(mv::IsGreaterOrEqualWithTolerance(t, kNaN, 1.0));
}

TEST_F(ToleranceTest, TwoPartFunctionsAreFalseForNaN) {
    EXPECT_FALSE(mv::IsNearlyEqual(kNaN, kNaN, 0, 0));
    // The relative part comes before the absolute one: 0.1 * 10.0 allows 1.0, which admits 10.5
    // and refuses 11.5. Swapping the two arguments would allow just 0.1.
    EXPECT_TRUE(mv::IsNearlyEqual(10.5, 10.0, 0.1, 0.0));
    EXPECT_FALSE(mv::IsNearlyEqual(11.5, 10.0, 0.1, 0.0));
    EXPECT_TRUE(mv::IsGreaterOrNearlyEqual(9.5, 10.0, 0.1, 0.0));
    EXPECT_TRUE(mv::IsLessOrNearlyEqual(10.5, 10.0, 0.1, 0.0));
    EXPECT_TRUE(mv::IsDefinitelyGreater(11.5, 10.0, 0.1, 0.0));
    EXPECT_FALSE(mv::IsDefinitelyGreater(kNaN, 10.0, 0.1, 0.0));
    EXPECT_TRUE(mv::IsDefinitelyLess(8.5, 10.0, 0.1, 0.0));
    EXPECT_TRUE(mv::IsNearlyZero(-0.01, 0.5, 0.01));
    // The reference is zero, so the relative part adds nothing, however large it is, and only the
    // absolute 0.01 counts.
    EXPECT_FALSE(mv::IsNearlyZero(0.02, 0.5, 0.01));
    EXPECT_EQ(mv::ToleranceAt(-4.0, 0.5, 1.0), 3.0);
    EXPECT_TRUE(mv::IsInRangeWithTolerance(2.05, 1.0, 2.0, 0.1, 0.0));
    // Strictly inside means clear of the band at each end: the upper limit is 2.0 - 0.2 = 1.8, so
    // 1.95 fails. IsInRangeWithTolerance widens instead, to 2.2, and accepts 2.05.
    EXPECT_FALSE(mv::IsStrictlyInsideWithTolerance(1.95, 1.0, 2.0, 0.1, 0.0));
    EXPECT_TRUE(mv::IsStrictlyInsideWithTolerance(1.5, 1.0, 2.0, 0.1, 0.0));
    // A value within the allowance is returned unchanged, so the result can lie slightly outside
    // the range. Beyond 2.2 it drops to the end itself, 2.0, and not to the edge of the band.
    EXPECT_EQ(mv::ClampWithTolerance(2.1, 1.0, 2.0, 0.1, 0.0), 2.1);
    EXPECT_EQ(mv::ClampWithTolerance(2.3, 1.0, 2.0, 0.1, 0.0), 2.0);
    EXPECT_EQ(mv::ClampWithTolerance(0.8, 1.0, 2.0, 0.1, 0.0), 1.0);
    EXPECT_TRUE(std::isnan(mv::ClampWithTolerance(kNaN, 1.0, 2.0, 0.1, 0.0)));
}

TEST(DoubleHelpers, ClassificationAndNaNRules) {
    const double snan = std::numeric_limits<double>::signaling_NaN();
    EXPECT_TRUE(mv::IsQuietNaN(mv::QuietNaN()));
    EXPECT_FALSE(mv::IsSignalingNaN(mv::QuietNaN()));
    EXPECT_TRUE(mv::IsSignalingNaN(snan));
    EXPECT_FALSE(mv::IsQuietNaN(1.0));
    EXPECT_TRUE(mv::IsPositiveInfinity(mv::PositiveInfinity()));
    EXPECT_TRUE(mv::IsNegativeInfinity(mv::NegativeInfinity()));
    EXPECT_FALSE(mv::IsPositiveInfinity(mv::NegativeInfinity()));
    EXPECT_FALSE(mv::IsNormal(0.0));
    EXPECT_FALSE(mv::IsNormal(DBL_MIN / 2));
    EXPECT_TRUE(mv::IsNormal(-DBL_MIN));
    EXPECT_FALSE(mv::IsFinite(kNaN));
    EXPECT_TRUE(mv::IsEitherNaN(1.0, kNaN));
    EXPECT_TRUE(mv::NeitherNaN(1.0, 2.0));
    // The plain Clamp turns NaN into the upper end, unlike ClampWithTolerance, which passes NaN
    // on.
    EXPECT_EQ(mv::Clamp(kNaN, 0, 1), 1.0);
    EXPECT_EQ(mv::Clamp(-1, 0, 1), 0.0);
    // The order of the arguments matters with NaN: in these cases the first argument is the one
    // returned.
    EXPECT_TRUE(std::isnan(mv::Max(kNaN, 1)));
    EXPECT_EQ(mv::Max(1, kNaN), 1.0);
    EXPECT_EQ(mv::Min(1, kNaN), 1.0);
    EXPECT_EQ(mv::Min(2, 1), 1.0);
    EXPECT_EQ(mv::Signum(-kInf), -1.0);
    // DBL_MIN / 4 is subnormal but not zero, and Signum applies no tolerance, so the sign remains.
    EXPECT_EQ(mv::Signum(-DBL_MIN / 4), -1.0);
    EXPECT_EQ(mv::Signum(-0.0), 0.0);
    EXPECT_EQ(mv::Signum(3.0), 1.0);
    EXPECT_TRUE(std::isnan(mv::Signum(kNaN)));
    // Zero matches either sign, so the relation is not transitive: -1.0 and 1.0 both match 0.0 but
    // not each other.
    EXPECT_TRUE(mv::HaveSameSign(0.0, -1.0));
    EXPECT_TRUE(mv::HaveSameSign(0.0, 1.0));
    EXPECT_FALSE(mv::HaveSameSign(-1.0, 1.0));
    EXPECT_FALSE(mv::HaveSameSign(kNaN, 1.0));
}

TEST(DoubleHelpers, NarrowToFloatFlagsOnlyFiniteOverflow) {
    struct Case {
        double x;
        float expected;
        bool overflow;
    };
    const float fInf = std::numeric_limits<float>::infinity();
    // 3.5e38 exceeds FLT_MAX, about 3.4e38, and becomes infinity with the flag set. An input that
    // is already infinite loses nothing and sets no flag, nor does 1e-50, which shrinks to zero.
    const Case cases[] = {{3.5e38, fInf, true},   {-3.5e38, -fInf, true}, {1e-50, 0.0f, false},
                          {kInf, fInf, false},    {-kInf, -fInf, false},  {FLT_MAX, FLT_MAX, false},
                          {0.1, 0.1f, false}};
    for (const Case& c : cases) {
        bool overflow = false;
        EXPECT_EQ(mv::NarrowToFloat(c.x, &overflow), c.expected) << c.x;
        EXPECT_EQ(overflow, c.overflow) << c.x;
        EXPECT_EQ(mv::NarrowToFloat(c.x), c.expected) << c.x;
    }
    // The caller must clear the flag before the first call. In return one variable can gather the
    // overflow of a whole series of conversions.
    bool overflow = true;  // never cleared
    EXPECT_TRUE(std::isnan(mv::NarrowToFloat(kNaN, &overflow)));
    EXPECT_TRUE(overflow);
}

TEST_F(ToleranceTest, ComparatorsFollowTheKindRules) {
    EXPECT_EQ(mv::CreateInt64Comparator(-1)->CompareUInt64(0), -1);
    EXPECT_EQ(mv::CreateUInt64Comparator(0)->CompareInt64(-1), 1);
    // Converting -1 to unsigned would make the two equal, so the signs have to be considered
    // before the bits are compared.
    EXPECT_EQ(mv::CreateUInt64Comparator(~0ull)->CompareInt64(-1), 1);
    // With a float involved the float tolerance applies: at 2^24 it is about 2, so a difference of
    // 1 is equal. Against a double the allowance is about 4e-9 and the same difference counts.
    EXPECT_EQ(mv::CreateInt64Comparator((1 << 24) + 1)->CompareFloat(16777216.0f), 0);
    EXPECT_EQ(mv::CreateInt64Comparator((1 << 24) + 1)->CompareDouble(16777216.0), 1);
    // As doubles both numbers would round to 2^63, so two integers have to be compared as
    // integers.
    EXPECT_EQ(mv::CreateInt64Comparator(INT64_MAX)->CompareInt64(INT64_MAX - 1), 1);
    EXPECT_EQ(mv::CreateUInt64Comparator(5)->CompareUInt64(7), -1);
    EXPECT_EQ(mv::CreateUInt64Comparator(5)->CompareInt64(5), 0);
    EXPECT_EQ(mv::CreateInt64Comparator(5)->CompareUInt64(5), 0);
    EXPECT_EQ(mv::CreateDoubleComparator(1.0)->CompareInt64(1), 0);
    EXPECT_EQ(mv::CreateDoubleComparator(1.0)->CompareUInt64(2), -1);
    // 0.1f is about 0.1000000015. The gap of 1.5e-9 is far beyond the double tolerance, which
    // applies as soon as one side is a double.
    EXPECT_EQ(mv::CreateDoubleComparator(0.1)->CompareFloat(0.1f), -1);  // double tolerance
    EXPECT_EQ(mv::CreateFloatComparator(0.1f)->CompareDouble(0.1), 1);
    EXPECT_EQ(mv::CreateFloatComparator(0.1f)->CompareFloat(0.1f), 0);
    EXPECT_EQ(mv::CreateFloatComparator(16777216.0f)->CompareInt64((1 << 24) + 1), 0);
    EXPECT_EQ(mv::CreateFloatComparator(16777216.0f)->CompareUInt64((1 << 24) + 1), 0);
    EXPECT_EQ(mv::CreateDoubleComparator(kNaN)->CompareDouble(kNaN), mv::NotComparable);
    EXPECT_EQ(mv::CreateInt64Comparator(0)->CompareDouble(kNaN), mv::NotComparable);
    // A changed default applies at once.
    mv::Tolerance::SetDefaultDouble(0.5, 0.0);
    EXPECT_EQ(mv::CreateDoubleComparator(1.4)->CompareInt64(1), 0);
}

}  // namespace
