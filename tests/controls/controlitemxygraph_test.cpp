/*
 * Checks that the XY graph control turns its formulas into curves, using parameters added to the
 * simulated drive's document. The fixture builds a small graph whose formulas read those
 * parameters, and the tests compare its points with values worked out by hand. A change goes into
 * the parameter vector first, then reaches the graph as a queued notification, so the tests run
 * the event loop before they look at the result. The other cases cover an upper limit taken from a
 * parameter, limits that are refused and a sample count that is too small.
 */
#include "controls/controlitemxygraph.h"

#include "graphsfixture.h"
#include "gui/xygraph.h"

#include <cmath>
#include <vector>

namespace {

using graphstest::ItemsOnSimulator;

// The formula and limit texts below spell these ids out again, so a change here must be made there
// too.
constexpr uint32_t kSlope = 0x1F041;
constexpr uint32_t kOffset = 0x1F042;
constexpr uint32_t kTop = 0x1F043;

class XYGraphItem : public ItemsOnSimulator {
protected:
    // AddParameter() opens the simulated drive's document on first use, which needs the resources
    // and program directory that the base SetUp() puts in place.
    void SetUp() override {
        ItemsOnSimulator::SetUp();
        AddParameter(kSlope, {{"value", mv::Value(2.0)}});
        AddParameter(kOffset, {{"value", mv::Value(1.0)}});
        AddParameter(kTop, {{"value", mv::Value(50.0)}});
    }
    // A graph with unusable attributes still comes back as an object, while a type that cannot be
    // made gives null. Tests therefore check the pointer first and IsValid() after it.
    ControlItemXYGraph* MakeGraph(PropertyMap attributes) {
        attributes.Set("width", int32_t{300});
        attributes.Set("height", int32_t{200});
        return CreateAs<ControlItemXYGraph>(L"XYGraph", attributes, Simulator());
    }
    // Copies a series into pairs so that a whole curve can be compared in one expectation.
    static std::vector<std::pair<double, double>> Points(ControlItemXYGraph* graph, unsigned series) {
        std::vector<std::pair<double, double>> points;
        const mv::PointList& list = graph->GetGraph()->GetSeries(series)->points;
        for (uint32_t i = 0; i < list.GetCount(); ++i) {
            double x = 0, y = 0;
            list.GetXY(i, x, y);
            points.emplace_back(x, y);
        }
        return points;
    }
    // y = slope * x + offset
    static PropertyMap Line() {
        PropertyMap attributes;
        // Operands come before their operator: at x = 2, with slope 2 and offset 1, this gives 2 *
        // 2 + 1 = 5. The results are small whole numbers, so the tests can compare doubles
        // exactly.
        attributes.Set("formula1", L"pushreg 0|pushvar 0x1F041|*|pushvar 0x1F042|+");
        attributes.Set("formula2", L"pushvar 0x1F042");
        attributes.Set("samples", L"3");
        attributes.Set("xmin", L"0");
        attributes.Set("xmax", L"2");
        attributes.Set("ymax", L"10");
        return attributes;
    }
};

TEST_F(XYGraphItem, ThePageCurvesComeFromTheSimulatedDrivesParameters) {
    ControlItemXYGraph* graph = CreateAs<ControlItemXYGraph>(L"XYGraph", PageControl(L"XYGraph"), Simulator());
    ASSERT_NE(graph, nullptr);
    ASSERT_TRUE(graph->IsValid()) << graph->GetErrorText();
    const uint32_t samples = graph->GetAttributes().GetULong("samples", 0);
    // A missing attribute reads as 0 and stops the test here.
    ASSERT_GE(samples, 2u);
    EXPECT_EQ(graph->GetGraph()->GetSeries(0)->points.GetCount(), samples);
    for (const auto& [x, y] : Points(graph, 0))
        EXPECT_FALSE(std::isnan(y)) << "at x = " << x;
}

TEST_F(XYGraphItem, CurvesHaveSamplesPointsFromXminToXmax) {
    ControlItemXYGraph* graph = MakeGraph(Line());
    ASSERT_NE(graph, nullptr);
    ASSERT_TRUE(graph->IsValid()) << graph->GetErrorText();
    const std::vector<std::pair<double, double>> line = {{0, 1}, {1, 3}, {2, 5}};
    const std::vector<std::pair<double, double>> flat = {{0, 1}, {1, 1}, {2, 1}};
    EXPECT_EQ(Points(graph, 0), line);
    EXPECT_EQ(Points(graph, 1), flat);
    // No formula, no curve.
    EXPECT_EQ(graph->GetGraph()->GetSeries(2)->points.GetCount(), 0u);
    // The limit is the attribute's 10, not the curve's highest value, 5.
    EXPECT_EQ(graph->GetGraph()->GetSeries(0)->yMax, 10.0);
}

TEST_F(XYGraphItem, CurvesAreRecomputedOncePerBatchOfVariableChanges) {
    ControlItemXYGraph* graph = MakeGraph(Line());
    ASSERT_NE(graph, nullptr);
    const int before = graph->GetRecomputeCount();
    // Both variables change before the notifications are handled.
    document->GetParameterVector()->SetProperty(kSlope, L"value", mv::Value(3.0));
    document->GetParameterVector()->SetProperty(kOffset, L"value", mv::Value(0.0));
    // One call reports both ids after both values are stored; Store() would notify after each
    // value.
    document->NotifyParameterList({kSlope, kOffset});
    EXPECT_TRUE(guitest::WaitFor([&] { return graph->GetRecomputeCount() > before; }));
    // The wait above ends at the first recomputation. Running the loop further gives a second one
    // time to show up, so the exact count means something.
    Settle();
    EXPECT_EQ(graph->GetRecomputeCount(), before + 1);
    const std::vector<std::pair<double, double>> line = {{0, 0}, {1, 3}, {2, 6}};
    EXPECT_EQ(Points(graph, 0), line);
    // One change alone: one more.
    Store(kSlope, L"value", mv::Value(1.0));
    EXPECT_TRUE(guitest::WaitFor([&] { return graph->GetRecomputeCount() == before + 2; }));
}

TEST_F(XYGraphItem, UpperLimitFollowsItsParameterAtEachRecomputation) {
    PropertyMap attributes = Line();
    attributes.Set("ymax", L"parameter:0x1F043");
    ControlItemXYGraph* graph = MakeGraph(attributes);
    ASSERT_NE(graph, nullptr);
    ASSERT_TRUE(graph->IsValid()) << graph->GetErrorText();
    EXPECT_EQ(graph->GetGraph()->GetSeries(0)->yMax, 50.0);
    // Its own change does not recompute ...
    const int before = graph->GetRecomputeCount();
    Store(kTop, L"value", mv::Value(80.0));
    // There is no event to wait for when nothing should happen, so the loop just runs a few
    // rounds.
    Settle();
    EXPECT_EQ(graph->GetRecomputeCount(), before);
    EXPECT_EQ(graph->GetGraph()->GetSeries(0)->yMax, 50.0);
    // ... a formula variable's does, and takes the new limit.
    Store(kSlope, L"value", mv::Value(4.0));
    EXPECT_TRUE(guitest::WaitFor([&] { return graph->GetGraph()->GetSeries(0)->yMax == 80.0; }));
}

TEST_F(XYGraphItem, UpperLimitParameterThatIsNoneOrUnknownIsRefused) {
    // In turn: no id, a text that is no number, an id these tests do not add, and a negative
    // number.
    for (const wchar_t* ymax : {L"parameter:", L"parameter:abc", L"parameter:0x1F0EE", L"parameter:-1"}) {
        SCOPED_TRACE(wxString(ymax));
        PropertyMap attributes = Line();
        attributes.Set("ymax", ymax);
        ControlItemXYGraph* graph = MakeGraph(attributes);
        ASSERT_NE(graph, nullptr);
        EXPECT_FALSE(graph->IsValid());
        EXPECT_EQ(graph->GetErrorText(),
                  wxString::Format(L"E1006 Control 'XYGraph' has invalid value for attribute 'ymax': '%s'!", ymax));
        graph->Destroy();
    }
}

TEST_F(XYGraphItem, FewerThanTwoSamplesDrawNothing) {
    PropertyMap attributes = Line();
    attributes.Set("samples", L"1");
    ControlItemXYGraph* graph = MakeGraph(attributes);
    ASSERT_NE(graph, nullptr);
    // A single sample is no attribute error: the graph stays valid and its curve is empty.
    EXPECT_TRUE(graph->IsValid());
    EXPECT_EQ(graph->GetGraph()->GetSeries(0)->points.GetCount(), 0u);
}

}  // namespace
