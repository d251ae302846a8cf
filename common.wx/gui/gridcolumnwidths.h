#pragma once

// Column widths of a grid in the configuration: "/LastRun/Grid" followed
// directly by the grid's name, or by its class name when the name is empty
// or the toolkit's default "grid"; one integer "Column%d" per column. Both
// functions leave the configuration's path there.

#include <wx/string.h>

class wxGrid;

namespace mvx {

wxString GetGridConfigPath(const wxGrid* grid);
void SaveGridColumnWidths(wxGrid* grid);
// Entries for columns the grid lacks are ignored; columns without an entry
// keep their width.
void RestoreGridColumnWidths(wxGrid* grid);
// Widens each column that its heading or one of its cells no longer fits;
// a column is never made narrower, so that one the user widened stays.
// True when a column grew (the grid's best size changed with it).
bool GrowGridColumnsToTexts(wxGrid* grid);

}  // namespace mvx
