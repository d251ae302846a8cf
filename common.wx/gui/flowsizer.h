#pragma once

// Columns of items side by side while they fit the width their window has,
// the ones that do not fit flowing into rows below: a grid of as many
// columns as fit (at most a number given), each as wide as its widest
// child, each row as high as its highest. A page that shows its values in
// columns then needs no sideways scrolling on a narrow window. The least
// size follows the width given last, so that a scrolled window gets the
// height of the rows as its virtual height.

#include <wx/sizer.h>

#include <cstddef>
#include <vector>

class wxWindow;

namespace mvx {

class FlowSizer : public wxSizer {
public:
    // At most `mostColumns` children side by side; 0: as many as fit.
    explicit FlowSizer(size_t mostColumns = 0) : m_mostColumns(mostColumns) {}

    // The width the rows may take; 0 or less: as many columns as allowed.
    void SetFlowWidth(int width) { m_flowWidth = width; }
    int GetFlowWidth() const { return m_flowWidth; }

    // How many children stand side by side at the flow width: the most
    // whose columns fit, at least one however wide it is.
    size_t ColumnCount() const;

    wxSize CalcMin() override;
    void RepositionChildren(const wxSize& minSize) override;

private:
    std::vector<const wxSizerItem*> Shown() const;
    // The widths of the grid's columns for `columns` children per row.
    static std::vector<int> ColumnWidths(const std::vector<const wxSizerItem*>& shown, size_t columns);

    size_t m_mostColumns;
    int m_flowWidth = 0;
};

// Lets the flow follow the width of the scrolled window `scrolled`, less
// `margin` (the borders around the flow inside it). `resized`, when not
// null, is the window whose least size must follow the flow's (a panel
// inside the scrolled window, laid out by the scrolled window's sizer).
void FollowWidth(FlowSizer* flow, wxWindow* scrolled, int margin, wxWindow* resized = nullptr);

}  // namespace mvx
