#pragma once

// The base of the flat fields that never edit in place but open an edit
// popup over themselves (the choice field, the value-with-unit field). It
// keeps what they have in common: the focus frame, the mouse (a click takes
// the focus, a double-click opens the popup), the read-only flag and the
// disabled look, and the move to the next field once a popup is confirmed.

#include "gui/deferrednavigation.h"
#include "gui/popupwindow.h"

#include <wx/control.h>

namespace mvx {

class PopupEditCtrl : public wxControl {
public:
    // One-way: a read-only control opens no popup and sends no Enter.
    void SetReadOnly();
    bool IsReadOnly() const { return m_readOnly; }
    void SetDisabledBackgroundColour(const wxColour& colour);
    void SetDisabledTextColour(const wxColour& colour);
    bool Enable(bool enable = true) override;

protected:
    PopupEditCtrl();

    // What a double-click opens.
    virtual void OpenPopupOnDoubleClick() = 0;

    // The focus frame is drawn while the control has the focus.
    bool HasFocusFrame() const { return m_focused; }
    const wxColour& GetDisabledBackground() const { return m_disabledBackground; }
    const wxColour& GetDisabledText() const { return m_disabledText; }
    // A new edit: where the last one went no longer matters.
    void BeginPopupEdit() { m_navigation.Drop(); }
    // After a confirmed popup: on to the next field, or to the one before
    // when Shift+Tab closed it.
    void NavigateAfterPopup(const PopupWindowOKEvent& event);
    // Once the change that made the field's best size wider is handled:
    // the windows around lay out again, the innermost first, so that the
    // new size reaches the sizers and scrolled areas that hold it.
    void RelayoutAroundLater();

private:
    void OnMouse(wxMouseEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    void OnEraseBackground(wxEraseEvent&) {}

    bool m_focused = false;
    bool m_readOnly = false;
    bool m_relayoutPending = false;
    wxColour m_disabledBackground = wxColour(212, 208, 200);
    wxColour m_disabledText;
    DeferredNavigation m_navigation{this};

    wxDECLARE_ABSTRACT_CLASS(PopupEditCtrl);
    wxDECLARE_EVENT_TABLE();
};

}  // namespace mvx
