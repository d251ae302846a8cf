#pragma once

// Moves the keyboard focus on from a window as Tab would, once the window's
// frame is active. GTK drops a focus move inside a frame that is not
// active, and a frame gets the activation back from a closed popup only a
// moment after the popup's closing event has been handled.

class wxActivateEvent;
class wxWindow;

namespace mvx {

class DeferredNavigation {
public:
    explicit DeferredNavigation(wxWindow* window) : m_window(window) {}
    DeferredNavigation(const DeferredNavigation&) = delete;
    DeferredNavigation& operator=(const DeferredNavigation&) = delete;
    ~DeferredNavigation() { Drop(); }

    // wxNavigationKeyEvent flags; at once when the frame is active.
    void Navigate(int flags);
    // Forgets a move that still waits.
    void Drop();
    bool IsPending() const { return m_flags != 0; }

private:
    void OnActivate(wxActivateEvent& event);

    wxWindow* m_window;
    wxWindow* m_top = nullptr;
    int m_flags = 0;
};

}  // namespace mvx
