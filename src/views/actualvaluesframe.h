#pragma once

// The actual values of one connected drive in a frame of their own: fixed
// columns of state and status values, then the drive's actual values in
// two or three columns, one control item each; columns that do not fit
// the frame's width stand below the others. A refresh control in the
// tool bar sets how often the values are read; the items offer "Add to
// sidebar".

#include "comm/driveids.h"
#include "core/parameterobjectfilter.h"
#include "documents/commandids.h"
#include "shell/manualsmenu.h"
#include "views/viewframeparts.h"

#include <cstdint>
#include <functional>
#include <vector>

class ControlItem;
class InverterDocument;
class InverterView;
class wxBoxSizer;
namespace mvx {
class FlowSizer;
}
class wxScrolledWindow;
class wxSizer;

namespace actualvalues {

// The ids of the first two columns; a 0 stands for the spacer.
std::vector<uint32_t> FirstColumnIds();
std::vector<uint32_t> SecondColumnIds(const InverterDocument& document);
// How the actual value ids are split into columns: the frame takes two
// columns (three when a column would hold more than 15), the panel columns
// of at most 500.
std::vector<size_t> FrameColumnSizes(size_t count);
std::vector<size_t> PanelColumnSizes(size_t count);

// The document's actual value ids as the columns show them: the error-list
// ids, which all show the drive's one error block (its count, list and
// Reset), taken out; the block stands once, after the columns, for the
// first of them (`errorListId`, 0 for none).
std::vector<uint32_t> ColumnActualValueIds(const InverterDocument& document, uint32_t& errorListId);

// Adds the columns to the row: the first two, then the actual values in
// columns of the sizes given, then the error block. The row flows: columns
// that do not fit beside each other stand below. `add` creates the item of
// an id in a column.
void BuildColumns(mvx::FlowSizer* row, InverterDocument* document, wxWindow* measure,
                  const std::function<std::vector<size_t>(size_t)>& sizes,
                  const std::function<void(wxSizer*, uint32_t)>& add);

}  // namespace actualvalues

class ActualValuesFrame : public ToolViewFrame {
public:
    // The notification that ends a refresh pass.

    ActualValuesFrame(InverterDocument* document, wxView* view, wxWindow* parent, const wxString& title,
                      const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                      const wxString& name = L"frame");
    ~ActualValuesFrame() override;

    void OnInternalIdle() override;

    void RequestValues();
    const std::vector<ControlItem*>& GetItems() const { return m_items; }
    wxScrolledWindow* GetPanel() const { return m_panel; }

private:
    void BuildToolBar(InverterDocument* document);
    void BuildPanel(InverterDocument* document);
    void AddItemForParameter(wxSizer* sizer, uint32_t id);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnRefreshTimer(wxCommandEvent& event);
    void OnAddToSidebar(wxCommandEvent& event);
    void OnActivity(wxCommandEvent& event);

    ManualsMenu m_manuals{ID_ACTUAL_VALUES_FIRST_MANUAL, 100};
    wxScrolledWindow* m_panel = nullptr;
    bool m_firstIdlePending = true;
    int m_contextItem = -1;

    wxDECLARE_CLASS(ActualValuesFrame);
    wxDECLARE_EVENT_TABLE();
};

InverterDocViewFrame* MakeActualValuesFrame(InverterDocument* document, InverterView* view, wxWindow* parent,
                                           const wxString& title, const wxString& name);
