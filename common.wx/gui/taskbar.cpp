/*
 * Stacks numbered groups vertically and lets callers find, walk, expand and collapse them by
 * number. A group is both a child in the bar's sizer and an entry in m_groups, whose order serves
 * the lookups and the walk. Expanding first collapses the group held in m_expandedGroup, then
 * refits the bar and lays out its parent.
 */
#include "gui/taskbar.h"

#include "gui/taskbaritemgroup.h"

#include <wx/sizer.h>

#include <algorithm>

// The bar's class keeps its namespace in its registered name.
wxIMPLEMENT_DYNAMIC_CLASS(mvx::TaskBar, wxPanel);

namespace mvx {

wxIMPLEMENT_DYNAMIC_CLASS(TaskBarItem, wxPanel);

TaskBarItem::TaskBarItem(wxWindow* parent, int id, const wxString& label)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, 0, label) {
    SetSizer(new wxBoxSizer(wxVERTICAL));
}

TaskBar::TaskBar(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_SUNKEN, L"TaskBar") {
    SetSizer(new wxBoxSizer(wxVERTICAL));
    GetSizer()->SetSizeHints(this);
}

int TaskBar::AddGroup(int id, const wxString& type, const wxString& label) {
    if (type != L"group")
        return 0;
    TaskBarItem* group = new TaskBarItemGroup(this, id, label);
    // Counting before the assignment keeps 0 free to mean "no group" in the lookups and the walk.
    group->SetNumber(++m_groupCounter);
    GetSizer()->Add(group, 0, wxEXPAND, 0);
    Layout();
    m_groups.push_back(group);
    return group->GetNumber();
}

TaskBarItem* TaskBar::FindGroup(int number) const {
    for (TaskBarItem* group : m_groups)
        if (group->GetNumber() == number)
            return group;
    return nullptr;
}

int TaskBar::FindGroupByName(const wxString& name) const {
    for (TaskBarItem* group : m_groups)
        if (group->GetName() == name)
            return group->GetNumber();
    return 0;
}

int TaskBar::GetFirstGroup(int& cookie) const {
    cookie = 0;
    return m_groups.empty() ? 0 : m_groups.front()->GetNumber();
}

int TaskBar::GetNextGroup(int& cookie) const {
    // The cookie is the index of the current group: with two groups it goes 0, 1, and then 2,
    // which gives 0 as the end.
    ++cookie;
    return cookie >= 0 && static_cast<size_t>(cookie) < m_groups.size() ? m_groups[cookie]->GetNumber() : 0;
}

void TaskBar::FitIntoParent() {
    GetSizer()->SetSizeHints(this);
    if (GetParent())
        GetParent()->Layout();
}

bool TaskBar::ExpandGroup(int number) {
    TaskBarItem* group = FindGroup(number);
    if (!group)
        return false;
    // With no group expanded this looks up 0, finds nothing and returns.
    CollapseGroup(m_expandedGroup);
    if (!group->Expand())
        return false;
    m_expandedGroup = number;
    FitIntoParent();
    return true;
}

void TaskBar::CollapseGroup(int number) {
    TaskBarItem* group = FindGroup(number);
    if (!group)
        return;
    group->Collapse();
    m_expandedGroup = 0;
    FitIntoParent();
}

void TaskBar::Relayout() {
    Layout();
    if (GetParent())
        GetParent()->Layout();
}

// Takes the widest group and the sum of the heights: groups of 120x20 and 150x60 give 150x80
// before the border.
wxSize TaskBar::DoGetBestSize() const {
    wxSize best(0, 0);
    for (const TaskBarItem* group : m_groups) {
        const wxSize size = group->GetBestSize();
        best.x = std::max(best.x, size.x);
        best.y += size.y;
    }
    // The groups lie inside the bar's sunken border.
    return m_groups.empty() ? best : best + GetWindowBorderSize();
}

}  // namespace mvx
