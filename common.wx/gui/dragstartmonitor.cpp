/*
 * Follows a left press through the mouse events of the watched windows and posts events to the
 * owner. A press arms the monitor, each motion with a button down counts towards the threshold,
 * and reaching it, a release, a double click or leaving the window disarms it again. The armed
 * flag and the count are shared by all the watched windows, so one press is followed at a time.
 */
#include "gui/dragstartmonitor.h"

#include <wx/window.h>

#include <algorithm>

wxDEFINE_EVENT(mvxEVT_DRAG_PRESSED, wxCommandEvent);
wxDEFINE_EVENT(mvxEVT_DRAG_START, wxCommandEvent);

namespace mvx {

wxIMPLEMENT_DYNAMIC_CLASS(DragStartMonitor, wxEvtHandler);

DragStartMonitor::~DragStartMonitor() {
    m_enabled = false;
    m_owner = nullptr;
    UnwatchAll();
}

void DragStartMonitor::Watch(wxWindow* window) {
    if (!window || IsWatched(window))
        return;
    window->Bind(wxEVT_LEFT_DOWN, &DragStartMonitor::LeftDown, this);
    window->Bind(wxEVT_MOTION, &DragStartMonitor::Motion, this);
    window->Bind(wxEVT_LEFT_UP, &DragStartMonitor::Release, this);
    // The second press of a double click arrives as this event, and it ends the count instead of
    // starting a new one.
    window->Bind(wxEVT_LEFT_DCLICK, &DragStartMonitor::Release, this);
    window->Bind(wxEVT_LEAVE_WINDOW, &DragStartMonitor::Release, this);
    // Unbinding needs the window: one destroyed before the monitor is
    // forgotten while it still exists.
    window->Bind(wxEVT_DESTROY, &DragStartMonitor::OnWatchedDestroyed, this);
    m_watched.push_back(window);
}

bool DragStartMonitor::IsWatched(wxEvtHandler* window) const {
    return window && std::find(m_watched.begin(), m_watched.end(), window) != m_watched.end();
}

void DragStartMonitor::Unwatch(wxEvtHandler* window) {
    auto it = std::find(m_watched.begin(), m_watched.end(), window);
    if (!window || it == m_watched.end())
        return;
    m_watched.erase(it);
    UnbindFrom(window);
}

void DragStartMonitor::UnwatchAll() {
    std::vector<wxEvtHandler*> watched;
    // The list is emptied before the unbinding, so IsWatched is already false for all of them.
    watched.swap(m_watched);
    for (wxEvtHandler* window : watched)
        UnbindFrom(window);
}

// Must mirror Watch: Unbind finds a handler only by the same event, method and object, so a Bind
// added there needs its partner here.
void DragStartMonitor::UnbindFrom(wxEvtHandler* window) {
    window->Unbind(wxEVT_LEFT_DOWN, &DragStartMonitor::LeftDown, this);
    window->Unbind(wxEVT_MOTION, &DragStartMonitor::Motion, this);
    window->Unbind(wxEVT_LEFT_UP, &DragStartMonitor::Release, this);
    window->Unbind(wxEVT_LEFT_DCLICK, &DragStartMonitor::Release, this);
    window->Unbind(wxEVT_LEAVE_WINDOW, &DragStartMonitor::Release, this);
    window->Unbind(wxEVT_DESTROY, &DragStartMonitor::OnWatchedDestroyed, this);
}

void DragStartMonitor::OnWatchedDestroyed(wxWindowDestroyEvent& event) {
    event.Skip();
    // The event of a child being destroyed may pass its parent on the way.
    wxObject* dying = event.GetEventObject();
    auto it = std::find_if(m_watched.begin(), m_watched.end(), [dying](wxEvtHandler* w) { return w == dying; });
    if (it != m_watched.end()) {
        wxEvtHandler* window = *it;
        m_watched.erase(it);
        UnbindFrom(window);
    }
}

void DragStartMonitor::SendEvent(wxEventType type) {
    if (!m_owner)
        return;
    wxCommandEvent event(type, m_eventId);
    wxPostEvent(m_owner, event);
}

void DragStartMonitor::Disarm() {
    m_armed = false;
    m_count = 0;
}

void DragStartMonitor::OnLeftDown(wxMouseEvent& event) {
    event.Skip();
    // A press while still armed, as when the release went elsewhere, only disarms; the press after
    // it arms again.
    if (m_armed) {
        Disarm();
    } else if (m_enabled) {
        m_armed = true;
        m_count = 0;
        SendEvent(mvxEVT_DRAG_PRESSED);
    }
}

void DragStartMonitor::OnMotion(wxMouseEvent& event) {
    event.Skip();
    if (m_armed && event.GetEventType() == wxEVT_MOTION && event.ButtonIsDown(wxMOUSE_BTN_ANY)) {
        // With the threshold of 3, motions one and two return still armed; the third posts the
        // start and falls through to Disarm, so one press starts one drag at most.
        ++m_count;
        if (m_count < m_threshold)
            return;
        SendEvent(mvxEVT_DRAG_START);
    }
    Disarm();
}

void DragStartMonitor::OnRelease(wxMouseEvent& event) {
    event.Skip();
    Disarm();
}

}  // namespace mvx
