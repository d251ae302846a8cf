// The bar chart drawn into a memory bitmap: bar heights from known values,
// the bars in their colour up to their height and not above, labels that
// never overlap, and new values shown after SetData.

#include "gui/barchart.h"

#include "drawingtest.h"
#include "guifixture.h"

#include <wx/dcmemory.h>
#include <wx/numformatter.h>

namespace {

using drawingtest::PixelAt;
using drawingtest::ToRgb;

class BarChart : public GuiTest {};

wxChartsCategoricalData Data(const std::vector<wxString>& labels, const std::vector<double>& values) {
    wxChartsCategoricalData data(labels);
    data.AddDataset(std::make_shared<wxChartsDoubleDataset>(L"Werte", values));
    return data;
}

wxBarChartCtrl::Layout LayoutOf(const wxChartsCategoricalData& data, const wxSize& size) {
    wxBitmap bitmap(size, 24);
    wxMemoryDC dc(bitmap);
    dc.SetFont(*wxNORMAL_FONT);
    return wxBarChartCtrl::ComputeLayout(data, size, dc);
}

wxImage Draw(const wxChartsCategoricalData& data, const wxSize& size) {
    return drawingtest::DrawToImage(size, *wxWHITE, [&](wxDC& dc) {
        dc.SetFont(*wxNORMAL_FONT);
        wxBarChartCtrl::Draw(data, dc, size, *wxWHITE, *wxBLACK);
    });
}

TEST_F(BarChart, BarHeightsFollowTheValues) {
    const wxSize size(400, 300);
    const wxChartsCategoricalData data = Data({L"a", L"b", L"c", L"d"}, {100, 50, 0, 25});
    const wxBarChartCtrl::Layout l = LayoutOf(data, size);
    EXPECT_DOUBLE_EQ(l.axisMax, 100);
    ASSERT_EQ(l.bars.size(), 4u);
    const int baseline = l.plot.y + l.plot.height;
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(l.bars[i].y + l.bars[i].height, baseline) << "bar " << i << " stands on the axis";
    EXPECT_EQ(l.bars[0].height, l.plot.height);
    EXPECT_NEAR(l.bars[1].height, l.plot.height / 2.0, 0.5);
    EXPECT_EQ(l.bars[2].height, 0);
    EXPECT_NEAR(l.bars[3].height, l.plot.height / 4.0, 0.5);

    const wxImage image = Draw(data, size);
    const wxColour bar = wxBarChartCtrl::kBarColour;
    for (size_t i : {size_t{0}, size_t{1}, size_t{3}}) {
        const wxRect& r = l.bars[i];
        const int x = r.x + r.width / 2;
        EXPECT_EQ(PixelAt(image, x, r.y + 1), ToRgb(bar)) << "top of bar " << i;
        EXPECT_EQ(PixelAt(image, x, baseline - 2), ToRgb(bar)) << "foot of bar " << i;
        if (r.y - 3 > l.plot.y) {
            EXPECT_NE(PixelAt(image, x, r.y - 3), ToRgb(bar)) << "above bar " << i;
        }
    }
    EXPECT_NE(PixelAt(image, l.bars[2].x + l.bars[2].width / 2, baseline - 3), ToRgb(bar)) << "a zero bar is flat";
}

TEST_F(BarChart, TheAxisEndsAtARoundValue) {
    struct Case {
        double highest;
        double axisMax;
    };
    for (const Case& c : {Case{0, 1}, Case{7, 10}, Case{3600, 5000}, Case{190, 200}, Case{2.2, 2.5}}) {
        const wxBarChartCtrl::Layout l = LayoutOf(Data({L"x"}, {c.highest}), wxSize(200, 200));
        EXPECT_DOUBLE_EQ(l.axisMax, c.axisMax) << c.highest;
    }
}

// Operating times: the axis ends at a round number of hours, its ticks at
// whole minutes.
TEST_F(BarChart, AnAxisOfSecondsEndsAtWholeHours) {
    struct Case {
        double highest;
        double axisMax;
    };
    for (const Case& c : {Case{2e6, 1000 * 3600.0}, Case{7200, 2 * 3600.0}, Case{7201, 2.5 * 3600}, Case{50, 50}}) {
        wxChartsCategoricalData data({L"x"});
        data.AddDataset(std::make_shared<wxChartsDoubleDataset>(L"Zeit", std::vector<double>{c.highest}, L"s"));
        const wxBarChartCtrl::Layout l = LayoutOf(data, wxSize(300, 300));
        EXPECT_DOUBLE_EQ(l.axisMax, c.axisMax) << c.highest;
        if (c.highest <= 3600)
            continue;
        for (double tick : l.ticks) {
            EXPECT_EQ(wxBarChartCtrl::TickText(tick, 1, L"s").Right(3), L":00")
                << c.highest << ": tick " << tick << " is no whole minute";
        }
    }
}

TEST_F(BarChart, LabelsNeverOverlap) {
    const wxChartsCategoricalData data =
        Data({L"0 - 10 % of the rated current", L"10 - 20 % of the rated current", L"20 - 50 %", L"50 - 80 %",
              L"80 - 100 %", L"100 - 120 %", L"above 120 % of the rated current"},
             {1, 2, 3, 4, 5, 6, 7});
    for (const wxSize& size : {wxSize(700, 300), wxSize(250, 150)}) {
        const wxBarChartCtrl::Layout l = LayoutOf(data, size);
        ASSERT_EQ(l.labelRects.size(), 7u);
        for (size_t i = 0; i + 1 < l.labelRects.size(); ++i)
            if (!l.labels[i].empty() && !l.labels[i + 1].empty()) {
                EXPECT_LT(l.labelRects[i].GetRight() + 1, l.labelRects[i + 1].GetLeft())
                    << size.x << ": labels " << i << " and " << i + 1;
            }
        // Value ticks at least a text line apart.
        wxBitmap bitmap(size, 24);
        wxMemoryDC dc(bitmap);
        dc.SetFont(*wxNORMAL_FONT);
        const double pixelsPerStep = l.plot.height / static_cast<double>(l.ticks.size() - 1);
        EXPECT_GE(pixelsPerStep, dc.GetCharHeight());
    }
}

// Labels laid out in one font, then in a larger one and in the first
// again: each label's place is as wide as the label in the font of that
// layout, and the cut labels still fit their slots.
TEST_F(BarChart, LabelsAreMeasuredInTheFontOfTheirLayout) {
    const wxChartsCategoricalData data =
        Data({L"0 - 10 % of the rated current", L"10 - 20 %", L"20 - 50 % of the rated current"}, {1, 2, 3});
    const wxSize size(360, 200);
    const wxFont normal = *wxNORMAL_FONT;
    const wxFont large = normal.Scaled(2.0f);
    for (const wxFont& font : {normal, large, normal}) {
        SCOPED_TRACE(font.GetPointSize());
        wxBitmap bitmap(size, 24);
        wxMemoryDC dc(bitmap);
        dc.SetFont(font);
        const wxBarChartCtrl::Layout l = wxBarChartCtrl::ComputeLayout(data, size, dc);
        ASSERT_EQ(l.labels.size(), 3u);
        const int slot = l.plot.width / 3;
        for (size_t i = 0; i < l.labels.size(); ++i) {
            int widest = 0;
            for (const wxString& line : wxSplit(l.labels[i], L'\n', 0))
                widest = std::max(widest, dc.GetTextExtent(line).GetWidth());
            EXPECT_EQ(l.labelRects[i].width, widest) << l.labels[i];
            EXPECT_LE(l.labelRects[i].width, slot) << l.labels[i];
        }
    }
}

// A narrow chart breaks its labels at their words: each word whole on its
// line, the label's height as many lines as it takes; only a word wider
// than its slot is cut.
TEST_F(BarChart, LabelsWrapAtTheirWordsBeforeTheyAreCut) {
    const std::vector<wxString> labels{L"Below 25 %", L"25 to 50 %", L"50 to 75 %", L"75 to 100 %",
                                       L"100 to 125 %", L"125 to 150 %", L"Above 150 %"};
    const wxChartsCategoricalData data = Data(labels, {1, 2, 3, 4, 5, 6, 7});
    wxBitmap bitmap(wxSize(1, 1), 24);
    wxMemoryDC dc(bitmap);
    dc.SetFont(*wxNORMAL_FONT);
    int widestWord = 0;
    for (const wxString& label : labels)
        for (const wxString& word : wxSplit(label, L' ', 0))
            widestWord = std::max(widestWord, dc.GetTextExtent(word).GetWidth());
    // Slots that hold the widest word but not a whole label.
    const int width = 7 * (widestWord + 8) + 90;
    const wxBarChartCtrl::Layout l = LayoutOf(data, wxSize(width, 260));
    ASSERT_EQ(l.labels.size(), labels.size());
    ASSERT_LT(l.plot.width / 7, dc.GetTextExtent(labels[4]).GetWidth()) << "the slots hold the labels on one line";
    for (size_t i = 0; i < labels.size(); ++i) {
        wxString joined = l.labels[i];
        joined.Replace(L"\n", L" ");
        EXPECT_EQ(joined, labels[i]) << "label " << i << " was cut";
        const int lines = static_cast<int>(wxSplit(l.labels[i], L'\n', 0).size());
        EXPECT_EQ(l.labelRects[i].height, lines * dc.GetCharHeight()) << labels[i];
        EXPECT_LE(l.labelRects[i].GetBottom(), 260) << labels[i];
    }
    // A word wider than its slot ends in an ellipsis.
    const wxBarChartCtrl::Layout cut = LayoutOf(Data({L"Overtemperature", L"b", L"c"}, {1, 2, 3}), wxSize(150, 200));
    EXPECT_TRUE(cut.labels[0].EndsWith(L"\u2026")) << cut.labels[0];
}

// The data set's name is no caption: the series is named by the view that
// shows the chart, in the program's language.
TEST_F(BarChart, DrawsNoCaptionAboveThePlot) {
    const wxSize size(400, 300);
    const wxChartsCategoricalData data = Data({L"a", L"b"}, {1, 2});
    const wxBarChartCtrl::Layout l = LayoutOf(data, size);
    const wxImage image = Draw(data, size);
    for (int y = 0; y < l.plot.y; ++y)
        for (int x = l.plot.x + 1; x < size.x; ++x)
            ASSERT_EQ(PixelAt(image, x, y), ToRgb(*wxWHITE)) << "text above the plot at " << x << "," << y;
}

TEST_F(BarChart, NewValuesAreShown) {
    drawingtest::FramePtr frame = drawingtest::MakeFrame();
    auto* chart = new wxBarChartCtrl(frame.get(), wxID_ANY, Data({L"a", L"b"}, {0, 0}), wxDefaultPosition,
                                     wxSize(200, 200));
    chart->SetData(Data({L"a", L"b"}, {4, 8}));
    EXPECT_EQ(wxBarChartCtrl::ValuesOf(chart->GetData()), (std::vector<double>{4, 8}));
}

}  // namespace

namespace {

// A repaint copies the kept picture; new data or a new size draw it anew.
TEST_F(BarChart, RepaintsCopyThePictureUntilSomethingChanges) {
    drawingtest::FramePtr frame = drawingtest::MakeFrame();
    auto* chart = new wxBarChartCtrl(frame.get(), wxID_ANY, Data({L"a", L"b"}, {1, 2}), wxDefaultPosition,
                                     wxSize(200, 200));
    ASSERT_TRUE(drawingtest::ShowAndSettle(frame.get()));
    auto paintedOnce = [&](unsigned draws) {
        return guitest::WaitFor([&] {
            chart->Refresh();
            chart->Update();
            return chart->GetPictureDraws() >= draws;
        });
    };
    ASSERT_TRUE(paintedOnce(1)) << "the chart never painted";
    const unsigned first = chart->GetPictureDraws();
    for (int i = 0; i < 5; ++i) {
        chart->Refresh();
        chart->Update();
        guitest::Yield();
    }
    EXPECT_EQ(chart->GetPictureDraws(), first) << "an unchanged chart drew its picture again";
    chart->SetData(Data({L"a", L"b"}, {4, 8}));
    ASSERT_TRUE(paintedOnce(first + 1)) << "new values were not drawn";
    chart->SetSize(wxSize(180, 160));
    ASSERT_TRUE(paintedOnce(first + 2)) << "a new size was not drawn";
}

// Ticks read as numbers do: no exponent, thousands grouped, the decimals
// the step needs, and the data set's unit.
TEST_F(BarChart, TicksAreWrittenAsTheUserReadsNumbers) {
    struct Case {
        double value;
        double step;
        const wchar_t* unit;
        wxString expected;
    };
    wxChar thousands = 0, decimal = wxNumberFormatter::GetDecimalSeparator();
    const bool grouped = wxNumberFormatter::GetThousandsSeparatorIfUsed(&thousands);
    const wxString k = grouped ? wxString(thousands) : wxString();
    const Case cases[] = {
        {5e9, 1e9, L"", L"5" + k + L"000" + k + L"000" + k + L"000"},
        {2e6, 5e5, L"h", L"2" + k + L"000" + k + L"000 h"},
        {2.5, 2.5, L"A", wxString(L"2") + decimal + L"5 A"},
        {0.75, 0.25, L"", wxString(L"0") + decimal + L"75"},
        {0, 100, L"", L"0"},
        // Operating times read as the tables show them.
        {2e6, 4e5, L"s", L"555:33:20"},
        {3600 * 120, 3600 * 20, L"s", L"120:00:00"},
        {59, 10, L"s", L"0:00:59"},
        {0, 1, L"s", L"0:00:00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wxBarChartCtrl::TickText(c.value, c.step, c.unit), c.expected) << c.value;
}

}  // namespace
