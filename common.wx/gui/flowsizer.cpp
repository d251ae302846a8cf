#include "gui/flowsizer.h"

#include <wx/settings.h>
#include <wx/window.h>

#include <algorithm>
#include <numeric>

namespace mvx {

std::vector<const wxSizerItem*> FlowSizer::Shown() const {
    std::vector<const wxSizerItem*> shown;
    for (const wxSizerItem* item : m_children)
        if (item->IsShown())
            shown.push_back(item);
    return shown;
}

std::vector<int> FlowSizer::ColumnWidths(const std::vector<const wxSizerItem*>& shown, size_t columns) {
    std::vector<int> widths(columns, 0);
    for (size_t i = 0; i < shown.size(); ++i)
        widths[i % columns] = std::max(widths[i % columns], shown[i]->GetMinSizeWithBorder().x);
    return widths;
}

size_t FlowSizer::ColumnCount() const {
    const std::vector<const wxSizerItem*> shown = Shown();
    size_t columns = shown.size();
    if (m_mostColumns > 0)
        columns = std::min(columns, m_mostColumns);
    if (m_flowWidth <= 0)
        return std::max<size_t>(columns, 1);
    for (; columns > 1; --columns) {
        const std::vector<int> widths = ColumnWidths(shown, columns);
        if (std::accumulate(widths.begin(), widths.end(), 0) <= m_flowWidth)
            break;
    }
    return std::max<size_t>(columns, 1);
}

wxSize FlowSizer::CalcMin() {
    // The children's least sizes first: the columns are measured by them.
    for (wxSizerItem* item : m_children)
        if (item->IsShown())
            item->CalcMin();
    const std::vector<const wxSizerItem*> shown = Shown();
    if (shown.empty())
        return wxSize();
    const size_t columns = ColumnCount();
    const std::vector<int> widths = ColumnWidths(shown, columns);
    wxSize least(std::accumulate(widths.begin(), widths.end(), 0), 0);
    for (size_t first = 0; first < shown.size(); first += columns) {
        int height = 0;
        for (size_t i = first; i < std::min(shown.size(), first + columns); ++i)
            height = std::max(height, shown[i]->GetMinSizeWithBorder().y);
        least.y += height;
    }
    return least;
}

void FlowSizer::RepositionChildren(const wxSize&) {
    std::vector<wxSizerItem*> shown;
    for (wxSizerItem* item : m_children)
        if (item->IsShown())
            shown.push_back(item);
    if (shown.empty())
        return;
    const size_t columns = ColumnCount();
    const std::vector<int> widths = ColumnWidths({shown.begin(), shown.end()}, columns);
    int y = m_position.y;
    for (size_t first = 0; first < shown.size(); first += columns) {
        const size_t end = std::min(shown.size(), first + columns);
        int height = 0;
        for (size_t i = first; i < end; ++i)
            height = std::max(height, shown[i]->GetMinSizeWithBorder().y);
        int x = m_position.x;
        for (size_t i = first; i < end; ++i) {
            // A child fills its column's width, as in a grid; its own height.
            const wxSize child(widths[i - first], shown[i]->GetMinSizeWithBorder().y);
            shown[i]->SetDimension(wxPoint(x, y), child);
            x += widths[i - first];
        }
        y += height;
    }
}

void FollowWidth(FlowSizer* flow, wxWindow* scrolled, int margin, wxWindow* resized) {
    scrolled->Bind(wxEVT_SIZE, [flow, scrolled, margin, resized](wxSizeEvent& event) {
        // The room of a vertical scroll bar is kept whether or not the bar
        // shows: the rows must not change when it comes or goes.
        const int bar = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, scrolled);
        const int width = std::max(1, scrolled->GetSize().x - bar - margin);
        if (width != flow->GetFlowWidth()) {
            flow->SetFlowWidth(width);
            // The toolkit keeps a window's best size until told.
            scrolled->InvalidateBestSize();
        }
        // Measured at every size: the page's other parts may have measured
        // otherwise before (a text whose font the toolkit had not applied).
        if (resized && resized->GetSizer()) {
            const wxSize least = resized->GetSizer()->GetMinSize();
            if (least != resized->GetMinSize()) {
                resized->SetMinSize(least);
                // The scrolled window's sizer keeps a child of no expand
                // flag at the size it had: it gets the flow's size here.
                resized->SetSize(least);
                scrolled->InvalidateBestSize();
            }
        }
        // The scrolled window lays out and sets its virtual size after this,
        // for the client width before a vertical bar that this layout brings
        // takes its room; fitted again once the bar is there, the content
        // needs no sideways bar for that room.
        event.Skip();
        scrolled->CallAfter([scrolled] {
            scrolled->FitInside();
            scrolled->Layout();
        });
    });
}

}  // namespace mvx
