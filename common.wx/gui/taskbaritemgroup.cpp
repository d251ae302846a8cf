/*
 * Shows a header button above a two-column grid of bitmaps and texts, and turns clicks into menu
 * events posted to the bar. A header click goes to the bar, which calls back Expand or Collapse
 * here, so that it can close another group first. Records in m_items and cells of the grid stay in
 * the same order, two cells to a record, and the hit rectangles rely on that. Clicks arrive at the
 * item windows or at the group itself; both routes share m_pressedId and need press and release on
 * the same id.
 */
#include "gui/taskbaritemgroup.h"

#include "gui/gradientbutton.h"
#include "gui/windowhelpers.h"

#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <algorithm>

namespace mvx {

wxIMPLEMENT_DYNAMIC_CLASS(TaskBarItemGroup, TaskBarItem);

wxBEGIN_EVENT_TABLE(TaskBarItemGroup, TaskBarItem)
    EVT_BUTTON(wxGradientButton::kId, TaskBarItemGroup::OnHeaderButton)
    EVT_MOUSE_EVENTS(TaskBarItemGroup::OnMouse)
    EVT_SIZE(TaskBarItemGroup::OnSize)
wxEND_EVENT_TABLE()

namespace {

// A light header over the dark default gradient of the button.
void StyleHeader(wxGradientButton* button) {
    button->SetUpperStartColour(wxColour(248, 248, 248));
    button->SetUpperEndColour(wxColour(222, 225, 228));
    button->SetLowerStartColour(wxColour(199, 203, 209));
    button->SetLowerEndColour(wxColour(220, 223, 226));
    button->SetPressedUpperColour(wxColour(200, 200, 200));
    button->SetPressedLowerColour(wxColour(200, 200, 200));
    button->SetForegroundColour(wxColour(55, 60, 67));
    button->SetBackgroundColour(wxColour(200, 200, 200));
}

constexpr int kItemBorder = 5;

}  // namespace

TaskBarItemGroup::TaskBarItemGroup(wxWindow* parent, int id, const wxString& label)
    : TaskBarItem(parent, id, label) {
    m_header = new wxGradientButton(this, wxID_ANY, label, wxDefaultPosition, wxSize(100, -1));
    // With two columns, adding a bitmap and then its text fills exactly one row.
    m_itemSizer = new wxFlexGridSizer(2, 0, 0);
    StyleHeader(m_header);
    FitHeaderToLabel();
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_header, 0, wxEXPAND, 0);
    sizer->Add(m_itemSizer, 0, wxEXPAND, 0);
    SetSizer(sizer, true);
    m_itemSizer->ShowItems(false);
    GetSizer()->SetSizeHints(this);
    Layout();
}

int TaskBarItemGroup::AddItem(int id, const wxString& text, const wxBitmap& bitmap) {
    wxStaticBitmap* bitmapWindow =
        new wxStaticBitmap(this, id, bitmap, wxDefaultPosition, wxDefaultSize, 0, L"staticBitmap");
    wxStaticText* textWindow = new wxStaticText(this, id, text, wxDefaultPosition, wxDefaultSize, 0, L"staticText");
    for (wxWindow* window : {static_cast<wxWindow*>(bitmapWindow), static_cast<wxWindow*>(textWindow)}) {
        window->Bind(wxEVT_LEFT_DOWN, &TaskBarItemGroup::OnItemMouse, this);
        window->Bind(wxEVT_LEFT_UP, &TaskBarItemGroup::OnItemMouse, this);
    }
    // The new record has an empty hit rectangle and is untracked, so HitTest misses it until the
    // next expansion; until then OnMouse finds it through ItemWindowAt.
    m_items.push_back({id, bitmapWindow, textWindow, wxRect(), false});
    m_itemSizer->Add(bitmapWindow, 0, wxALL, kItemBorder);
    m_itemSizer->Add(textWindow, 1, wxALL | wxEXPAND | wxALIGN_CENTER_VERTICAL, kItemBorder);
    // New windows start out shown, so in a collapsed group they must be hidden again before the
    // relayout measures the grid.
    if (!m_expanded)
        m_itemSizer->ShowItems(false);
    RelayoutChain();
    return id;
}

void TaskBarItemGroup::SetItemText(int index, const wxString& text) {
    if (index >= 0 && static_cast<size_t>(index) < m_items.size())
        m_items[index].text->SetLabel(text);
}

void TaskBarItemGroup::SetItemBitmap(int index, const wxBitmap& bitmap) {
    if (index >= 0 && static_cast<size_t>(index) < m_items.size())
        m_items[index].bitmap->SetBitmap(bitmap);
}

void TaskBarItemGroup::SetItemId(int index, int id) {
    if (index >= 0 && static_cast<size_t>(index) < m_items.size())
        m_items[index].id = id;
}

bool TaskBarItemGroup::RemoveItem(unsigned index) {
    if (index >= m_items.size())
        return false;
    Record& record = m_items[index];
    // Both cells must go together with the record: UpdateHitRects finds cells by position, and a
    // leftover one would shift the items after it. The reference is not used after the erase.
    m_itemSizer->Detach(record.bitmap);
    record.bitmap->Destroy();
    m_itemSizer->Detach(record.text);
    record.text->Destroy();
    m_items.erase(m_items.begin() + index);
    if (!m_expanded)
        m_itemSizer->ShowItems(false);
    RelayoutChain();
    return true;
}

bool TaskBarItemGroup::HasItem(int id) const {
    return std::any_of(m_items.begin(), m_items.end(), [id](const Record& r) { return r.id == id; });
}

int TaskBarItemGroup::HitTest(const wxPoint& point) const {
    for (const Record& record : m_items)
        if (record.hit.Contains(point))
            return record.id;
    return -1;
}

// Looks at the windows' present places and visibility rather than the stored rectangles, so it
// also finds items added since the last expansion and passes over hidden ones.
int TaskBarItemGroup::ItemWindowAt(const wxPoint& point) const {
    for (const Record& record : m_items)
        for (const wxWindow* window : {static_cast<const wxWindow*>(record.bitmap),
                                       static_cast<const wxWindow*>(record.text)})
            if (window->IsShown() && window->GetRect().Contains(point))
                return window->GetId();
    return -1;
}

void TaskBarItemGroup::SetLabel(const wxString& label) {
    m_header->m_label = label;
    FitHeaderToLabel();
    RelayoutChain();
}

// The header's first width is 100 pixels; a longer label widens it, so
// that a bar as narrow as its groups allow still shows the label whole.
void TaskBarItemGroup::FitHeaderToLabel() {
    // The toolkit caches the best size; without this the width of the previous label could be
    // measured. A best width of 140 then gives a minimum of 140, one of 60 gives 100, and -1
    // leaves the height open.
    m_header->InvalidateBestSize();
    m_header->SetMinSize(wxSize(std::max(100, m_header->GetBestSize().x), -1));
}

void TaskBarItemGroup::RelayoutChain() {
    // Works from the inside out, since the bar's minimum is built from those of its groups: first
    // the group, then the bar, then the layout of the bar's parent.
    GetSizer()->SetSizeHints(this);
    wxWindow* bar = GetParent();
    if (!bar)
        return;
    if (bar->GetSizer())
        bar->GetSizer()->SetSizeHints(bar);
    if (bar->GetParent())
        bar->GetParent()->Layout();
}

void TaskBarItemGroup::PostCommand(int id) {
    if (!GetParent())
        return;
    wxCommandEvent event(wxEVT_MENU, id);
    // The event is queued, not handled here, so its handlers run after the calling method has
    // finished changing the group.
    wxPostEvent(GetParent(), event);
}

bool TaskBarItemGroup::Expand() {
    // Set before the layout, so that a size event raised by it already refreshes the rectangles of
    // items tracked earlier.
    m_expanded = true;
    m_itemSizer->ShowItems(true);
    GetSizer()->SetSizeHints(this);
    if (GetParent())
        GetParent()->Layout();
    // Must come before UpdateHitRects, which skips untracked records.
    for (Record& record : m_items)
        record.tracked = true;
    UpdateHitRects();
    m_pressedId = -1;
    PostCommand(GetId());
    return true;
}

// The rows reach their final places only with the layouts that follow the
// expansion (on GTK the sizes of freshly shown texts settle late), so the
// hit rectangles follow every layout of the group.
void TaskBarItemGroup::UpdateHitRects() {
    for (size_t k = 0; k < m_items.size(); ++k) {
        if (!m_items[k].tracked)
            continue;
        // Item k owns cells 2k and 2k+1, so item 1 has cells 2 and 3. The cell rectangles leave
        // out the border, and inflating adds it back: a bitmap at x 5, 16 wide, and a text at x
        // 31, 80 wide, become 0 to 25 and 26 to 115, one area 116 wide with no gap between them.
        wxRect bitmap = m_itemSizer->GetItem(2 * k)->GetRect();
        wxRect text = m_itemSizer->GetItem(2 * k + 1)->GetRect();
        bitmap.Inflate(kItemBorder, kItemBorder);
        text.Inflate(kItemBorder, kItemBorder);
        m_items[k].hit = wxRect(bitmap.GetTopLeft(), text.GetBottomRight());
    }
}

void TaskBarItemGroup::OnSize(wxSizeEvent&) {
    // The event is not skipped, so the layout is done here, and before the rectangles are read
    // from it.
    Layout();
    if (m_expanded)
        UpdateHitRects();
}

void TaskBarItemGroup::Collapse() {
    // Hiding the rows first lets the size hints shrink the group to its header.
    m_itemSizer->ShowItems(false);
    GetSizer()->SetSizeHints(this);
    if (GetParent())
        GetParent()->Layout();
    // Although m_expanded is cleared only below, the queued event is handled after that.
    PostCommand(GetId());
    m_pressedId = -1;
    m_expanded = false;
}

wxSize TaskBarItemGroup::DoGetBestSize() const {
    // m_header is null in a default-constructed group and until the button's own constructor has
    // returned.
    const wxSize header = mvx::GetTextExtent(this, m_header ? m_header->GetLabel() : wxString());
    wxSize best(header.x + 20, header.y);
    for (const Record& record : m_items) {
        const wxSize text = mvx::GetTextExtent(this, record.text->GetLabel());
        const wxSize bitmap = record.bitmap->GetSize();
        // Rows count even while the group is collapsed. A header text of 60x16 starts at 80x16; an
        // item with a 90x16 text and a 24x24 bitmap makes it 134x40.
        best.x = std::max(best.x, text.x + bitmap.x + 20);
        best.y += std::max(text.y, bitmap.y);
    }
    return best;
}

void TaskBarItemGroup::OnHeaderButton(wxCommandEvent&) {
    TaskBar* bar = dynamic_cast<TaskBar*>(GetParent());
    if (!bar)
        return;
    // Goes through the bar rather than calling Expand or Collapse directly, so that
    // m_expandedGroup stays in step and the other group closes.
    if (m_expanded)
        bar->CollapseGroup(m_number);
    else
        bar->ExpandGroup(m_number);
}

// A release posts the item's command once and forgets the press, so the
// release that ends a double-click posts nothing more.
void TaskBarItemGroup::OnMouse(wxMouseEvent& event) {
    if (!IsEnabled() || event.Moving()) {
        event.Skip();
        return;
    }
    // Static texts and bitmaps may get no mouse events of their own (they
    // have no window on GTK), so a click on one reaches the group here.
    auto itemAt = [this](const wxPoint& point) {
        const int id = HitTest(point);
        return id != -1 ? id : ItemWindowAt(point);
    };
    if (event.LeftDown()) {
        m_pressedId = itemAt(event.GetPosition());
    } else if (event.LeftUp()) {
        const int id = itemAt(event.GetPosition());
        // A press on blank space stores -1, so without the first test a release on blank space
        // would match it and post -1.
        if (id != -1 && id == m_pressedId) {
            m_pressedId = -1;
            PostCommand(id);
        }
    } else if (event.Leaving()) {
        // Leaving the group drops the press, so a release after coming back posts nothing.
        m_pressedId = -1;
    }
}

void TaskBarItemGroup::OnItemMouse(wxMouseEvent& event) {
    if (!IsEnabled()) {
        event.Skip();
        return;
    }
    if (event.LeftDown()) {
        m_pressedId = event.GetId();
    } else if (event.LeftUp()) {
        const int id = event.GetId();
        // The bitmap and text of an item share one id, so a press on one and a release on the
        // other still count as a click.
        if (id != -1 && id == m_pressedId) {
            m_pressedId = -1;
            PostCommand(id);
        }
    }
}

}  // namespace mvx
