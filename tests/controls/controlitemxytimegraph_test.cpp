/*
 * Checks the graph that plots one parameter against another as time passes, one point for each
 * sampling step. The fixture adds an x and a y parameter to the simulated drive's document, and
 * several tests call Step() themselves rather than wait for the sampling timer. With a slow period
 * the point follows a moment after the step, with a fast one it is there when Step() returns.
 * Other cases cover the accepted sampling rates, the effect of pausing and the ids a step reads.
 */
#include "controls/controlitemxytimegraph.h"

#include "graphsfixture.h"
#include "gui/xygraph.h"

#include <algorithm>
#include <cmath>

namespace {

using graphstest::ItemsOnSimulator;

constexpr uint32_t kX = 0x1F051;
constexpr uint32_t kY = 0x1F052;

class XYTimeGraphItem : public ItemsOnSimulator {
protected:
    void SetUp() override {
        ItemsOnSimulator::SetUp();
        AddParameter(kX, {{"value", mv::Value(1.0)}});
        AddParameter(kY, {{"value", mv::Value(2.0)}});
    }
    // A null samplingRate leaves the attribute out altogether. The samples value bounds the curve:
    // once that many points are held, the oldest gives way to the new one.
    ControlItemXYTimeGraph* MakeGraph(const wchar_t* samplingRate, uint32_t samples = 50) {
        PropertyMap attributes;
        attributes.Set("x1id", kX);
        attributes.Set("y1id", kY);
        attributes.Set("samples", samples);
        if (samplingRate)
            attributes.Set("samplingRate", samplingRate);
        attributes.Set("width", int32_t{300});
        attributes.Set("height", int32_t{200});
        return CreateAs<ControlItemXYTimeGraph>(L"XYTimeGraph", attributes, Simulator());
    }
    static uint32_t Count(ControlItemXYTimeGraph* graph, unsigned series = 0) {
        return graph->GetGraph()->GetSeries(series)->points.GetCount();
    }
};

TEST_F(XYTimeGraphItem, ThePageTrajectoryFollowsTheSimulatedDrive) {
    ControlItemXYTimeGraph* graph =
        CreateAs<ControlItemXYTimeGraph>(L"XYTimeGraph", PageControl(L"XYTimeGraph"), Simulator());
    ASSERT_NE(graph, nullptr);
    ASSERT_TRUE(graph->IsValid()) << graph->GetErrorText();
    EXPECT_TRUE(graph->IsTimerRunning());
    EXPECT_TRUE(guitest::WaitFor([&] { return Count(graph) >= 3; }, 10000)) << "no points from the simulated drive";
    const uint32_t x = graph->GetAttributes().GetULong("x1id", 0);
    // Points alone do not show where the values came from; the recorded reads prove that the graph
    // asked the document for x.
    EXPECT_NE(std::find(document->reads.begin(), document->reads.end(), x), document->reads.end());
}

TEST_F(XYTimeGraphItem, SamplingRateBelowAMillisecondOrNoNumberIsRefused) {
    struct Case {
        const wchar_t* rate;  // none: the attribute is missing
        bool valid;
        int periodMs;
    };
    // Rates are in seconds and periods in milliseconds, so 0.2 becomes 200. The smallest rate
    // accepted here is 0.001, a period of 1 ms; 0.0005 would be half a millisecond and is refused.
    const Case cases[] = {
        {nullptr, false, 0}, {L"0.0005", false, 0}, {L"0", false, 0},   {L"-1", false, 0},
        {L"nan", false, 0},  {L"inf", false, 0},    {L"0.001", true, 1}, {L"0.1", true, 100},
        {L"0.2", true, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate ? wxString(c.rate) : wxString("missing"));
        ControlItemXYTimeGraph* graph = MakeGraph(c.rate);
        ASSERT_NE(graph, nullptr);
        EXPECT_EQ(graph->IsValid(), c.valid);
        // A refused graph must not leave a timer running.
        EXPECT_EQ(graph->IsTimerRunning(), c.valid);
        // A rate that is present but unusable is reported with the same text as a missing one.
        if (c.valid)
            EXPECT_EQ(graph->GetPeriodMs(), c.periodMs);
        else
            EXPECT_EQ(graph->GetErrorText(), L"E1009 Missing mandatory attribute 'samplingRate'!");
        graph->Destroy();
    }
}

TEST_F(XYTimeGraphItem, SlowPeriodSamplesFromATimerNotASleep) {
    ControlItemXYTimeGraph* graph = MakeGraph(L"100", 3);  // a period that never fires in the test
    ASSERT_NE(graph, nullptr);
    ASSERT_TRUE(graph->IsValid());
    // 100 s is slow: the points come a moment after the reads.
    graph->Step();
    EXPECT_EQ(Count(graph), 0u);
    EXPECT_TRUE(graph->IsSampleDelayed());
    ASSERT_TRUE(guitest::WaitFor([&] { return Count(graph) == 1u; })) << "the delayed points never came";
    // The first step took x = 1 from SetUp(), and this loop adds 10, 11, 12 and 13. Of these five
    // samples the graph keeps three, so 1 and 10 drop out and the oldest point left is 11.
    for (int i = 0; i < 4; ++i) {
        Store(kX, L"value", mv::Value(10.0 + i));
        graph->Step();
        // Storing the next x while a sample is pending would leave open which value that sample
        // takes.
        ASSERT_TRUE(guitest::WaitFor([&] { return !graph->IsSampleDelayed(); }));
    }
    EXPECT_EQ(Count(graph), 3u);
    double x = 0, y = 0;
    ASSERT_TRUE(graph->GetGraph()->GetSeries(0)->points.GetXY(0, x, y));
    EXPECT_EQ(x, 11.0);
    EXPECT_EQ(y, 2.0);
    // Pairs without an x parameter give no points.
    EXPECT_EQ(Count(graph, 1), 0u);
}

TEST_F(XYTimeGraphItem, AFastPeriodTakesThePointsAtOnce) {
    // Periods of 150 ms and 50 ms both count as fast, unlike the 100 s of the test above.
    for (const wchar_t* rate : {L"0.15", L"0.05"}) {
        SCOPED_TRACE(wxString(rate));
        ControlItemXYTimeGraph* graph = MakeGraph(rate);
        ASSERT_NE(graph, nullptr);
        const uint32_t before = Count(graph);
        graph->Step();
        EXPECT_FALSE(graph->IsSampleDelayed());
        EXPECT_EQ(Count(graph), before + 1);
        graph->Destroy();
    }
}

TEST_F(XYTimeGraphItem, PausingKeepsTheCurveAndResumingClearsIt) {
    ControlItemXYTimeGraph* graph = MakeGraph(L"0.05");
    ASSERT_NE(graph, nullptr);
    graph->Step();
    graph->Step();
    EXPECT_EQ(Count(graph), 2u);
    graph->TogglePause();
    EXPECT_TRUE(graph->IsPaused());
    // A step during the pause must leave the curve at two points. The second toggle then empties
    // it, so new points are not joined to those from before the gap.
    graph->Step();
    EXPECT_EQ(Count(graph), 2u);
    graph->TogglePause();
    EXPECT_EQ(Count(graph), 0u);
}

TEST_F(XYTimeGraphItem, GraphsReadNoIdZero) {
    ControlItemXYTimeGraph* graph = MakeGraph(L"0.05");
    ASSERT_NE(graph, nullptr);
    // The comparison is exact, so it also fixes the order, x before y, and shows that pairs
    // without ids cause no reads.
    const std::vector<uint32_t> pair = {kX, kY};
    for (bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused" : "running");
        if (paused)
            graph->TogglePause();
        // Emptied after the graph is built and toggled, so that the list holds the reads from this
        // step on.
        document->reads.clear();
        graph->Step();
        // Paused, the values are still asked for.
        EXPECT_EQ(document->reads, pair) << "the reads include an id 0 or miss one";
    }
}

}  // namespace
