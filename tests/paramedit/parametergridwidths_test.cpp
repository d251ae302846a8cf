// The parameter grid's column widths in a narrow window and between runs:
// the name column gives way so that the value columns stay in view, and
// only the widths the user chose are kept for the next run.

#include "documents/propertynames.h"
#include "gridfixture.h"

#include <gtest/gtest.h>
#include <wx/config.h>
#include <wx/stopwatch.h>

namespace {

using gridtest::GridTest;

class GridWidths : public GridTest {
protected:
    static bool Stored(int column) {
        int width = 0;
        return wxConfigBase::Get()->Read(wxString::Format("/LastRun/GridParValue/Column%d", column), &width);
    }
};

// In windows too narrow for every name whole: the names give way down to
// their title, and the other columns take the room their texts need.
TEST_F(GridWidths, TheNameColumnGivesWayToTheValueColumnsInANarrowWindow) {
    for (const int frameWidth : {560, 480}) {
        SCOPED_TRACE(frameWidth);
        wxConfigBase::Get()->DeleteGroup("/LastRun/GridParValue");
        frame->SetSize(wxSize(frameWidth, 400));
        frame->Layout();
        grid->SetupParValue(OpenFile(), -1);
        // Until the grid has its place in the narrower window: the window
        // manager's answers pass through odd sizes on the way.
        int last = -1;
        wxStopWatch still;
        ASSERT_TRUE(guitest::WaitFor(
            [&] {
                const int now = grid->GetClientSize().x;
                if (now != last) {
                    last = now;
                    still.Start();
                }
                return now > frameWidth - 160 && now <= frameWidth && still.Time() > 300;
            },
            10000))
            << grid->GetClientSize().x;
        const int name = grid->FindColumn(prop::kLabel);
        ASSERT_GE(name, 0);
        int right = grid->GetRowLabelSize();
        for (int c = 0; c < grid->GetNumberCols(); ++c) {
            right += grid->GetColSize(c);
            const wxString title = grid->GetColLabelValue(c);
            if (title.StartsWith(L"Value")) {
                EXPECT_LE(right, grid->GetClientSize().x) << "column " << title << " is out of view";
            }
        }
        EXPECT_GE(grid->GetColSize(name), grid->GetTextExtent(grid->GetColLabelValue(name)).GetWidth());
    }
}

TEST_F(GridWidths, OnlyTheWidthsTheUserChoseAreKept) {
    wxConfigBase::Get()->DeleteGroup("/LastRun/GridParValue");
    KestroDeviceDocument* doc = OpenFile();
    grid->SetupParValue(doc, -1);
    const int value = grid->FindColumn(prop::kValue);
    // The user widens the value column; the others keep their fitted widths.
    grid->SetColSize(value, grid->GetColSize(value) + 30);
    wxGridSizeEvent sized(grid->GetId(), wxEVT_GRID_COL_SIZE, grid, value);
    grid->ProcessWindowEvent(sized);
    const int chosen = grid->GetColSize(value);
    grid->SetupParValue(doc, -1);  // the set-up stores the old layout's widths
    EXPECT_TRUE(Stored(value));
    EXPECT_FALSE(Stored(grid->FindColumn(prop::kLabel))) << "a fitted width was stored as the user's";
    EXPECT_EQ(grid->GetColSize(value), chosen);
}

}  // namespace
