#pragma once

// Real mouse input for the tests of clickable controls: the pointer is
// moved through the X server and the test waits until it is there, then
// presses or releases the left button. A test that expects nothing from an
// input follows it with one whose result it waits for.

#include "support/guitest.h"

#include <wx/eventfilter.h>
#include <wx/stopwatch.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/window.h>

namespace mousetest {

// Seen motion, as a position relative to one window. The top-level
// window's place on the screen cancels out of the conversion, so the answer
// holds even while the window manager is still moving a new frame.
class MotionWatch : public wxEventFilter {
public:
    explicit MotionWatch(wxWindow* window) : m_window(window) { wxEvtHandler::AddFilter(this); }
    ~MotionWatch() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() == wxEVT_MOTION)
            if (auto* source = dynamic_cast<wxWindow*>(event.GetEventObject())) {
                const wxPoint at = static_cast<wxMouseEvent&>(event).GetPosition();
                m_seen = m_window->ScreenToClient(source->ClientToScreen(at));
                m_any = true;
            }
        return Event_Skip;
    }
    bool Saw(const wxPoint& client) const { return m_any && m_seen == client; }

private:
    wxWindow* m_window;
    wxPoint m_seen;
    bool m_any = false;
};

// On a loaded machine the X server and the toolkit can take seconds to
// report a motion.
constexpr int kMoveTimeoutMs = 10000;
// How long the pointer may sit on the target unreported before it is moved
// again.
constexpr int kResendMs = 500;

// Moves the pointer until the toolkit reports it over the point.
inline bool MoveTo(wxWindow* window, const wxPoint& client) {
    MotionWatch watch(window);
    // From one pixel off, so that there is a motion to see.
    wxUIActionSimulator().MouseMove(window->ClientToScreen(client) + wxPoint(1, 1));
    guitest::Yield();
    wxStopWatch sinceMove;
    return guitest::WaitFor([&] {
        if (watch.Saw(client))
            return true;
        const wxPoint target = window->ClientToScreen(client);
        if (wxGetMousePosition() != target) {
            wxUIActionSimulator().MouseMove(target);
            sinceMove.Start();
        } else if (sinceMove.Time() > kResendMs) {
            // The toolkit can miss a motion that came on the heels of
            // another; step off and back so that there is a new one.
            wxUIActionSimulator().MouseMove(target + wxPoint(1, 1));
            sinceMove.Start();
        }
        return false;
    }, kMoveTimeoutMs);
}

inline void Press() {
    wxUIActionSimulator().MouseDown();
    guitest::Yield();
}

inline void Release() {
    wxUIActionSimulator().MouseUp();
    guitest::Yield();
}

inline bool ClickAt(wxWindow* window, const wxPoint& client) {
    if (!MoveTo(window, client))
        return false;
    Press();
    Release();
    return true;
}

inline bool DoubleClickAt(wxWindow* window, const wxPoint& client) {
    if (!MoveTo(window, client))
        return false;
    wxUIActionSimulator().MouseDblClick();
    guitest::Yield();
    return true;
}

inline wxPoint Centre(const wxWindow* window) {
    const wxSize size = window->GetClientSize();
    return wxPoint(size.x / 2, size.y / 2);
}

// One notch of the mouse wheel downwards, as the toolkit hands it to the
// window under the pointer.
inline void WheelDown(wxWindow* over) {
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    wheel.SetEventObject(over);
    wheel.m_wheelRotation = -120;
    wheel.m_wheelDelta = 120;
    wheel.m_linesPerAction = 3;
    wheel.m_wheelAxis = wxMOUSE_WHEEL_VERTICAL;
    over->GetEventHandler()->ProcessEvent(wheel);
}

}  // namespace mousetest
