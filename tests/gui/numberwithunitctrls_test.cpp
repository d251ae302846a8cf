/*
 * Drives the double, signed and unsigned number controls as a user would: a focused control opens
 * an edit popup on a typed character or F2, Enter confirms and Escape cancels. The fixture makes
 * the control, types into the popup and counts the events that reach the frame, so a test can tell
 * a changed value from one merely confirmed or cancelled. Where typing adds nothing, the validator
 * or SetValueFromText is called directly. CheckText answers 0 for a good text, 1 for one that is
 * no number in the expected form, 2 for below the minimum and 3 for above the maximum.
 */
#include "gui/numberwithunitctrls.h"

#include "editfixture.h"

#include <cmath>

namespace {

using namespace mvx;

class NumberCtrlTest : public EditTest {
protected:
    // The base must run first, because it provides the frame whose panel holds the extra field.
    void SetUp() override {
        EditTest::SetUp();
        after = new wxTextCtrl(frame->panel, wxID_ANY, "", wxPoint(10, 200), wxSize(100, -1));
    }

    // The new control is given the focus, since the simulated keys go to whatever has it. The
    // panel owns the control, so the tests don't delete it.
    template <typename Ctrl>
    Ctrl* Make(const PropertyMap& properties = PropertyMap(), const wxString& unit = "V") {
        auto* ctrl = new Ctrl(frame->panel, wxID_ANY, "", unit, properties, wxPoint(10, 60), wxSize(200, 30));
        EXPECT_TRUE(Focus(ctrl));
        return ctrl;
    }

    // Types the text into a popup opened by its first character and
    // confirms it with Enter; the popup, null when it did not open.
    TextEditWithUnitPopupWindow* TypeAndConfirm(const wxString& text) {
        // The text must not be empty. Its first character goes to the control, and the rest is
        // sent when the popup is there to receive it.
        sim.Char(text[0].GetValue());
        TextEditWithUnitPopupWindow* popup = WaitForEditPopup();
        if (!popup)
            return nullptr;
        sim.Text(text.Mid(1).utf8_str());
        // Enter waits until the field shows the full text, as an earlier one could confirm a part
        // of it. If the text never arrives, the popup is returned still open and unconfirmed.
        if (guitest::WaitFor([&] { return popup->GetTextField()->GetValue() == text; }))
            sim.Char(WXK_RETURN);
        return popup;
    }
    // The same, and true once the popup has closed.
    bool Edit(const wxString& text) { return TypeAndConfirm(text) && WaitUntilClosed(); }

    int Count(wxEventType type) const { return (*frame)[type]; }

    // Gives the focus another place to go when Enter leaves the control under test.
    wxTextCtrl* after = nullptr;
};

TEST_F(NumberCtrlTest, DoubleShowsItsPrecisionAndEditsWithoutGroups) {
    PropertyMap p;
    // The precision shapes the label only: 3.14159 is shown as 3.14, while the editor gets the
    // full number. A control without it groups the digits in the label but not in the edit text.
    p.Set("prec", int32_t(2));
    auto* ctrl = Make<DoubleWithUnitCtrl>(p);
    EXPECT_TRUE(std::isnan(ctrl->GetValue()));
    ctrl->SetValue(3.14159);
    EXPECT_EQ(ctrl->GetLabel(), "3.14");
    EXPECT_EQ(ctrl->GetEditText(), "3.14159");

    auto* automatic = Make<DoubleWithUnitCtrl>();
    automatic->SetValue(1234567);
    EXPECT_EQ(automatic->GetLabel(), "1 234 567");
    EXPECT_EQ(automatic->GetEditText(), "1234567");
    automatic->SetValue(1234567);  // an unchanged value is shown again, silently
    EXPECT_EQ(automatic->GetLabel(), "1 234 567");
    // Lets queued events arrive first, so that the empty count really shows that SetValue sends
    // none.
    guitest::Yield();
    EXPECT_TRUE(frame->counts.empty());
}

TEST_F(NumberCtrlTest, AFreshDoubleStartsEmptyAndRefusesAnEmptyText) {
    Make<DoubleWithUnitCtrl>();
    sim.Char(WXK_F2);
    TextEditWithUnitPopupWindow* popup = WaitForEditPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetTextField()->GetValue(), "");
    // The refused Enter leaves the popup open and sends no event; the one event counted at the end
    // comes from Escape.
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(guitest::WaitFor([&] { return popup->IsErrorShown(); }));
    EXPECT_EQ(popup->GetErrorMessage(), "Invalid number!");
    sim.Char(WXK_ESCAPE);
    ASSERT_TRUE(WaitUntilClosed());
    EXPECT_EQ(Count(mvxEVT_VALUECTRL_CANCEL), 1);
    EXPECT_EQ(frame->ValueEvents(), 1);
}

TEST_F(NumberCtrlTest, ADoubleWithinTheToleranceCountsAsUnchanged) {
    PropertyMap p;
    // 100.5 is off by 0.5, or 0.005 of 100, which is within 0.01. The frame therefore gets an
    // enter event, not a changed one, and the old 100 is kept.
    p.Set("epsilon_rel", 0.01);
    auto* ctrl = Make<DoubleWithUnitCtrl>(p);
    ctrl->SetValue(100);
    ASSERT_TRUE(Edit("100.5"));
    EXPECT_EQ(Count(mvxEVT_VALUECTRL_ENTER), 1);
    EXPECT_EQ(frame->ValueEvents(), 1);
    EXPECT_EQ(ctrl->GetValue(), 100);
}

TEST_F(NumberCtrlTest, ADecimalCommaIsStoredAsTyped) {
    auto* ctrl = Make<DoubleWithUnitCtrl>();
    ASSERT_TRUE(Edit("2,5"));
    EXPECT_EQ(Count(mvxEVT_VALUECTRL_CHANGED), 1);
    EXPECT_EQ(ctrl->GetValue(), 2.5);
}

TEST_F(NumberCtrlTest, SignedRangeFaultKeepsThePopupThenTheValueIsStored) {
    PropertyMap p;
    p.Set("minvalue", int32_t(0));
    p.Set("maxvalue", int32_t(100));
    p.Set("helptext", wxString("Speed"));
    auto* ctrl = Make<Int32WithUnitCtrl>(p, "rpm");
    EXPECT_EQ(ctrl->GetHelpText(), "Speed\nMin value = 0 rpm \nMax value = 100 rpm ");
    // 101 is above 100, so Enter shows the error and the popup stays, which is why it can still be
    // read. Backspace leaves "10", clears the error, and the next Enter stores 10.
    TextEditWithUnitPopupWindow* popup = TypeAndConfirm("101");
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(guitest::WaitFor([&] { return popup->IsErrorShown(); }));
    EXPECT_EQ(popup->GetErrorMessage(), "Value too large!");
    sim.Char(WXK_BACK);
    ASSERT_TRUE(guitest::WaitFor([&] { return !popup->IsErrorShown(); }));
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(WaitUntilClosed());
    EXPECT_EQ(Count(mvxEVT_VALUECTRL_CHANGED), 1);
    EXPECT_EQ(frame->ValueEvents(), 1);
    EXPECT_EQ(ctrl->GetValue(), 10);
    EXPECT_EQ(ctrl->GetLabel(), "10");
}

TEST_F(NumberCtrlTest, TheSignedControlStoresTheNumberItsValidatorJudged) {
    // "010" is octal 8 for the validator, "0x10" is 16: the value stored is
    // the one that was checked against the range.
    const struct {
        const char* typed;
        int32_t stored;
    } cases[] = {{"010", 8}, {"0x10", 16}, {"-0", 0}, {"42", 42}};
    auto* ctrl = Make<Int32WithUnitCtrl>();
    // Starting from -1, the values 8, 16, 0 and 42 each differ from the one before, so each entry
    // must add exactly one changed event.
    ctrl->SetValue(-1);
    int changes = 0;
    for (const auto& c : cases) {
        ASSERT_TRUE(Focus(ctrl));
        ASSERT_TRUE(Edit(c.typed)) << c.typed;
        EXPECT_EQ(ctrl->GetValue(), c.stored) << c.typed;
        ++changes;
        EXPECT_EQ(Count(mvxEVT_VALUECTRL_CHANGED), changes) << c.typed;
    }
    // False means refused or unchanged: 8 is no octal digit, 4294967296 doesn't fit into 32 bits,
    // and "+42" equals the value already stored.
    EXPECT_FALSE(ctrl->SetValueFromText("08"));
    EXPECT_FALSE(ctrl->SetValueFromText("4294967296"));
    EXPECT_FALSE(ctrl->SetValueFromText("+42"));  // the same number
    EXPECT_TRUE(ctrl->SetValueFromText("+43"));
    EXPECT_EQ(ctrl->GetValue(), 43);
}

TEST_F(NumberCtrlTest, TheSignedHexadecimalDisplayEditsInItsOwnForm) {
    PropertyMap p;
    p.Set("display int as hex", true);
    // The precision is the least number of hexadecimal digits, so 255 becomes 00FFh and 500
    // becomes 01F4h.
    p.Set("prec", int32_t(4));
    auto* ctrl = Make<Int32WithUnitCtrl>(p);
    ctrl->SetValue(255);
    EXPECT_EQ(ctrl->GetLabel(), "00FFh");
    // The shown text goes into the editor and passes its validator.
    sim.Char(WXK_F2);
    TextEditWithUnitPopupWindow* popup = WaitForEditPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetTextField()->GetValue(), "00FFh");
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(WaitUntilClosed());
    EXPECT_EQ(Count(mvxEVT_VALUECTRL_ENTER), 1);
    EXPECT_EQ(frame->ValueEvents(), 1);

    ASSERT_TRUE(Focus(ctrl));
    ASSERT_TRUE(Edit("1F4h"));
    EXPECT_EQ(ctrl->GetValue(), 500);
    EXPECT_EQ(ctrl->GetLabel(), "01F4h");

    ctrl->SetValue(-1);
    // A negative value is widened to 64 bits with its sign, hence sixteen digits. That text must
    // pass the validator and read back as -1, which counts as unchanged.
    EXPECT_EQ(ctrl->GetLabel(), "FFFFFFFFFFFFFFFFh");
    EXPECT_EQ(ctrl->GetTextValidator().CheckText(ctrl->GetEditText()), 0);
    EXPECT_FALSE(ctrl->SetValueFromText(ctrl->GetEditText()));
    EXPECT_TRUE(ctrl->SetValueFromText("FFFFFFFFFFFFFF00"));
    EXPECT_EQ(ctrl->GetValue(), -256);

    // The range still holds in hexadecimal.
    ctrl->SetProperty("minvalue", mv::Value(int32_t(0)), PropertyMap::SetOrAdd);
    ctrl->SetProperty("maxvalue", mv::Value(int32_t(0x1FF)), PropertyMap::SetOrAdd);
    // 200h is 512 and lies above the maximum of 511; the sixteen F digits are read as -1, below 0.
    // "0x10" is not accepted as a number in this form.
    EXPECT_EQ(ctrl->GetTextValidator().CheckText("200h"), 3);
    EXPECT_EQ(ctrl->GetTextValidator().CheckText("FFFFFFFFFFFFFFFFh"), 2);
    EXPECT_EQ(ctrl->GetTextValidator().CheckText("0x10"), 1);
    // Typing a character the form refuses opens nothing.
    EXPECT_FALSE(ctrl->GetTextValidator().IsCharAllowed('x'));
}

TEST_F(NumberCtrlTest, ARefusedCharacterOpensNothing) {
    Make<Int32WithUnitCtrl>();
    sim.Char('z');
    sim.Char('.');
    sim.Char(WXK_RETURN);  // handled after them, and moves the focus on
    // Once the focus has moved, the two characters sent before Enter have been handled too, so
    // finding no popup is conclusive.
    ASSERT_TRUE(guitest::WaitFor([&] { return wxWindow::FindFocus() == after; }));
    EXPECT_EQ(OpenPopup(), nullptr);
    EXPECT_EQ(Count(mvxEVT_VALUECTRL_EDIT_START), 0);
}

TEST_F(NumberCtrlTest, UnsignedLimitsAndTheTolerableValueWhileItsKeyExists) {
    PropertyMap p;
    p.Set("maxvalue", uint32_t(100));
    p.Set("value_tolerable", uint32_t(4294967295u));
    auto* ctrl = Make<UInt32WithUnitCtrl>(p);
    // The tolerable value passes although it is far above the maximum of 100; its neighbours in
    // the range check, such as 101, still fail.
    ctrl->SetValue(4294967295u);
    EXPECT_EQ(ctrl->GetLabel(), "4294967295");
    EXPECT_EQ(ctrl->GetEditText(), "4294967295");
    EXPECT_EQ(ctrl->GetHelpText(), "Max value = 100 V \nTolerable value = 4294967295 V ");
    EXPECT_EQ(ctrl->GetTextValidator().CheckText("4294967295"), 0);
    EXPECT_EQ(ctrl->GetTextValidator().CheckText("101"), 3);
    // Without its key the value is out of range again.
    ctrl->SetProperty("value_tolerable", mv::Value(), PropertyMap::RemoveOrAdd);
    ASSERT_FALSE(ctrl->GetProperties().Has("value_tolerable"));
    EXPECT_EQ(ctrl->GetTextValidator().CheckText("4294967295"), 3);
    EXPECT_EQ(ctrl->GetHelpText(), "Max value = 100 V ");

    EXPECT_TRUE(ctrl->SetValueFromText("0x10"));
    EXPECT_EQ(ctrl->GetValue(), 16u);
    // A negative text is refused, not wrapped round to a large unsigned number, and the 16 stays.
    EXPECT_FALSE(ctrl->SetValueFromText("-1"));
    EXPECT_EQ(ctrl->GetValue(), 16u);
}

TEST_F(NumberCtrlTest, ATolerableDoubleHoldsOnlyWhileItsKeyExists) {
    PropertyMap p;
    p.Set("minvalue", 1.0);
    p.Set("maxvalue", 10.0);
    p.Set("value_tolerable", 0.0);
    auto* ctrl = Make<DoubleWithUnitCtrl>(p);
    EXPECT_EQ(ctrl->GetTextValidator().CheckText("0"), 0);
    ctrl->SetProperty("value_tolerable", mv::Value(), PropertyMap::RemoveOrAdd);
    EXPECT_EQ(ctrl->GetTextValidator().CheckText("0"), 2);
    // The map still has the tolerable value, since the removal above changed just the first
    // control's properties. Its limits are doubles, and the signed control must honour them as
    // well.
    auto* signedCtrl = Make<Int32WithUnitCtrl>(p);
    EXPECT_EQ(signedCtrl->GetTextValidator().CheckText("0"), 0);
    signedCtrl->SetProperty("value_tolerable", mv::Value(), PropertyMap::RemoveOrAdd);
    EXPECT_EQ(signedCtrl->GetTextValidator().CheckText("0"), 2);
}

TEST_F(NumberCtrlTest, ANewMaximumTakesEffectAtTheNextPopup) {
    PropertyMap p;
    p.Set("maxvalue", 10.0);
    auto* ctrl = Make<DoubleWithUnitCtrl>(p);
    // The limit is raised before the popup opens, so 15, which the old maximum of 10 would refuse,
    // is accepted.
    ctrl->SetProperty("maxvalue", mv::Value(20.0), PropertyMap::SetOrAdd);
    ASSERT_TRUE(Edit("15"));
    EXPECT_EQ(ctrl->GetValue(), 15);
    EXPECT_EQ(ctrl->GetHelpText(), "Max value = 20 V ");
}

TEST_F(NumberCtrlTest, RegisteredAsValueControls) {
    for (const char* name : {"DoubleWithUnitCtrl", "Int32WithUnitCtrl", "UInt32WithUnitCtrl"}) {
        const wxClassInfo* info = wxClassInfo::FindClass(name);
        ASSERT_NE(info, nullptr) << name;
        // Dynamic means that wxWidgets can create the control from its class name alone.
        EXPECT_TRUE(info->IsDynamic()) << name;
        EXPECT_EQ(wxString(info->GetBaseClassName1()), "TextWithUnitCtrl") << name;
    }
}

}  // namespace
