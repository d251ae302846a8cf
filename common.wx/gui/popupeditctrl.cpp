/*
 * Keeps the focus, read-only and colour state of popup-edited fields and repaints after a change,
 * so that derived drawing can read it through the getters. Mouse events lead to the focus or to
 * the derived class's popup. Relayout requests are merged and run later from the event loop.
 */
#include "gui/popupeditctrl.h"

#include <wx/scrolwin.h>
#include <wx/settings.h>

namespace mvx {

wxIMPLEMENT_ABSTRACT_CLASS(PopupEditCtrl, wxControl);

wxBEGIN_EVENT_TABLE(PopupEditCtrl, wxControl)
    EVT_MOUSE_EVENTS(PopupEditCtrl::OnMouse)
    EVT_SET_FOCUS(PopupEditCtrl::OnSetFocus)
    EVT_KILL_FOCUS(PopupEditCtrl::OnKillFocus)
    EVT_ERASE_BACKGROUND(PopupEditCtrl::OnEraseBackground)
wxEND_EVENT_TABLE()

PopupEditCtrl::PopupEditCtrl() : m_disabledText(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT)) {}

void PopupEditCtrl::SetReadOnly() {
    m_readOnly = true;
    Refresh();
}

void PopupEditCtrl::SetDisabledBackgroundColour(const wxColour& colour) {
    m_disabledBackground = colour;
    Refresh();
}

void PopupEditCtrl::SetDisabledTextColour(const wxColour& colour) {
    m_disabledText = colour;
    Refresh();
}

bool PopupEditCtrl::Enable(bool enable) {
    const bool changed = wxControl::Enable(enable);
    // False when the control already was in the asked state: nothing to repaint then.
    if (changed)
        Refresh();
    return changed;
}

void PopupEditCtrl::NavigateAfterPopup(const PopupWindowOKEvent& event) {
    if (!GetParent())
        return;
    // Enter (2) and Tab (3) both go forward; only Shift+Tab (4) goes back.
    m_navigation.Navigate(wxNavigationKeyEvent::FromTab | (event.GetClosingKey() == PopupClosedByShiftTab
                                                               ? wxNavigationKeyEvent::IsBackward
                                                               : wxNavigationKeyEvent::IsForward));
}

void PopupEditCtrl::RelayoutAroundLater() {
    if (m_relayoutPending)
        return;
    m_relayoutPending = true;
    CallAfter([this] {
        // Cleared before the layout, so that a request made during it queues another pass.
        m_relayoutPending = false;
        for (wxWindow* w = GetParent(); w; w = w->GetParent()) {
            if (dynamic_cast<wxScrollHelperBase*>(w))
                w->FitInside();
            if (w->GetSizer())
                w->Layout();
            // The walk ends here, so a dialog's parent frame keeps its layout.
            if (w->IsTopLevel())
                break;
        }
    });
}

void PopupEditCtrl::OnMouse(wxMouseEvent& event) {
    if (!IsEnabled()) {
        event.Skip();
        return;
    }
    // Read-only is not tested here: a double-click reaches the override either way. The wheel is
    // skipped so that a scrolled parent can still use it.
    if (event.LeftDClick())
        OpenPopupOnDoubleClick();
    else if (event.ButtonDown())
        SetFocus();
    else if (event.GetEventType() == wxEVT_MOUSEWHEEL)
        event.Skip();
}

void PopupEditCtrl::OnSetFocus(wxFocusEvent&) {
    m_focused = true;
    Refresh();
}

void PopupEditCtrl::OnKillFocus(wxFocusEvent&) {
    m_focused = false;
    Refresh();
}

}  // namespace mvx
