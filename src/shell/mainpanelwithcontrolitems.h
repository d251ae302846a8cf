#pragma once

// A scrolled gradient panel with one control item per parameter and an
// "Add to sidebar" context menu on every item.

#include "shell/mainpanelwithgradient.h"

#include <cstdint>
#include <vector>

class ControlItem;

class MainPanelWithControlItems : public MainPanelWithGradient {
public:
    MainPanelWithControlItems() = default;
    MainPanelWithControlItems(InverterDocument* document, wxWindow* parent, const wxString& name);

    void RequestValues() override;
    // Adds the item that suits the parameter, when there is one.
    void AddItemForParameter(wxSizer* sizer, uint32_t parameterId);
    // The first item whose rectangle holds the point (panel coordinates).
    int ItemAt(const wxPoint& point) const;

    const std::vector<ControlItem*>& GetItems() const { return m_items; }
    int GetSelectedItem() const { return m_selectedItem; }

private:
    void OnContextMenu(wxContextMenuEvent& event);
    void OnAddToSidebar(wxCommandEvent& event);

    std::vector<ControlItem*> m_items;
    int m_selectedItem = -1;
    // An actual-values panel of a second-family drive asks for its values
    // once only: that drive sends them by itself afterwards.
    bool m_refresh = true;

    wxDECLARE_DYNAMIC_CLASS(MainPanelWithControlItems);
    wxDECLARE_EVENT_TABLE();
};
