/*
 * Stores and restores a grid's column widths in the configuration and widens columns to their
 * texts. Saving and restoring build the same path from the grid and hand the shared helpers a
 * callback for one column, so a renamed grid no longer finds its earlier widths. Growing measures
 * the live grid and stores nothing.
 */
#include "gui/gridcolumnwidths.h"

#include "gui/windowhelpers.h"

#include <wx/dcclient.h>
#include <wx/grid.h>

#include <algorithm>

namespace mvx {

wxString GetGridConfigPath(const wxGrid* grid) {
    wxString name = grid ? grid->GetName() : wxString();
    if (grid && (name.empty() || name == "grid"))
        name = grid->GetClassInfo()->GetClassName();
    return "/LastRun/Grid" + name;
}

void SaveGridColumnWidths(wxGrid* grid) {
    if (grid)
        SaveColumnWidths(GetGridConfigPath(grid), grid->GetNumberCols(), [grid](int i) { return grid->GetColSize(i); });
}

void RestoreGridColumnWidths(wxGrid* grid) {
    if (grid)
        RestoreColumnWidths(GetGridConfigPath(grid), grid->GetNumberCols(),
                            [grid](int i, int width) { grid->SetColSize(i, width); });
}

bool GrowGridColumnsToTexts(wxGrid* grid) {
    if (!grid || !grid->GetGridWindow())
        return false;
    // The cell renderer's margins on both sides, and a little air.
    constexpr int kMargin = 12;
    bool grown = false;
    wxClientDC dc(grid->GetGridWindow());
    for (int c = 0; c < grid->GetNumberCols(); ++c) {
        int wanted = 0;
        if (grid->GetColLabelSize() > 0) {
            dc.SetFont(grid->GetLabelFont());
            wanted = dc.GetMultiLineTextExtent(grid->GetColLabelValue(c)).GetWidth();
        }
        for (int r = 0; r < grid->GetNumberRows(); ++r) {
            // Set for each cell, since attributes may give cells different fonts and the heading's
            // font is still selected in the DC.
            dc.SetFont(grid->GetCellFont(r, c));
            wanted = std::max(wanted, dc.GetMultiLineTextExtent(grid->GetCellValue(r, c)).GetWidth());
        }
        wanted += kMargin;
        // A widest text of 90 wants 102: a column of 80 grows to 102, one of 120 stays.
        if (wanted > grid->GetColSize(c)) {
            grid->SetColSize(c, wanted);
            grown = true;
        }
    }
    if (grown)
        grid->InvalidateBestSize();
    return grown;
}

}  // namespace mvx
