#pragma once

// Watches the mouse of any number of windows and tells one owner when the
// left button goes down on one of them (mvxEVT_DRAG_PRESSED) and when,
// after that press, the mouse has moved far enough with a button held to
// start a drag (mvxEVT_DRAG_START, on the threshold's motion). Both are
// plain command events with the monitor's event id, posted to the owner.
// Every mouse event is passed on to the watched window.

#include <wx/event.h>

#include <vector>

wxDECLARE_EVENT(mvxEVT_DRAG_PRESSED, wxCommandEvent);
wxDECLARE_EVENT(mvxEVT_DRAG_START, wxCommandEvent);

class wxWindowDestroyEvent;

namespace mvx {

class DragStartMonitor : public wxEvtHandler {
public:
    DragStartMonitor() = default;
    explicit DragStartMonitor(wxEvtHandler* owner) : m_owner(owner) {}
    ~DragStartMonitor() override;

    // Each window at most once. A watched window that is destroyed drops
    // out of the list by itself.
    void Watch(wxWindow* window);
    bool IsWatched(wxEvtHandler* window) const;
    void Unwatch(wxEvtHandler* window);
    void UnwatchAll();

    void SendEvent(wxEventType type);
    void Disarm();

    void SetOwner(wxEvtHandler* owner) { m_owner = owner; }
    void SetThreshold(unsigned threshold) { m_threshold = threshold; }
    void SetEventId(int id) { m_eventId = id; }
    void Enable(bool enable) { m_enabled = enable; }
    bool IsEnabled() const { return m_enabled; }
    bool IsArmed() const { return m_armed; }
    unsigned GetCount() const { return m_count; }
    size_t GetWatchedCount() const { return m_watched.size(); }

    virtual void OnLeftDown(wxMouseEvent& event);
    virtual void OnMotion(wxMouseEvent& event);
    virtual void OnRelease(wxMouseEvent& event);

private:
    void LeftDown(wxMouseEvent& event) { OnLeftDown(event); }
    void Motion(wxMouseEvent& event) { OnMotion(event); }
    void Release(wxMouseEvent& event) { OnRelease(event); }
    void OnWatchedDestroyed(wxWindowDestroyEvent& event);
    void UnbindFrom(wxEvtHandler* window);

    std::vector<wxEvtHandler*> m_watched;
    wxEvtHandler* m_owner = nullptr;
    unsigned m_count = 0;
    unsigned m_threshold = 3;
    int m_eventId = -1;
    bool m_armed = false;
    bool m_enabled = true;

    wxDECLARE_DYNAMIC_CLASS(DragStartMonitor);
};

}  // namespace mvx
