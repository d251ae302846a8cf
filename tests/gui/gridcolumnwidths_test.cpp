/*
 * Checks how grid column widths are saved to, restored from and grown beyond the configuration.
 * The window name of a grid selects the configuration group, so two grids of one name share their
 * entries; the tests use this to save from one grid and restore into another. Each test builds its
 * grids on a fresh frame, after the base fixture has emptied the configuration.
 */
#include "gui/gridcolumnwidths.h"

#include "guifixture.h"

#include <wx/frame.h>
#include <wx/grid.h>

namespace {

class GridColumnWidthsTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        frame = new wxFrame(nullptr, wxID_ANY, "grid widths");
    }
    void TearDown() override {
        // The grids are children of the frame and go with it, so no test deletes them.
        frame->Destroy();
        GuiTest::TearDown();
    }

    wxGrid* MakeGrid(int cols, const wxString& name) {
        auto* grid = new wxGrid(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS, name);
        grid->CreateGrid(2, cols);
        return grid;
    }

    wxFrame* frame = nullptr;
};

TEST_F(GridColumnWidthsTest, TheDefaultNameGivesTheClassName) {
    EXPECT_EQ(mvx::GetGridConfigPath(MakeGrid(1, "grid")), "/LastRun/GridwxGrid");
    EXPECT_EQ(mvx::GetGridConfigPath(MakeGrid(1, "")), "/LastRun/GridwxGrid");
    EXPECT_EQ(mvx::GetGridConfigPath(MakeGrid(1, "params")), "/LastRun/Gridparams");
}

TEST_F(GridColumnWidthsTest, WidthsComeBackAndOnlyForExistingColumns) {
    wxGrid* wide = MakeGrid(3, "params");
    wide->SetColSize(0, 71);
    wide->SetColSize(1, 82);
    wide->SetColSize(2, 93);
    mvx::SaveGridColumnWidths(wide);
    // Saving leaves the configuration standing in the grid's own group, which is why the relative
    // key "Column2" below is found.
    EXPECT_EQ(Config()->GetPath(), "/LastRun/Gridparams");
    long stored = 0;
    EXPECT_TRUE(Config()->Read("Column2", &stored));
    EXPECT_EQ(stored, 93);

    // Same name but one column fewer: the stored third width, 93, has no column to go to and must
    // be passed over.
    wxGrid* narrow = MakeGrid(2, "params");
    mvx::RestoreGridColumnWidths(narrow);
    EXPECT_EQ(narrow->GetColSize(0), 71);
    EXPECT_EQ(narrow->GetColSize(1), 82);

    // A column without an entry, or with one that is not a number, keeps
    // its width.
    wxGrid* other = MakeGrid(2, "other");
    other->SetColSize(1, 55);
    Config()->SetPath("/LastRun/Gridother");
    Config()->Write("Column0", "wide");
    mvx::RestoreGridColumnWidths(other);
    EXPECT_EQ(other->GetColSize(1), 55);
    EXPECT_NE(other->GetColSize(0), 0);
}

TEST_F(GridColumnWidthsTest, ColumnsGrowToTheirTextsAndNeverShrink) {
    wxGrid* grid = MakeGrid(3, "values");
    grid->SetColLabelValue(0, "A heading wider than the default");
    grid->SetCellValue(0, 1, "861082304.000000");
    grid->SetCellValue(1, 2, "1");
    grid->SetColSize(2, 150);
    EXPECT_TRUE(mvx::GrowGridColumnsToTexts(grid));
    EXPECT_GE(grid->GetColSize(0), grid->GetTextExtent("A heading wider than the default").GetWidth());
    EXPECT_GE(grid->GetColSize(1), grid->GetTextExtent("861082304.000000").GetWidth());
    EXPECT_EQ(grid->GetColSize(2), 150) << "a column wider than its texts was narrowed";
    // The first call already made each column fit, so a second one changes nothing and reports
    // false.
    EXPECT_FALSE(mvx::GrowGridColumnsToTexts(grid)) << "nothing left to grow";
}

}  // namespace
