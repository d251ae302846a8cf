/*
 * Checks how the time graph turns document values into curve points, a sliding window and mean
 * values. Most tests store a value, move a clock of their own and call Sample, then compare the
 * series, the window and the mean written back to the document. A graph without a control
 * parameter starts paused, so a test has to resume it before samples count. Other tests let the
 * real timer or document notifications do the work and wait for the result. Bad periods, a lost
 * parameter and an absent document are covered as well.
 */
#include "controls/controlitemtimegraph.h"

#include "graphsfixture.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using graphstest::ItemsOnSimulator;

constexpr uint32_t kSeries1 = 0x1F031;
constexpr uint32_t kSeries2 = 0x1F032;
// Not added to the document by any test, so a series bound to it has nothing to sample.
constexpr uint32_t kMissing = 0x1F0EE;
constexpr uint32_t kMean1 = 0x1F035;
constexpr uint32_t kMean2 = 0x1F036;
constexpr uint32_t kTime = 0x1F038;
constexpr uint32_t kControl = 0x1F039;

class TimeGraphItem : public ItemsOnSimulator {
protected:
    // The two mean parameters start at 123 and 456, values that the samples do not produce, so a
    // mean that was not written can be told from one that was. The scale limits become the series'
    // y range.
    void SetUp() override {
        ItemsOnSimulator::SetUp();
        AddParameter(kSeries1, {{"value", mv::Value(10.0)}, {"scale_lo", mv::Value(0.0)}, {"scale_hi", mv::Value(100.0)}});
        AddParameter(kSeries2, {{"value", mv::Value(20.0)}, {"scale_lo", mv::Value(-50.0)}, {"scale_hi", mv::Value(50.0)}});
        AddParameter(kMean1, {{"value", mv::Value(123.0)}});
        AddParameter(kMean2, {{"value", mv::Value(456.0)}});
    }
    // Without "samplingRate" no timer runs: the test drives every step on
    // its own clock.
    ControlItemTimeGraph* MakeGraph(PropertyMap attributes) {
        // A test may name its own first series; otherwise kSeries1 is used. The map is a copy, so
        // the caller's attributes stay as they were.
        if (!attributes.Has("id1"))
            attributes.Set("id1", kSeries1);
        attributes.Set("width", int32_t{300});
        attributes.Set("height", int32_t{200});
        auto* graph = CreateAs<ControlItemTimeGraph>(L"TimeGraph", attributes, Simulator());
        // The lambda reads the fixture's member at each call, so setting "now" is enough to move
        // the graph's time. The clock is put in after construction, so it governs only what
        // follows.
        if (graph)
            graph->SetClock([this] { return now; });
        return graph;
    }
    // Dereferences the series without a check, so the graph must be valid and have a series at
    // that index.
    static const mvx::XYGraphSeries& Series(ControlItemTimeGraph* graph, unsigned i) {
        return *graph->GetGraph()->GetSeries(i);
    }
    // Milliseconds. GoogleTest builds a new fixture for each test, so each one starts at 0.
    wxLongLong now = 0;
};

TEST_F(TimeGraphItem, ThePageTimeGraphPlotsTheSimulatedDrive) {
    // This graph uses the page's own attributes and keeps its own clock and timer, unlike the ones
    // from MakeGraph.
    ControlItemTimeGraph* graph =
        CreateAs<ControlItemTimeGraph>(L"TimeGraph", PageControl(L"TimeGraph"), Simulator());
    ASSERT_NE(graph, nullptr);
    ASSERT_TRUE(graph->IsValid()) << graph->GetErrorText();
    EXPECT_EQ(Series(graph, 0).points.GetCapacity(), 600u);
    EXPECT_TRUE(graph->IsTimerRunning());
    ASSERT_TRUE(graph->IsPaused());
    // While paused the graph would take no samples, and the wait below would run out.
    graph->TogglePause();
    // The timer asks for the values, the end of the cycle takes them.
    EXPECT_TRUE(guitest::WaitFor([&] { return Series(graph, 0).points.GetCount() >= 3; }, 10000))
        << "no samples from the simulated drive";
    const uint32_t first = graph->GetAttributes().GetULong("id1", 0);
    EXPECT_EQ(Series(graph, 0).yMax, document->GetParameterDouble(first, L"scale_hi", 0.0));
    // Each cycle reads the series' parameter and then a closing id. Both must appear among the
    // reads, as the samples are taken at the end of the cycle.
    EXPECT_NE(std::find(document->reads.begin(), document->reads.end(), first), document->reads.end());
    EXPECT_NE(std::find(document->reads.begin(), document->reads.end(), SPF::Id::kTimeGraphBatchEnd),
              document->reads.end());
}

TEST_F(TimeGraphItem, BufferOf600PointsSlidingWindowPauseAndRunOnAnInjectedClock) {
    PropertyMap attributes;
    attributes.Set("idmean1", kMean1);
    ControlItemTimeGraph* graph = MakeGraph(attributes);
    ASSERT_NE(graph, nullptr);
    ASSERT_TRUE(graph->IsValid()) << graph->GetErrorText();
    EXPECT_EQ(Series(graph, 0).points.GetCapacity(), 600u);  // 30 s at 0.05 s
    EXPECT_TRUE(graph->IsPaused());

    enum Action { SampleAt, Pause, Resume };
    // What one step does and what must hold after it. Time and value count for SampleAt only;
    // "mean" is the value expected in the kMean1 parameter, which a step without a sample leaves
    // alone.
    struct Step {
        Action action;
        int64_t ms;
        double value;
        uint32_t count;
        double xMin, xMax;
        uint32_t firstVisible;
        double mean;
    };
    // The x axis counts in window lengths of 30 s from the first sample at 1000 ms. The samples at
    // 1, 16, 31 and 46 s thus lie at 0, 0.5, 1 and 1.5. At 46 s the window is 0.5 .. 1.5, the
    // first visible point has index 1 and the mean is (20 + 30 + 40) / 3 = 30. At 76 s x is 2.5,
    // only indices 3 and 4 remain, and the mean is (40 + 50) / 2 = 45.
    const Step steps[] = {
        // Paused from the start: nothing is taken, the axis is the graph's
        // own until the first sample.
        {SampleAt, 0, 10, 0, -1, 1, 0, 123},
        {Resume, 0, 0, 0, -1, 1, 0, 123},
        // The axis starts at the first sample and shows 0 .. 30 s.
        {SampleAt, 1000, 10, 1, 0, 1, 0, 10},
        {SampleAt, 16000, 20, 2, 0, 1, 0, 15},
        {SampleAt, 31000, 30, 3, 0, 1, 0, 20},
        // 45 s after the start the window slides: x - 1 .. x.
        {SampleAt, 46000, 40, 4, 0.5, 1.5, 1, 30},
        {SampleAt, 76000, 50, 5, 1.5, 2.5, 3, 45},
        {Pause, 0, 0, 5, 1.5, 2.5, 3, 45},
        {SampleAt, 80000, 99, 5, 1.5, 2.5, 3, 45},
        // Running again clears the curve, the time axis goes on.
        {Resume, 0, 0, 0, 1.5, 2.5, 0, 45},
        {SampleAt, 91000, 60, 1, 2, 3, 0, 60},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "step at " << s.ms << " ms, action " << s.action);
        switch (s.action) {
        case SampleAt:
            // Clock and value must both be set before Sample, which reads the two together.
            now = s.ms;
            Store(kSeries1, L"value", mv::Value(s.value));
            graph->Sample();
            break;
        case Pause:
        case Resume:
            graph->TogglePause();
            // One toggle serves both actions, so this check also shows that the table and the
            // graph agree on the state.
            EXPECT_EQ(graph->IsPaused(), s.action == Pause);
            break;
        }
        EXPECT_EQ(Series(graph, 0).points.GetCount(), s.count);
        EXPECT_NEAR(Series(graph, 0).xMin, s.xMin, 1e-9);
        EXPECT_NEAR(Series(graph, 0).xMax, s.xMax, 1e-9);
        EXPECT_EQ(graph->GetFirstVisible(), s.firstVisible);
        // The sample at 80 s came while paused, so neither its value 99 nor its time may show in
        // the mean or the window.
        EXPECT_DOUBLE_EQ(document->GetParameterDouble(kMean1, L"value", 0.0), s.mean);
    }
    EXPECT_EQ(Series(graph, 0).yMin, 0.0);
    EXPECT_EQ(Series(graph, 0).yMax, 100.0);

    // 700 samples 50 ms apart: the newest 600 stay, all inside the window.
    for (int i = 0; i < 700; ++i) {
        now += 50;
        graph->Sample();
    }
    EXPECT_EQ(Series(graph, 0).points.GetCount(), 600u);
    EXPECT_EQ(graph->GetFirstVisible(), 0u);
}

TEST_F(TimeGraphItem, RunControlParameterPausesAndRestartsTheTimeAxis) {
    AddParameter(kControl, {{"value", mv::Value(true)}});
    PropertyMap attributes;
    attributes.Set("idControl", kControl);
    ControlItemTimeGraph* graph = MakeGraph(attributes);
    ASSERT_NE(graph, nullptr);
    // The control parameter decides the state at the start: it is true, so no toggle is needed.
    EXPECT_FALSE(graph->IsPaused());
    now = 5000;
    graph->Sample();
    now = 20000;
    graph->Sample();
    EXPECT_EQ(Series(graph, 0).points.GetCount(), 2u);
    Store(kControl, L"value", mv::Value(false));
    // The change arrives as a notification, so the graph pauses only once events have run.
    EXPECT_TRUE(guitest::WaitFor([&] { return graph->IsPaused(); }));
    EXPECT_EQ(Series(graph, 0).points.GetCount(), 2u);  // frozen
    // The clock must move before the parameter is stored, because the notification takes a sample
    // at once with the time it finds.
    now = 60000;
    Store(kControl, L"value", mv::Value(true));
    // Running again: cleared, and the notification's own step starts the
    // axis at 0.
    EXPECT_TRUE(guitest::WaitFor([&] { return !graph->IsPaused(); }));
    // The test did not call Sample here; this point comes from the notification.
    EXPECT_EQ(Series(graph, 0).points.GetCount(), 1u);
    double x = -1, y = -1;
    ASSERT_TRUE(Series(graph, 0).points.GetXY(0, x, y));
    // A restart by parameter begins a new time axis, unlike the menu's toggle. On the old axis,
    // begun at 5 s, the point would lie at (60 - 5) / 30, about 1.83.
    EXPECT_EQ(x, 0.0);
}

// The graph starts paused: its plot says so, and how to start it where the
// context menu does; running, it shows the curves alone.
TEST_F(TimeGraphItem, APausedGraphSaysSoOnItsPlot) {
    // Draws the plot into a bitmap of its client size, without needing it on screen. The white
    // background makes untouched pixels equal in each picture, and the bitmap is taken out of the
    // DC before it is read.
    auto paint = [](XYGraphWithMeanValue* plot) {
        wxBitmap bitmap(plot->GetClientSize());
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        plot->OnPaint(dc);
        dc.SelectObject(wxNullBitmap);
        return bitmap.ConvertToImage();
    };
    // The sizes are compared first, which keeps the byte comparison inside both buffers; an image
    // holds three bytes per pixel.
    auto differs = [](const wxImage& a, const wxImage& b) {
        return a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight() ||
               !std::equal(a.GetData(), a.GetData() + 3 * a.GetWidth() * a.GetHeight(), b.GetData());
    };
    const wxString byMenu = L"Paused: untick Pause in the context menu to start";

    ControlItemTimeGraph* menuGraph = MakeGraph(PropertyMap());
    ASSERT_NE(menuGraph, nullptr);
    ASSERT_TRUE(menuGraph->IsPaused());
    EXPECT_EQ(menuGraph->GetGraph()->GetNote(), byMenu);
    const wxImage paused = paint(menuGraph->GetGraph());
    menuGraph->TogglePause();
    EXPECT_EQ(menuGraph->GetGraph()->GetNote(), L"");
    const wxImage running = paint(menuGraph->GetGraph());
    EXPECT_TRUE(differs(paused, running)) << "the note is not drawn";
    menuGraph->TogglePause();
    EXPECT_EQ(menuGraph->GetGraph()->GetNote(), byMenu);
    // Paused again, the plot must give the very same picture. That also shows that the difference
    // above comes from the note and not from drawing that varies.
    EXPECT_FALSE(differs(paint(menuGraph->GetGraph()), paused));

    // Run by a parameter: no menu to name.
    AddParameter(kControl, {{"value", mv::Value(false)}});
    PropertyMap attributes;
    attributes.Set("idControl", kControl);
    ControlItemTimeGraph* controlled = MakeGraph(attributes);
    ASSERT_NE(controlled, nullptr);
    ASSERT_TRUE(controlled->IsPaused());
    EXPECT_EQ(controlled->GetGraph()->GetNote(), L"Paused");
    Store(kControl, L"value", mv::Value(true));
    EXPECT_TRUE(guitest::WaitFor([&] { return !controlled->IsPaused(); }));
    EXPECT_EQ(controlled->GetGraph()->GetNote(), L"");
    Store(kControl, L"value", mv::Value(false));
    EXPECT_TRUE(guitest::WaitFor([&] { return controlled->IsPaused(); }));
    EXPECT_EQ(controlled->GetGraph()->GetNote(), L"Paused");
}

// A note wider than the plot breaks at its blanks into lines that fit, in
// the order of its words; a narrower plot takes more lines.
TEST_F(TimeGraphItem, ANoteWiderThanThePlotBreaksIntoLines) {
    ControlItemTimeGraph* graph = MakeGraph(PropertyMap());
    ASSERT_NE(graph, nullptr);
    XYGraphWithMeanValue* plot = graph->GetGraph();
    const wxString note = L"Angehalten: zum Starten Pause im Kontextmen\u00fc abw\u00e4hlen";
    plot->SetNote(note);
    // Measured with the plot's own font, so the widths below fit whatever font the platform
    // supplies.
    const int whole = plot->GetTextExtent(note).GetWidth();
    size_t lastCount = 0;
    // From wide to narrow: the first width holds the whole note, and each later one must give more
    // lines than the one before.
    for (int width : {whole + 10, whole * 2 / 3, whole / 3}) {
        SCOPED_TRACE(width);
        const std::vector<wxString> lines = plot->GetNoteLines(width);
        ASSERT_FALSE(lines.empty());
        EXPECT_GT(lines.size(), lastCount);
        lastCount = lines.size();
        wxString joined;
        for (const wxString& line : lines) {
            EXPECT_LE(plot->GetTextExtent(line).GetWidth(), width) << line;
            joined << (joined.empty() ? L"" : L" ") << line;
        }
        // Joined with single blanks, the lines must give the note again, so no word is lost, split
        // or moved.
        EXPECT_EQ(joined, note);
    }
}

TEST_F(TimeGraphItem, SamplingRateOrTimeFrameThatIsNoPeriodIsRefused) {
    // Covers zero, negative values, values that are not finite, and 0.0005 s, which is positive
    // but only half a millisecond.
    for (const wchar_t* rate : {L"0", L"-1", L"nan", L"inf", L"-inf", L"0.0005"}) {
        SCOPED_TRACE(wxString(rate));
        PropertyMap attributes;
        attributes.Set("samplingRate", rate);
        ControlItemTimeGraph* graph = MakeGraph(attributes);
        // A refused rate still gives an object. It is marked invalid, carries the error text and
        // has no timer running.
        ASSERT_NE(graph, nullptr);
        EXPECT_FALSE(graph->IsValid());
        EXPECT_EQ(graph->GetErrorText(), L"E1009 Missing mandatory attribute 'samplingRate'!");
        EXPECT_FALSE(graph->IsTimerRunning());
        graph->Destroy();
    }
    // A window length that is no length keeps the one before, at start and
    // at a change; a good one sets the buffer.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The parameter holds the bad value before the graph is made, so the default of 30 s and its
    // 600 points must stand.
    for (double bad : {0.0, -5.0, nan, inf}) {
        SCOPED_TRACE(bad);
        AddParameter(kTime, {{"value", mv::Value(bad)}});
        PropertyMap attributes;
        attributes.Set("idTime", kTime);
        ControlItemTimeGraph* graph = MakeGraph(attributes);
        ASSERT_NE(graph, nullptr);
        ASSERT_TRUE(graph->IsValid());
        EXPECT_EQ(graph->GetTimeFrame(), 30.0);
        EXPECT_EQ(Series(graph, 0).points.GetCapacity(), 600u);
        // 10 s at 0.05 s per sample gives room for 200 points. The graph has to change its buffer
        // while it exists, not only at construction.
        Store(kTime, L"value", mv::Value(10.0));
        EXPECT_TRUE(guitest::WaitFor([&] { return graph->GetTimeFrame() == 10.0; }));
        EXPECT_EQ(Series(graph, 0).points.GetCapacity(), 200u);
        Store(kTime, L"value", mv::Value(bad));
        // Nothing is expected to change, so there is no condition to wait for. The notification is
        // given time to arrive before the old length is checked.
        Settle();
        EXPECT_EQ(graph->GetTimeFrame(), 10.0);
        EXPECT_EQ(Series(graph, 0).points.GetCapacity(), 200u);
        // Removes this graph before the next round sets the same time parameter again.
        graph->Destroy();
    }
}

TEST_F(TimeGraphItem, MeanOfAnEmptyWindowWritesNothing) {
    PropertyMap attributes;
    attributes.Set("idmean1", kMean1);
    ControlItemTimeGraph* graph = MakeGraph(attributes);
    ASSERT_NE(graph, nullptr);
    graph->TogglePause();
    // The series' parameter is gone: the window holds no sample.
    document->GetParameterVector()->Remove(kSeries1);
    graph->Sample();
    EXPECT_EQ(Series(graph, 0).points.GetCount(), 0u);
    // With no points there is no mean, and the parameter must keep its 123 instead of getting a 0.
    EXPECT_EQ(document->GetParameterDouble(kMean1, L"value", 0.0), 123.0);
}

TEST_F(TimeGraphItem, MissingSeriesNeverWritesZeroAsItsMean) {
    PropertyMap attributes;
    attributes.Set("id2", kMissing);
    attributes.Set("idmean1", kMean1);
    attributes.Set("idmean2", kMean2);
    ControlItemTimeGraph* graph = MakeGraph(attributes);
    ASSERT_NE(graph, nullptr);
    graph->TogglePause();
    graph->Sample();
    // A second point 100 ms later shows that the missing series does not hold up the other one:
    // that one has two points of 10 and a mean of 10.
    now = 100;
    graph->Sample();
    EXPECT_EQ(Series(graph, 0).points.GetCount(), 2u);
    EXPECT_EQ(Series(graph, 1).points.GetCount(), 0u);
    EXPECT_EQ(document->GetParameterDouble(kMean1, L"value", 0.0), 10.0);
    EXPECT_EQ(document->GetParameterDouble(kMean2, L"value", 0.0), 456.0);
    EXPECT_TRUE(graph->GetGraph()->IsMeanValueEnabled(1));
    // The mean of series 1 is switched on but has no value, so the getter hands back the default
    // it was given. NaN is used because no real mean could be mistaken for it.
    EXPECT_TRUE(std::isnan(graph->GetGraph()->GetMeanValue(1, std::numeric_limits<double>::quiet_NaN())));
}

TEST_F(TimeGraphItem, SlowPeriodSamplesFromATimerNotASleep) {
    PropertyMap attributes;
    attributes.Set("samplingRate", L"1.5");
    ControlItemTimeGraph* graph = MakeGraph(attributes);
    ASSERT_NE(graph, nullptr);
    ASSERT_TRUE(graph->IsValid());
    graph->TogglePause();
    // With a period of 1.5 s the call only arranges the sample and returns. The point appears
    // later, while the wait lets events run.
    graph->Sample();
    // Back at once, the sample still to come.
    EXPECT_EQ(Series(graph, 0).points.GetCount(), 0u);
    EXPECT_TRUE(guitest::WaitFor([&] { return Series(graph, 0).points.GetCount() >= 1u; }))
        << "the delayed sample never came";
}

TEST_F(TimeGraphItem, GraphsReadNoIdZero) {
    PropertyMap attributes;
    // Leaves a gap: the first and third ids are set and the second is not.
    attributes.Set("id3", kSeries2);
    ControlItemTimeGraph* graph = MakeGraph(attributes);
    ASSERT_NE(graph, nullptr);
    // Forgets the reads made during construction, so that the list holds only those of
    // RequestValue.
    document->reads.clear();
    graph->RequestValue();
    EXPECT_TRUE(document->reads.empty()) << "a paused graph asked for values";
    graph->TogglePause();
    graph->RequestValue();
    // Order and number both count: the unset second id is skipped instead of being read as 0, and
    // the closing id comes last, after the series' values were asked for.
    const std::vector<uint32_t> expected = {kSeries1, kSeries2, SPF::Id::kTimeGraphBatchEnd};
    EXPECT_EQ(document->reads, expected);
}

TEST_F(TimeGraphItem, WithoutADocumentTheGraphIsInvalid) {
    // The null pointer stands in the document's place. Creation still returns an item, which
    // reports the reason through its error text.
    ControlItem* graph = Create(L"TimeGraph", PropertyMap(), nullptr);
    ASSERT_NE(graph, nullptr);
    EXPECT_FALSE(graph->IsValid());
    EXPECT_EQ(graph->GetErrorText(), L"E1007 No document for control item!");
}

}  // namespace
