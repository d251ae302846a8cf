// The pie chart drawn into a memory bitmap: slice angles from known values,
// every slice in its colour where it lies, labels that never overlap, and
// the control redrawing when its shared data change.

#include "gui/piechart.h"

#include "drawingtest.h"
#include "guifixture.h"

#include <wx/dcmemory.h>

#include <cmath>

namespace {

using drawingtest::PixelAt;
using drawingtest::Rgb;
using drawingtest::ToRgb;

// The sine and cosine in PixelAtAngle take radians, so its degrees are scaled by kPi / 180.
constexpr double kPi = 3.14159265358979323846;
const wxColour kRed(247, 70, 74);
const wxColour kTeal(70, 191, 189);
const wxColour kYellow(245, 242, 66);
const wxColour kGrey(148, 159, 177);

class PieChart : public GuiTest {};

// The pixel at `fraction` of the radius, `degrees` clockwise from twelve.
Rgb PixelAtAngle(const wxImage& image, const wxPieChartCtrl::Layout& l, double degrees, double fraction) {
    // Angles start at twelve and run clockwise, so x takes the sine and y subtracts the cosine,
    // because image rows grow downward. With r = 80, 90 degrees gives the point 80 pixels right of
    // the centre and 180 degrees the point 80 pixels below it. A fraction above 1 lands outside
    // the pie.
    const double r = l.radius * fraction;
    const int x = static_cast<int>(std::lround(l.centre.m_x + r * std::sin(degrees * kPi / 180)));
    const int y = static_cast<int>(std::lround(l.centre.m_y - r * std::cos(degrees * kPi / 180)));
    return PixelAt(image, x, y);
}

// The bitmap is there just to give the DC a surface for measuring text; nothing is drawn on it.
// The font and size must match those in Draw, or the layout returned here would not describe the
// picture that the probes read.
wxPieChartCtrl::Layout LayoutOf(const std::vector<wxChartSliceData>& slices, const wxSize& size) {
    wxBitmap bitmap(size, 24);
    wxMemoryDC dc(bitmap);
    dc.SetFont(*wxNORMAL_FONT);
    return wxPieChartCtrl::ComputeLayout(slices, size, dc);
}

// Paints with the same font and size as LayoutOf, so a centre and radius from there can be used to
// find pixels in this image.
wxImage Draw(const std::vector<wxChartSliceData>& slices, const wxSize& size) {
    return drawingtest::DrawToImage(size, *wxWHITE, [&](wxDC& dc) {
        dc.SetFont(*wxNORMAL_FONT);
        wxPieChartCtrl::Draw(slices, dc, size, *wxWHITE, *wxBLACK);
    });
}

TEST_F(PieChart, SliceAnglesFollowTheValues) {
    struct Case {
        std::vector<double> values;
        std::vector<std::pair<double, double>> angles;
    };
    // An angle is the running share of the sum times 360. For 3, 0, 1 the sum is 4: the first
    // slice ends at 3/4 * 360 = 270, the zero slice starts and ends there but keeps its entry, and
    // the last fills up to 360. When the values sum to 0 there is no share to compute, and the
    // angles must stay 0.
    const std::vector<Case> cases = {
        {{1, 1, 2}, {{0, 90}, {90, 180}, {180, 360}}},
        {{3, 0, 1}, {{0, 270}, {270, 270}, {270, 360}}},
        {{5}, {{0, 360}}},
        {{0, 0}, {{0, 0}, {0, 0}}},
    };
    for (const Case& c : cases) {
        std::vector<wxChartSliceData> slices;
        for (double v : c.values) slices.emplace_back(v, kRed, wxString());
        const wxPieChartCtrl::Layout l = LayoutOf(slices, wxSize(200, 200));
        // Stops the test here on a mismatch, since the loop below indexes l.slices by the expected
        // count.
        ASSERT_EQ(l.slices.size(), c.angles.size());
        for (size_t i = 0; i < c.angles.size(); ++i) {
            EXPECT_DOUBLE_EQ(l.slices[i].startAngle, c.angles[i].first) << "slice " << i;
            EXPECT_DOUBLE_EQ(l.slices[i].endAngle, c.angles[i].second) << "slice " << i;
        }
    }
}

TEST_F(PieChart, EachSliceIsPaintedWhereItLies) {
    const std::vector<wxChartSliceData> slices = {
        {1, kRed, wxString()}, {1, kTeal, wxString()}, {2, kYellow, wxString()}};
    // Wider than high, so a centre or radius taken from the wrong dimension would move the probes
    // off their slices.
    const wxSize size(240, 200);
    const wxImage image = Draw(slices, size);
    const wxPieChartCtrl::Layout l = LayoutOf(slices, size);
    // Keeps the probes clear of the blended edges. At radius 50 and depth 0.3, a probe 5 degrees
    // from an edge is 50 * 0.3 * sin(5), about 1.3 pixels, away from it.
    ASSERT_GT(l.radius, 50);
    // Inside each slice, a few degrees from its edges and at two depths.
    struct Probe {
        double degrees;
        wxColour colour;
    };
    // The values 1, 1, 2 put the edges at 90, 180 and 360 degrees, and the probes sit 5 degrees to
    // either side of them as well as further inside.
    for (const Probe& p : {Probe{5, kRed}, Probe{45, kRed}, Probe{85, kRed}, Probe{95, kTeal}, Probe{175, kTeal},
                           Probe{185, kYellow}, Probe{270, kYellow}, Probe{355, kYellow}})
        for (double depth : {0.3, 0.85})
            EXPECT_EQ(PixelAtAngle(image, l, p.degrees, depth), ToRgb(p.colour))
                << p.degrees << " degrees at " << depth;
    // Outside the pie the background stays.
    EXPECT_EQ(PixelAtAngle(image, l, 45, 1.1), ToRgb(*wxWHITE));
}

TEST_F(PieChart, EdgesAreAntiAliased) {
    // An edge at 45 degrees crosses pixels, which take colours between the
    // two slices'.
    const std::vector<wxChartSliceData> slices = {{1, kRed, wxString()}, {7, kTeal, wxString()}};
    // One part of eight ends at 360 / 8 = 45 degrees, which is the edge sampled below.
    const wxSize size(200, 200);
    const wxImage image = Draw(slices, size);
    const wxPieChartCtrl::Layout l = LayoutOf(slices, size);
    int blended = 0;
    // Sampling at several depths, and one degree to either side, allows for the rounding to whole
    // pixels, which can miss the edge at a single point.
    for (double depth = 0.2; depth < 0.9; depth += 0.1)
        for (double degrees : {44.0, 45.0, 46.0}) {
            const Rgb c = PixelAtAngle(image, l, degrees, depth);
            // A pixel that is exactly neither slice colour counts as blended.
            if (!(c == ToRgb(kRed)) && !(c == ToRgb(kTeal)))
                ++blended;
        }
    EXPECT_GT(blended, 0) << "no blended pixels along the edge";
}

TEST_F(PieChart, LabelsNeverOverlap) {
    // Many thin slices bunched on one side all want the same place.
    std::vector<wxChartSliceData> slices;
    // The big slice takes 1000 of 1012, so the twelve thin ones share about 4.3 degrees, roughly
    // 0.36 each, just before twelve o'clock.
    slices.emplace_back(1000, kGrey, L"big");
    for (int i = 0; i < 12; ++i) slices.emplace_back(1, kRed, wxString::Format(L"class %d", i));
    for (const wxSize& size : {wxSize(400, 300), wxSize(300, 120)}) {
        const wxPieChartCtrl::Layout l = LayoutOf(slices, size);
        int shown = 0;
        for (size_t i = 0; i < l.labels.size(); ++i) {
            // An empty rectangle marks a label that was left out for lack of room, so it has no
            // place to check.
            if (l.labels[i].IsEmpty())
                continue;
            ++shown;
            EXPECT_TRUE(wxRect(wxPoint(0, 0), size).Contains(l.labels[i])) << "label " << i << " outside";
            // Starting at i + 1 compares a pair once and keeps a label from being tested against
            // itself.
            for (size_t j = i + 1; j < l.labels.size(); ++j)
                if (!l.labels[j].IsEmpty()) {
                    EXPECT_FALSE(l.labels[i].Intersects(l.labels[j])) << "labels " << i << " and " << j;
                }
            // Never over the pie either.
            const wxRect pie(static_cast<int>(l.centre.m_x - l.radius), 0, static_cast<int>(2 * l.radius),
                             size.GetHeight());
            // The pie rectangle spans the full height, so a label has to lie wholly to the left or
            // right of the pie; a place above or below it would fail too.
            EXPECT_FALSE(l.labels[i].Intersects(pie)) << "label " << i << " over the pie";
        }
        // A layout that dropped every label would pass the checks above, so some must remain.
        EXPECT_GT(shown, 3);
    }
}

TEST_F(PieChart, TheControlFollowsItsSharedData) {
    drawingtest::FramePtr frame = drawingtest::MakeFrame();
    wxPieChartData::Ptr data = wxPieChartData::Make();
    data->AppendSlice({1, kRed, L"a"});
    auto* chart = new wxPieChartCtrl(frame.get(), wxID_ANY, data, wxDefaultPosition, wxSize(200, 200));
    // Compares the pointers: the chart holds the same data object, not a copy, which is why the
    // SetSlices below is visible through it.
    EXPECT_EQ(chart->GetData(), data);
    data->SetSlices({{1, kTeal, L"b"}, {3, kYellow, L"c"}});
    EXPECT_EQ(chart->GetData()->GetSlices().size(), 2u);
    // A chart destroyed before its data leaves no observer behind.
    chart->Destroy();
    frame.reset();
    guitest::Yield();
    // The data outlive the chart, and this change notifies whoever still observes them. An
    // observer left registered by the chart would be called after its window is gone.
    data->AppendSlice({2, kGrey, L"d"});
    EXPECT_EQ(data->GetSlices().size(), 3u);
}

}  // namespace

namespace {

// A repaint copies the kept picture; new slices, a new size or new colours
// draw it anew.
TEST_F(PieChart, RepaintsCopyThePictureUntilSomethingChanges) {
    drawingtest::FramePtr frame = drawingtest::MakeFrame();
    wxPieChartData::Ptr data = wxPieChartData::Make();
    data->SetSlices({{1, kRed, L"a"}, {3, kTeal, L"b"}});
    auto* chart = new wxPieChartCtrl(frame.get(), wxID_ANY, data, wxDefaultPosition, wxSize(200, 200));
    ASSERT_TRUE(drawingtest::ShowAndSettle(frame.get()));
    // Forces repaints until the draw counter reaches the given number. The counter tells drawing
    // the picture from copying it, which a look at the pixels could not.
    auto paintedOnce = [&](unsigned draws) {
        return guitest::WaitFor([&] {
            chart->Refresh();
            chart->Update();
            return chart->GetPictureDraws() >= draws;
        });
    };
    ASSERT_TRUE(paintedOnce(1)) << "the chart never painted";
    const unsigned first = chart->GetPictureDraws();
    // Yield lets queued paints run as well, so a late redraw would show in the counter before it
    // is compared.
    for (int i = 0; i < 5; ++i) {
        chart->Refresh();
        chart->Update();
        guitest::Yield();
    }
    EXPECT_EQ(chart->GetPictureDraws(), first) << "an unchanged chart drew its picture again";
    // The thresholds build on the count taken before the changes: first + 1 after the slices,
    // first + 2 after the size, first + 3 after the background.
    data->SetSlices({{2, kYellow, L"c"}});
    ASSERT_TRUE(paintedOnce(first + 1)) << "new slices were not drawn";
    chart->SetSize(wxSize(180, 160));
    ASSERT_TRUE(paintedOnce(first + 2)) << "a new size was not drawn";
    chart->SetBackgroundColour(*wxLIGHT_GREY);
    ASSERT_TRUE(paintedOnce(first + 3)) << "a new background was not drawn";
}

}  // namespace
