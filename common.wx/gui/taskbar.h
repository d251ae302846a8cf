#pragma once

// The side panel of collapsible groups: each group has a header button
// and, while expanded, one row of a small bitmap and a text per item; at
// most one group is expanded. Item clicks and expanding or collapsing post
// wxEVT_MENU events (the item's id, or the group's window id) that travel
// up from the bar to whoever built the groups; the bar interprets no id.

#include <wx/panel.h>

#include <vector>

namespace mvx {

// The base of every entry of the bar.
class TaskBarItem : public wxPanel {
public:
    TaskBarItem() = default;
    // The label becomes the window name.
    TaskBarItem(wxWindow* parent, int id, const wxString& label);

    virtual bool Expand() { return false; }
    virtual void Collapse() { m_expanded = false; }

    bool IsExpanded() const { return m_expanded; }
    int GetNumber() const { return m_number; }
    void SetNumber(int number) { m_number = number; }

protected:
    bool m_expanded = false;
    int m_number = 0;

    wxDECLARE_DYNAMIC_CLASS(TaskBarItem);
};

class TaskBar : public wxPanel {
public:
    TaskBar() = default;
    explicit TaskBar(wxWindow* parent);

    // Only the type "group" is known; any other creates nothing and gives
    // 0. Returns the new group's number: 1 for the first, never reused.
    int AddGroup(int id, const wxString& type, const wxString& label);
    // Collapses the expanded group first, also when it is this one.
    bool ExpandGroup(int number);
    void CollapseGroup(int number);
    // 0 when none is expanded.
    int GetExpandedGroup() const { return m_expandedGroup; }
    TaskBarItem* FindGroup(int number) const;
    // By the label given to AddGroup, exactly; 0 when none has it.
    int FindGroupByName(const wxString& name) const;
    // Walks the groups in the order added; 0 past the end.
    int GetFirstGroup(int& cookie) const;
    int GetNextGroup(int& cookie) const;
    void Relayout();

protected:
    wxSize DoGetBestSize() const override;

private:
    void FitIntoParent();

    int m_groupCounter = 0;
    int m_expandedGroup = 0;
    std::vector<TaskBarItem*> m_groups;  // children of the bar; the toolkit destroys them

    wxDECLARE_DYNAMIC_CLASS(TaskBar);
};

}  // namespace mvx
