#pragma once

// The place from which the user operates the drive from the PC: the
// setpoint controller, PC setpoint, PC on/off and reset items with the
// control and setting values that belong to them, in groups A to E, and a
// button that hands control back to the drive.

#include "documents/commandids.h"
#include "shell/manualsmenu.h"
#include "views/viewframeparts.h"

#include <cstdint>
#include <functional>
#include <vector>

class ControlItem;
class InverterDocument;
class InverterView;
class wxPanel;
class wxSizer;

namespace controlview {

// Groups A to E into the grid (two side by side where they fit); `add`
// creates the item of an id in a group. The reset button goes on
// `buttonParent` below group E.
void BuildGroups(wxSizer* grid, InverterDocument* document, wxWindow* measure, wxWindow* buttonParent,
                 const std::function<void(wxSizer*, uint32_t)>& add);

}  // namespace controlview

class ControlFrame : public ToolViewFrame {
public:
    ControlFrame(InverterDocument* document, wxView* view, wxWindow* parent, const wxString& title,
                 const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                 const wxString& name = L"frame");
    ~ControlFrame() override;

    void OnViewActivated() override;
    void OnInternalIdle() override;

    const std::vector<ControlItem*>& GetItems() const { return m_items; }
    wxPanel* GetPanel() const { return m_panel; }

private:
    void BuildPanel(InverterDocument* document);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnAddToSidebar(wxCommandEvent& event);
    void OnResetManualControl(wxCommandEvent& event);

    ManualsMenu m_manuals{ID_CONTROL_FIRST_MANUAL, 100};
    wxPanel* m_panel = nullptr;
    bool m_firstIdlePending = true;
    int m_contextItem = -1;

    wxDECLARE_CLASS(ControlFrame);
    wxDECLARE_EVENT_TABLE();
};

InverterDocViewFrame* MakeControlFrame(InverterDocument* document, InverterView* view, wxWindow* parent,
                                      const wxString& title, const wxString& name);
