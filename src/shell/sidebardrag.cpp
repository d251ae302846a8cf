// Dragging on the side bar: a parameter id dragged in from another view
// gets a placeholder that follows the pointer and becomes an item where it
// is dropped; an own item follows the pointer and stays where it is
// dropped, goes back when the pointer leaves, and leaves the set when it is
// released where nothing takes it. While the log runs there is no target.

#include "shell/sidebarpanel.h"

#include "comm/driveids.h"
#include "documents/inverterdocument.h"
#include "files/guiservices.h"
#include "shell/controlitem.h"
#include "shell/controlitemfactory.h"
#include "shell/dataobjects.h"
#include "texts/apptexts.h"

#include <wx/sizer.h>

namespace {

// Turns the toolkit's drop callbacks into calls on the side bar: movement goes to OnDragOver,
// leaving undoes the preview, and a drop hands over the id.
class SPFDropTarget : public wxDropTarget {
public:
    explicit SPFDropTarget(SideBarPanel* sideBar) : m_sideBar(sideBar), m_data(new DataObjectSPFNativeID(0)) {
        SetDataObject(m_data);
    }
    wxDragResult OnEnter(wxCoord x, wxCoord y, wxDragResult suggested) override {
        return OnDragOver(x, y, suggested);
    }
    wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult suggested) override {
        if (m_sideBar)
            m_sideBar->OnDragOver(wxPoint(x, y));
        return suggested;
    }
    void OnLeave() override {
        if (m_sideBar)
            m_sideBar->EndDrag(true);
    }
    wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult suggested) override {
        // GetData must come first: it fills m_data, whose id would otherwise be the constructor's
        // 0 or that of an earlier drop.
        if (!GetData() || !m_sideBar || !m_data)
            return wxDragNone;
        return m_sideBar->OnDrop(m_data->GetId(), x, y, suggested);
    }

private:
    SideBarPanel* m_sideBar;
    DataObjectSPFNativeID* m_data;  // owned by the toolkit's target
};

}  // namespace

// The window takes ownership of the target and deletes the one it replaces.
void SideBarPanel::InstallDropTarget() { SetDropTarget(new SPFDropTarget(this)); }

// m_dragPosition is the index where the dragged thing now stands, m_dragSource the index an own
// item came from. Both are -1 between drags; a placeholder sets only m_dragPosition.
void SideBarPanel::OnDragOver(const wxPoint& point) {
    const int n = static_cast<int>(m_items.size());
    int target = ItemAt(point);
    if (m_dragPosition < 0 && m_dragSource < 0) {
        const int own = FindItem(DataObjectSPFNativeID::GetDraggedId());
        if (own >= 0 && m_items[own]->IsKnownType()) {
            m_dragSource = m_dragPosition = own;
            m_items[own]->Refresh();
            m_items[own]->Update();
            m_items[own]->DrawSelectionFrame();
        }
    }
    // Off the items, a drag already in the list aims at the last index, a new one at the index
    // after it.
    if (target < 0)
        target = m_dragPosition >= 0 ? n - 1 : n;
    if (target == m_dragPosition || target < 0)
        return;
    if (m_dragPosition < 0 || m_dragPosition >= n) {
        ControlItem* placeholder = ControlItemFactory::CreateByType(L"Spacer", PropertyMap(), nullptr, this, wxID_ANY,
                                                                    wxDefaultPosition, wxDefaultSize, 0,
                                                                    L"ControlItem");
        // On failure m_dragPosition stays unset, so the next movement tries again.
        if (!placeholder || !m_itemSizer) {
            if (placeholder)
                placeholder->Destroy();
            return;
        }
        // Appended to sizer and list alike to keep their indexes in step, then moved: with three
        // items and the pointer on item 1, it enters at 3 and goes to 1.
        m_itemSizer->Insert(n, placeholder, 0, wxEXPAND, 0);
        m_items.push_back(placeholder);
        if (target == n)
            UpdateLayout();
        else
            MoveItem(n, target);
        m_dragPosition = target;
        Update();
        m_items[target]->Refresh();
        m_items[target]->Update();
    } else {
        ControlItem* moving = m_items[m_dragPosition];
        ControlItem* over = m_items[target];
        const int movingHeight = moving->GetSize().y;
        const int top = over->GetPosition().y;
        // Moves only once the pointer would lie on the moved item afterwards; otherwise items of
        // unequal height would swap back and forth. With a moving height of 20 and a target from
        // 100 to 160, it moves up when y is below 120 and down when y is above 139.
        bool move = (target < m_dragPosition && point.y < top + movingHeight) ||
                    (target > m_dragPosition && top + over->GetSize().y - movingHeight - 1 < point.y);
        // A known item strictly between the two positions makes the move due at once, wherever the
        // pointer stands on the target.
        for (int k = std::min(target, m_dragPosition) + 1; !move && k < std::max(target, m_dragPosition); ++k)
            move = m_items[k]->IsKnownType();
        if (!move)
            return;
        MoveItem(m_dragPosition, target);
        m_dragPosition = target;
        Update();
        m_items[target]->Refresh();
        m_items[target]->Update();
    }
    // Drawn last, after the forced repaint, which would otherwise paint over the frame.
    m_items[target]->DrawSelectionFrame();
}

// Ends the preview: with restore an own item returns to m_dragSource, while a placeholder is
// removed in either case.
void SideBarPanel::EndDrag(bool restore) {
    const int n = static_cast<int>(m_items.size());
    if (m_dragSource >= 0 && m_dragSource < n) {
        if (restore && m_dragPosition >= 0 && m_dragPosition < n)
            MoveItem(m_dragPosition, m_dragSource);
        ControlItem* item = m_items[m_dragSource];
        item->Update();
        if (item->IsDragging())
            item->DrawDragOverlay();
        m_dragSource = m_dragPosition = -1;
        return;
    }
    if (m_dragPosition >= 0 && m_dragPosition < n) {
        RemoveItemAt(m_dragPosition);
        // Without restore the layout is left to OnDrop, which does it on both of its paths.
        if (restore)
            UpdateLayout();
    }
    m_dragSource = m_dragPosition = -1;
}

wxDragResult SideBarPanel::OnDrop(uint32_t id, int x, int y, wxDragResult suggested) {
    const int n = static_cast<int>(m_items.size());
    // Read before EndDrag resets it; without a valid position the item under the pointer counts.
    const int position = m_dragPosition >= 0 && m_dragPosition < n ? m_dragPosition : ItemAt(wxPoint(x, y));
    EndDrag(false);
    InverterDocument* document = GetDocument();
    // Only this check uses the converted id; the list is searched and extended with the id as
    // dropped.
    if (document && document->HasParameter(SPF::Value2IdToNativeId(id))) {
        AddItem(id);
        // Taking out an item that stands before the position shifts the rest down by one: from 1
        // to position 4 means index 3.
        const int k = FindItem(id);
        // Dropped below every item: the new one stays last.
        if (k >= 0 && position >= 0)
            MoveItem(k, k < position ? position - 1 : position);
        UpdateLayout();
        return suggested;
    }
    // Closes the gap of the removed placeholder before the message box appears.
    UpdateLayout();
    mvx::ShowError(this, apptext::ErrorE302.GetText());
    return wxDragNone;
}

// A held button or Escape means the drag was broken off, not released, so the item stays. The
// pointer is compared in screen coordinates.
bool SideBarPanel::EndedOutside(const ControlItem* item) const {
    const ControlItem::DragEnd& end = item->GetLastDragEnd();
    if (end.buttonHeld || end.escapeHeld)
        return false;
    return !GetScreenRect().Contains(end.pointer);
}

void SideBarPanel::OnItemDraggedOut(wxCommandEvent& event) {
    if (m_logging)
        return;
    // The event's id carries the parameter id, not an index, so the item is looked up anew and may
    // be gone.
    const int index = FindItem(static_cast<uint32_t>(event.GetId()));
    if (index < 0 || !EndedOutside(m_items[index]))
        return;
    RemoveItemAt(index);
    UpdateLayout();
}

// GTK ends a drop where no window takes the data as it ends Escape, with
// a cancel; the refused result alone would never reach OnItemDraggedOut.
void SideBarPanel::OnItemDragEnded(wxCommandEvent& event) {
    const auto result = static_cast<wxDragResult>(event.GetInt());
    // Passing on a cancel by Escape does no harm to the set, since EndedOutside turns it down by
    // escapeHeld.
    if (result == wxDragCancel || result == wxDragError)
        OnItemDraggedOut(event);
}
