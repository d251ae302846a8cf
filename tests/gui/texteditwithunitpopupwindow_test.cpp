/*
 * Opens the popup editor over a small owner window, feeds it simulated keys and clicks, and checks
 * what it shows and what it reports. The popup answers through OK and Cancel events, which the
 * test frame counts, along with the text and the closing key of an OK. Keys, focus and window
 * sizes take effect some time after the call that causes them, so the tests poll for a state
 * before they build on it. Popups are closed and waited for before a test ends or opens the next
 * one.
 */
#include "gui/texteditwithunitpopupwindow.h"

#include "core/propertymap.h"
#include "editfixture.h"
#include "gui/textvalidator.h"

#include <wx/bmpbuttn.h>
#include <wx/display.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

using mvx::TextEditWithUnitPopupWindow;

// The owner window is a child of the frame's panel, so wxWidgets deletes it with the panel and the
// fixture keeps a plain pointer.
class TextEditPopupTest : public EditTest {
protected:
    void SetUp() override {
        EditTest::SetUp();
        owner = new wxWindow(frame->panel, wxID_ANY, wxPoint(20, 20), wxSize(160, 30));
    }

    TextEditWithUnitPopupWindow* Open(const wxValidator& validator, const PropertyMap& properties = PropertyMap(),
                                      wxPoint pos = wxDefaultPosition) {
        // The position is in screen coordinates. wxDefaultPosition stands for the owner's top-left
        // corner, so callers pass a point only to move the popup elsewhere.
        if (pos == wxDefaultPosition)
            pos = owner->GetScreenPosition();
        mvx::ShowTextEditWithUnitPopup(properties, owner, pos, owner->GetClientSize(), validator, "popup");
        TextEditWithUnitPopupWindow* popup = WaitForEditPopup();
        // ASSERT_NE needs a function returning void, so a missing popup is only recorded here and
        // null goes back. Callers must test the pointer again before using it.
        EXPECT_NE(popup, nullptr);
        return popup;
    }

    // The frame's counters run on over successive popups, so a test that opens two must expect the
    // sum of both.
    int Oks() const { return (*frame)[mvxEVT_POPUP_OK]; }
    int Cancels() const { return (*frame)[mvxEVT_POPUP_CANCEL]; }

    wxWindow* owner = nullptr;
};

TEST_F(TextEditPopupTest, ARangeFaultKeepsThePopupUntilTheTextIsFixed) {
    TextEditWithUnitPopupWindow* popup = Open(mvx::TextValidatorDouble(0, 10));
    ASSERT_NE(popup, nullptr);
    sim.Text("11");
    // Waiting for the text first gives the next check its meaning: before the keys arrive there
    // would be no error in any case.
    ASSERT_TRUE(guitest::WaitFor([&] { return popup->GetTextField()->GetValue() == "11"; }));
    EXPECT_FALSE(popup->IsErrorShown());  // other faults wait for a confirmation
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(guitest::WaitFor([&] { return popup->IsErrorShown(); }));
    EXPECT_EQ(popup->GetErrorMessage(), "Value too large!");
    EXPECT_TRUE(popup->IsShown());
    // Return left "11" in the field with the cursor behind it, so two Backspaces empty it before
    // the 9 goes in.
    sim.Char(WXK_BACK);
    sim.Char(WXK_BACK);
    sim.Char('9');
    ASSERT_TRUE(guitest::WaitFor([&] { return popup->GetTextField()->GetValue() == "9"; }));
    EXPECT_FALSE(popup->IsErrorShown());
    // The refused Return must have sent neither event; the popup is still open for the second try.
    EXPECT_EQ(Oks() + Cancels(), 0);
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(WaitUntilClosed());
    EXPECT_EQ(Oks(), 1);
    EXPECT_EQ(Cancels(), 0);
    EXPECT_EQ(frame->okValue, "9");
    EXPECT_EQ(frame->okKey, mvx::PopupClosedByEnter);
}

TEST_F(TextEditPopupTest, ATextTooLongShowsAtOnce) {
    TextEditWithUnitPopupWindow* popup = Open(mvx::TextValidatorString(3));
    ASSERT_NE(popup, nullptr);
    // The popup shows before the window manager has sized it: its height
    // once it reads the same twice in a row.
    int height = 0;
    // Each poll stores its reading, so the value that ends the wait is also the baseline for the
    // two size checks below. Starting from 0 makes the first poll of a visible popup fail, which
    // forces a second reading.
    ASSERT_TRUE(guitest::WaitFor([&] {
        const int now = popup->GetSize().y;
        const bool settled = now == height;
        height = now;
        return settled;
    }));
    sim.Text("abcd");
    ASSERT_TRUE(guitest::WaitFor([&] { return popup->IsErrorShown(); }));
    EXPECT_EQ(popup->GetErrorMessage(), "Text too long!");
    // The window manager applies the new size a moment later.
    EXPECT_TRUE(guitest::WaitFor([&] { return popup->GetSize().y > height; }));
    // Backspace turns "abcd" into "abc", which just meets the limit of 3, so the error goes away
    // without a confirmation and the popup shrinks back.
    sim.Char(WXK_BACK);
    ASSERT_TRUE(guitest::WaitFor([&] { return !popup->IsErrorShown(); }));
    EXPECT_TRUE(guitest::WaitFor([&] { return popup->GetSize().y == height; })) << popup->GetSize().y;
    sim.Char(WXK_ESCAPE);
    ASSERT_TRUE(WaitUntilClosed());
    EXPECT_EQ(Cancels(), 1);
    EXPECT_EQ(Oks(), 0);
}

TEST_F(TextEditPopupTest, ShiftTabConfirmsBackwardTabRefusesAnInvalidText) {
    PropertyMap p;
    p.Set("value", wxString("12"));
    TextEditWithUnitPopupWindow* popup = Open(mvx::TextValidatorInt(0, 10), p);
    ASSERT_NE(popup, nullptr);
    // The start text 12 lies above the limit of 10, so Tab must show the error and leave the focus
    // in the field instead of moving on.
    sim.Char(WXK_TAB);
    ASSERT_TRUE(guitest::WaitFor([&] { return popup->IsErrorShown(); }));
    EXPECT_EQ(wxWindow::FindFocus(), popup->GetTextField());
    EXPECT_EQ(Oks(), 0);
    // The cursor stands behind the start text, so Backspace leaves "1", which is in range and can
    // be confirmed.
    sim.Char(WXK_BACK);
    ASSERT_TRUE(guitest::WaitFor([&] { return !popup->IsErrorShown(); }));
    sim.Char(WXK_TAB, wxMOD_SHIFT);
    ASSERT_TRUE(WaitUntilClosed());
    EXPECT_EQ(Oks(), 1);
    EXPECT_EQ(frame->okValue, "1");
    EXPECT_EQ(frame->okKey, mvx::PopupClosedByShiftTab);
}

TEST_F(TextEditPopupTest, TabConfirmsForward) {
    ASSERT_NE(Open(mvx::TextValidatorInt()), nullptr);
    // No wait is needed between text and Tab, since the keys are handled in order. The result
    // comes back as the typed text, not as a number.
    sim.Text("-3");
    sim.Char(WXK_TAB);
    ASSERT_TRUE(WaitUntilClosed());
    EXPECT_EQ(Oks(), 1);
    EXPECT_EQ(frame->okValue, "-3");
    EXPECT_EQ(frame->okKey, mvx::PopupClosedByTab);
}

TEST_F(TextEditPopupTest, CtrlF4AndAltF4Cancel) {
    // Both rounds add to the same counter, hence the two cancels expected after the loop.
    for (int modifier : {wxMOD_CONTROL, wxMOD_ALT}) {
        ASSERT_NE(Open(mvx::TextValidator()), nullptr);
        sim.Char(WXK_F4, modifier);
        ASSERT_TRUE(WaitUntilClosed());
    }
    EXPECT_EQ(Cancels(), 2);
    EXPECT_EQ(Oks(), 0);
}

TEST_F(TextEditPopupTest, TheButtonsConfirmAndCancel) {
    PropertyMap p;
    p.Set("value", wxString("5"));
    TextEditWithUnitPopupWindow* popup = Open(mvx::TextValidator(), p);
    ASSERT_NE(popup, nullptr);
    wxWindow* ok = popup->FindWindow(mvx::PopupOkButtonId);
    ASSERT_NE(ok, nullptr);
    // The point counts from the button's own corner, so half its size is its centre.
    ASSERT_TRUE(PointAt(ok, wxPoint(ok->GetSize().x / 2, ok->GetSize().y / 2)));
    sim.MouseClick();
    ASSERT_TRUE(WaitUntilClosed());
    EXPECT_EQ(Oks(), 1);
    EXPECT_EQ(frame->okValue, "5");
    // A click on OK reports the same closing key as Return, so a receiver cannot tell the two
    // apart.
    EXPECT_EQ(frame->okKey, mvx::PopupClosedByEnter);

    popup = Open(mvx::TextValidator(), p);
    ASSERT_NE(popup, nullptr);
    wxWindow* cancel = popup->FindWindow(mvx::PopupCancelButtonId);
    ASSERT_NE(cancel, nullptr);
    ASSERT_TRUE(PointAt(cancel, wxPoint(cancel->GetSize().x / 2, cancel->GetSize().y / 2)));
    sim.MouseClick();
    ASSERT_TRUE(WaitUntilClosed());
    EXPECT_EQ(Cancels(), 1);
    // Still 1 from the first popup: cancelling the second must not confirm as well.
    EXPECT_EQ(Oks(), 1);
}

TEST_F(TextEditPopupTest, LayoutOfUnitHelpAndButtons) {
    PropertyMap p;
    p.Set("unit", wxString(" mV "));
    TextEditWithUnitPopupWindow* popup = Open(mvx::TextValidator(), p);
    ASSERT_NE(popup, nullptr);
    auto* unit = dynamic_cast<wxStaticText*>(popup->FindWindow(mvx::PopupUnitLabelId));
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->GetLabel(), " mV ");
    EXPECT_EQ(popup->GetSizer()->GetItemCount(), 4u);  // spacer, row, error row, spacer
    wxTextCtrl* field = popup->GetTextField();
    EXPECT_EQ(field->GetId(), mvx::PopupEditFieldId);
    // The field's top-left corner lies on the anchor: one pixel into the owner.
    EXPECT_EQ(popup->GetPosition() + popup->GetClientAreaOrigin() + field->GetPosition(),
              owner->GetScreenPosition() + wxPoint(1, 1));
    auto* ok = dynamic_cast<wxBitmapButton*>(popup->FindWindow(mvx::PopupOkButtonId));
    ASSERT_NE(ok, nullptr);
    const int h = field->GetSize().y;
    EXPECT_EQ(ok->GetSize(), wxSize(h, h));
    // The field's height depends on font and theme, so the expected bitmap follows from it: a
    // height of 21 gives 10 pixels, 22 gives 16.
    EXPECT_EQ(ok->GetBitmapLabel().GetWidth(), h <= 21 ? 10 : 16);
    popup->Cancel();
    ASSERT_TRUE(WaitUntilClosed());

    PropertyMap help;
    help.Set("helptext", wxString());
    popup = Open(mvx::TextValidator(), help);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->FindWindow(mvx::PopupUnitLabelId), nullptr);
    // Setting the help text adds one sizer item to the usual four, while the unit label is not
    // created without a unit.
    EXPECT_EQ(popup->GetSizer()->GetItemCount(), 5u);
    popup->Cancel();
    ASSERT_TRUE(WaitUntilClosed());
}

TEST_F(TextEditPopupTest, StartTextSelectionAndStartKey) {
    PropertyMap p;
    p.Set("value", wxString("123"));
    p.Set("selectall", true);
    TextEditWithUnitPopupWindow* popup = Open(mvx::TextValidator(), p);
    ASSERT_NE(popup, nullptr);
    long from = 0, to = 0;
    popup->GetTextField()->GetSelection(&from, &to);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 3);
    // These key events are built by hand and passed straight to the popup, so their effect can be
    // read at once, without polling.
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = 'x';
    key.m_uniChar = 'x';
    popup->HandleStartKey(key);
    // The x replaces the selected "123" rather than being added to it.
    EXPECT_EQ(popup->GetTextField()->GetValue(), "x");
    EXPECT_EQ(popup->GetTextField()->GetInsertionPoint(), 1);
    // F2 carries no character, so the text stays "x" and is selected, one character long.
    key.m_keyCode = WXK_F2;
    key.m_uniChar = WXK_NONE;
    popup->HandleStartKey(key);
    popup->GetTextField()->GetSelection(&from, &to);
    EXPECT_EQ(to - from, 1);
    popup->Cancel();
    ASSERT_TRUE(WaitUntilClosed());

    PropertyMap q;
    q.Set("value", wxString("123"));
    q.Set("selectall", wxString("yes"));  // only a true bool selects
    popup = Open(mvx::TextValidator(), q);
    ASSERT_NE(popup, nullptr);
    popup->GetTextField()->GetSelection(&from, &to);
    // Equal ends mean that nothing is selected; the cursor stands behind the three characters.
    EXPECT_EQ(from, to);
    EXPECT_EQ(popup->GetTextField()->GetInsertionPoint(), 3);
    popup->Cancel();
    ASSERT_TRUE(WaitUntilClosed());
}

// GTK selects the whole text of a field that takes the focus; the next key
// must not replace it, however soon it comes after the focus change.
TEST_F(TextEditPopupTest, AFocusChangeKeepsTheCursorForTheNextKey) {
    PropertyMap p;
    p.Set("value", wxString("12"));
    TextEditWithUnitPopupWindow* popup = Open(mvx::TextValidator(), p);
    ASSERT_NE(popup, nullptr);
    wxTextCtrl* field = popup->GetTextField();
    wxWindow* ok = popup->FindWindow(mvx::PopupOkButtonId);
    ASSERT_NE(ok, nullptr);
    // Moving the focus away and back is what makes the toolkit select the text again.
    ASSERT_TRUE(Focus(ok));
    ASSERT_TRUE(Focus(field));
    // Handled before the toolkit had a moment to run what the focus
    // change left for later.
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = '3';
    key.m_uniChar = '3';
    key.SetEventObject(field);
    field->GetEventHandler()->ProcessEvent(key);
    long from = 0, to = 0;
    field->GetSelection(&from, &to);
    // Start and end at 2 mean a bare cursor behind "12". A selection from 0 to 2 would let the 3
    // replace both digits.
    EXPECT_EQ(from, 2);
    EXPECT_EQ(to, 2);
    popup->Cancel();
    ASSERT_TRUE(WaitUntilClosed());
}

TEST_F(TextEditPopupTest, APopupAtTheScreenEdgeIsPulledInside) {
    const wxRect area = wxDisplay(0u).GetClientArea();
    TextEditWithUnitPopupWindow* popup =
        Open(mvx::TextValidator(), PropertyMap(), wxPoint(area.GetRight() - 20, area.GetBottom() - 5));
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(guitest::WaitFor([&] { return area.Contains(popup->GetRect()); }));
    popup->Cancel();
    ASSERT_TRUE(WaitUntilClosed());
}

TEST_F(TextEditPopupTest, WithoutATextValidatorEveryTextPasses) {
    // wxDefaultValidator brings no text rules, so Return confirms at once.
    ASSERT_NE(Open(wxDefaultValidator), nullptr);
    sim.Text("anything at all");
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(WaitUntilClosed());
    EXPECT_EQ(Oks(), 1);
    EXPECT_EQ(frame->okValue, "anything at all");
}

}  // namespace
