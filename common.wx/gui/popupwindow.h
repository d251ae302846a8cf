#pragma once

// The base of the edit popups: a borderless top-level window over a
// control that ends by posting exactly one closing event to its owner, OK
// (with the value and the key that confirmed it) or cancel. It follows its
// parent when the parent moves and cancels when it loses the activation.
//
// The window manager activates a new top-level window only a while after
// it is shown, and until then the keys still go to the window that had the
// keyboard, the owner that opened the popup. While the popup is open it
// takes those keys from the owner, in their order, and hands each to its
// own focused control as if typed there; inside a modal dialog it also
// takes the keyboard and the mouse from the dialog.

#include "core/value.h"

#include <wx/event.h>
#include <wx/toplevel.h>

namespace mvx {

// Closing key codes of the OK event.
enum PopupClosingKey : int {
    PopupClosedByEnter = 2,     // Enter, keypad Enter or an OK button
    PopupClosedByTab = 3,
    PopupClosedByShiftTab = 4,
};

extern const char PopupWindowNameStr[];  // "mvxPopupWindow"

}  // namespace mvx

class PopupWindowCancelEvent : public wxCommandEvent {
public:
    PopupWindowCancelEvent();
    wxEvent* Clone() const override { return new PopupWindowCancelEvent(*this); }
};

class PopupWindowOKEvent : public wxCommandEvent {
public:
    PopupWindowOKEvent(const mv::Value& value = mv::Value(), int closingKey = mvx::PopupClosedByEnter);
    PopupWindowOKEvent(const PopupWindowOKEvent& other) = default;
    wxEvent* Clone() const override { return new PopupWindowOKEvent(*this); }

    const mv::Value& GetValue() const { return m_value; }
    int GetClosingKey() const { return m_closingKey; }

private:
    mv::Value m_value;
    int m_closingKey;
};

wxDECLARE_EVENT(mvxEVT_POPUP_OK, PopupWindowOKEvent);
wxDECLARE_EVENT(mvxEVT_POPUP_CANCEL, PopupWindowCancelEvent);

typedef void (wxEvtHandler::*PopupWindowOKEventFunction)(PopupWindowOKEvent&);
typedef void (wxEvtHandler::*PopupWindowCancelEventFunction)(PopupWindowCancelEvent&);

#define EVT_POPUP_OK(id, fn) \
    wx__DECLARE_EVT1(mvxEVT_POPUP_OK, id, wxEVENT_HANDLER_CAST(PopupWindowOKEventFunction, fn))
#define EVT_POPUP_CANCEL(id, fn) \
    wx__DECLARE_EVT1(mvxEVT_POPUP_CANCEL, id, wxEVENT_HANDLER_CAST(PopupWindowCancelEventFunction, fn))

namespace mvx {

class PopupWindow : public wxTopLevelWindow {
public:
    // Creates no window; ending such a popup only hides it.
    PopupWindow();
    // Created hidden; ending it closes and so destroys it.
    PopupWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition, long style = 0,
                const wxString& name = PopupWindowNameStr);
    ~PopupWindow() override;

    // Receiver of the closing events instead of the parent; not owned.
    void SetEventSink(wxEvtHandler* sink) { m_sink = sink; }
    wxEvtHandler* GetEventSink() const { return m_sink; }

    void Cancel();
    void Accept(const mv::Value& value, int closingKey);
    // Closes (close on end) or hides the popup; false when a close handler
    // vetoed, so that the popup stays open.
    bool EndPopup();

    // Places the popup for an anchor point in screen coordinates.
    virtual void MoveTo(const wxPoint& anchor);
    // The key that started the edit in the owner.
    virtual void HandleStartKey(wxKeyEvent& event);
    // MoveTo one pixel right and down of the parent's top-left corner.
    virtual void FollowParent();

    bool Show(bool show = true) override;

private:
    void End(wxCommandEvent& event);
    void PostClosingEvent(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnActivate(wxActivateEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnShow(wxShowEvent& event);
    void OnLateShow(wxShowEvent& event);
    void OnParentMove(wxMoveEvent& event);
    void TakeKeysFrom(wxWindow* source);
    void ReleaseKeys();
    void OnSourceKey(wxKeyEvent& event);
    // Hands the key being handled to the popup's focused control.
    void ForwardKey();
    void OnSourceDestroy(wxWindowDestroyEvent& event);
    void TakeGrab();
    void ReleaseGrab();
    void OnGrabbedFrameShow(wxShowEvent& event);

    bool m_closingEventSent = false;
    bool m_closeOnEnd = false;
    wxEvtHandler* m_sink = nullptr;
    bool m_ending = false;
    bool m_ended = false;
    wxWindow* m_followed = nullptr;
    wxWindow* m_keySource = nullptr;
    bool m_grabbed = false;
    wxWindow* m_grabbedFrame = nullptr;

    wxDECLARE_DYNAMIC_CLASS(PopupWindow);
    wxDECLARE_EVENT_TABLE();
};

}  // namespace mvx
