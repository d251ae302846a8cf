#include "gui/popupwindow.h"

#include <wx/frame.h>

wxDEFINE_EVENT(mvxEVT_POPUP_OK, PopupWindowOKEvent);
wxDEFINE_EVENT(mvxEVT_POPUP_CANCEL, PopupWindowCancelEvent);

PopupWindowCancelEvent::PopupWindowCancelEvent() : wxCommandEvent(mvxEVT_POPUP_CANCEL, 0) {}

PopupWindowOKEvent::PopupWindowOKEvent(const mv::Value& value, int closingKey)
    : wxCommandEvent(mvxEVT_POPUP_OK, 0), m_value(value), m_closingKey(closingKey) {}

namespace mvx {

const char PopupWindowNameStr[] = "mvxPopupWindow";

namespace {

// The edit popups need the keyboard and the activation events: a GTK popup
// window (the native form of wxPOPUP_WINDOW) is override-redirect, so the
// window manager never focuses it and never tells it that it lost the
// focus. An undecorated top-level window kept over its parent's frame gets
// both.
constexpr long kPopupStyle = wxBORDER_NONE | wxFRAME_NO_TASKBAR;

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(PopupWindow, wxTopLevelWindow);

wxBEGIN_EVENT_TABLE(PopupWindow, wxTopLevelWindow)
    EVT_CONTEXT_MENU(PopupWindow::OnContextMenu)
    EVT_ACTIVATE(PopupWindow::OnActivate)
    EVT_CHAR(PopupWindow::OnChar)
    EVT_SHOW(PopupWindow::OnShow)
    EVT_CLOSE(PopupWindow::OnClose)
wxEND_EVENT_TABLE()

PopupWindow::PopupWindow() = default;

PopupWindow::PopupWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos, long style, const wxString& name)
    : m_closeOnEnd(true) {
    wxTopLevelWindow::Create(parent, id, wxString(), pos, wxDefaultSize, (style & ~wxBORDER_MASK) | kPopupStyle | (parent ? wxFRAME_FLOAT_ON_PARENT : 0),
                             name);
    Hide();
    if (parent) {
        m_followed = parent;
        parent->Bind(wxEVT_MOVE, &PopupWindow::OnParentMove, this);
    }
}

PopupWindow::~PopupWindow() {
    if (m_followed)
        m_followed->Unbind(wxEVT_MOVE, &PopupWindow::OnParentMove, this);
    m_sink = nullptr;
}

void PopupWindow::Cancel() {
    PopupWindowCancelEvent event;
    End(event);
}

void PopupWindow::Accept(const mv::Value& value, int closingKey) {
    PopupWindowOKEvent event(value, closingKey);
    End(event);
}

void PopupWindow::End(wxCommandEvent& event) {
    // Closing hides the window, and the deactivation that follows calls
    // Cancel from inside the close: that call has nothing left to do.
    if (m_ending)
        return;
    m_ending = true;
    const bool ended = EndPopup();
    m_ending = false;
    // A vetoed close leaves the popup open: nothing is sent yet, so the
    // user's OK or cancel still counts when the popup can end.
    if (ended)
        PostClosingEvent(event);
}

void PopupWindow::PostClosingEvent(wxCommandEvent& event) {
    wxEvtHandler* receiver = m_sink ? m_sink : GetParent();
    if (m_closingEventSent || !receiver)
        return;
    event.SetId(GetId());
    wxPostEvent(receiver, event);
    m_closingEventSent = true;
}

void PopupWindow::OnClose(wxCloseEvent& event) {
    // Closed from outside, by the window manager's close key: the owner
    // still gets its one closing event.
    if (!m_ending) {
        PopupWindowCancelEvent cancel;
        PostClosingEvent(cancel);
    }
    event.Skip();
}

bool PopupWindow::EndPopup() {
    if (m_closeOnEnd)
        return IsBeingDeleted() || Close(false);
    Hide();
    return true;
}

void PopupWindow::MoveTo(const wxPoint& anchor) { Move(anchor.x, anchor.y, wxSIZE_USE_EXISTING); }

void PopupWindow::HandleStartKey(wxKeyEvent&) {}

void PopupWindow::FollowParent() {
    if (wxWindow* parent = GetParent())
        MoveTo(parent->GetScreenPosition() + wxPoint(1, 1));
}

void PopupWindow::OnContextMenu(wxContextMenuEvent& event) {
    event.StopPropagation();
    event.Skip();
}

void PopupWindow::OnActivate(wxActivateEvent& event) {
    if (!event.GetActive())
        Cancel();
    event.Skip();
}

void PopupWindow::OnChar(wxKeyEvent& event) {
    Cancel();
    event.Skip();
}

void PopupWindow::OnShow(wxShowEvent& event) {
    if (event.IsShown()) {
        m_closingEventSent = false;
        FollowParent();
    }
    event.Skip();
}

void PopupWindow::OnParentMove(wxMoveEvent&) { FollowParent(); }

}  // namespace mvx
