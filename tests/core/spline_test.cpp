/*
 * Checks spline curves built from points or text, and the indexed set of such curves. A curve
 * derives its pieces from its points and evaluates y for a given x; the second argument of
 * Evaluate is the answer when no y can be given.
 */
#include "core/spline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using mv::SplineCurve;
using mv::SplineCurveSet;

TEST(SplineCurve, OneAndTwoPointsAreLines) {
    SplineCurve one;
    one.AddPoint(2, 5);
    for (double x : {-1e300, 0.0, 2.0, 1e300})
        EXPECT_EQ(one.Evaluate(x, -1), 5);

    SplineCurve two;
    two.AddPoint(0, 0);
    two.AddPoint(10, 20);
    EXPECT_DOUBLE_EQ(two.Evaluate(15, -1), 30);
    EXPECT_DOUBLE_EQ(two.Evaluate(-5, -1), -10);

    // Two points with the same x have no slope, so the y of the first point is expected.
    SplineCurve vertical;
    vertical.AddPoint(1, 1);
    vertical.AddPoint(1, 7);
    EXPECT_DOUBLE_EQ(vertical.Evaluate(100, -1), 1);
}

TEST(SplineCurve, ThreePointArchThroughItsPoints) {
    SplineCurve c;
    ASSERT_TRUE(c.SetText(L"0;0|1;1|2;0"));
    // On the first piece y = 1.5x - 0.5x^3, so x = 0.5 gives 0.75 - 0.0625 = 0.6875. The curve
    // reaches its last point with slope -1.5 and goes on as a line, hence about -1.5 at x = 3.
    EXPECT_NEAR(c.Evaluate(1, -9), 1, 1e-5);
    EXPECT_NEAR(c.Evaluate(0.5, -9), 0.6875, 1e-5);
    EXPECT_NEAR(c.Evaluate(1.5, -9), 0.6875, 1e-5);
    EXPECT_NEAR(c.Evaluate(3, -9), -1.5, 1e-2);
    EXPECT_DOUBLE_EQ(c.Evaluate(0, -9), 0);  // front extension at x0
    EXPECT_EQ(c.GetPieceCount(), 4u);         // two cubic, two linear ends
}

TEST(SplineCurve, NonFiniteXGivesDefault) {
    SplineCurve c;
    ASSERT_TRUE(c.SetText(L"0;0|1;1|2;0"));
    EXPECT_EQ(c.Evaluate(std::numeric_limits<double>::quiet_NaN(), -9), -9);
    EXPECT_EQ(c.Evaluate(std::numeric_limits<double>::infinity(), -9), -9);
}

TEST(SplineCurve, EvaluationEndsOnFoldingCurves) {
    // Points that make x(t) fold back inside a piece: Newton alone may cycle,
    // the step limit must end it with a value on the piece.
    SplineCurve c;
    ASSERT_TRUE(c.SetText(L"0;0|0.001;100|0.002;-100|0.003;100|10;0|10.0001;50"));
    for (double x = 0; x <= 10.0001; x += 0.0005) {
        double y = c.Evaluate(x, 0);
        EXPECT_TRUE(std::isfinite(y)) << x;
    }
}

TEST(SplineCurve, TextReadsPointsUpToTheError) {
    struct Case {
        const wchar_t* text;
        bool ok;
        size_t points;
    };
    // Points read before an error stay in the curve, so a refused text can leave one point. A
    // trailing | and blank text are accepted, null is not.
    const Case cases[] = {
        {L"1;2 | 3 ; 4|", true, 2}, {L"1;2|x", false, 1}, {L"1,2", false, 0},   {L"", true, 0},
        {L"   ", true, 0},          {L"1;2|  ", true, 1}, {L"1;", false, 0},    {L"1;2 3;4", false, 1},
        {nullptr, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : L"(null)");
        SplineCurve curve;
        EXPECT_EQ(curve.SetText(c.text), c.ok);
        EXPECT_EQ(curve.GetPointCount(), c.points);
    }
}

TEST(SplineCurveSet, IndexAboveNineIsRefused) {
    SplineCurveSet set;
    EXPECT_FALSE(set.SetText(10, L"1;2"));
    EXPECT_FALSE(set.AppendText(10, L"1;2"));
    EXPECT_FALSE(set.AddPoint(10, 1, 2));
    EXPECT_EQ(set.Evaluate(1, 42, 10), 42);
    EXPECT_TRUE(set.SetText(9, L"1;2"));
    EXPECT_EQ(set.Evaluate(1, 42, 9), 2);
    EXPECT_EQ(set.Evaluate(1, 42, 3), 42);  // a curve without points
}

TEST(SplineCurve, ChangesRebuildThePieces) {
    SplineCurve c;
    c.AddPoint(0, 0);
    c.AddPoint(1, 1);
    // Evaluating here uses the pieces for two points, so the next result is right only if AddPoint
    // makes the curve rebuild them.
    EXPECT_DOUBLE_EQ(c.Evaluate(2, 0), 2);
    c.AddPoint(2, 0);
    EXPECT_NEAR(c.Evaluate(1.5, 0), 0.6875, 1e-5);
    ASSERT_TRUE(c.AppendText(L"3;0"));
    EXPECT_EQ(c.GetPointCount(), 4u);
    EXPECT_NEAR(c.Evaluate(3, 9), 0, 1e-9);
}
