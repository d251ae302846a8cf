#include "gui/popupwindow.h"

#include "gui/gtkfunction.h"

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

// The few GTK functions the key hand-over needs, taken from the toolkit the
// program runs on (its headers are not part of the build).
struct Gtk {
    using Widget = void*;
    using Event = void*;
    // GdkEventType of a key press, the first member of every GdkEvent.
    static constexpr int kKeyPress = 8;

    Event (*currentEvent)() = Find<Event (*)()>("gtk_get_current_event");
    void (*freeEvent)(Event) = Find<void (*)(Event)>("gdk_event_free");
    int (*propagateKeyEvent)(Widget, Event) = Find<int (*)(Widget, Event)>("gtk_window_propagate_key_event");
    Widget (*currentGrab)() = Find<Widget (*)()>("gtk_grab_get_current");
    void (*addGrab)(Widget) = Find<void (*)(Widget)>("gtk_grab_add");
    void (*removeGrab)(Widget) = Find<void (*)(Widget)>("gtk_grab_remove");

    static const Gtk& Get() {
        static const Gtk gtk;
        return gtk;
    }

private:
    template <typename Function>
    static Function Find(const char* name) {
        return GtkFunction<Function>(name);
    }
};

bool IsInside(const wxWindow* window, const wxWindow* top) {
    for (; window; window = window->GetParent())
        if (window == top)
            return true;
    return false;
}

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(PopupWindow, wxTopLevelWindow);

wxBEGIN_EVENT_TABLE(PopupWindow, wxTopLevelWindow)
    EVT_CONTEXT_MENU(PopupWindow::OnContextMenu)
    EVT_ACTIVATE(PopupWindow::OnActivate)
    EVT_CHAR(PopupWindow::OnChar)
    EVT_CHAR_HOOK(PopupWindow::OnCharHook)
    EVT_SHOW(PopupWindow::OnShow)
    EVT_CLOSE(PopupWindow::OnClose)
wxEND_EVENT_TABLE()

PopupWindow::PopupWindow() = default;

PopupWindow::PopupWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos, long style, const wxString& name)
    : m_closeOnEnd(true) {
    wxTopLevelWindow::Create(parent, id, wxString(), pos, wxDefaultSize, (style & ~wxBORDER_MASK) | kPopupStyle | (parent ? wxFRAME_FLOAT_ON_PARENT : 0),
                             name);
    // wxGTK shows a new top-level window only once the window manager has
    // told the size of its frame; a popup has no frame, and its field must
    // take keys from the moment it is shown.
    m_deferShow = false;
    Bind(wxEVT_SHOW, &PopupWindow::OnLateShow, this);
    Hide();
    if (parent) {
        m_followed = parent;
        parent->Bind(wxEVT_MOVE, &PopupWindow::OnParentMove, this);
    }
}

PopupWindow::~PopupWindow() {
    ReleaseGrab();
    ReleaseKeys();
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
    if (ended) {
        m_ended = true;
        PostClosingEvent(event);
    }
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
    ReleaseGrab();
    ReleaseKeys();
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

void PopupWindow::OnCharHook(wxKeyEvent& event) {
    // The popup's keys are its own: the hook would go on up to the window
    // the popup opens over, and a dialog ends itself on Escape.
    event.StopPropagation();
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

void PopupWindow::OnLateShow(wxShowEvent& event) {
    // A popup ended by keys typed ahead may be hidden before the window
    // system reports it mapped; the toolkit then tells of a showing that is
    // none. Neither this popup nor its subclass may take it for a new edit.
    if (event.IsShown() && (m_ended || IsBeingDeleted()))
        return;
    event.Skip();
}

bool PopupWindow::Show(bool show) {
    if (show)
        m_ended = false;
    if (show && !IsShown()) {
        // Still the window that typed the key that opened the popup: the
        // popup's own controls take the focus only as it is shown.
        TakeKeysFrom(FindFocus());
    } else if (!show) {
        ReleaseGrab();
        ReleaseKeys();
    }
    const bool changed = wxTopLevelWindow::Show(show);
    if (show && IsShown())
        TakeGrab();
    return changed;
}

void PopupWindow::TakeKeysFrom(wxWindow* source) {
    ReleaseKeys();
    // Only the keys of the window the popup opens over: another frame's
    // keys are no typing into this popup.
    if (!source || IsInside(source, this))
        return;
    if (wxWindow* parent = GetParent(); parent && wxGetTopLevelParent(parent) != wxGetTopLevelParent(source))
        return;
    m_keySource = source;
    // The hook comes before any other key event of the source, so that the
    // source itself never sees the key: no second popup, no Enter of its
    // own, no move of a grid's cursor.
    m_keySource->Bind(wxEVT_CHAR_HOOK, &PopupWindow::OnSourceKey, this);
    m_keySource->Bind(wxEVT_DESTROY, &PopupWindow::OnSourceDestroy, this);
}

void PopupWindow::ReleaseKeys() {
    if (!m_keySource)
        return;
    m_keySource->Unbind(wxEVT_CHAR_HOOK, &PopupWindow::OnSourceKey, this);
    m_keySource->Unbind(wxEVT_DESTROY, &PopupWindow::OnSourceDestroy, this);
    m_keySource = nullptr;
}

void PopupWindow::OnSourceKey(wxKeyEvent& event) {
    // A key of the popup's own would be the popup's already; it does not
    // come up this far (OnCharHook).
    auto* from = wxDynamicCast(event.GetEventObject(), wxWindow);
    if (IsBeingDeleted() || !IsShown() || m_closingEventSent || IsInside(from, this)) {
        event.Skip();
        return;
    }
    ForwardKey();
}

void PopupWindow::OnSourceDestroy(wxWindowDestroyEvent& event) {
    event.Skip();
    if (event.GetEventObject() == m_keySource)
        ReleaseKeys();
}

void PopupWindow::ForwardKey() {
    // The key as GTK delivered it, to the popup's focused widget: the
    // field's own handlers, its validator and GTK's editing see it exactly
    // as a key typed there.
    const Gtk& gtk = Gtk::Get();
    if (!gtk.currentEvent || !gtk.freeEvent || !gtk.propagateKeyEvent || !GetHandle())
        return;
    Gtk::Event current = gtk.currentEvent();
    if (!current)
        return;
    if (*static_cast<const int*>(current) == Gtk::kKeyPress)
        gtk.propagateKeyEvent(GetHandle(), current);
    gtk.freeEvent(current);
}

void PopupWindow::TakeGrab() {
    // A modal dialog holds a GTK grab: every key and click of the program
    // goes to the dialog, also those the window manager sends to the
    // popup. The popup takes the grab over while it is open.
    const Gtk& gtk = Gtk::Get();
    if (m_grabbed || !gtk.currentGrab || !gtk.addGrab || !gtk.removeGrab || !GetHandle())
        return;
    Gtk::Widget holder = gtk.currentGrab();
    if (!holder || holder == GetHandle())
        return;
    gtk.addGrab(GetHandle());
    m_grabbed = true;
    // A dialog that ends while the popup is open would leave the grab to a
    // popup over nothing: the popup ends with it.
    m_grabbedFrame = GetParent() ? wxGetTopLevelParent(GetParent()) : nullptr;
    if (m_grabbedFrame)
        m_grabbedFrame->Bind(wxEVT_SHOW, &PopupWindow::OnGrabbedFrameShow, this);
}

void PopupWindow::ReleaseGrab() {
    if (m_grabbedFrame)
        m_grabbedFrame->Unbind(wxEVT_SHOW, &PopupWindow::OnGrabbedFrameShow, this);
    m_grabbedFrame = nullptr;
    if (!m_grabbed)
        return;
    m_grabbed = false;
    if (const Gtk& gtk = Gtk::Get(); gtk.removeGrab && GetHandle())
        gtk.removeGrab(GetHandle());
}

void PopupWindow::OnGrabbedFrameShow(wxShowEvent& event) {
    event.Skip();
    if (!event.IsShown())
        Cancel();
}

}  // namespace mvx
