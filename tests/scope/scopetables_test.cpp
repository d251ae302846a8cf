// The steps of the oscilloscope's settings: the 1-2-5 sequence, the rows
// the spin buttons move to, capacity fitting and the time window rules.

#include "scope/scopetables.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace scopetables;

// Both functions must take values that are no steps themselves: 3 lies between 2 and 5 and goes to
// one or the other, and 7.5 goes to 10 or 5. Zero and negative values have no place in the
// sequence, so both directions give 1. There is no lower end at 0.001, since the step before it is
// 0.0005.
TEST(ScopeTables, ScaleStepsFollowOneTwoFive) {
    struct Case {
        double x, next, previous;
    };
    const Case cases[] = {
        {1, 2, 0.5},     {0.5, 1, 0.2},   {0.2, 0.5, 0.1}, {5, 10, 2},   {2, 5, 1},     {3, 5, 2},
        {10, 20, 5},     {0.001, 0.002, 0.0005},           {0, 1, 1},    {-4, 1, 1},    {7.5, 10, 5},
        {1000, 2000, 500},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(NextScaleStep(c.x), c.next) << c.x;
        EXPECT_DOUBLE_EQ(PreviousScaleStep(c.x), c.previous) << c.x;
    }
}

// The row functions return an index into the table, so the test looks up the seconds of that row
// and compares those. A new row in the table then leaves the cases valid as long as the neighbours
// stay the same.
TEST(ScopeTables, TimePerDivisionRows) {
    const auto rows = TimePerDivTable();
    ASSERT_EQ(rows.size(), 20u);
    EXPECT_DOUBLE_EQ(rows[1].seconds, 0.01);  // no 0.002 .. 0.005 rows
    struct Case {
        const char* what;
        double seconds, interval;
        bool internal;
        double up, down;
    };
    // Values outside the table land on its nearest end in both directions: 0.0005 gives 0.001 and
    // 50000 gives 43200. The sample interval matters on the way down alone: at 6 s per division an
    // interval of 2 s keeps the row at 6, while an internal scope goes on to 2.
    const Case cases[] = {
        {"a row itself", 0.2, 0.02, false, 0.5, 0.1},
        {"between rows", 0.3, 0.02, false, 0.5, 0.2},
        {"below the table", 0.0005, 0.02, false, 0.001, 0.001},
        {"above the table", 50000, 0.02, false, 43200, 43200},
        {"coarse interval stops the scan", 60, 1, false, 120, 30},
        {"coarse interval, far below", 6, 2, false, 12, 6},
        {"internal scope ignores the interval", 6, 2, true, 12, 2},
        {"minutes row", 180, 0.02, false, 360, 120},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(rows[TimePerDivRowUp(c.seconds)].seconds, c.up) << c.what;
        EXPECT_DOUBLE_EQ(rows[TimePerDivRowDown(c.seconds, c.interval, c.internal)].seconds, c.down) << c.what;
    }
    // A row's shown number is in its own unit, so 0.1 min stands for 6 s. Code that computes with
    // a row has to take its seconds, not the shown number.
    EXPECT_EQ(std::wstring(rows[7].unit), L"min/");
    EXPECT_DOUBLE_EQ(rows[7].shown, 0.1);
}

// The expected rows agree with a screen of ten divisions: 20 s fill ten divisions of 2 s in row 6,
// and 21 s need row 7 with 6 s each. The last row covers 10 * 43200 = 432000 s, so 500000 s get
// -1, which must not be used as an index.
TEST(ScopeTables, TimePerDivisionForADuration) {
    struct Case {
        double duration;
        int row;  // -1: none
    };
    const Case cases[] = {{1, 2}, {0.01, 0}, {2, 3}, {20, 6}, {21, 7}, {600, 10}, {432000, 19}, {500000, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(TimePerDivRowForDuration(c.duration), c.row) << c.duration;
}

TEST(ScopeTables, DurationPrescalerAndThresholdRows) {
    const auto d = DurationTable();
    ASSERT_EQ(d.size(), 19u);
    // The same struct serves all three tables below; for prescalers and thresholds the member
    // seconds holds a plain number.
    struct Case {
        double seconds, up, down;
    };
    // At the last row, 345600 s, going up stays there, and a value beyond it comes back to that
    // row from both directions. 45 s is no row and goes to its neighbours 60 and 20.
    const Case durations[] = {{0.5, 1, 1}, {1, 2, 1}, {10, 20, 5}, {45, 60, 20}, {345600, 345600, 259200},
                              {400000, 345600, 345600}};
    for (const Case& c : durations) {
        EXPECT_DOUBLE_EQ(d[DurationRowUp(c.seconds)].seconds, c.up) << c.seconds;
        EXPECT_DOUBLE_EQ(d[DurationRowDown(c.seconds)].seconds, c.down) << c.seconds;
    }
    const Case prescalers[] = {{0, 1, 1}, {1, 2, 1}, {3, 5, 2}, {10000, 10000, 5000}, {20000, 10000, 10000}};
    for (const Case& c : prescalers) {
        EXPECT_DOUBLE_EQ(PrescalerUp(c.seconds), c.up) << c.seconds;
        EXPECT_DOUBLE_EQ(PrescalerDown(c.seconds), c.down) << c.seconds;
    }
    // The lowest threshold is 0.2, so 0.1 is raised to it even when going down.
    const Case thresholds[] = {{0.1, 0.2, 0.2}, {0.2, 0.5, 0.2}, {0.5, 1, 0.2}, {7, 10, 5}, {10000, 10000, 5000}};
    for (const Case& c : thresholds) {
        EXPECT_DOUBLE_EQ(ThresholdUp(c.seconds), c.up) << c.seconds;
        EXPECT_DOUBLE_EQ(ThresholdDown(c.seconds), c.down) << c.seconds;
    }
}

// An empty unit does not mean that the threshold is unused: source 5 has no unit and still needs
// one. Code has to ask usesThreshold instead of testing the unit text.
TEST(ScopeTables, TriggerSourcesSelectTheirThresholdUnit) {
    const auto t = TriggerSources();
    ASSERT_EQ(t.size(), 7u);
    EXPECT_FALSE(t[0].usesThreshold);
    EXPECT_FALSE(t[1].usesThreshold);
    EXPECT_TRUE(t[5].usesThreshold);
    EXPECT_EQ(std::wstring(t[5].name), L"LockState");
    EXPECT_EQ(std::wstring(t[5].thresholdUnit), L"");
    EXPECT_EQ(std::wstring(t[4].thresholdUnit), L"Hz");
}

// The factor turns a value in the given unit into seconds, so 2 h become 2 * 3600 = 7200.
TEST(ScopeTables, UnitFactors) {
    EXPECT_DOUBLE_EQ(DurationUnitFactor(L"min"), 60);
    EXPECT_DOUBLE_EQ(DurationUnitFactor(L"h"), 3600);
    EXPECT_DOUBLE_EQ(DurationUnitFactor(L"d"), 86400);
    EXPECT_DOUBLE_EQ(DurationUnitFactor(L"s"), 1);
    EXPECT_DOUBLE_EQ(TimePerDivUnitFactor(L"min/div", L"div"), 60);
    EXPECT_DOUBLE_EQ(TimePerDivUnitFactor(L"d/div", L"div"), 86400);
    EXPECT_DOUBLE_EQ(TimePerDivUnitFactor(L"s/div", L"div"), 1);
    // A translated division text must match, else the value counts as seconds.
    EXPECT_DOUBLE_EQ(TimePerDivUnitFactor(L"min/Teil", L"div"), 1);
}

TEST(ScopeTables, CapacityFitting) {
    // Both ends of the duration are sampled: 10 / 0.02 = 500 intervals need 501 samples.
    EXPECT_EQ(ExpectedSampleCount(10, 0.02), 501u);
    // Four days at 0.02 s do not fit 393216 samples: the interval climbs
    // through 0.05, 0.1, 0.2 and 0.5 to 1 s, where 345601 samples fit.
    EXPECT_DOUBLE_EQ(FitIntervalToCapacity(345600, 0.02, 393216), 1.0);
    EXPECT_EQ(ExpectedSampleCount(345600, 1.0), 345601u);
    EXPECT_DOUBLE_EQ(FitIntervalToCapacity(10, 0.02, 393216), 0.02);
    // The duration goes down the rows instead: 2 h at 0.02 s is 360001.
    const auto d = DurationTable();
    EXPECT_DOUBLE_EQ(d[size_t(FitDurationToCapacity(345600, 0.02, 393216))].seconds, 7200);
    // With 501 samples the duration already fits, and -1 says that no row has to be chosen. It
    // must be tested before the result is used as an index.
    EXPECT_EQ(FitDurationToCapacity(10, 0.02, 393216), -1);
    // Nothing fits an empty store: the first row ends the stepping.
    EXPECT_EQ(FitDurationToCapacity(10, 0.02, 0), 0);
}

TEST(ScopeTables, TimeWindow) {
    struct Bound {
        double duration, perDiv, lower;
    };
    const Bound bounds[] = {{20, 2, 0}, {20, 1, -10}, {20.04, 1, -10}, {100, 0.5, -190}, {1, 1, 0}};
    for (const Bound& b : bounds)
        EXPECT_DOUBLE_EQ(TimePositionLowerBound(10, b.duration, b.perDiv), b.lower) << b.duration << " " << b.perDiv;
    EXPECT_DOUBLE_EQ(ClampTimePosition(3, 10, 20, 1), 0);
    EXPECT_DOUBLE_EQ(ClampTimePosition(-30, 10, 20, 1), -10);

    struct Keep {
        const char* what;
        double start, end, perDiv, position;
    };
    // The recording is 20 s long and the new screen shows 10 * 0.5 = 5 s. A window that touched
    // the end becomes 15 to 20 s, position -15 / 0.5 = -30. One from 5 to 15 s keeps its centre at
    // 10 s and becomes 7.5 to 12.5 s, position -15.
    const Keep keeps[] = {
        {"right edge stays", 10, 20, 0.5, -30},
        {"left edge stays", 0, 10, 0.5, 0},
        {"centre stays", 5, 15, 0.5, -15},
    };
    for (const Keep& k : keeps)
        EXPECT_DOUBLE_EQ(KeepTimeWindow(k.start, k.end, 20, k.perDiv, 10), k.position) << k.what;
}

TEST(ScopeTables, ShownDuration) {
    struct Case {
        double seconds, value;
        const wchar_t* unit;
    };
    // Minutes are rounded up, so the value shown is not below the real duration: 61 s become 1.1
    // min, in tenths, and 601 s become 11 min, in whole minutes. Exact values such as 900 s stay
    // as they are.
    const Case cases[] = {{20, 20, L"s"}, {59, 59, L"s"}, {60, 1, L"min"}, {61, 1.1, L"min"},
                          {900, 15, L"min"}, {601, 11, L"min"}, {659, 11, L"min"}};
    for (const Case& c : cases) {
        const ShownDuration shown = ShowDuration(c.seconds);
        EXPECT_DOUBLE_EQ(shown.value, c.value) << c.seconds;
        EXPECT_EQ(std::wstring(shown.unit), c.unit) << c.seconds;
    }
}

}  // namespace
