/*
 * Checks the geometry and the painting of the bar graph control. UpdateLayout splits a rectangle,
 * from the bottom upwards, into a bottom strip, the bar with its side borders, a gap, the label
 * with its sides and the rest on top; GetLayout hands out that split. The layout tests pass the
 * text size by hand, so their numbers do not depend on a font. The painting tests let Draw make
 * the layout and then read the pixels back from an image.
 */
#include "gui/bargraph.h"

#include "drawingtest.h"
#include "guifixture.h"

#include <wx/panel.h>

#include <limits>

namespace {

using drawingtest::PixelAt;
using drawingtest::Rgb;
using drawingtest::ToRgb;

class BarGraph : public GuiTest {
protected:
    // The panel is a child of m_frame and the graphs are children of the panel, so wxWidgets
    // deletes them along with the frame; the plain pointers own nothing.
    void SetUp() override {
        GuiTest::SetUp();
        m_frame = drawingtest::MakeFrame();
        m_panel = new wxPanel(m_frame.get());
    }
    mvx::BarGraphControl* MakeGraph(const wxSize& size = wxSize(100, 200), long style = 0) {
        return new mvx::BarGraphControl(m_panel, wxID_ANY, wxString(), wxDefaultPosition, size, style);
    }

    drawingtest::FramePtr m_frame;
    wxPanel* m_panel = nullptr;
};

TEST_F(BarGraph, LayoutOfAHalfBar) {
    mvx::BarGraphControl* graph = MakeGraph();
    graph->SetMaximum(100, false);
    graph->SetValue(50, false);
    ASSERT_TRUE(graph->UpdateLayout(wxRect(0, 0, 100, 200), 40, 13));
    const mvx::BarGraphLayout& l = graph->GetLayout();
    EXPECT_EQ(l.bottom, wxRect(0, 185, 100, 15));
    // W is 170 high; A = 170 - 15 - 13 = 142; 50 x 142 / 100 = 71.
    EXPECT_EQ(l.bar, wxRect(20, 114, 60, 71));
    // The border width is not set here, so 20 is the default: the bar keeps 100 - 2 x 20 = 60
    // pixels.
    EXPECT_EQ(l.barLeft, wxRect(0, 114, 20, 71));
    EXPECT_EQ(l.barRight, wxRect(80, 114, 20, 71));
    // The parts are stacked from the bottom: the bar starts at 185 - 71 = 114, the gap at 114 - 15
    // = 99 and the label at 99 - 13 = 86, which leaves 86 rows for the top.
    EXPECT_EQ(l.gap, wxRect(0, 99, 100, 15));
    EXPECT_EQ(l.label, wxRect(30, 86, 40, 13));
    EXPECT_EQ(l.labelLeft, wxRect(0, 86, 30, 13));
    EXPECT_EQ(l.labelRight, wxRect(70, 86, 30, 13));
    EXPECT_EQ(l.top, wxRect(0, 0, 100, 86));
}

TEST_F(BarGraph, BarHeights) {
    const int kMax = std::numeric_limits<int>::max();
    // A full bar is 142 high and starts at 185 - 142 = 43. The large case gives 2000000000 x 142 /
    // 2147483647 = 132 rounded down, so its top is 185 - 132 = 53. Two borders of 40 would leave a
    // bar of 20 pixels; the expected bar takes the full width of 100 instead.
    const struct {
        const char* what;
        int maximum, value, barBorder;
        wxRect bar;
    } cases[] = {
        {"default maximum -1: no bar", -1, 50, 20, {}},
        {"value at the maximum: full height", 100, 100, 20, {20, 43, 60, 142}},
        {"value above the maximum", 100, 500, 20, {20, 43, 60, 142}},
        {"negative value counts as large", 100, -5, 20, {20, 43, 60, 142}},
        {"zero value", 100, 0, 20, {}},
        {"maximum 0 shows no bar", 0, 50, 20, {}},
        {"value x height beyond 32 bits", kMax, 2000000000, 20, {20, 53, 60, 132}},
        {"bar border too wide for the bar", 100, 50, 40, {0, 114, 100, 71}},
    };
    for (const auto& c : cases) {
        mvx::BarGraphControl* graph = MakeGraph();
        graph->SetMaximum(c.maximum, false);
        graph->SetValue(c.value, false);
        graph->SetBarBorderWidth(c.barBorder, false);
        ASSERT_TRUE(graph->UpdateLayout(wxRect(0, 0, 100, 200), 40, 13)) << c.what;
        // For an empty bar the position is left open, so just its emptiness is compared.
        if (c.bar.IsEmpty()) {
            EXPECT_TRUE(graph->GetLayout().bar.IsEmpty()) << c.what;
        } else {
            EXPECT_EQ(graph->GetLayout().bar, c.bar) << c.what;
        }
        // Without this the graphs of earlier rounds would pile up on the panel until the frame
        // goes.
        graph->Destroy();
    }
}

TEST_F(BarGraph, LabelPlacement) {
    // The gap starts at 170, so the label starts at 170 - 13 = 157. Right alignment keeps 15
    // pixels to the edge: 100 - 15 - 40 = 45. Text 90 wide cannot keep 15 on the left and moves to
    // 100 - 90 = 10; text 150 wide is cut to the control's 100.
    const struct {
        const char* what;
        int alignment, textWidth;
        wxRect label, left, right;
    } cases[] = {
        {"centred", wxALIGN_CENTER_HORIZONTAL, 40, {30, 157, 40, 13}, {0, 157, 30, 13}, {70, 157, 30, 13}},
        {"right", wxALIGN_RIGHT, 40, {45, 157, 40, 13}, {0, 157, 45, 13}, {85, 157, 15, 13}},
        {"left", wxALIGN_LEFT, 40, {15, 157, 40, 13}, {0, 157, 15, 13}, {55, 157, 45, 13}},
        {"left, border wider than the room", wxALIGN_LEFT, 90, {10, 157, 90, 13}, {0, 157, 10, 13}, {0, 0, 0, 0}},
        {"wider than the control", wxALIGN_CENTER_HORIZONTAL, 150, {0, 157, 100, 13}, {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        mvx::BarGraphControl* graph = MakeGraph();
        graph->SetTextAlignment(c.alignment, false);
        ASSERT_TRUE(graph->UpdateLayout(wxRect(0, 0, 100, 200), c.textWidth, 13)) << c.what;
        const mvx::BarGraphLayout& l = graph->GetLayout();
        // No bar (maximum -1): the label sits the gap above the bottom strip.
        EXPECT_EQ(l.gap, wxRect(0, 170, 100, 15)) << c.what;
        EXPECT_EQ(l.label, c.label) << c.what;
        // A width of 0 in the table means no room on that side. The layout may then report zero or
        // less, at whatever position.
        if (c.left.width > 0) {
            EXPECT_EQ(l.labelLeft, c.left) << c.what;
        } else {
            EXPECT_LT(l.labelLeft.width, 1) << c.what;
        }
        if (c.right.width > 0) {
            EXPECT_EQ(l.labelRight, c.right) << c.what;
        } else {
            EXPECT_LT(l.labelRight.width, 1) << c.what;
        }
        graph->Destroy();
    }
}

TEST_F(BarGraph, NoLayoutForNegativeSizes) {
    mvx::BarGraphControl* graph = MakeGraph();
    EXPECT_FALSE(graph->UpdateLayout(wxRect(0, 0, -1, 200), 10, 10));
    EXPECT_FALSE(graph->UpdateLayout(wxRect(0, 0, 100, 200), -1, 10));
    // A low control drops the borders: 13 + 5 x 15 > 80.
    ASSERT_TRUE(graph->UpdateLayout(wxRect(0, 0, 100, 80), 40, 13));
    // With the bottom strip gone the gap takes rows 65 to 79, so the label covers rows 52 to 64.
    EXPECT_EQ(graph->GetLayout().bottom.height, 0);
    EXPECT_EQ(graph->GetLayout().label.GetBottom(), 79 - 15);
    EXPECT_EQ(graph->GetLayout().top, wxRect(0, 0, 100, 80 - 15 - 13));
}

TEST_F(BarGraph, PaintsEveryRectangleOnce) {
    mvx::BarGraphControl* graph = MakeGraph();
    graph->SetBackgroundColour(wxColour(0, 200, 0));
    graph->SetBarColour(wxColour(200, 0, 0), false);
    graph->SetText("Load", false);
    graph->SetMaximum(100, false);
    graph->SetValue(50, false);
    // The image starts out white, a colour that neither bar, background nor text uses, so a pixel
    // that Draw misses can be told apart.
    const wxImage image = drawingtest::DrawToImage(wxSize(100, 200), *wxWHITE, [&](wxDC& dc) { graph->Draw(dc); });
    const mvx::BarGraphLayout& l = graph->GetLayout();
    ASSERT_FALSE(l.bar.IsEmpty());
    ASSERT_FALSE(l.label.IsEmpty());
    const Rgb bar{200, 0, 0}, background{0, 200, 0};
    // Inside the bar rectangle, and just outside each of its edges.
    for (int x = l.bar.GetLeft(); x <= l.bar.GetRight(); ++x)
        for (int y = l.bar.GetTop(); y <= l.bar.GetBottom(); ++y)
            ASSERT_EQ(PixelAt(image, x, y), bar) << x << "," << y;
    EXPECT_EQ(PixelAt(image, l.bar.GetLeft() - 1, l.bar.GetTop()), background);
    EXPECT_EQ(PixelAt(image, l.bar.GetRight() + 1, l.bar.GetTop()), background);
    EXPECT_EQ(PixelAt(image, l.bar.GetLeft(), l.bar.GetTop() - 1), background);
    EXPECT_EQ(PixelAt(image, l.bar.GetLeft(), l.bar.GetBottom() + 1), background);
    // Nothing of the white beneath is left: every pixel was painted.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_NE(PixelAt(image, x, y), (Rgb{255, 255, 255})) << x << "," << y;
    // The label in black on the background, inside its rectangle only.
    int dark = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 100; ++x) {
            const Rgb c = PixelAt(image, x, y);
            // The bar has red 200 and the background green 200, so neither passes; text pixels
            // near black do, while paler smoothed edges of the letters are passed over.
            if (c.g < 100 && c.r < 100) {
                ++dark;
                ASSERT_TRUE(l.label.Contains(x, y)) << x << "," << y;
            }
        }
    // Without this a label that was not drawn at all would pass the loop above.
    EXPECT_GT(dark, 0);
}

TEST_F(BarGraph, InvisibleTextColourLeavesTheLabelEmpty) {
    mvx::BarGraphControl* graph = MakeGraph();
    graph->SetBackgroundColour(wxColour(0, 200, 0));
    graph->SetText("Load", false);
    // Alpha 0 makes the text fully transparent. The maximum is still the default -1, so there is
    // no bar either and the whole picture must be background.
    graph->SetTextColour(wxColour(0, 0, 0, 0), false);
    const wxImage image = drawingtest::DrawToImage(wxSize(100, 200), *wxWHITE, [&](wxDC& dc) { graph->Draw(dc); });
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(PixelAt(image, x, y), (Rgb{0, 200, 0})) << x << "," << y;
}

TEST_F(BarGraph, SettersChangeOnlyOnADifference) {
    mvx::BarGraphControl* graph = MakeGraph();
    EXPECT_EQ(graph->GetMaximum(), -1);
    EXPECT_FALSE(graph->AcceptsFocus());
    EXPECT_FALSE(graph->HasTransparentBackground());
    EXPECT_TRUE(MakeGraph(wxSize(10, 10), wxTRANSPARENT_WINDOW)->HasTransparentBackground());
    EXPECT_STREQ(graph->GetClassInfo()->GetClassName(), L"BarGraphControl");
    graph->SetMaximum(100, false);
    ASSERT_TRUE(graph->UpdateLayout(wxRect(0, 0, 100, 200), 40, 13));
    // The value is still 0, so this bar is empty. The change to 100 further down must give the
    // full 142, which shows that a real difference does renew the layout.
    const wxRect before = graph->GetLayout().bar;
    graph->SetValue(0, true);  // the value it has: the cached layout stays
    graph->SetMaximum(100, true);
    graph->SetBarColour(*wxBLUE, true);
    ASSERT_TRUE(graph->UpdateLayout(wxRect(0, 0, 100, 200), 40, 13));
    EXPECT_EQ(graph->GetLayout().bar, before);
    graph->SetValue(100, false);
    ASSERT_TRUE(graph->UpdateLayout(wxRect(0, 0, 100, 200), 40, 13));
    EXPECT_EQ(graph->GetLayout().bar.height, 142);
    EXPECT_FALSE(mvx::BarGraphControl().Create(nullptr, wxID_ANY));
}

}  // namespace
