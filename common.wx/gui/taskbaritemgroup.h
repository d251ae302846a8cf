#pragma once

// The one kind of entry of the task bar: a header button that expands and
// collapses the group, and its items, each a bitmap and a text with a
// command id.

#include "gui/taskbar.h"

#include <wx/bitmap.h>

#include <vector>

class wxFlexGridSizer;
class wxGradientButton;
class wxStaticBitmap;
class wxStaticText;

namespace mvx {

class TaskBarItemGroup : public TaskBarItem {
public:
    TaskBarItemGroup() = default;
    // Created collapsed; the parent must be the task bar.
    TaskBarItemGroup(wxWindow* parent, int id, const wxString& label);

    // The id is the item's command id and the id of both its windows.
    int AddItem(int id, const wxString& text, const wxBitmap& bitmap);
    // Index operations ignore an index outside the items; no relayout.
    void SetItemText(int index, const wxString& text);
    void SetItemBitmap(int index, const wxBitmap& bitmap);
    // The windows keep their ids.
    void SetItemId(int index, int id);
    bool RemoveItem(unsigned index);
    bool HasItem(int id) const;
    size_t GetItemCount() const { return m_items.size(); }

    // The id of the first item whose hit rectangle (bitmap and text with a
    // margin of 5, in group coordinates, set when the group is expanded)
    // holds the point; -1 when none does.
    int HitTest(const wxPoint& point) const;
    wxRect GetItemHitRect(unsigned index) const { return index < m_items.size() ? m_items[index].hit : wxRect(); }

    // Renames the header; shows at its next paint.
    void SetLabel(const wxString& label) override;
    wxGradientButton* GetHeaderButton() const { return m_header; }

    bool Expand() override;
    void Collapse() override;

protected:
    wxSize DoGetBestSize() const override;

private:
    struct Record {
        int id;
        wxStaticBitmap* bitmap;
        wxStaticText* text;
        wxRect hit;
        bool tracked;  // present at the last expansion: the rectangle is set
    };

    void OnHeaderButton(wxCommandEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnItemMouse(wxMouseEvent& event);
    void OnSize(wxSizeEvent& event);
    void UpdateHitRects();
    int ItemWindowAt(const wxPoint& point) const;
    void PostCommand(int id);
    void RelayoutChain();
    void FitHeaderToLabel();

    wxGradientButton* m_header = nullptr;
    wxFlexGridSizer* m_itemSizer = nullptr;
    std::vector<Record> m_items;
    int m_pressedId = -1;

    wxDECLARE_DYNAMIC_CLASS(TaskBarItemGroup);
    wxDECLARE_EVENT_TABLE();
};

}  // namespace mvx
