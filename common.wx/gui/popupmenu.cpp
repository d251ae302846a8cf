#include "gui/popupmenu.h"

#include <wx/frame.h>
#include <wx/statusbr.h>

namespace mvx {

PopupMenu::PopupMenu(wxWindow* owner) : wxMenu(0), m_owner(owner) {}

PopupMenu::~PopupMenu() {
    RestoreStatus();
    UnbindFromFrame();
}

void PopupMenu::Popup(const wxPoint& position) { DoPopup(position.x, position.y); }

void PopupMenu::DoPopup(int x, int y) {
    if (!m_owner)
        return;
    wxWindow* top = wxGetTopLevelParent(m_owner);
    m_frame = dynamic_cast<wxFrame*>(top);
    wxPoint at(x, y);
    if (!m_frame) {
        m_owner->PopupMenu(this, at);
        return;
    }
    if (at != wxDefaultPosition)
        at = m_frame->ScreenToClient(m_owner->ClientToScreen(at));
    m_frame->Bind(wxEVT_MENU_OPEN, &PopupMenu::OnOpen, this);
    m_frame->Bind(wxEVT_MENU_CLOSE, &PopupMenu::OnClose, this);
    m_frame->Bind(wxEVT_MENU_HIGHLIGHT, &PopupMenu::OnHighlight, this);
    if (m_frame != m_owner)
        m_frame->Bind(wxEVT_MENU, &PopupMenu::Forward, this);
    m_bound = true;
    m_frame->PopupMenu(this, at);
    UnbindFromFrame();
}

void PopupMenu::UnbindFromFrame() {
    if (!m_bound || !m_frame)
        return;
    m_frame->Unbind(wxEVT_MENU_OPEN, &PopupMenu::OnOpen, this);
    m_frame->Unbind(wxEVT_MENU_CLOSE, &PopupMenu::OnClose, this);
    m_frame->Unbind(wxEVT_MENU_HIGHLIGHT, &PopupMenu::OnHighlight, this);
    if (m_frame != m_owner)
        m_frame->Unbind(wxEVT_MENU, &PopupMenu::Forward, this);
    m_bound = false;
}

void PopupMenu::OnOpen(wxMenuEvent&) {
    wxStatusBar* status = m_frame ? m_frame->GetStatusBar() : nullptr;
    if (!m_statusPushed && status) {
        status->PushStatusText(wxString(), 0);
        m_statusPushed = true;
    }
}

void PopupMenu::OnHighlight(wxMenuEvent& event) {
    wxStatusBar* status = m_frame ? m_frame->GetStatusBar() : nullptr;
    if (!status)
        return;
    const wxMenuItem* item = FindItem(event.GetMenuId());
    const wxString text = item ? item->GetHelp() : wxString();
    // A text set over a pushed one would stop the pop from bringing the
    // frame's text back: the help replaces our own pushed text instead.
    if (m_statusPushed)
        status->PopStatusText(0);
    status->PushStatusText(text, 0);
    m_statusPushed = true;
}

void PopupMenu::OnClose(wxMenuEvent&) {
    RestoreStatus();
    if (m_frame)
        m_frame->Unbind(wxEVT_MENU_HIGHLIGHT, &PopupMenu::OnHighlight, this);
}

void PopupMenu::RestoreStatus() {
    // Only a text of our own is taken away: the frame's text from before
    // the menu stays when the menu is destroyed after closing.
    wxStatusBar* status = m_frame ? m_frame->GetStatusBar() : nullptr;
    if (status && m_statusPushed)
        status->PopStatusText(0);
    m_statusPushed = false;
}

void PopupMenu::Forward(wxCommandEvent& event) {
    if (!m_owner)
        return;
    if (m_forwarding) {
        // The owner and its parents left the command unhandled and passed
        // it up to the frame: the frame's own handlers take it from here.
        m_forwardedToFrame = true;
        event.Skip();
        return;
    }
    m_forwarding = true;
    m_forwardedToFrame = false;
    const bool handled = m_owner->HandleWindowEvent(event);
    m_forwarding = false;
    // A parent that stopped the command on its way leaves it to the frame.
    if (!handled && !m_forwardedToFrame)
        event.Skip();
}

}  // namespace mvx
