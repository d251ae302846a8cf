#include "gui/flowsizer.h"

#include "guifixture.h"
#include "support/guitest.h"

#include <wx/frame.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>

#include <memory>

namespace {

struct FlowCase {
    size_t mostColumns;
    int flowWidth;
    size_t columns;
    wxSize least;
};

// Three children of 100 px (with their borders) and heights 50, 80, 30.
TEST(FlowSizer, AsManyColumnsAsFitTheWidth) {
    const FlowCase cases[] = {
        {0, 0, 3, wxSize(300, 80)},     // no width given: one row
        {0, 300, 3, wxSize(300, 80)},   // exactly wide enough
        {0, 299, 2, wxSize(200, 110)},  // the third below the first
        {0, 150, 1, wxSize(100, 160)},  // one column
        {0, 40, 1, wxSize(100, 160)},   // never fewer than one
        {2, 0, 2, wxSize(200, 110)},    // at most two side by side
        {2, 1000, 2, wxSize(200, 110)},
    };
    for (const FlowCase& c : cases) {
        mvx::FlowSizer flow(c.mostColumns);
        flow.Add(90, 40, 0, wxALL, 5);
        flow.Add(100, 80);
        flow.Add(100, 30);
        flow.SetFlowWidth(c.flowWidth);
        EXPECT_EQ(flow.ColumnCount(), c.columns) << c.mostColumns << " " << c.flowWidth;
        EXPECT_EQ(flow.CalcMin(), c.least) << c.mostColumns << " " << c.flowWidth;
    }
}

TEST(FlowSizer, ColumnsKeepTheirWidthsInEveryRow) {
    mvx::FlowSizer flow(2);
    flow.Add(60, 20);
    flow.Add(100, 30);
    flow.Add(120, 10);
    flow.Add(40, 50);
    // Column 0 is as wide as its widest child (120), column 1 (100).
    EXPECT_EQ(flow.CalcMin(), wxSize(220, 80));
    flow.SetDimension(wxPoint(10, 5), flow.CalcMin());
    const wxSizerItemList& items = flow.GetChildren();
    EXPECT_EQ(items[0]->GetPosition(), wxPoint(10, 5));
    EXPECT_EQ(items[1]->GetPosition(), wxPoint(130, 5));
    EXPECT_EQ(items[2]->GetPosition(), wxPoint(10, 35));
    EXPECT_EQ(items[3]->GetPosition(), wxPoint(130, 35));
}

class FlowSizerWindow : public GuiTest {};

TEST_F(FlowSizerWindow, AScrolledWindowFlowsItsColumnsInsteadOfScrollingSideways) {
    auto frame = std::unique_ptr<wxFrame, void (*)(wxFrame*)>(
        new wxFrame(nullptr, wxID_ANY, "flow", wxPoint(20, 20), wxSize(1000, 500)), [](wxFrame* f) { f->Destroy(); });
    auto* scrolled = new wxScrolledWindow(frame.get(), wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                          wxHSCROLL | wxVSCROLL);
    scrolled->SetScrollRate(10, 10);
    // A second child: a frame's only child is sized to fill the frame.
    new wxWindow(frame.get(), wxID_ANY, wxPoint(0, 450), wxSize(10, 10));
    auto* flow = new mvx::FlowSizer;
    std::vector<wxWindow*> columns;
    for (int i = 0; i < 3; ++i) {
        auto* column = new wxWindow(scrolled, wxID_ANY, wxDefaultPosition, wxSize(250, 300));
        column->SetMinSize(wxSize(250, 300));
        flow->Add(column, 0, wxALL, 10);
        columns.push_back(column);
    }
    scrolled->SetSizer(flow);
    mvx::FollowWidth(flow, scrolled, 0);
    frame->Show();
    const int bar = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, scrolled);
    for (const int width : {900, 600, 300}) {
        scrolled->SetSize(wxSize(width, 400));
        // The new size has reached the flow.
        ASSERT_TRUE(guitest::WaitFor([&] { return flow->GetFlowWidth() == width - bar; }, 10000)) << width;
        // Once the vertical bar is there, nothing needs a sideways one.
        EXPECT_TRUE(guitest::WaitFor(
            [&] { return scrolled->GetVirtualSize().x <= std::max(scrolled->GetClientSize().x, 270); }, 10000))
            << width << ": virtual width " << scrolled->GetVirtualSize().x;
        const int visible = scrolled->GetClientSize().x;
        for (wxWindow* column : columns)
            EXPECT_LE(column->GetRect().GetRight(), std::max(visible, 270)) << width;
        const size_t side = width >= 900 ? 3 : width >= 600 ? 2 : 1;
        EXPECT_EQ(flow->ColumnCount(), side) << width;
        // The columns that do not fit stand below, reached by scrolling down.
        EXPECT_GE(scrolled->GetVirtualSize().y, static_cast<int>((3 + side - 1) / side) * 320) << width;
    }
}

}  // namespace
