#pragma once

// The identification, device data and further device values of one drive
// as control items in two-column grids. Each shown value is read once when
// the frame is built; afterwards the items follow the document's
// notifications.

#include "documents/commandids.h"
#include "shell/manualsmenu.h"
#include "views/viewframeparts.h"

#include <cstdint>
#include <vector>

class ControlItem;
class InverterView;
class wxPanel;
class wxSizer;

class DeviceInfoFrame : public ToolViewFrame {
public:
    DeviceInfoFrame(InverterDocument* document, wxView* view, wxWindow* parent, const wxString& title,
                    const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                    const wxString& name = L"frame");
    ~DeviceInfoFrame() override;

    static InverterDocViewFrame* Make(InverterDocument* document, InverterView* view, wxWindow* parent,
                                      const wxString& title, const wxString& name);

    void OnInternalIdle() override;

    // The ids the grids show for the document, grid by grid, in order
    // (before the document's own test of holding and reading rights).
    static std::vector<std::vector<uint32_t>> ChooseGridIds(InverterDocument* document);

    const std::vector<ControlItem*>& GetItems() const { return m_items; }
    wxPanel* GetPanel() const { return m_panel; }

private:
    void BuildMenus();
    void BuildPanel();
    void AddItemForParameter(wxSizer* grid, uint32_t id);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnAddToSidebar(wxCommandEvent& event);

    ManualsMenu m_manuals;
    bool m_firstIdle = true;
    wxPanel* m_panel = nullptr;
    int m_contextItem = -1;

    wxDECLARE_ABSTRACT_CLASS(DeviceInfoFrame);
};
