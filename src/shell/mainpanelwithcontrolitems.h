#pragma once

// A scrolled gradient panel with one control item per parameter and an
// "Add to sidebar" context menu on every item.

#include "shell/mainpanelwithgradient.h"

#include <cstdint>
#include <vector>

class ControlItem;
class wxSizerItem;

namespace mvx {
class FlowSizer;
}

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

    // The air beside the title and the item columns on a roomy page.
    static constexpr int kPageMargin = 40;
    // The title keeps this much from the edge when the margins give way.
    static constexpr int kTitleIndent = 10;
    // The widest item column, the title, and the room of a vertical scroll
    // bar: the page shows every value whole at that width with no margins.
    int GetContentWidth() const override;
    // The margin beside the columns at a centre of `room` pixels (without
    // the scroll bar): kPageMargin while the widest column fits between
    // two of them, narrower down to none as the centre narrows.
    int MarginFor(int room) const;

protected:
    // Lets the margins of the title and of the lines in `bordered` (the
    // columns and any other line laid out by the same margins) follow the
    // centre's width, and tells the main window the width the columns
    // need. To be called after mvx::FollowWidth on the same flow, so that
    // the margins are set before the flow measures the page.
    void FollowCentreWidth(mvx::FlowSizer* flow, wxSizerItem* title, std::vector<wxSizerItem*> bordered);

private:
    void OnContextMenu(wxContextMenuEvent& event);
    void OnAddToSidebar(wxCommandEvent& event);

    std::vector<ControlItem*> m_items;
    int m_selectedItem = -1;
    // An actual-values panel of a second-family drive asks for its values
    // once only: that drive sends them by itself afterwards.
    bool m_refresh = true;
    mvx::FlowSizer* m_flow = nullptr;
    wxSizerItem* m_titleItem = nullptr;
    int m_toldContentWidth = 0;

    wxDECLARE_DYNAMIC_CLASS(MainPanelWithControlItems);
    wxDECLARE_EVENT_TABLE();
};
