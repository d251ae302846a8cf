/*
 * Drives the choice control with simulated keys and mouse and checks its text, its size, its popup
 * and the events it sends. The control keeps its state in a property map: the value selects an
 * entry of a choice list by position or of a value table by number. A key or double click opens
 * the popup; its end comes back as one changed, enter or cancel event, counted by the fixture.
 * Keys and focus changes arrive later than the calls, so the tests wait for each effect before
 * they rely on it.
 */
#include "gui/choicectrl.h"

#include "choicefixture.h"
#include "gui/guiutils.h"

#include <wx/dcmemory.h>

namespace {

using mvx::ChoiceCtrl;

// Separates the entries of a value table, which are written as number, colon and text.
const wxString kSep(wxChar(0x1F));

class ChoiceCtrlTest : public ChoiceTest {
protected:
    // The three fields are created in the order before, ctrl, after. Moving on from ctrl therefore
    // ends in after, and Shift+Tab ends in before.
    void SetUp() override {
        ChoiceTest::SetUp();
        before = new wxTextCtrl(frame->panel, wxID_ANY, "", wxPoint(10, 10), wxSize(100, -1));
        PropertyMap p;
        p.Set("choice_list", "Alpha,beta,Gamma");
        p.Set("value", int32_t(0));
        ctrl = new ChoiceCtrl(p, frame->panel, 4712);
        ctrl->SetSize(10, 60, 150, 30);
        ctrl->UpdateText();
        after = new wxTextCtrl(frame->panel, wxID_ANY, "", wxPoint(10, 120), wxSize(100, -1));
        ASSERT_TRUE(Focus(ctrl));
    }

    // Works as a barrier: input is handled in order, so once Enter has moved the focus to the next
    // field, everything sent earlier has been dealt with. Tests that expect nothing to happen need
    // it. On a control that is not read-only this Enter adds one enter event to the counts.
    bool HandledSoFar() {
        sim.Char(WXK_RETURN);
        return guitest::WaitFor([&] { return wxWindow::FindFocus() == after; });
    }

    wxTextCtrl* before = nullptr;
    ChoiceCtrl* ctrl = nullptr;
    wxTextCtrl* after = nullptr;
};

TEST_F(ChoiceCtrlTest, ShowsTheEntryOfItsSelection) {
    struct Case {
        const char* list;
        int32_t value;
        const char* shown;
    } cases[] = {
        {"Alpha,beta,Gamma", 1, "beta"},
        {"Alpha,beta,Gamma", 5, ""},
        {"Alpha,beta,Gamma", -1, ""},
        {"\"a,b\",c", 0, "a,b"},
    };
    // Position 5 and position -1 lie outside the three entries and show nothing. The quotes keep
    // the comma in the last list inside one entry, so position 0 is a,b and not a.
    for (const Case& c : cases) {
        PropertyMap p;
        p.Set("choice_list", c.list);
        p.Set("value", c.value);
        ChoiceCtrl shown(p, frame->panel, wxID_ANY);
        EXPECT_EQ(shown.GetShownText(), c.shown) << c.list << " " << c.value;
    }
    // A value table wins over the list.
    PropertyMap p;
    p.Set("choice_list", "Alpha,beta,Gamma");
    p.Set("value_table", "1:Off" + kSep + "2:On");
    p.Set("value", int32_t(2));
    ChoiceCtrl table(p, frame->panel, wxID_ANY);
    // The value 2 is looked up as the number of an entry; taken as a position it would lie past
    // the end of this table of two.
    EXPECT_EQ(table.GetShownText(), "2: On");
    EXPECT_EQ(table.GetBestSize().x, 100);
}

// The best width is 100 pixels or what the widest entry needs inside the
// frame, whichever is more.
TEST_F(ChoiceCtrlTest, BestWidthHoldsTheWidestEntry) {
    const wxString wide = "1: Asynchronous motor with a long name";
    struct Case {
        wxString list;
        wxString widest;  // empty: 100 pixels
    };
    // The wide entry stands in the middle and is not the selected one, so neither the first, the
    // last nor the shown entry alone can give the right width.
    const Case cases[] = {{"a,b", ""}, {"2: PM," + wide + ",3", wide}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        PropertyMap p;
        p.Set("choice_list", c.list);
        p.Set("value", int32_t(0));
        ChoiceCtrl choice(p, frame->panel, wxID_ANY);
        // A layout's fixed minimum gives way to the entries.
        choice.SetMinSize(wxSize(60, -1));
        EXPECT_EQ(choice.GetMinSize().x, choice.GetBestSize().x);
        // The text needs 6 pixels more inside the control, plus the window border. The check is a
        // lower bound, so a wider result passes too.
        if (c.widest.empty())
            EXPECT_EQ(choice.GetBestSize().x, 100);
        else
            EXPECT_GE(choice.GetBestSize().x, choice.GetTextExtent(c.widest).x + 6 + choice.GetWindowBorderSize().x);
        // Entries set later count too.
        wxArrayString later;
        later.Add("x");
        later.Add(wide + " and more");
        choice.SetChoices(later);
        EXPECT_GE(choice.GetBestSize().x, choice.GetTextExtent(wide + " and more").x + 6);
    }
}

// A value table's field is as wide as the entry it shows: a live value
// whose entry is wider gets that width from the sizers around it once the
// toolkit idles, as in a page laid out by a scrolled window.
TEST_F(ChoiceCtrlTest, TheSizersAroundGiveAWiderEntryItsWidth) {
    wxPanel* holder = frame->PanelInScrolledPage();
    PropertyMap p;
    p.Set("value_table", "1:Off" + kSep + "2:Running forwards at the rated frequency");
    p.Set("value", int32_t(1));
    auto* field = new ChoiceCtrl(p, holder, wxID_ANY);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(field);
    holder->SetSizer(sizer);
    holder->GetParent()->Layout();
    guitest::Yield();
    // Without this starting width the later growth would prove nothing: the entry 1: Off fits into
    // the minimum of 100.
    ASSERT_EQ(field->GetSize().x, 100);
    field->SetSelection(2);
    const int wider = field->GetBestSize().x;
    ASSERT_GT(wider, 100);
    // The new width comes from a layout at idle time, so it is not there yet when SetSelection
    // returns.
    EXPECT_TRUE(guitest::WaitFor([&] { return field->GetSize().x >= wider; }))
        << field->GetSize().x << " of " << wider;
}

TEST_F(ChoiceCtrlTest, ChoicesAreKeptAsOneCsvLine) {
    ChoiceCtrl listed(wxArrayString(), frame->panel, wxSize(80, 20));
    EXPECT_EQ(listed.GetId(), mvx::ChoiceCtrlListId);
    EXPECT_EQ(listed.GetName(), "mvxChoiceCtrl");
    wxArrayString choices;
    choices.Add("one");
    // The comma inside this entry must survive the CSV line: unquoted it would make two entries,
    // and four would land at position 3 instead of 2.
    choices.Add("two, three");
    listed.SetChoices(choices);
    listed.AddChoice("four");
    listed.SetSelection(1);
    EXPECT_EQ(listed.GetShownText(), "two, three");
    listed.SetSelection(2);
    EXPECT_EQ(listed.GetShownText(), "four");
    // The selection was 2, which the new list of one entry does not have; SetChoices must take it
    // back to 0.
    listed.SetChoices(wxArrayString(1, "x"));
    EXPECT_EQ(listed.GetSelection(), 0);
    EXPECT_EQ(listed.GetShownText(), "x");
    listed.ClearChoices();
    EXPECT_EQ(listed.GetProperties().GetString("choice_list"), "");

    ChoiceCtrl bare(frame->panel);
    EXPECT_EQ(bare.GetId(), mvx::ChoiceCtrlDefaultId);
    EXPECT_TRUE(bare.HasFlag(wxWANTS_CHARS));
}

TEST_F(ChoiceCtrlTest, SetPropertiesLeavesTheShownTextUntilTheSelectionIsSet) {
    PropertyMap p;
    p.Set("value", int32_t(2));
    EXPECT_TRUE(ctrl->SetProperties(p, PropertyMap::SetOrAdd));
    EXPECT_EQ(ctrl->GetSelection(), 2);
    EXPECT_EQ(ctrl->GetShownText(), "Alpha");
    // Returns false because the value is 2 already, yet it still brings the shown text up to date.
    // The return value tells of a change of value, not of text.
    EXPECT_FALSE(ctrl->SetSelection(2));
    EXPECT_EQ(ctrl->GetShownText(), "Gamma");
    EXPECT_TRUE(ctrl->SetSelection(1));
    EXPECT_EQ(ctrl->GetShownText(), "beta");
}

TEST_F(ChoiceCtrlTest, TypingOpensThePopupAtTheFirstEntryWithThatLetter) {
    sim.Char('g');
    mvx::ChoicePopupWindow* popup = WaitForChoicePopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(ctrl->GetProperties().GetString("choice_start_key"), "g");
    // The default of true makes a missing property fail as well: typing a letter must store false,
    // so that the popup opens with its list closed.
    EXPECT_FALSE(ctrl->GetProperties().GetBool("show_drop_down_list", true));
    EXPECT_EQ(popup->GetList()->GetSelection(), 2);
    EXPECT_EQ(Count(mvxEVT_CHOICECTRL_EDIT_START), 1);
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(WaitUntilClosed());
    EXPECT_EQ(Count(mvxEVT_CHOICECTRL_CHANGED), 1);
    // ChoiceEvents adds up changed, enter and cancel, so 1 here means that no second result
    // followed the first.
    EXPECT_EQ(ChoiceEvents(), 1);
    EXPECT_EQ(frame->lastId, 4712);
    EXPECT_EQ(lastInt, 2);
    EXPECT_EQ(ctrl->GetShownText(), "Gamma");
    EXPECT_TRUE(guitest::WaitFor([&] { return wxWindow::FindFocus() == after; }));
}

// The key that ends the popup may come before the popup has the keyboard:
// it still ends the popup, once, and the control sees nothing of it.
TEST_F(ChoiceCtrlTest, AnEndingKeyTypedWhileThePopupOpensEndsThePopup) {
    const struct {
        int key;
        wxEventType event;
        int selection;
    } cases[] = {{WXK_RETURN, mvxEVT_CHOICECTRL_CHANGED, 2},
                 {WXK_ESCAPE, mvxEVT_CHOICECTRL_CANCEL, 0},
                 {WXK_TAB, mvxEVT_CHOICECTRL_CHANGED, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Confirming moves the focus on and leaves Gamma selected, so each round sets back the
        // selection, the counts and the focus.
        ctrl->SetSelection(0);
        frame->counts.clear();
        ASSERT_TRUE(Focus(ctrl));
        sim.Char('g');
        // Sent without waiting for the popup, which is the point of the test.
        sim.Char(c.key);
        // The popup may not have opened yet, and then a wait for its closing could succeed too
        // early. A result event shows that it has come and gone.
        ASSERT_TRUE(guitest::WaitFor([&] { return ChoiceEvents() != 0; }));
        ASSERT_TRUE(WaitUntilClosed());
        EXPECT_EQ(Count(c.event), 1);
        EXPECT_EQ(ChoiceEvents(), 1);
        EXPECT_EQ(Count(mvxEVT_CHOICECTRL_EDIT_START), 1);
        EXPECT_EQ(ctrl->GetSelection(), c.selection);
    }
}

TEST_F(ChoiceCtrlTest, F2OpensWithoutStartKeyAndConfirmingUnchangedSendsEnter) {
    // Opens once with a start key, so that the check after F2 proves that the old key is removed
    // and not just that none was set.
    ctrl->OpenPopup(false, "b");
    ASSERT_NE(WaitForChoicePopup(), nullptr);
    sim.Char(WXK_ESCAPE);
    ASSERT_TRUE(WaitUntilClosed());
    EXPECT_EQ(Count(mvxEVT_CHOICECTRL_CANCEL), 1);
    ASSERT_TRUE(Focus(ctrl));

    sim.Char(WXK_F2);
    mvx::ChoicePopupWindow* popup = WaitForChoicePopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(ctrl->GetProperties().Has("choice_start_key"));
    EXPECT_EQ(popup->GetList()->GetSelection(), 0);
    // Entry 0 is confirmed as it was, so enter is sent instead of changed, and Shift+Tab moves the
    // focus backwards.
    sim.Char(WXK_TAB, wxMOD_SHIFT);
    ASSERT_TRUE(WaitUntilClosed());
    EXPECT_EQ(Count(mvxEVT_CHOICECTRL_ENTER), 1);
    EXPECT_EQ(Count(mvxEVT_CHOICECTRL_CHANGED), 0);
    EXPECT_TRUE(guitest::WaitFor([&] { return wxWindow::FindFocus() == before; }));
}

TEST_F(ChoiceCtrlTest, F4AndDoubleClickDropTheListDown) {
    sim.Char(WXK_F4);
    mvx::ChoicePopupWindow* popup = nullptr;
    ASSERT_TRUE(guitest::WaitFor([&] {
        popup = dynamic_cast<mvx::ChoicePopupWindow*>(OpenPopup());
        return popup && popup->IsListDropped();
    }));
    EXPECT_TRUE(ctrl->GetProperties().IsTrue("show_drop_down_list"));
    // The first Escape closes just the dropped list and the same popup stays; the second one
    // cancels the popup.
    sim.Char(WXK_ESCAPE);
    ASSERT_EQ(WaitForChoicePopup(), popup);
    sim.Char(WXK_ESCAPE);
    ASSERT_TRUE(WaitUntilClosed());

    sim.MouseMove(ctrl->GetScreenRect().GetPosition() + wxPoint(10, 10));
    sim.MouseDblClick();
    ASSERT_TRUE(guitest::WaitFor([&] {
        popup = dynamic_cast<mvx::ChoicePopupWindow*>(OpenPopup());
        return popup && popup->IsListDropped();
    }));
    sim.Char(WXK_DOWN);
    // This Enter picks an entry in the dropped list. The popup stays open until the next Enter
    // confirms the pick.
    sim.Char(WXK_RETURN);
    ASSERT_EQ(WaitForChoicePopup(), popup);
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(WaitUntilClosed());
    EXPECT_EQ(Count(mvxEVT_CHOICECTRL_CANCEL), 1);
    EXPECT_EQ(Count(mvxEVT_CHOICECTRL_CHANGED), 1);
    EXPECT_EQ(ctrl->GetSelection(), 1);
}

TEST_F(ChoiceCtrlTest, AValueTableControlStoresTheEntryNumber) {
    PropertyMap p;
    p.Set("value_table", "10:Slow" + kSep + "20:Fast" + kSep + "30:Max");
    p.Set("value", int32_t(20));
    p.Set("limit_hi", int32_t(20));
    auto* table = new ChoiceCtrl(p, frame->panel, 4713);
    table->SetSize(200, 60, 150, 30);
    ASSERT_TRUE(Focus(table));
    sim.Char(WXK_F2);
    mvx::ChoicePopupWindow* popup = WaitForChoicePopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetList()->GetCount(), 2u);  // 30 lies above the limit
    sim.Char(WXK_UP);
    // Enter must not overtake the Up key, or 20 would be confirmed unchanged.
    ASSERT_TRUE(guitest::WaitFor([&] { return popup->GetList()->GetSelection() == 0; }));
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(WaitUntilClosed());
    EXPECT_EQ(table->GetSelection(), 10);
    EXPECT_EQ(table->GetShownText(), "10: Slow");
    // The event carries the number 10 and not the position 0.
    EXPECT_EQ(lastInt, 10);
    EXPECT_EQ(frame->lastId, 4713);
}

TEST_F(ChoiceCtrlTest, AReadOnlyControlOpensNothingAndEnterOnlyMovesOn) {
    ctrl->SetReadOnly();
    EXPECT_FALSE(ctrl->OpenPopup(true, wxString()));
    // Each way of opening is tried, and the focus is then set again, since the barrier needs its
    // Enter to reach this control.
    sim.Char(WXK_F2);
    sim.Char(WXK_F4);
    sim.Char('b');
    sim.MouseMove(ctrl->GetScreenRect().GetPosition() + wxPoint(10, 10));
    sim.MouseDblClick();
    ASSERT_TRUE(Focus(ctrl));
    ASSERT_TRUE(HandledSoFar());
    guitest::Yield();
    EXPECT_EQ(OpenPopup(), nullptr);
    EXPECT_TRUE(frame->counts.empty());
}

TEST_F(ChoiceCtrlTest, EnterSendsEnterAndCtrlCCopiesTheShownText) {
    ctrl->SetSelection(1);
    // Emptied first, so that a beta left over from before cannot pass as copied.
    mvx::SetClipboardText("");
    sim.Char('c', wxMOD_CONTROL);
    ASSERT_TRUE(HandledSoFar());
    guitest::Yield();
    // This one event comes from the Enter inside HandledSoFar. Ctrl+C itself sends nothing and
    // does not count as a typed letter that opens the popup.
    EXPECT_EQ(Count(mvxEVT_CHOICECTRL_ENTER), 1);
    EXPECT_EQ(Count(mvxEVT_CHOICECTRL_EDIT_START), 0);
    EXPECT_EQ(mvx::GetClipboardText(), "beta");
}

TEST_F(ChoiceCtrlTest, DestroyingTheControlTakesItsOpenPopupAlong) {
    sim.Char(WXK_F2);
    ASSERT_NE(WaitForChoicePopup(), nullptr);
    ctrl->Destroy();
    ctrl = nullptr;
    ASSERT_TRUE(WaitUntilClosed());
    // The popup closes along with its control without reporting any result.
    EXPECT_EQ(ChoiceEvents(), 0);
}

TEST_F(ChoiceCtrlTest, ADisabledControlPaintsItsDisabledColours) {
    ctrl->SetDisabledBackgroundColour(wxColour(1, 2, 3));
    ctrl->SetBackgroundColour(wxColour(200, 220, 240));
    auto pixel = [&] {
        wxBitmap picture(ctrl->GetClientSize(), 24);
        wxMemoryDC dc(picture);
        ctrl->DrawContents(dc);
        wxColour c;
        // A point near the right edge, beyond the short text, shows the plain background.
        dc.GetPixel(ctrl->GetClientSize().x - 2, 3, &c);
        return c;
    };
    EXPECT_EQ(pixel(), wxColour(200, 220, 240));
    ctrl->Enable(false);
    EXPECT_EQ(pixel(), wxColour(1, 2, 3));
}

}  // namespace
