/*
 * Moves the focus at once in an active frame, else keeps the flags and waits for the frame's
 * activation event. Navigate drops a waiting move first, so one handler at most is bound and the
 * newest request wins.
 */
#include "gui/deferrednavigation.h"

#include <wx/toplevel.h>

namespace mvx {

void DeferredNavigation::Navigate(int flags) {
    Drop();
    if (!m_window)
        return;
    auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(m_window));
    if (!top || top->IsActive()) {
        m_window->Navigate(flags);
        return;
    }
    m_top = top;
    m_flags = flags;
    m_top->Bind(wxEVT_ACTIVATE, &DeferredNavigation::OnActivate, this);
}

void DeferredNavigation::Drop() {
    if (m_top)
        m_top->Unbind(wxEVT_ACTIVATE, &DeferredNavigation::OnActivate, this);
    m_top = nullptr;
    m_flags = 0;
}

void DeferredNavigation::OnActivate(wxActivateEvent& event) {
    event.Skip();
    if (!event.GetActive() || m_flags == 0)
        return;
    // Copied first, because Drop sets m_flags to 0.
    const int flags = m_flags;
    Drop();
    // After the frame's own activation handling, which puts its focus back.
    m_window->CallAfter([window = m_window, flags] { window->Navigate(flags); });
}

}  // namespace mvx
