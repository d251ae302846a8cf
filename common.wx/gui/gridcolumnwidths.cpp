#include "gui/gridcolumnwidths.h"

#include "gui/windowhelpers.h"

#include <wx/grid.h>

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

}  // namespace mvx
