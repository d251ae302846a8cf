#pragma once

// A modal dialog that shows the parameters of one filter group of a
// document as control items, one under the other. A right click on an
// item offers to add its parameter to the side bar.

#include <wx/dialog.h>

#include <cstdint>
#include <vector>

class ControlItem;
class InverterDocument;
class wxPanel;
class wxSizer;

class ParameterDialog : public wxDialog {
public:
    ParameterDialog(InverterDocument* document, int32_t filterGroup, wxWindow* parent, const wxString& title,
                    const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                    const wxString& name = L"frame");
    ~ParameterDialog() override;

    const std::vector<ControlItem*>& GetItems() const { return m_items; }
    const std::vector<uint32_t>& GetParameterIds() const { return m_ids; }
    wxPanel* GetPanel() const { return m_panel; }
    int32_t GetContextItem() const { return m_contextItem; }
    // The first item whose rectangle in the panel holds the point; -1 when none.
    int32_t FindItemAt(const wxPoint& panelPoint) const;

    void OnContextMenu(wxContextMenuEvent& event);
    void OnAddToSidebar(wxCommandEvent& event);

private:
    void BuildContent();
    // Of the display the dialog opens on (its parent's).
    int WorkAreaHeight() const;
    void AddParameterItems(wxSizer* sizer);
    void AddParameterItem(wxSizer* sizer, uint32_t id);

    InverterDocument* m_document;
    int32_t m_filterGroup;
    wxPanel* m_panel = nullptr;
    std::vector<ControlItem*> m_items;
    std::vector<uint32_t> m_ids;
    int32_t m_contextItem = -1;

    wxDECLARE_EVENT_TABLE();
};
