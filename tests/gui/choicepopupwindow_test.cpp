/*
 * Drives the choice popup on its own, with a plain window as its owner instead of a choice
 * control. A property map goes in: entries as a list or a value table, the current value, limits,
 * a start key and help text. The popup posts one OK event with the value and a code for the
 * closing key, or one cancel event, and the frame records them. Opening, dropping the list and
 * closing take time, so the tests wait between their steps.
 */
#include "gui/choicepopupwindow.h"

#include "choicefixture.h"
#include "core/propertymap.h"
#include "support/programprocess.h"

#include <wx/bmpbuttn.h>
#include <wx/stattext.h>

namespace {

using mvx::ChoicePopupWindow;

const wxString kSep(wxChar(0x1F));

class ChoicePopupTest : public ChoiceTest {
protected:
    void SetUp() override {
        ChoiceTest::SetUp();
        owner = new wxWindow(frame->panel, wxID_ANY, wxPoint(20, 20), wxSize(160, 30));
    }

    // Returns once the list has the keyboard, so keys sent afterwards reach it. ASSERT macros
    // cannot be used in a function that returns a value, so a popup that fails to open is noted
    // here and callers must still check for null. Tests that ask for a dropped list call Popup
    // directly and do their own waiting.
    ChoicePopupWindow* Open(const PropertyMap& properties) {
        ChoicePopupWindow::Popup(properties, owner, owner->GetScreenPosition(), owner->GetClientSize());
        ChoicePopupWindow* popup = WaitForChoicePopup();
        EXPECT_NE(popup, nullptr);
        return popup;
    }

    static PropertyMap ListOf(const wxString& list, int32_t value) {
        PropertyMap p;
        p.Set("choice_list", list);
        p.Set("value", value);
        return p;
    }

    static wxArrayString Entries(const ChoicePopupWindow* popup) { return popup->GetList()->GetStrings(); }

    int Oks() const { return (*frame)[mvxEVT_POPUP_OK]; }
    int Cancels() const { return (*frame)[mvxEVT_POPUP_CANCEL]; }

    wxWindow* owner = nullptr;
};

TEST_F(ChoicePopupTest, AValueTableKeepsTheCurrentValueOutsideTheLimitsAndPostsNumbers) {
    PropertyMap p;
    p.Set("value_table", "1:One" + kSep + "2:Two" + kSep + "3:Three");
    p.Set("limit_lo", int32_t(2));
    p.Set("limit_hi", int32_t(3));
    // The value 1 lies below the lower limit of 2. Leaving it out would make the popup select, and
    // on Enter post, a value the user did not choose.
    p.Set("value", int32_t(1));
    ChoicePopupWindow* popup = Open(p);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsValueTableMode());
    // The current value is offered again, without its text.
    const wxArrayString entries = Entries(popup);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0], "1:");
    EXPECT_EQ(entries[1], "2: Two");
    EXPECT_EQ(entries[2], "3: Three");
    EXPECT_EQ(popup->GetList()->GetSelection(), 0);

    sim.Char(WXK_DOWN);
    sim.Char(WXK_DOWN);
    // Waits until both Down keys have moved the selection from 0 to 2; an Enter that came too
    // early would post another number.
    ASSERT_TRUE(guitest::WaitFor([&] { return popup->GetList()->GetSelection() == 2; }));
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(WaitUntilClosed());
    EXPECT_EQ(Oks(), 1);
    EXPECT_EQ(Cancels(), 0);
    EXPECT_EQ(frame->okValue, "3");  // the entry's number, not its position
    EXPECT_EQ(frame->okKey, mvx::PopupClosedByEnter);
}

TEST_F(ChoicePopupTest, ATemplateShapesTheEntryTexts) {
    PropertyMap p;
    p.Set("value_table", "10:Slow" + kSep + "20:Fast");
    // In the template # stands for the number and $ for the text, so 10:Slow becomes Slow (10).
    p.Set("value_table_generate_template", "$ (#)");
    p.Set("value", int32_t(20));
    ChoicePopupWindow* popup = Open(p);
    ASSERT_NE(popup, nullptr);
    const wxArrayString entries = Entries(popup);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0], "Slow (10)");
    EXPECT_EQ(popup->GetList()->GetSelection(), 1);
    sim.Char(WXK_TAB);
    ASSERT_TRUE(WaitUntilClosed());
    // Entry 1 is selected, but its number 20 is posted.
    EXPECT_EQ(frame->okValue, "20");
    EXPECT_EQ(frame->okKey, mvx::PopupClosedByTab);
}

TEST_F(ChoicePopupTest, TheStartKeyPreselectsWithoutCaseAndTheStartCharacterWithCase) {
    PropertyMap p = ListOf("Alpha,beta,Gamma", 0);
    // The key is a capital B and still finds beta, since the start key from the properties ignores
    // case.
    p.Set("choice_start_key", "B");
    ChoicePopupWindow* popup = Open(p);
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->IsValueTableMode());
    EXPECT_EQ(popup->GetList()->GetSelection(), 1);

    // Moves away from beta first, so that a later selection of 1 can come just from
    // HandleStartKey.
    popup->GetList()->SetSelection(2);
    wxKeyEvent upper(wxEVT_CHAR);
    // An event made by hand carries no character of its own, so both the Unicode value and the key
    // code are filled in.
    upper.m_uniChar = 'B';
    upper.m_keyCode = 'B';
    popup->HandleStartKey(upper);
    EXPECT_EQ(popup->GetList()->GetSelection(), 2);  // no entry starts with "B"
    wxKeyEvent lower(wxEVT_CHAR);
    lower.m_uniChar = 'b';
    lower.m_keyCode = 'b';
    popup->HandleStartKey(lower);
    EXPECT_EQ(popup->GetList()->GetSelection(), 1);

    sim.Char(WXK_TAB, wxMOD_SHIFT);
    ASSERT_TRUE(WaitUntilClosed());
    // A plain list posts the position of the entry, here 1 for beta.
    EXPECT_EQ(frame->okValue, "1");
    EXPECT_EQ(frame->okKey, mvx::PopupClosedByShiftTab);
}

TEST_F(ChoicePopupTest, AValueOutsideTheListIsConfirmedUnchangedNeverAsMinusOne) {
    for (int32_t value : {5, -1}) {
        // The fixture counts over the whole test; cleared here, the 1 expected below holds for
        // each round.
        frame->counts.clear();
        ChoicePopupWindow* popup = Open(ListOf("Alpha,beta,Gamma", value));
        ASSERT_NE(popup, nullptr);
        // wxNOT_FOUND is -1. For the value 5, posting the list's selection would therefore give -1
        // where 5 is expected.
        EXPECT_EQ(popup->GetList()->GetSelection(), wxNOT_FOUND);
        sim.Char(WXK_RETURN);
        ASSERT_TRUE(WaitUntilClosed());
        EXPECT_EQ(Oks(), 1);
        EXPECT_EQ(frame->okValue, wxString::Format("%d", value));
    }
}

TEST_F(ChoicePopupTest, WithoutAListTheValueIsTheOneEntryAndStaysTheValue) {
    PropertyMap p;
    p.Set("value", int32_t(7));
    ChoicePopupWindow* popup = Open(p);
    ASSERT_NE(popup, nullptr);
    const wxArrayString entries = Entries(popup);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0], "7");
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(WaitUntilClosed());
    // The single entry has position 0, so a 7 shows that the value and not the position is posted.
    EXPECT_EQ(frame->okValue, "7");
}

TEST_F(ChoicePopupTest, EscapeAndTheCancelButtonCancelOnce) {
    ASSERT_NE(Open(ListOf("a,b", 0)), nullptr);
    sim.Char(WXK_ESCAPE);
    ASSERT_TRUE(WaitUntilClosed());
    EXPECT_EQ(Cancels(), 1);

    ChoicePopupWindow* popup = Open(ListOf("a,b", 1));
    ASSERT_NE(popup, nullptr);
    auto* cancel = dynamic_cast<wxBitmapButton*>(popup->FindWindow(mvx::ChoicePopupCancelButtonId));
    ASSERT_NE(cancel, nullptr);
    sim.MouseMove(cancel->GetScreenRect().GetPosition() + wxPoint(4, 4));
    sim.MouseClick();
    ASSERT_TRUE(WaitUntilClosed());
    // The counts run on from the first popup, so 2 means one cancel for each of the two popups.
    EXPECT_EQ(Cancels(), 2);
    EXPECT_EQ(Oks(), 0);
}

TEST_F(ChoicePopupTest, TheOkButtonConfirmsWithEnterCode) {
    ChoicePopupWindow* popup = Open(ListOf("a,b,c", 2));
    ASSERT_NE(popup, nullptr);
    auto* ok = dynamic_cast<wxBitmapButton*>(popup->FindWindow(mvx::ChoicePopupOkButtonId));
    ASSERT_NE(ok, nullptr);
    // The button is as high as the list, and the mark follows that height: 16 pixels in a list
    // higher than 22, otherwise 10.
    EXPECT_EQ(ok->GetSize().y, popup->GetList()->GetSize().y);
    EXPECT_EQ(popup->GetMarkSize(), popup->GetList()->GetSize().y > 22 ? 16 : 10);
    sim.MouseMove(ok->GetScreenRect().GetPosition() + wxPoint(4, 4));
    sim.MouseClick();
    ASSERT_TRUE(WaitUntilClosed());
    EXPECT_EQ(Oks(), 1);
    EXPECT_EQ(frame->okValue, "2");
    // The mouse click reports the same code as the Enter key, so a receiver cannot tell the two
    // apart.
    EXPECT_EQ(frame->okKey, mvx::PopupClosedByEnter);
}

// The native drop-down takes a pointer grab, which deactivates the popup:
// that must not cancel it, and the list is driven by keys. GTK finds
// nothing to complain of (a drop-down opened outside the event that asked
// for it has no trigger).
TEST_F(ChoicePopupTest, TheDroppedListIsDrivenByKeysAndKeepsThePopupOpen) {
    // Created before the popup, so that it also collects what the toolkit says while the popup
    // opens.
    guitest::ToolkitComplaints complaints;
    PropertyMap p = ListOf("Alpha,beta,Gamma", 0);
    p.Set("show_drop_down_list", true);
    ChoicePopupWindow::Popup(p, owner, owner->GetScreenPosition(), owner->GetClientSize());
    ChoicePopupWindow* popup = nullptr;
    // Waits for the dropped list instead of using Open, which wants the keyboard in the popup's
    // own list.
    ASSERT_TRUE(guitest::WaitFor([&] {
        popup = dynamic_cast<ChoicePopupWindow*>(OpenPopup());
        return popup && popup->IsListDropped();
    }));
    sim.Char(WXK_DOWN);
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(guitest::WaitFor([&] { return !popup->IsListDropped() && popup->IsActive(); }));
    // Gives a late result event the chance to arrive before the counts are checked to be still
    // zero.
    guitest::Yield();
    EXPECT_EQ(Oks() + Cancels(), 0);
    EXPECT_EQ(popup->GetList()->GetSelection(), 1);
    // Selecting alone does not end the popup; Enter on the closed list does.
    ASSERT_EQ(WaitForChoicePopup(), popup);
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(WaitUntilClosed());
    EXPECT_EQ(Oks(), 1);
    EXPECT_EQ(Cancels(), 0);
    EXPECT_EQ(frame->okValue, "1");
    EXPECT_TRUE(complaints.List().empty()) << complaints.Text();
}

// GTK gives up a drop-down whose grab fails, without a word: while another
// program holds the pointer, a list asked for at opening waits for it.
TEST_F(ChoicePopupTest, AListAskedForWhileThePointerIsHeldElsewhereDropsOnceItIsFree) {
    // A second connection to the X server plays the other program that holds the pointer.
    programtest::XDisplay other;
    ASSERT_TRUE(other.GrabPointer());
    PropertyMap p = ListOf("Alpha,beta", 0);
    p.Set("show_drop_down_list", true);
    ChoicePopupWindow::Popup(p, owner, owner->GetScreenPosition(), owner->GetClientSize());
    ChoicePopupWindow* popup = WaitForChoicePopup();
    ASSERT_NE(popup, nullptr);
    // This wait is meant to run out: the popup is open and has the keyboard, but its list must
    // stay closed as long as the grab lasts.
    EXPECT_FALSE(guitest::WaitFor([&] { return popup->IsListDropped(); }, 300));
    other.UngrabPointer();
    // Nothing is sent to the popup in between, so it must notice by itself that the pointer is
    // free and drop the list then.
    ASSERT_TRUE(guitest::WaitFor([&] { return popup->IsListDropped(); }));
    sim.Char(WXK_DOWN);
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(guitest::WaitFor([&] { return !popup->IsListDropped(); }));
    ASSERT_EQ(WaitForChoicePopup(), popup);
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(WaitUntilClosed());
    EXPECT_EQ(Oks(), 1);
    EXPECT_EQ(frame->okValue, "1");
}

TEST_F(ChoicePopupTest, ClickingElsewhereAfterTheListClosedStillCancels) {
    PropertyMap p = ListOf("Alpha,beta", 0);
    p.Set("show_drop_down_list", true);
    ChoicePopupWindow::Popup(p, owner, owner->GetScreenPosition(), owner->GetClientSize());
    ChoicePopupWindow* popup = nullptr;
    ASSERT_TRUE(guitest::WaitFor([&] {
        popup = dynamic_cast<ChoicePopupWindow*>(OpenPopup());
        return popup && popup->IsListDropped();
    }));
    sim.Char(WXK_ESCAPE);  // closes the list only
    ASSERT_EQ(WaitForChoicePopup(), popup);
    // Closing the list must count neither as a choice nor as a cancel; the popup is still waiting
    // for its result.
    EXPECT_EQ(Oks() + Cancels(), 0);
    // The point lies well away from the owner, which covers 20 to 180 across and 20 to 50 down in
    // the panel, so the click takes the activation from the popup.
    sim.MouseMove(frame->panel->GetScreenRect().GetPosition() + wxPoint(300, 300));
    sim.MouseClick();
    ASSERT_TRUE(WaitUntilClosed());
    EXPECT_EQ(Cancels(), 1);
    EXPECT_EQ(Oks(), 0);
}

TEST_F(ChoicePopupTest, TheListSitsOnePixelIntoTheOwnerAndTheHelpTextBelowIt) {
    PropertyMap p = ListOf("a,b", 0);
    p.Set("helptext", "Pick one\nof two");
    ChoicePopupWindow* popup = Open(p);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetName(), "mvxChoicePopupWindowNameStr");
    EXPECT_EQ(popup->GetList()->GetId(), mvx::ChoicePopupListId);
    // The window manager may move the popup after it is shown, so the position is waited for.
    EXPECT_TRUE(guitest::WaitFor(
        [&] { return popup->GetList()->GetScreenPosition() == owner->GetScreenPosition() + wxPoint(1, 1); }));
    std::vector<wxString> lines;
    // The help text is split at its line break into one static text per line, and each of them
    // must start below the lower edge of the list.
    for (wxWindow* child : popup->GetChildren())
        if (auto* text = dynamic_cast<wxStaticText*>(child)) {
            lines.push_back(text->GetLabel());
            EXPECT_GT(text->GetPosition().y, popup->GetList()->GetRect().GetBottom());
        }
    EXPECT_EQ(lines, (std::vector<wxString>{"Pick one", "of two"}));
    sim.Char(WXK_ESCAPE);
    ASSERT_TRUE(WaitUntilClosed());

    // Without help text there must be no static text at all, not even an empty one.
    ChoicePopupWindow* plain = Open(ListOf("a,b", 0));
    ASSERT_NE(plain, nullptr);
    for (wxWindow* child : plain->GetChildren())
        EXPECT_EQ(dynamic_cast<wxStaticText*>(child), nullptr);
}

}  // namespace
