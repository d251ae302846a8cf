/*
 * Checks how a small graph control turns series of value pairs into pixels, at two levels. Some
 * tests run the point mapping alone through an evaluator and compare integer coordinates; others
 * paint the control into an image and probe single pixels, so expected positions from the first
 * kind explain those in the second. The fixture keeps one 110 by 110 control whose plot rectangle
 * is (5, 5, 99, 99), and most coordinates below follow from that size. The evaluator needs its
 * rectangle and series set before points are fed to it.
 */
#include "gui/xygraph.h"

#include "drawingtest.h"
#include "guifixture.h"

#include <wx/panel.h>

#include <cmath>
#include <vector>

namespace {

using drawingtest::PixelAt;
using drawingtest::Rgb;

// The frame is held by a smart pointer while the panel and graph are plain pointers, because
// wxWidgets destroys child windows along with their parent. Changing the control's size shifts
// nearly every expected pixel.
class XYGraph : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        m_frame = drawingtest::MakeFrame();
        m_panel = new wxPanel(m_frame.get());
        m_graph = new mvx::XYGraphControl(m_panel, wxID_ANY, "graph", wxDefaultPosition, wxSize(110, 110));
        // Blank areas are later compared with exact white, so the background must not depend on
        // the system theme.
        m_graph->SetBackgroundColour(*wxWHITE);
    }

    // The image starts in (1, 2, 3), a colour no test expects, so a pixel the control leaves
    // unpainted fails its check instead of passing as background.
    wxImage Paint(wxRect* plot = nullptr) {
        return drawingtest::DrawToImage(wxSize(110, 110), wxColour(1, 2, 3), [&](wxDC& dc) {
            const wxRect r = m_graph->OnPaint(dc);
            if (plot)
                *plot = r;
        });
    }

    // Walks the stored points through an evaluator as large as the series' capacity, so none is
    // skipped. The result is copied into a vector because the evaluator's buffer is local to this
    // call.
    std::vector<wxPoint> Polyline(unsigned index, const wxRect& plot) {
        const mvx::XYGraphSeries* series = m_graph->GetSeries(index);
        mvx::PolygonEvaluator evaluator(series->points.GetCapacity());
        evaluator.SetRect(plot);
        evaluator.SetSeries(series);
        series->points.ForEach(evaluator);
        return std::vector<wxPoint>(evaluator.GetPoints(), evaluator.GetPoints() + evaluator.GetCount());
    }

    // The points span the range a fresh series has, -1 to 1 on both axes, so they land on two
    // opposite corners and the middle of the plot.
    void AddDiagonal(unsigned index) {
        m_graph->AddPoint(index, -1, -1);
        m_graph->AddPoint(index, 0, 0);
        m_graph->AddPoint(index, 1, 1);
    }

    drawingtest::FramePtr m_frame;
    wxPanel* m_panel = nullptr;
    mvx::XYGraphControl* m_graph = nullptr;
};

const Rgb kRed{255, 0, 0};
const Rgb kBlack{0, 0, 0};
const Rgb kWhite{255, 255, 255};
const Rgb kLightGrey{192, 192, 192};

TEST_F(XYGraph, PointsMapIntoThePlotRectangle) {
    AddDiagonal(0);
    wxRect plot;
    Paint(&plot);
    EXPECT_EQ(plot, wxRect(5, 5, 99, 99));
    // x = 5 + trunc(99 (x + 1) / 2); y runs over the 99 rows of the plot:
    // y min on its last row, y max on its first, inside the clip.
    EXPECT_EQ(Polyline(0, plot), (std::vector<wxPoint>{{5, 103}, {54, 54}, {104, 5}}));
}

TEST_F(XYGraph, ZeroRangeScalesByThePlotSize) {
    // With minimum equal to maximum there is no span to divide by. The raw value is then
    // multiplied by the plot size and the minimum is not subtracted: 99 x 0.5 = 49.5, cut to 49,
    // and a quarter of the height gives 24 rows up from 103.
    m_graph->SetSeriesRange(0, 2, 3, 2, 3);
    m_graph->AddPoint(0, 0.5, 0.25);
    const wxRect plot(5, 5, 99, 99);
    EXPECT_EQ(Polyline(0, plot), (std::vector<wxPoint>{{5 + 49, 103 - 24}}));
}

TEST_F(XYGraph, FarAndMissingValuesStayDefined) {
    // Converting a double that does not fit, or a NaN, to int is undefined in C++, so the mapping
    // has to catch both first. Pixel rows grow downwards, which is why a hugely negative y gives a
    // large positive row.
    m_graph->AddPoint(0, 1e300, -1e300);
    m_graph->AddPoint(0, std::nan(""), 0);
    const std::vector<wxPoint> points = Polyline(0, wxRect(5, 5, 99, 99));
    ASSERT_EQ(points.size(), 2u);
    EXPECT_GT(points[0].x, 100000);
    EXPECT_GT(points[0].y, 100000);
    EXPECT_LT(points[1].x, -100000);
}

TEST_F(XYGraph, EmptyGraphShowsFrameAndGrid) {
    const wxImage image = Paint();
    for (int at : {1, 50, 108}) {
        EXPECT_EQ(PixelAt(image, at, 0), kBlack) << at;
        EXPECT_EQ(PixelAt(image, at, 109), kBlack) << at;
        EXPECT_EQ(PixelAt(image, 0, at), kBlack) << at;
        EXPECT_EQ(PixelAt(image, 109, at), kBlack) << at;
    }
    EXPECT_EQ(PixelAt(image, 2, 50), kWhite);
    // Grid lines at 5 + i x 99 / 10 in both directions.
    for (int i = 0; i <= 10; ++i) {
        // Integer division gives 5, 14, 24 and so on up to 104. Neither row nor column 50 is among
        // them, so each probe meets just the one line it is meant to test.
        const int at = 5 + i * 99 / 10;
        EXPECT_EQ(PixelAt(image, at, 50), kLightGrey) << at;
        EXPECT_EQ(PixelAt(image, 50, at), kLightGrey) << at;
    }
    EXPECT_EQ(PixelAt(image, 7, 7), kWhite);

    // Zero divisions turn the grid off, leaving everything inside the one-pixel frame in the
    // background colour.
    m_graph->SetGridDivisions(0);
    const wxImage plain = Paint();
    for (int y = 1; y < 109; ++y)
        for (int x = 1; x < 109; ++x)
            ASSERT_EQ(PixelAt(plain, x, y), kWhite) << x << "," << y;
}

TEST_F(XYGraph, CurveEndsInACrossInsideTheClip) {
    m_graph->SetGridDivisions(0);
    m_graph->SetSeriesColour(0, *wxRED);
    AddDiagonal(0);
    const wxImage image = Paint();
    // The polyline's pixels, both segments, from (5, 103) over (54, 54).
    for (int x = 5; x <= 54; ++x)
        ASSERT_EQ(PixelAt(image, x, 103 - (x - 5)), kRed) << x;
    EXPECT_EQ(PixelAt(image, 6, 103), kWhite);
    // The second segment goes 50 columns across but 49 rows up, so at column 79 the exact height
    // is 29.5. Either rounding is accepted, but not both pixels or neither.
    EXPECT_NE(PixelAt(image, 79, 29) == kRed, PixelAt(image, 79, 30) == kRed);  // one pixel per column
    // The cross at the last point (104, 5): its arms run along row 5 and
    // column 104, the top row and right column of the clip.
    EXPECT_EQ(PixelAt(image, 100, 5), kRed);
    EXPECT_EQ(PixelAt(image, 104, 8), kRed);
    EXPECT_EQ(PixelAt(image, 100, 4), kWhite);  // outside the clip

    m_graph->SetShowEndMarker(false);
    const wxImage bare = Paint();
    EXPECT_EQ(PixelAt(bare, 100, 5), kWhite);
    EXPECT_EQ(PixelAt(bare, 54, 54), kRed);
    EXPECT_EQ(PixelAt(bare, 104, 5), kRed);
}

// A paint keeps the curves it drew for the next one; every change of the
// series shows in the next paint all the same.
TEST_F(XYGraph, EachPaintShowsTheSeriesAsTheyAreNow) {
    const Rgb kBlue{0, 0, 255};
    m_graph->SetGridDivisions(0);
    m_graph->SetShowEndMarker(false);
    m_graph->SetSeriesColour(0, *wxRED);
    AddDiagonal(0);
    EXPECT_EQ(PixelAt(Paint(), 30, 78), kRed);
    // The second paint of unchanged data can use the kept curve and must look the same.
    EXPECT_EQ(PixelAt(Paint(), 30, 78), kRed);

    m_graph->SetSeriesColour(0, *wxBLUE);
    EXPECT_EQ(PixelAt(Paint(), 30, 78), kBlue);

    // (0, 0) moves to (29, 79), (1, 1) to (54, 54).
    m_graph->SetSeriesRange(0, -1, -1, 3, 3);
    const wxImage shrunk = Paint();
    EXPECT_EQ(PixelAt(shrunk, 29, 79), kBlue);
    EXPECT_EQ(PixelAt(shrunk, 79, 29), kWhite);

    // Clearing drops the points but keeps range and colour: the level line added next is still
    // blue, and y = 1 still falls on row 54.
    m_graph->ClearSeries();
    EXPECT_EQ(PixelAt(Paint(), 29, 79), kWhite);

    m_graph->AddPoint(0, -1, 1);
    m_graph->AddPoint(0, 1, 1);
    const wxImage level = Paint();
    EXPECT_EQ(PixelAt(level, 20, 54), kBlue);
    EXPECT_EQ(PixelAt(level, 29, 79), kWhite);

    // A width of 3 centred on row 54 also covers row 55.
    m_graph->SetSeriesLineWidth(0, 3);
    EXPECT_EQ(PixelAt(Paint(), 20, 55), kBlue);

    m_graph->SetBackgroundColour(*wxBLACK);
    EXPECT_EQ(PixelAt(Paint(), 70, 70), kBlack);
}

TEST_F(XYGraph, SeriesIndexBeyondThreeIsIgnored) {
    m_graph->AddPoint(4, 0, 0);
    m_graph->SetSeriesRange(4, 0, 0, 1, 1);
    m_graph->SetSeriesColour(7, *wxRED);
    m_graph->SetSeriesLineWidth(4, 3);
    EXPECT_EQ(m_graph->GetSeries(4), nullptr);
    // Confirms that the ignored index 4 did not spill its point into one of the four real series.
    for (unsigned i = 0; i < 4; ++i)
        EXPECT_EQ(m_graph->GetSeries(i)->points.GetCount(), 0u);
}

TEST_F(XYGraph, FullSeriesDropsTheOldestPoint) {
    m_graph->ReserveSeries(2);
    m_graph->AddPoint(1, -1, -1);
    m_graph->AddPoint(1, 0, 0);
    m_graph->AddPoint(1, 1, 1);
    EXPECT_EQ(Polyline(1, wxRect(5, 5, 99, 99)), (std::vector<wxPoint>{{54, 54}, {104, 5}}));
    m_graph->ClearSeries();
    EXPECT_EQ(m_graph->GetSeries(1)->points.GetCount(), 0u);
    EXPECT_EQ(m_graph->GetSeries(1)->points.GetCapacity(), 2u);
}

TEST_F(XYGraph, EvaluatorStopsWithoutSeriesAndSkipsBeyondItsCapacity) {
    mvx::PolygonEvaluator evaluator(2);
    // A false result tells the walk to stop; without a series there is no range to map with.
    EXPECT_FALSE(evaluator.Process(0, 1, {0, 0}));
    EXPECT_EQ(evaluator.GetLastPoint(), wxPoint(0, 0));
    mvx::XYGraphSeries series;
    evaluator.SetSeries(&series);
    evaluator.SetRect(wxRect(0, 0, 11, 11));
    EXPECT_TRUE(evaluator.Process(0, 3, {-1, -1}));
    EXPECT_TRUE(evaluator.Process(1, 3, {1, 1}));
    // A point beyond the capacity still returns true, so the walk goes on, but it is not stored:
    // the last point stays (11, 0), not the middle of the rectangle.
    EXPECT_TRUE(evaluator.Process(2, 3, {0, 0}));
    EXPECT_EQ(evaluator.GetCount(), 2u);
    EXPECT_EQ(evaluator.GetLastPoint(), wxPoint(11, 0));
    EXPECT_FALSE(mvx::PolygonEvaluator(0).Process(0, 1, {0, 0}));
}

// The paint maps a whole list at once; it must give the points the walk
// one by one gives, for ordinary, degenerate, far and missing values and
// for more points than the evaluator holds.
TEST_F(XYGraph, AListMappedAtOnceGivesThePointsOfTheWalk) {
    struct Case {
        double xMin, yMin, xMax, yMax;
        std::vector<mv::DoubleValuePair> points;
        // Smaller than the number of points in the fourth case, which makes both routes drop the
        // surplus. The last case has its x range reversed, so larger values lie further left.
        uint32_t capacity;
    };
    const Case cases[] = {
        {-1, -1, 1, 1, {{-1, -1}, {0, 0}, {1, 1}, {0.3, -0.7}}, 10},
        {2, 3, 2, 3, {{0.5, 0.25}, {-4, 7}}, 10},
        {-1, -1, 1, 1, {{1e300, -1e300}, {std::nan(""), 0}, {0, std::nan("")}}, 10},
        {0, 0, 10, 10, {{1, 1}, {2, 4}, {3, 9}, {4, 16}, {5, 25}}, 3},
        {5, -2, -5, 2, {{-5, 2}, {5, -2}, {0.1, 0.1}}, 10},
    };
    const wxRect plot(5, 7, 99, 51);
    for (const Case& c : cases) {
        mvx::XYGraphSeries series;
        series.xMin = c.xMin, series.yMin = c.yMin, series.xMax = c.xMax, series.yMax = c.yMax;
        for (const mv::DoubleValuePair& point : c.points)
            series.points.Append(point.x, point.y);
        mvx::PolygonEvaluator walk(c.capacity), atOnce(c.capacity);
        for (mvx::PolygonEvaluator* e : {&walk, &atOnce}) {
            e->SetRect(plot);
            e->SetSeries(&series);
        }
        // Both routes report success even when points were dropped, so the vectors below must also
        // agree in length.
        ASSERT_TRUE(series.points.ForEach(walk));
        ASSERT_TRUE(atOnce.Evaluate(series.points));
        EXPECT_EQ(std::vector<wxPoint>(atOnce.GetPoints(), atOnce.GetPoints() + atOnce.GetCount()),
                  std::vector<wxPoint>(walk.GetPoints(), walk.GetPoints() + walk.GetCount()))
            << c.points.size() << " points, capacity " << c.capacity;
    }
    mvx::XYGraphSeries empty;
    mvx::PolygonEvaluator evaluator(4);
    evaluator.SetSeries(&empty);
    EXPECT_FALSE(evaluator.Evaluate(empty.points));
    empty.points.Append(0, 0);
    EXPECT_FALSE(mvx::PolygonEvaluator(0).Evaluate(empty.points));
    // The list now holds a point, so the missing series is what makes the call fail.
    evaluator.SetSeries(nullptr);
    EXPECT_FALSE(evaluator.Evaluate(empty.points));
}

TEST_F(XYGraph, CreatesAPlainWindow) {
    EXPECT_STREQ(m_graph->GetClassInfo()->GetClassName(), L"XYGraphControl");
    EXPECT_FALSE(m_graph->AcceptsFocus());
    EXPECT_EQ(m_graph->GetLabel(), "graph");
    EXPECT_FALSE(mvx::XYGraphControl().Create(nullptr, wxID_ANY));
}

}  // namespace
