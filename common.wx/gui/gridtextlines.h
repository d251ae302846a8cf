#pragma once

#include <wx/dc.h>
#include <wx/generic/gridctrl.h>
#include <wx/string.h>

// A grid text narrowed to its words: in a window too narrow for its
// columns a long text (a choice's name) may take a second line instead of
// pushing the columns behind the sideways bar.
namespace gridtextlines {

// The room a cell's text is given beside its width.
constexpr int kCellAir = 10;

struct TwoLines {
    wxString first;
    wxString second;
    int width = 0;  // the wider line; 0: the text has no break
};

// Whether the text has a blank it may break at. A blank beside a number is
// none: a value keeps its unit ("50.00 Hz") and a choice its number
// ("1: Asynchronous motor" breaks only after "Asynchronous").
bool MayBreak(const wxString& text);

// Of the breaks MayBreak allows, the one that leaves the narrowest lines,
// measured in the DC's font.
TwoLines Split(wxDC& dc, const wxString& text);

}  // namespace gridtextlines

// Draws a cell as the toolkit's text renderer does; in a row of two lines
// a text wider than its cell (with its air) takes them, broken as
// gridtextlines::Split breaks it.
class GridTwoLineTextRenderer : public wxGridCellStringRenderer {
public:
    void Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row, int col,
              bool isSelected) override;
    wxGridCellRenderer* Clone() const override { return new GridTwoLineTextRenderer(*this); }
};
