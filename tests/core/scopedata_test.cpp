/*
 * Checks the display model that turns recorded scope samples into pixel points, grid limits and
 * searches by time. Rows enter the store either straight into its record buffer or through its
 * input queue; Update, or a change of state to Stopped, takes queued rows over, and Update also
 * fills the point cache. The expected pixels follow from the diagram size, time base, scale and
 * position, so each test sets these, calls Update and only then reads points.
 */
#include "core/scopedata.h"

#include <gtest/gtest.h>

#include <cmath>

using mv::ScopeRawData;
using mvx::ScopeData;

namespace {

constexpr uint64_t kSecond = 10000000;  // file-time units
constexpr uint64_t kStart = 133000000000000000ull;

// A model over a store without input queue, filled directly.
struct Scope {
    ScopeRawData raw;
    ScopeData data;
    explicit Scope(uint32_t capacity = 64, uint32_t channels = 2, bool queue = false)
        : raw(capacity, channels, queue), data(&raw) {
        // Has to come before the loop, since setting the marker also overwrites every channel ID.
        // IDs from 1 up then differ from marker 0, so the channels count as valid.
        raw.SetInvalidID(0);
        for (uint32_t c = 0; c < channels; ++c)
            data.SetChannelID(c, int32_t(c + 1));
    }
    void AddRecorded(double seconds, std::vector<double> values) {
        // Rounding to the nearest tick keeps a time without an exact binary form from being cut to
        // one tick less.
        ASSERT_TRUE(raw.GetRecordBuffer().AddRow(values, kStart + uint64_t(std::llround(seconds * kSecond))));
    }
};

}  // namespace

TEST(ScopeData, NewModelDefaults) {
    Scope s;
    const ScopeData& d = s.data;
    EXPECT_EQ(d.GetState(), ScopeData::Idle);
    EXPECT_EQ(d.GetTimePerDiv(), 0.1);
    EXPECT_EQ(d.GetDuration(), 1.0);
    EXPECT_EQ(d.GetSampleInterval(), 0.02);
    EXPECT_EQ(d.GetScalePerDiv(1), 1.0);
    EXPECT_EQ(d.GetPosition(1), 0.0);
    EXPECT_TRUE(d.IsChannelShown(0));
    EXPECT_EQ(d.GetHorizontalDivisions(), 10u);
    ScopeRawData raw(8, 2, false);
    ScopeData fresh(&raw);
    EXPECT_EQ(fresh.GetChangeCounter(), 0);
    EXPECT_EQ(fresh.GetChannelInfo(99).GetName(), "");
    EXPECT_EQ(fresh.GetChannelInfo(99).GetColour(), *wxBLACK);
    EXPECT_FALSE(fresh.GetStartTime().IsValid());
}

TEST(ScopeData, IncreaseScaleStepsOneTwoFive) {
    // A value between two steps goes to the next step above, 0.3 to 0.5 and 7.5 to 10; zero or a
    // negative value goes to 1.
    const std::pair<double, double> cases[] = {{0, 1}, {-3, 1}, {1, 2}, {2, 5}, {5, 10}, {0.3, 0.5}, {7.5, 10}, {3, 5}, {10, 20}};
    for (auto [from, to] : cases) {
        Scope s;
        s.data.SetScalePerDiv(from, 0);
        s.data.IncreaseScale(0);
        EXPECT_NEAR(s.data.GetScalePerDiv(0), to, 1e-12) << from;
    }
}

TEST(ScopeData, GeometryOfTheGrid) {
    Scope s;
    // 1001 by 101 pixels make 1000 by 100 intervals. One second spans the width, so 0.5 s falls on
    // x = 500; values from 5 down to -5 span the height, so a unit takes 10 pixels and value 0
    // falls on y = 50.
    s.data.SetDiagramSize(1001, 101);
    s.AddRecorded(0, {0, 5});
    s.AddRecorded(0.5, {1, 0});
    s.data.Update();
    ASSERT_EQ(s.data.GetPointCount(), 2u);
    EXPECT_EQ(s.data.GetPoints(0)[1].x, 500);
    EXPECT_EQ(s.data.GetPoints(0)[0].y, 50);  // value 0
    EXPECT_EQ(s.data.GetPoints(1)[0].y, 0);   // value 5
    EXPECT_EQ(s.data.GetUpperLimit(0), 5);
    EXPECT_EQ(s.data.GetLowerLimit(0), -5);
    EXPECT_EQ(s.data.GetOrigin(0), wxPoint(0, 50));
    EXPECT_EQ(s.data.GetOrigin(7), wxPoint(0, 0));
    EXPECT_DOUBLE_EQ(s.data.GetTimeAxisEnd(), 1.0);
    EXPECT_DOUBLE_EQ(s.data.GetLastDivisionTime(), 0.9);
    // The points lie at x = 0 and 500: 480 is nearer to the second and 200 to the first, while 501
    // lies past the last point and finds nothing.
    EXPECT_EQ(s.data.FindPointAtX(480), 1);
    EXPECT_EQ(s.data.FindPointAtX(200), 0);
    EXPECT_EQ(s.data.FindPointAtX(501), -1);

    // A new time base recomputes every x, a new position every y of the channel.
    s.data.SetTimePerDiv(0.2);
    // Position 1 lifts value 0 by 10 pixels, from 50 to 40. At 0.2 s per division the width is 2
    // s, which halves x to 250.
    s.data.SetPosition(1, 0);
    s.data.Update();
    EXPECT_EQ(s.data.GetPoints(0)[1].x, 250);
    EXPECT_EQ(s.data.GetPoints(0)[0].y, 40);
}

TEST(ScopeData, AutoscaleWidensThroughTheSteps) {
    Scope s;
    s.data.SetDiagramSize(101, 101);
    s.data.SetAutoScale(true);
    // Value 12 exceeds the limits 5 and 10 of scales 1 and 2 and fits the 25 of scale 5.
    s.AddRecorded(0, {12, 0});
    s.data.Update();
    EXPECT_EQ(s.data.GetScalePerDiv(0), 5);
    EXPECT_EQ(s.data.GetUpperLimit(0), 25);
    EXPECT_EQ(s.data.GetScalePerDiv(1), 1);
}

TEST(ScopeData, RollModeKeepsTheLastWindowAfterStopping) {
    Scope s;
    s.data.SetRollMode(true);
    ASSERT_TRUE(s.data.GetRollMode());
    // Each value is its sample number. The last second of the 3.0 s begins at 2.0 s, so samples 20
    // to 30 remain, 11 with both ends.
    for (int i = 0; i <= 30; ++i)
        s.AddRecorded(i * 0.1, {double(i), 0});
    s.data.SetDuration(1.0);
    s.data.Update();  // stopped rule
    EXPECT_NEAR(s.data.GetSampleValue(0, s.data.GetFirstIndex()), 20, 0);
    EXPECT_EQ(s.data.GetSampleCount(), 11u);
    EXPECT_EQ(s.data.GetPointCount(), 11u);

    // Roll mode cannot be switched while samples exist.
    s.data.SetRollMode(false);
    EXPECT_TRUE(s.data.GetRollMode());
}

TEST(ScopeData, RollModeDropsBeforeTheFirstUpdateWithoutOverrunningTheCache) {
    Scope s(8, 1, true);
    s.data.SetDiagramSize(100, 100);
    s.data.SetRollMode(true);
    // A window this long drops no row by time, so the drops come from the capacity alone: 12 rows
    // for 8 places.
    s.data.SetDuration(100);
    for (int i = 0; i < 6; ++i) {
        std::vector<double> v{double(i)};
        s.raw.AddSamplesWithStamp(v, kStart + i * kSecond / 10);
    }
    s.raw.Transfer(true);  // 6 recorded
    for (int i = 6; i < 12; ++i) {
        std::vector<double> v{double(i)};
        s.raw.AddSamplesWithStamp(v, kStart + i * kSecond / 10);
    }
    s.data.Update();  // drops 4 oldest, cache starts at sample 4
    EXPECT_EQ(s.data.GetFirstIndex(), 4u);
    EXPECT_EQ(s.data.GetPointCount(), 8u);
    // Sample 4 is at 0 s here, so 0.25 s lies midway between samples 6 and 7, and the later one is
    // expected.
    EXPECT_EQ(s.data.FindSampleAtTime(0.25), 7);  // times count from sample 4
}

TEST(ScopeData, StoppingSetsTheDurationAndState) {
    Scope s(64, 1, true);
    for (int i = 0; i <= 25; ++i) {
        std::vector<double> v{1};
        s.raw.AddSamplesWithStamp(v, kStart + uint64_t(i) * kSecond / 10);
    }
    const int32_t before = s.data.GetChangeCounter();
    // No Update or Transfer is called: the change of state itself must record the 26 queued rows.
    s.data.SetState(ScopeData::Stopped);
    EXPECT_EQ(s.data.GetSampleCount(), 26u);
    EXPECT_EQ(s.data.GetDuration(), 3.0);  // ceil(2.5 - 0.05)
    EXPECT_GT(s.data.GetChangeCounter(), before);
    EXPECT_TRUE(s.data.GetStartTime().IsValid());
}

TEST(ScopeData, SearchesByTimeAndStamp) {
    Scope s;
    for (int i = 0; i < 5; ++i)
        s.AddRecorded(i, {0, 0});
    EXPECT_EQ(s.data.FindSampleAtTime(2.4), 2);
    EXPECT_EQ(s.data.FindSampleAtTime(2.6), 3);
    EXPECT_EQ(s.data.FindSampleAtTime(4.5), -1);
    EXPECT_EQ(s.data.FindSampleAtStamp(kStart + 3 * kSecond - 1), 3);
    EXPECT_EQ(s.data.FindSampleAtStamp(kStart - 1), -1);
    EXPECT_EQ(s.data.GetRecordedDuration(), 4);
    EXPECT_EQ(s.data.GetSampleTime(99), 0);
}

TEST(ScopeData, ChangesCountedAsViewsNeedThem) {
    Scope s;
    int32_t n = s.data.GetChangeCounter();
    s.data.SetPosition(0, 0);  // same value: nothing
    EXPECT_EQ(s.data.GetChangeCounter(), n);
    s.data.SetScalePerDiv(1, 0);  // every call counts
    EXPECT_EQ(s.data.GetChangeCounter(), ++n);
    s.data.ShowChannel(0, true);
    EXPECT_EQ(s.data.GetChangeCounter(), n);
    s.data.ShowChannel(0, false);
    EXPECT_EQ(s.data.GetChangeCounter(), ++n);
    s.data.SetDiagramSize(10, 10);
    s.data.SetAutoScale(true);
    s.data.SetTriggerThreshold(2);
    EXPECT_EQ(s.data.GetChangeCounter(), n);
    s.data.SetChannelGain(2, 0);
    EXPECT_EQ(s.data.GetChannelGain(0, 0), 2);
    EXPECT_EQ(s.data.GetChangeCounter(), ++n);
    s.data.SetChannelInfo(0, ScopeChannelInfo("U", "V", 2, *wxRED));
    EXPECT_EQ(s.data.GetChannelInfo(0).GetUnit(), "V");
    // The store has two channels, so there is no channel 5; the two info calls together raise the
    // counter by one.
    s.data.SetChannelInfo(5, ScopeChannelInfo());
    EXPECT_EQ(s.data.GetChangeCounter(), ++n);
}

TEST(ScopeData, ResetEmptiesRecordAndCache) {
    Scope s;
    s.AddRecorded(0, {1, 1});
    s.data.Update();
    s.data.Reset();
    EXPECT_EQ(s.data.GetPointCount(), 0u);
    EXPECT_EQ(s.data.GetSampleCount(), 0u);
}

// The pixel cache of the longest recording (393,216 points of four
// channels, 12.6 MB) takes memory for the points cached, and a reset gives
// it back together with the samples.
TEST(ScopeData, PixelCacheTakesMemoryForCachedPointsOnlyAndResetGivesItBack) {
    Scope s(393216, 4, true);
    EXPECT_EQ(s.data.GetCacheResidentBytes(), 0u);
    EXPECT_EQ(s.data.GetMaxSampleCount(), 393216u);
    s.data.SetDiagramSize(1001, 101);
    for (int i = 0; i < 100; ++i)
        s.AddRecorded(i * 0.02, {1, 2, 3, 4});
    s.data.Update();
    ASSERT_EQ(s.data.GetPointCount(), 100u);
    // One page or two at the start of each channel's row.
    EXPECT_LE(s.data.GetCacheResidentBytes(), 4u * 2 * 4096);
    EXPECT_GT(s.data.GetCacheResidentBytes(), 0u);
    // Sample 99 is at 1.98 s and a second takes 1000 pixels, so x is 1980: points right of the
    // diagram's edge are cached too.
    EXPECT_EQ(s.data.GetPoints(3)[99].x, 99 * 1000 / 50);
    s.data.Reset();
    EXPECT_EQ(s.data.GetCacheResidentBytes(), 0u);
    EXPECT_EQ(s.raw.GetRecordBuffer().GetResidentBytes(), 0u);
}
