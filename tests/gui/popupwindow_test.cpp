/*
 * Ends an mvx::PopupWindow in different ways and checks which OK or cancel events arrive, how
 * many, and with what value and key. A small popup with a text field turns Enter into Accept and
 * Escape into Cancel. The fixture opens it over a frame that counts the events by type and keeps
 * the last value, key and id. Tests wait for the popup to have the focus before typing, and for it
 * to close before they read the counts.
 */
#include "gui/popupwindow.h"

#include "editfixture.h"

#include <wx/button.h>

namespace {

// A popup with one text field that confirms on Enter and cancels on Escape,
// the least an edit popup does.
class FieldPopup : public mvx::PopupWindow {
public:
    explicit FieldPopup(wxWindow* parent) : mvx::PopupWindow(parent, wxID_ANY) {
        field = new wxTextCtrl(this, wxID_ANY, "", wxPoint(0, 0), wxSize(120, -1), wxTE_PROCESS_ENTER);
        // Fits the popup exactly around its field.
        SetClientSize(field->GetSize());
        field->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
            if (e.GetKeyCode() == WXK_RETURN)
                Accept(mv::Value(field->GetValue()), mvx::PopupClosedByEnter);
            else if (e.GetKeyCode() == WXK_ESCAPE)
                Cancel();
            // Passes the key on to the field, without which no character would be typed. This also
            // happens after Accept or Cancel, so the field must still exist when they return.
            e.Skip();
        });
        Bind(wxEVT_SHOW, [this](wxShowEvent& e) {
            // The same event is sent on hiding, when the field must not take the focus.
            if (e.IsShown())
                field->SetFocus();
            e.Skip();
        });
    }
    // A child of the popup and deleted with it, so tests may use it only while the popup is open.
    wxTextCtrl* field;
};

class PopupWindowTest : public EditTest {
protected:
    // The base class has to run first, because the button needs the frame's panel.
    void SetUp() override {
        EditTest::SetUp();
        other = new wxButton(frame->panel, wxID_ANY, "other", wxPoint(250, 200), wxSize(100, 40));
    }

    // Shows a popup over the frame and waits until it takes keys.
    FieldPopup* Open(wxWindow* parent = nullptr) {
        // A null parent falls back to the frame, so a popup without a parent cannot be made
        // through Open.
        auto* popup = new FieldPopup(parent ? parent : frame);
        popup->Show();
        // EXPECT and not ASSERT, since ASSERT returns without a value and this function returns a
        // pointer. Being active is not enough: keys reach the field only once it has the focus.
        EXPECT_TRUE(guitest::WaitFor([&] { return popup->IsActive() && wxWindow::FindFocus() == popup->field; }));
        return popup;
    }

    int Oks() const { return (*frame)[mvxEVT_POPUP_OK]; }
    int Cancels() const { return (*frame)[mvxEVT_POPUP_CANCEL]; }

    wxButton* other = nullptr;
};

TEST_F(PopupWindowTest, TypingAndEnterPostOneOkAlsoAfterTheDeactivation) {
    FieldPopup* popup = Open();
    // Read now because the popup is gone by the time the event's id is compared.
    const int popupId = popup->GetId();
    sim.Text("12.5");
    // Simulated typing arrives over time; Enter must not be sent before the whole text is in the
    // field.
    ASSERT_TRUE(guitest::WaitFor([&] { return popup->field->GetValue() == "12.5"; }));
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(WaitUntilClosed());
    EXPECT_EQ(Oks(), 1);
    // Closing also deactivates the popup, and a deactivation alone counts as a cancel, so this
    // shows that none follows the OK.
    EXPECT_EQ(Cancels(), 0);
    EXPECT_EQ(frame->okValue, "12.5");
    EXPECT_EQ(frame->okKey, mvx::PopupClosedByEnter);
    EXPECT_EQ(frame->lastId, popupId);
}

TEST_F(PopupWindowTest, EscapePostsOneCancel) {
    Open();
    sim.Char(WXK_ESCAPE);
    ASSERT_TRUE(WaitUntilClosed());
    EXPECT_EQ(Cancels(), 1);
    EXPECT_EQ(Oks(), 0);
}

TEST_F(PopupWindowTest, ClickingElsewhereCancelsAndCloses) {
    Open();
    ASSERT_TRUE(PointAt(other, wxPoint(10, 10)));
    // The click goes to the button in the frame, which takes the activation away from the popup.
    sim.MouseClick();
    ASSERT_TRUE(WaitUntilClosed());
    EXPECT_EQ(Cancels(), 1);
    EXPECT_EQ(Oks(), 0);
}

TEST_F(PopupWindowTest, ACharacterReachingThePopupItselfCancels) {
    FieldPopup* popup = Open();
    // Typed keys would go to the focused field, so the event is built by hand and handed to the
    // popup itself.
    wxKeyEvent key(wxEVT_CHAR);
    key.m_keyCode = 'a';
    key.m_uniChar = 'a';
    key.SetEventObject(popup);
    popup->GetEventHandler()->ProcessEvent(key);
    ASSERT_TRUE(WaitUntilClosed());
    EXPECT_EQ(Cancels(), 1);
}

TEST_F(PopupWindowTest, TheFirstEndingCountsTheRestPostNothing) {
    FieldPopup* popup = Open();
    // The three calls come before events are handled again. The first one decides, so "x" and the
    // Tab key must arrive, and neither the cancel nor "y".
    popup->Accept(mv::Value(wxString("x")), mvx::PopupClosedByTab);
    popup->Cancel();
    popup->Accept(mv::Value(wxString("y")), mvx::PopupClosedByEnter);
    ASSERT_TRUE(WaitUntilClosed());
    EXPECT_EQ(Oks(), 1);
    EXPECT_EQ(Cancels(), 0);
    EXPECT_EQ(frame->okValue, "x");
    EXPECT_EQ(frame->okKey, mvx::PopupClosedByTab);
}

TEST_F(PopupWindowTest, TheSinkGetsTheEventInsteadOfTheParent) {
    // Declared before the popup and alive until it has closed, as the event is delivered to it
    // then.
    wxEvtHandler sink;
    int sunk = 0;
    sink.Bind(mvxEVT_POPUP_CANCEL, [&](PopupWindowCancelEvent&) { ++sunk; });
    FieldPopup* popup = Open();
    popup->SetEventSink(&sink);
    sim.Char(WXK_ESCAPE);
    ASSERT_TRUE(WaitUntilClosed());
    EXPECT_EQ(sunk, 1);
    EXPECT_EQ(Cancels(), 0);
}

TEST_F(PopupWindowTest, WithoutParentOrSinkThePopupStillEnds) {
    // Built directly, because Open would put the frame in place of the null parent.
    auto* popup = new FieldPopup(nullptr);
    popup->Show();
    ASSERT_TRUE(guitest::WaitFor([&] { return popup->IsActive(); }));
    popup->Cancel();
    ASSERT_TRUE(guitest::WaitFor([] { return !OpenPopup(); }));
    EXPECT_EQ(Cancels(), 0);
}

TEST_F(PopupWindowTest, TheOkValueIsACopyThatOutlivesThePopup) {
    FieldPopup* popup = Open();
    wxString text("kept");
    popup->Accept(mv::Value(text), mvx::PopupClosedByEnter);
    // Changed before the event is delivered, so "kept" shows that the value was copied and does
    // not refer to the caller's string.
    text = "changed";
    ASSERT_TRUE(WaitUntilClosed());
    EXPECT_EQ(frame->okValue, "kept");
}

TEST_F(PopupWindowTest, FollowsItsParentWhenTheParentMoves) {
    // A frame as parent: on GTK only top-level windows report their moves.
    FieldPopup* popup = Open(frame);
    // The popup sits one pixel right of and below the frame's screen origin.
    EXPECT_EQ(popup->GetPosition(), frame->GetScreenPosition() + wxPoint(1, 1));
    const wxPoint target = frame->GetPosition() + wxPoint(40, 30);
    frame->Move(target);
    // The window manager may carry out the move later, so both positions are polled until they
    // agree.
    ASSERT_TRUE(guitest::WaitFor([&] {
        return frame->GetPosition() == target && popup->GetPosition() == frame->GetScreenPosition() + wxPoint(1, 1);
    })) << popup->GetPosition().x << "," << popup->GetPosition().y;
    popup->Cancel();
    ASSERT_TRUE(WaitUntilClosed());
}

TEST_F(PopupWindowTest, ContextMenuRequestsStayInThePopup) {
    int reached = 0;
    frame->Bind(wxEVT_CONTEXT_MENU, [&](wxContextMenuEvent&) { ++reached; });
    FieldPopup* popup = Open();
    // Context menu events are command events and climb from the field through its parents; the
    // popup has to stop them before the frame's handler.
    wxContextMenuEvent menu(wxEVT_CONTEXT_MENU, popup->field->GetId());
    menu.SetEventObject(popup->field);
    popup->field->GetEventHandler()->ProcessEvent(menu);
    EXPECT_EQ(reached, 0);
    popup->Cancel();
    ASSERT_TRUE(WaitUntilClosed());
}

TEST_F(PopupWindowTest, AVetoedCloseKeepsThePopupWorkingAndLosesNoEdit) {
    FieldPopup* popup = Open();
    bool veto = true;
    // Skip lets the popup's own close handling go on. CanVeto is asked first because a forced
    // close cannot be refused.
    popup->Bind(wxEVT_CLOSE_WINDOW, [&](wxCloseEvent& e) {
        if (veto && e.CanVeto())
            e.Veto();
        else
            e.Skip();
    });
    sim.Text("7");
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(guitest::WaitFor([&] { return popup->field->GetValue() == "7"; }));
    guitest::Yield();
    // The close was refused: the popup is open and nothing was sent yet.
    EXPECT_TRUE(popup->IsShown());
    EXPECT_EQ(Oks(), 0);
    veto = false;
    // The refused close must not have used up the single ending, so this second Enter still
    // delivers the 7, and exactly once.
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(WaitUntilClosed());
    EXPECT_EQ(Oks(), 1);
    EXPECT_EQ(Cancels(), 0);
    EXPECT_EQ(frame->okValue, "7");
}

TEST_F(PopupWindowTest, ClosedByTheWindowManagerCountsAsCancel) {
    FieldPopup* popup = Open();
    // Close is called without Accept or Cancel before it, so no result has been set and the popup
    // must report a cancel.
    popup->Close();
    ASSERT_TRUE(WaitUntilClosed());
    EXPECT_EQ(Cancels(), 1);
    EXPECT_EQ(Oks(), 0);
}

TEST_F(PopupWindowTest, RegisteredForDynamicCreation) {
    // The class is looked up by its bare name, without the mvx namespace, and must be creatable
    // from that name.
    const wxClassInfo* info = wxClassInfo::FindClass("PopupWindow");
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->IsDynamic());
    EXPECT_EQ(wxString(wxCLASSINFO(mvx::PopupWindow)->GetBaseClassName1()), "wxTopLevelWindow");
}

}  // namespace
