/*
 * Drives the value field with simulated keys and clicks and checks the popup editor it opens, the
 * events it sends and the text it ends with. The fixture puts the field between two plain text
 * boxes, so that a focus move forward or back has a target. The keyboard tests focus the field,
 * send keys, wait for the popup, end it by key or click, wait until it is gone and then read the
 * frame's event counts and the label. The tests from the unit text on mostly call the field
 * directly and look at repaints, text measuring, tool tip, width and drawn pixels. Input, focus
 * and window changes pass through the event loop, so a check that follows one has to wait for it
 * first.
 */
#include "gui/textwithunitctrl.h"

#include "editfixture.h"
#include "gui/guiutils.h"
#include "support/measuring.h"

#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/timer.h>
#include <wx/tooltip.h>

#include <algorithm>
#include <vector>

namespace {

using mvx::TextWithUnitCtrl;

class TextWithUnitCtrlTest : public EditTest {
protected:
    // The creation order matters: wxWidgets tabs through siblings in that order, so Tab leaves the
    // field for `after` and Shift+Tab for `before`. The tests rely on the start values given here,
    // the text "12" (two characters, hence the selection 0 to 2), the unit "V" and the id 4711.
    void SetUp() override {
        EditTest::SetUp();
        before = new wxTextCtrl(frame->panel, wxID_ANY, "", wxPoint(10, 10), wxSize(100, -1));
        ctrl = new TextWithUnitCtrl(frame->panel, 4711, "12", "V", PropertyMap(), wxPoint(10, 60), wxSize(150, 30));
        after = new wxTextCtrl(frame->panel, wxID_ANY, "", wxPoint(10, 120), wxSize(100, -1));
        ASSERT_TRUE(Focus(ctrl));
    }

    // Gives the count of one event type. The total used beside it, frame->ValueEvents(), leaves
    // edit starts out: a run with one EDIT_START and one CHANGED has a total of 1.
    int Count(wxEventType type) const { return (*frame)[type]; }

    // Keys are handled in order: once Enter has moved the focus on, every
    // key typed before it has been handled too.
    bool HandledSoFar() {
        // This Enter has an effect of its own: a writable field answers it with an ENTER event, a
        // read-only one with none. A test that counts events after this call has to allow for it.
        sim.Char(WXK_RETURN);
        return guitest::WaitFor([&] { return wxWindow::FindFocus() == after; });
    }

    // The colour the control draws at a point of its client area.
    wxColour PixelAt(const wxPoint& client) {
        // Drawing into a bitmap of the client size makes the result independent of whether the
        // window has been painted on the screen yet. The point must lie inside the client area, or
        // there is no pixel to read.
        wxBitmap picture(ctrl->GetClientSize(), 24);
        wxMemoryDC dc(picture);
        ctrl->DrawContents(dc);
        wxColour c;
        dc.GetPixel(client.x, client.y, &c);
        return c;
    }

    // The three windows belong to frame->panel, which deletes its children, so the fixture has no
    // clean-up of its own for them.
    wxTextCtrl* before = nullptr;
    TextWithUnitCtrl* ctrl = nullptr;
    wxTextCtrl* after = nullptr;
};

TEST_F(TextWithUnitCtrlTest, TypingOpensThePopupAndEnterChangesOnce) {
    // The first key replaces the old text instead of extending it: the popup starts with "4", not
    // "124".
    sim.Char('4');
    mvx::TextEditWithUnitPopupWindow* popup = WaitForEditPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetTextField()->GetValue(), "4");
    EXPECT_EQ(popup->GetName(), "mvxTextEditWithUnitPopupWindow");
    EXPECT_EQ(ctrl->GetPopupStartText(), "4");
    // The keys go in behind the first one, "4" and "2.5" making "42.5". Were the first key
    // selected in the popup, this text would replace it.
    sim.Text("2.5");
    // The keys arrive through the event loop, so the field's text is awaited before Enter is sent.
    ASSERT_TRUE(guitest::WaitFor([&] { return popup->GetTextField()->GetValue() == "42.5"; }));
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(WaitUntilClosed());
    EXPECT_EQ(Count(mvxEVT_VALUECTRL_EDIT_START), 1);
    EXPECT_EQ(Count(mvxEVT_VALUECTRL_CHANGED), 1);
    // A total of 1 beside one CHANGED shows that closing the popup after a confirmation does not
    // send a CANCEL or ENTER as well.
    EXPECT_EQ(frame->ValueEvents(), 1);
    EXPECT_EQ(frame->lastId, 4711);
    EXPECT_EQ(ctrl->GetLabel(), "42.5");
    EXPECT_TRUE(guitest::WaitFor([&] { return wxWindow::FindFocus() == after; }));
}

TEST_F(TextWithUnitCtrlTest, ConfirmingTheUnchangedTextSendsEnter) {
    sim.Char(WXK_F2);
    mvx::TextEditWithUnitPopupWindow* popup = WaitForEditPopup();
    ASSERT_NE(popup, nullptr);
    // F2 opens the popup with the present text "12" fully selected, from 0 to 2, so that typing
    // would replace it; opening by a typed key starts with that key instead.
    long from = 0, to = 0;
    popup->GetTextField()->GetSelection(&from, &to);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 2);
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(WaitUntilClosed());
    EXPECT_EQ(Count(mvxEVT_VALUECTRL_ENTER), 1);
    // With one ENTER already counted, the total of 1 rules out a CHANGED for a text that stayed
    // the same.
    EXPECT_EQ(frame->ValueEvents(), 1);
    EXPECT_EQ(ctrl->GetLabel(), "12");
}

TEST_F(TextWithUnitCtrlTest, EscapeAndClickingAwayCancelOnce) {
    sim.Char('9');
    ASSERT_NE(WaitForEditPopup(), nullptr);
    sim.Char(WXK_ESCAPE);
    ASSERT_TRUE(WaitUntilClosed());
    // Closing the popup also takes the focus from it, which could count as a second way of
    // cancelling; one Escape must still give one CANCEL.
    EXPECT_EQ(Count(mvxEVT_VALUECTRL_CANCEL), 1);
    EXPECT_EQ(frame->ValueEvents(), 1);

    // The second round needs the keyboard back on the field, wherever closing the popup has left
    // it.
    ASSERT_TRUE(Focus(ctrl));
    sim.Char('9');
    ASSERT_NE(WaitForEditPopup(), nullptr);
    // The neighbouring text box serves as a place outside the popup to click on.
    ASSERT_TRUE(PointAt(after, wxPoint(5, 5)));
    sim.MouseClick();
    ASSERT_TRUE(WaitUntilClosed());
    // The counts are not cleared between the rounds, so the second cancel brings both the CANCEL
    // count and the total to 2.
    EXPECT_EQ(Count(mvxEVT_VALUECTRL_CANCEL), 2);
    EXPECT_EQ(frame->ValueEvents(), 2);
    EXPECT_EQ(ctrl->GetLabel(), "12");
}

TEST_F(TextWithUnitCtrlTest, ShiftTabGoesBackTabGoesOn) {
    sim.Char(WXK_F2);
    ASSERT_NE(WaitForEditPopup(), nullptr);
    sim.Char(WXK_TAB, wxMOD_SHIFT);
    ASSERT_TRUE(WaitUntilClosed());
    // The focus moves relative to the field and not to the popup, so Shift+Tab ends in the box
    // created before the field.
    EXPECT_TRUE(guitest::WaitFor([&] { return wxWindow::FindFocus() == before; }));
    ASSERT_TRUE(Focus(ctrl));
    sim.Char(WXK_F2);
    ASSERT_NE(WaitForEditPopup(), nullptr);
    sim.Char(WXK_TAB);
    ASSERT_TRUE(WaitUntilClosed());
    EXPECT_TRUE(guitest::WaitFor([&] { return wxWindow::FindFocus() == after; }));
    // Tab confirms just as Enter does. The text was left at "12" in both rounds, so each gives
    // ENTER and not CHANGED.
    EXPECT_EQ(Count(mvxEVT_VALUECTRL_ENTER), 2);
}

TEST_F(TextWithUnitCtrlTest, EnterOnTheControlSendsEnterAndMovesOn) {
    ASSERT_TRUE(HandledSoFar());
    // The focus may already have moved while other events are still waiting. Handling them first
    // lets a second ENTER or a late edit start show up in the counts.
    guitest::Yield();
    EXPECT_EQ(Count(mvxEVT_VALUECTRL_ENTER), 1);
    EXPECT_EQ(Count(mvxEVT_VALUECTRL_EDIT_START), 0);
}

TEST_F(TextWithUnitCtrlTest, AReadOnlyControlOpensNothingAndSendsNothing) {
    ctrl->SetReadOnly();
    // The direct call has to refuse as well, not just the key and mouse handlers, and reports this
    // with false.
    EXPECT_FALSE(ctrl->OpenPopup("1", false));
    // Gives the Ctrl+V below something to paste; with an empty clipboard no popup would open even
    // on a writable field.
    mvx::SetClipboardText("5");
    sim.Char(WXK_F2);
    sim.Char('7');
    sim.Char('v', wxMOD_CONTROL);
    ASSERT_TRUE(PointAt(ctrl, wxPoint(10, 10)));
    sim.MouseDblClick();
    // The double click may have changed the focus, and the Enter in HandledSoFar() has to reach
    // the field.
    ASSERT_TRUE(Focus(ctrl));
    // There is nothing to wait for when nothing should happen. The Enter that moves the focus on
    // serves as the mark that the keys before it have been dealt with, so a missing popup is not
    // just a late one.
    ASSERT_TRUE(HandledSoFar());
    guitest::Yield();
    EXPECT_EQ(OpenPopup(), nullptr);
    // Stricter than a total of 0: the map must have no entry at all, which covers edit starts and
    // the ENTER that a writable field would have sent for the Enter key.
    EXPECT_TRUE(frame->counts.empty());
}

TEST_F(TextWithUnitCtrlTest, PasteOpensThePopupWithTheClipboardText) {
    ASSERT_TRUE(mvx::SetClipboardText("3.5"));
    sim.Char('v', wxMOD_CONTROL);
    mvx::TextEditWithUnitPopupWindow* popup = WaitForEditPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetTextField()->GetValue(), "3.5");
    long from = 0, to = 0;
    popup->GetTextField()->GetSelection(&from, &to);
    // An empty selection means that keys typed next extend the pasted text; F2 and a double click
    // select the whole text instead.
    EXPECT_EQ(from, to);
    sim.Char(WXK_ESCAPE);
    ASSERT_TRUE(WaitUntilClosed());

    // With no text to paste, Ctrl+V opens nothing. HandledSoFar() makes sure the key has been
    // handled before the popup is looked for.
    ASSERT_TRUE(mvx::SetClipboardText(""));
    ASSERT_TRUE(Focus(ctrl));
    sim.Char('v', wxMOD_CONTROL);
    ASSERT_TRUE(HandledSoFar());
    EXPECT_EQ(OpenPopup(), nullptr);
}

TEST_F(TextWithUnitCtrlTest, CtrlCCopiesTheValueText) {
    // A known other text goes in first, so that a "12" already on the clipboard cannot satisfy the
    // wait below.
    ASSERT_TRUE(mvx::SetClipboardText("old"));
    sim.Char('c', wxMOD_CONTROL);
    ASSERT_TRUE(guitest::WaitFor([] { return mvx::GetClipboardText() == "12"; }));
}

TEST_F(TextWithUnitCtrlTest, DoubleClickOpensWithTheWholeTextSelected) {
    // Handlers bound at run time are called before the ones bound earlier, so each of these has to
    // Skip(), or the field's own handling would not see the mouse event.
    ctrl->Bind(wxEVT_LEFT_DOWN, [](wxMouseEvent& e) { fprintf(stderr, "down\n"); e.Skip(); });
    ctrl->Bind(wxEVT_LEFT_UP, [](wxMouseEvent& e) { fprintf(stderr, "up\n"); e.Skip(); });
    ctrl->Bind(wxEVT_LEFT_DCLICK, [](wxMouseEvent& e) { fprintf(stderr, "dclick\n"); e.Skip(); });
    fprintf(stderr, "focus is ctrl %d\n", wxWindow::FindFocus() == ctrl);
    ASSERT_TRUE(PointAt(ctrl, wxPoint(10, 10)));
    sim.MouseDblClick();
    mvx::TextEditWithUnitPopupWindow* popup = WaitForEditPopup();
    ASSERT_NE(popup, nullptr);
    long from = 0, to = 0;
    popup->GetTextField()->GetSelection(&from, &to);
    // The length of "12": the whole text is selected, whichever end the toolkit names first within
    // the pair being left to right.
    EXPECT_EQ(to - from, 2);
    sim.Char(WXK_ESCAPE);
    ASSERT_TRUE(WaitUntilClosed());
    EXPECT_EQ(Count(mvxEVT_VALUECTRL_EDIT_START), 1);
    EXPECT_EQ(Count(mvxEVT_VALUECTRL_CANCEL), 1);
}

TEST_F(TextWithUnitCtrlTest, ThePopupGetsUnitAndHelpText) {
    // The field was built with an empty PropertyMap, so the key has to be added and not just
    // changed. It is set before F2, since the popup is filled when it opens.
    ctrl->SetProperty("helptext", mv::Value(wxString("Type a voltage")), PropertyMap::SetOrAdd);
    EXPECT_EQ(ctrl->GetHelpText(), "Type a voltage");
    sim.Char(WXK_F2);
    mvx::TextEditWithUnitPopupWindow* popup = WaitForEditPopup();
    ASSERT_NE(popup, nullptr);
    wxWindow* unit = popup->FindWindow(mvx::PopupUnitLabelId);
    ASSERT_NE(unit, nullptr);
    // The popup shows the unit in its display form, with a space on either side, and not the bare
    // "V" given to the constructor.
    EXPECT_EQ(unit->GetLabel(), " V ");
    EXPECT_EQ(popup->GetSizer()->GetItemCount(), 5u);
    sim.Char(WXK_ESCAPE);
    ASSERT_TRUE(WaitUntilClosed());
}

TEST_F(TextWithUnitCtrlTest, DestroyingTheControlTakesItsOpenPopupAlong) {
    sim.Char('3');
    ASSERT_NE(WaitForEditPopup(), nullptr);
    // A child window is deleted at once by Destroy(), so the pointer is cleared straight after it
    // and the rest of the test works through the frame and the popup search alone.
    ctrl->Destroy();
    ctrl = nullptr;
    ASSERT_TRUE(WaitUntilClosed());
    // The popup goes without a CANCEL: the field it would report for no longer exists.
    EXPECT_EQ(frame->ValueEvents(), 0);
}

// Keys typed before the window manager has activated the popup: every key
// from the first one on reaches the popup's field in its order, the ending
// key included, and exactly one popup opens.
TEST_F(TextWithUnitCtrlTest, KeysTypedWhileThePopupOpensArriveInOrder) {
    // Each case gives the keys with their ending key, the label expected afterwards and the one
    // event expected. In "backspace" the keys 1 and 2 make "12", Backspace leaves "1" and the 5
    // makes "15". In "escape" the typed "99" is dropped and the label stays "12".
    const struct {
        const char* name;
        std::vector<int> keys;
        const char* label;
        wxEventType event;
    } cases[] = {
        {"number", {'3', '.', '4', WXK_RETURN}, "3.4", mvxEVT_VALUECTRL_CHANGED},
        {"negative", {'-', '3', '4', '.', '5', WXK_RETURN}, "-34.5", mvxEVT_VALUECTRL_CHANGED},
        {"backspace", {'1', '2', WXK_BACK, '5', WXK_RETURN}, "15", mvxEVT_VALUECTRL_CHANGED},
        {"tab", {'7', '7', WXK_TAB}, "77", mvxEVT_VALUECTRL_CHANGED},
        {"escape", {'9', '9', WXK_ESCAPE}, "12", mvxEVT_VALUECTRL_CANCEL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one field and one frame, so the label and the counts of the case before
        // have to go first; otherwise the expected "12" and the counts of 1 would not hold.
        ctrl->SetLabel("12");
        frame->counts.clear();
        ASSERT_TRUE(Focus(ctrl));
        // No wait stands between the keys on purpose: those after the first are sent while the
        // popup may still be opening.
        for (int key : c.keys)
            sim.Char(key);
        // The wait is for the ending event and not for the popup, which may have opened and closed
        // again before anyone looks. Waiting for "no popup" alone could succeed before the first
        // key had opened one.
        ASSERT_TRUE(guitest::WaitFor([&] { return frame->ValueEvents() != 0; }));
        ASSERT_TRUE(WaitUntilClosed());
        EXPECT_EQ(ctrl->GetLabel(), c.label);
        EXPECT_EQ(Count(c.event), 1);
        EXPECT_EQ(frame->ValueEvents(), 1);
        EXPECT_EQ(Count(mvxEVT_VALUECTRL_EDIT_START), 1);
    }
}

// The keys typed ahead and the keys typed once the popup has the keyboard
// make one text: the popup's activation leaves the cursor behind the keys
// that came before it.
TEST_F(TextWithUnitCtrlTest, KeysTypedAheadAndIntoThePopupMakeOneText) {
    for (int key : {'3', '.', '4'})
        sim.Char(key);
    mvx::TextEditWithUnitPopupWindow* popup = WaitForEditPopup();
    ASSERT_NE(popup, nullptr);
    // The keys typed ahead must have arrived before the next one is sent, so that '5' is certain
    // to be typed into the open popup.
    ASSERT_TRUE(guitest::WaitFor([&] { return popup->GetTextField()->GetValue() == "3.4"; }));
    sim.Char('5');
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(WaitUntilClosed());
    // "3.4" from before and "5" from after make "3.45". Had the popup selected its text on
    // activation, the 5 would have replaced it and the label would be "5".
    EXPECT_EQ(ctrl->GetLabel(), "3.45");
    EXPECT_EQ(frame->ValueEvents(), 1);
}

// A modal dialog takes every key and click of the program; the popup of a
// control in it takes them over while it is open: typed slowly, after the
// popup has the keyboard, and typed ahead of it.
TEST_F(TextWithUnitCtrlTest, InAModalDialogThePopupTakesTheKeys) {
    wxDialog dialog(frame, wxID_ANY, "modal", wxPoint(150, 150), wxSize(300, 200));
    auto* field = new TextWithUnitCtrl(&dialog, 4712, "12", "V", PropertyMap(), wxPoint(10, 10), wxSize(150, 30));
    // Gives the dialog a second window that can take the focus when the field passes it on.
    new wxTextCtrl(&dialog, wxID_ANY, "", wxPoint(10, 60), wxSize(100, -1));
    std::vector<wxString> confirmed;
    int events = 0;
    // Command events climb from the field to its parent, so the dialog can listen for them. The
    // label is read inside the handler, which also checks that the field has its new text by the
    // time the event is sent.
    dialog.Bind(mvxEVT_VALUECTRL_CHANGED, [&](wxCommandEvent&) {
        ++events;
        confirmed.push_back(field->GetLabel());
    });
    // An ENTER or CANCEL raises the count without adding a text, so a step that ends the wrong way
    // leaves `confirmed` short even when `events` reaches its number.
    for (wxEventType type : {mvxEVT_VALUECTRL_ENTER, mvxEVT_VALUECTRL_CANCEL})
        dialog.Bind(wxEventTypeTag<wxCommandEvent>(type), [&](wxCommandEvent&) { ++events; });
    // ShowModal() returns only when something ends the dialog. If a step hangs, the timer does so
    // after 30 seconds, and the result wxID_ABORT fails the check instead of blocking the test
    // run.
    wxTimer guard;
    guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { dialog.EndModal(wxID_ABORT); });
    guard.StartOnce(30000);
    // ShowModal() blocks, so the steps are queued beforehand and run inside the modal loop. ASSERT
    // macros would just leave the lambda with the dialog still open, which is why a failed step
    // returns through finish().
    dialog.CallAfter([&] {
        auto finish = [&] { dialog.EndModal(wxID_OK); };
        if (!guitest::WaitFor([&] { return dialog.IsActive(); }) || !Focus(field))
            return finish();
        // At a user's pace: the rest only once the popup has the keyboard.
        sim.Char('3');
        mvx::TextEditWithUnitPopupWindow* popup = WaitForEditPopup();
        EXPECT_NE(popup, nullptr);
        sim.Text(".4");
        sim.Char(WXK_RETURN);
        // Three things must hold before the next round: the event has come, the old popup is gone,
        // and the field has the keyboard again, since Enter moves the focus on.
        if (!guitest::WaitFor([&] { return events == 1; }) || !WaitForNoPopup() || !Focus(field))
            return finish();
        // Typed ahead of the popup.
        for (int key : std::vector<int>{'-', '5', '.', '2', '5', WXK_RETURN})
            sim.Char(key);
        if (!guitest::WaitFor([&] { return events == 2; }) || !WaitForNoPopup() || !Focus(field))
            return finish();
        // Typed ahead, and on once the popup has the keyboard.
        sim.Char('2');
        sim.Char('5');
        popup = WaitForEditPopup();
        EXPECT_NE(popup, nullptr);
        sim.Char('.');
        sim.Char('5');
        sim.Char(WXK_RETURN);
        if (!guitest::WaitFor([&] { return events == 3; }) || !WaitForNoPopup() || !Focus(field))
            return finish();
        // The popup's own button takes the click.
        sim.Char('7');
        popup = WaitForEditPopup();
        // The popup may be null if it did not open. The missing button is then reported as a
        // failure, and the click is left out.
        wxWindow* ok = popup ? popup->FindWindow(mvx::PopupOkButtonId) : nullptr;
        EXPECT_NE(ok, nullptr);
        if (ok && PointAt(ok))
            sim.MouseClick();
        // The result is not used here, since the count and the texts are checked once the dialog
        // has ended.
        guitest::WaitFor([&] { return events == 4; });
        WaitForNoPopup();
        finish();
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_EQ(events, 4);
    // One text for each round: slowly typed, typed ahead, half and half ("25" ahead, ".5" into the
    // popup), and confirmed by the mouse.
    EXPECT_EQ(confirmed, (std::vector<wxString>{"3.4", "-5.25", "25.5", "7"}));
}

// Escape in the popup ends the popup: the dialog the control lies in, which
// ends itself with Escape, stays.
TEST_F(TextWithUnitCtrlTest, EscapeInThePopupLeavesTheDialogOpen) {
    wxDialog dialog(frame, wxID_ANY, "modal", wxPoint(150, 150), wxSize(300, 200));
    auto* field = new TextWithUnitCtrl(&dialog, 4713, "12", "V", PropertyMap(), wxPoint(10, 10), wxSize(150, 30));
    // In wxWidgets a dialog with a wxID_CANCEL button ends on Escape. Without this button the
    // dialog might stay open for a reason that has nothing to do with the popup.
    new wxButton(&dialog, wxID_CANCEL, "Cancel", wxPoint(10, 60));
    int cancels = 0;
    dialog.Bind(mvxEVT_VALUECTRL_CANCEL, [&](wxCommandEvent&) { ++cancels; });
    bool stillModal = false;
    wxTimer guard;
    guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { dialog.EndModal(wxID_ABORT); });
    guard.StartOnce(20000);
    dialog.CallAfter([&] {
        if (guitest::WaitFor([&] { return dialog.IsActive(); }) && Focus(field)) {
            sim.Char('3');
            EXPECT_NE(WaitForEditPopup(), nullptr);
            sim.Char(WXK_ESCAPE);
            // Either outcome ends the wait: the popup's cancel, or the dialog closing by mistake,
            // which would otherwise use up the whole waiting time.
            guitest::WaitFor([&] { return cancels == 1 || !dialog.IsModal(); });
            WaitForNoPopup();
            // Has to be read before EndModal() below, after which it would be false in any case.
            stillModal = dialog.IsModal();
        }
        // EndModal() may be called only on a dialog that is still modal, and the Escape may have
        // ended it already.
        if (dialog.IsModal())
            dialog.EndModal(wxID_OK);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_TRUE(stillModal);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(field->GetLabel(), "12");
}

TEST_F(TextWithUnitCtrlTest, UnitDisplayText) {
    const struct {
        const char* unit;
        // The display form adds a space on both sides; an empty unit leaves a single space. "2x",
        // which starts with a digit, is put in brackets, so that "5" with it reads "5 [2x] " and
        // not like a longer number.
        const char* shown;
    } cases[] = {{"", " "}, {"V", " V "}, {"2x", " [2x] "}, {"m/s", " m/s "}};
    for (const auto& c : cases) {
        ctrl->SetUnit(c.unit);
        EXPECT_EQ(ctrl->GetUnit(), c.unit);
        EXPECT_EQ(ctrl->GetUnitDisplayText(), c.shown) << c.unit;
    }
    ctrl->SetLabelAndUnit("7", "A");
    EXPECT_EQ(ctrl->GetLabel(), "7");
    EXPECT_EQ(ctrl->GetUnitDisplayText(), " A ");
}

// A live value is set again on every refresh, mostly unchanged: only a
// text or unit that differs repaints the field and measures it anew.
TEST_F(TextWithUnitCtrlTest, SettingTheSameValueOrUnitAgainRepaintsNothing) {
    // Counts calls of two virtual functions and passes them on to the field, so that its behaviour
    // stays the same. `measures` is mutable because DoGetBestSize() is const.
    struct CountingField : TextWithUnitCtrl {
        using TextWithUnitCtrl::TextWithUnitCtrl;
        void Refresh(bool erase, const wxRect* rect) override {
            ++refreshes;
            TextWithUnitCtrl::Refresh(erase, rect);
        }
        wxSize DoGetBestSize() const override {
            ++measures;
            return TextWithUnitCtrl::DoGetBestSize();
        }
        int refreshes = 0;
        mutable int measures = 0;
    };
    auto* field = new CountingField(frame->panel, wxID_ANY, "1.50", "A", PropertyMap(), wxPoint(200, 60));
    // wxWidgets keeps the best size until it is invalidated. Asking once beforehand fills it, or
    // the first unchanged step would measure and fail.
    field->GetBestSize();
    const struct {
        const char* value;
        const char* unit;
        bool changes;
    } steps[] = {{"1.50", "A", false}, {"1.50", "A", false}, {"1.51", "A", true},
                 {"1.51", "mA", true}, {"1.51", "mA", false}, {"", "", true}, {"", "", false}};
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.value) + " " + step.unit);
        field->refreshes = 0;
        field->measures = 0;
        field->SetLabel(step.value);
        field->SetUnit(step.unit);
        // Measuring happens when the size is asked for, so without this call a change might leave
        // `measures` at 0.
        field->GetBestSize();
        // Compared as "some or none": a step that changes both value and unit may repaint more
        // than once, which is no matter here.
        EXPECT_EQ(field->refreshes > 0, step.changes);
        EXPECT_EQ(field->measures > 0, step.changes);
        EXPECT_EQ(field->GetLabel(), step.value);
        EXPECT_EQ(field->GetUnit(), step.unit);
    }
}

// A field that counts the texts it measures through the window.
using MeasuringField = guitest::Measuring<TextWithUnitCtrl>;

// A live value's field is given its style again on every refresh: the same
// font again measures nothing, another font measures the text anew.
TEST_F(TextWithUnitCtrlTest, SettingTheSameFontAgainMeasuresNothing) {
    auto* field = new MeasuringField(frame->panel, wxID_ANY, "1.50", "A", PropertyMap(), wxPoint(200, 60));
    const wxFont normal = field->GetFont();
    const wxFont bold = normal.Bold();
    const struct {
        const wxFont* font;
        bool measured;
    } steps[] = {{&normal, false}, {&bold, true}, {&bold, false}, {&normal, true}, {&normal, false}};
    // The steps follow one another on the same field. Bold is measured at first and not when
    // repeated; going back to normal measures again, so the result for a font is not kept beyond a
    // change to another one.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.font->GetWeight());
        field->measures = 0;
        field->SetFont(*step.font);
        EXPECT_EQ(field->measures > 0, step.measured);
        EXPECT_EQ(field->GetFont(), *step.font);
    }
}

// A live value changes its number, hardly ever its unit: a new number is
// measured once, for the field's size and its tip; the unit's measure is
// kept until the unit changes.
TEST_F(TextWithUnitCtrlTest, ANewValueIsMeasuredOnceAndItsUnitKept) {
    // The constructor has already measured "1.50" and "A", so the first step with "1.75 A" costs
    // one measure for the number and none for the unit.
    auto* field = new MeasuringField(frame->panel, wxID_ANY, "1.50", "A", PropertyMap(), wxPoint(200, 60));
    const struct {
        const char* value;
        const char* unit;
        // Exact counts: 1 for a new number, 0 for no change, and 2 for "12.75 V" after "12.75 A",
        // although only the unit is new there. The following "0.5 V" is back to 1, with the
        // measure of "V" kept.
        int measures;
    } steps[] = {{"1.75", "A", 1}, {"1.75", "A", 0}, {"12.75", "A", 1}, {"12.75", "V", 2}, {"0.5", "V", 1}};
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.value) + " " + step.unit);
        field->measures = 0;
        field->SetLabelAndUnit(step.value, step.unit);
        EXPECT_EQ(field->measures, step.measures);
    }
}

TEST_F(TextWithUnitCtrlTest, ANarrowControlShowsItsTextAsToolTip) {
    ctrl->SetSize(30, 30);
    ctrl->SetLabel("a rather long value text");
    ASSERT_NE(ctrl->GetToolTip(), nullptr);
    // The tip joins the value and the unit's display form, which is where the trailing space comes
    // from.
    EXPECT_EQ(ctrl->GetToolTipText(), "a rather long value text V ");
    ctrl->SetSize(400, 30);
    EXPECT_NE(ctrl->GetToolTip(), nullptr);  // only the next change looks again
    // The new unit makes the field compare text and width again. At 400 pixels the text fits, so
    // the tip is taken away.
    ctrl->SetUnit("A");
    EXPECT_EQ(ctrl->GetToolTip(), nullptr);
}

TEST_F(TextWithUnitCtrlTest, BestSizeAndRegistration) {
    auto* free = new TextWithUnitCtrl(frame->panel, wxID_ANY, "1", "", PropertyMap(), wxPoint(200, 60));
    const wxSize best = free->GetBestSize();
    // The text "1" needs far less, so this is the lower limit of the width.
    EXPECT_EQ(best.x, 100);
    EXPECT_EQ(best.y, free->GetTextExtent("MMMMMM").y + 10);
    // Looks the class up by name in the wxWidgets class registry, which works only if the control
    // is declared and implemented with the toolkit's class macros.
    const wxClassInfo* info = wxClassInfo::FindClass("TextWithUnitCtrl");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(wxString(info->GetBaseClassName1()), "wxControl");
}

// The best width follows the widest value and unit shown, never below 100
// pixels and never narrowing again, and the sizers around a field that grew
// give it that width once the toolkit idles.
TEST_F(TextWithUnitCtrlTest, BestWidthGrowsToTheWidestValueShown) {
    wxPanel* holder = frame->PanelInScrolledPage();
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    auto* field = new TextWithUnitCtrl(holder, wxID_ANY, "1", "mA", PropertyMap());
    // A fixed minimum as a layout sets it gives way to the text too.
    field->SetMinSize(wxSize(60, -1));
    sizer->Add(field);
    holder->SetSizer(sizer);
    holder->GetParent()->Layout();
    // The least width that shows a value: the value, the unit in its display form and the window's
    // border. It is computed from the field's own font, so the test does not depend on the fonts
    // installed.
    const auto need = [&](const wxString& value) {
        return field->GetTextExtent(value).x + field->GetTextExtent(field->GetUnitDisplayText()).x +
               field->GetWindowBorderSize().x;
    };
    struct Case {
        const char* value;
        int atLeast;  // 0: exactly the narrowest width
    };
    // The order matters: "2" follows a value of 17 characters and must still have at least that
    // one's width, while "1" at the start must give exactly 100.
    const Case cases[] = {{"1", 0}, {"471323939700736.0", 1}, {"2", 1}, {"61459779414917120.00", 1}};
    int widest = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        field->SetLabel(c.value);
        // Keeps the greatest need so far, so the short "2" is checked against the long value
        // before it.
        widest = std::max(widest, need(c.value));
        const int best = field->GetBestSize().x;
        if (c.atLeast == 0) {
            EXPECT_EQ(best, 100);
        } else {
            EXPECT_GE(best, widest);
            // The minimum of 60 set above has to rise as well, since a sizer goes by a window's
            // minimum size when one is set.
            EXPECT_GE(field->GetMinSize().x, widest);
        }
    }
    EXPECT_TRUE(guitest::WaitFor([&] { return field->GetSize().x >= widest; }))
        << field->GetSize().x << " of " << widest;
}

TEST_F(TextWithUnitCtrlTest, PaintsRightAlignedAndInTheDisabledColours) {
    ctrl->SetLabel("1");
    // The text is drawn at the right, so a point 3 pixels from the top-left corner shows plain
    // background.
    EXPECT_EQ(PixelAt(wxPoint(3, 3)), *wxWHITE);
    const int unitWidth = ctrl->GetTextExtent(ctrl->GetUnitDisplayText()).x;
    // Where the unit starts plus its width is the right edge of the client area, so the unit ends
    // flush with it.
    EXPECT_EQ(ctrl->GetUnitTextX() + unitWidth, ctrl->GetClientSize().x);
    EXPECT_TRUE(ctrl->Enable(false));
    // Enable() returns whether the state changed, so disabling a second time gives false.
    EXPECT_FALSE(ctrl->Enable(false));
    EXPECT_EQ(PixelAt(wxPoint(3, 3)), wxColour(212, 208, 200));
    EXPECT_TRUE(ctrl->Enable(true));
    EXPECT_EQ(PixelAt(wxPoint(3, 3)), *wxWHITE);
    ctrl->SetBackgroundColour(*wxYELLOW);
    EXPECT_EQ(PixelAt(wxPoint(3, 3)), *wxYELLOW);
    // A text too wide for the box starts at the left edge.
    ctrl->SetLabel(wxString('8', 60));
    // Called for its drawing, so that the position asked for next belongs to the new text; the
    // colour is not needed.
    PixelAt(wxPoint(3, 3));
    // With the 60 digits starting at 0, the unit begins where they end, beyond the right edge of
    // the box.
    EXPECT_EQ(ctrl->GetUnitTextX(), ctrl->GetTextExtent(wxString('8', 60)).x);
}

}  // namespace
