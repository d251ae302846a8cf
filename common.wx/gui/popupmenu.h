#pragma once

// A context menu that behaves like the frame's own menus while it is open:
// the highlighted item's help text shows in the frame's status bar, and
// the chosen command arrives at the owner as an ordinary wxEVT_MENU event.
// A command the owner leaves unhandled goes on to the frame's own
// handlers. In a top-level window that is not a frame the owner pops the
// menu up itself, without status-bar help.

#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/weakref.h>

class wxWindow;

namespace mvx {

class PopupMenu : public wxMenu {
public:
    explicit PopupMenu(wxWindow* owner);
    ~PopupMenu() override;

    // wxDefaultPosition: at the mouse pointer.
    void Popup(const wxPoint& position = wxDefaultPosition);
    // At (x, y) in the owner's client coordinates; returns when the menu
    // has closed.
    void DoPopup(int x, int y);

    wxWindow* GetOwner() const { return m_owner; }

private:
    void OnOpen(wxMenuEvent& event);
    void OnClose(wxMenuEvent& event);
    void OnHighlight(wxMenuEvent& event);
    void Forward(wxCommandEvent& event);
    void RestoreStatus();
    void UnbindFromFrame();

    bool m_statusPushed = false;
    wxWindow* m_owner;
    wxWeakRef<wxFrame> m_frame;  // the menu may outlive the frame it last opened in
    bool m_forwarding = false;
    bool m_forwardedToFrame = false;  // the owner's parents passed the command on to the frame
    bool m_bound = false;
};

}  // namespace mvx
