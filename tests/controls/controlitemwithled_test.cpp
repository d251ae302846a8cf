// The LED row: the lamp follows a boolean parameter, the button and the
// check box write through the document.
#include "controls/controlitemwithled.h"

#include "gui/awxled.h"
#include "gui/checkbox.h"
#include "kindsfixture.h"

#include "support/measuring.h"
#include "support/programprocess.h"

#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

namespace {

using kindstest::Hex;

constexpr uint32_t kPump = 0x20010;

class LedItem : public kindstest::KindsTest {
protected:
    // Uses kPump unless the attributes name another parameter, as the tests for a missing one and
    // for one without a number do.
    ControlItemWithLed* MakeLed(kindstest::Attributes attributes = {}) {
        PropertyMap map = FileAttributes(attributes);
        if (!map.Has("paramobjid"))
            map.Set("paramobjid", Hex(kPump));
        return dynamic_cast<ControlItemWithLed*>(Make(L"ItemWithLed", map, &document));
    }
};

TEST_F(LedItem, GreenLampFollowsTheValueAndMarksAModifiedOne) {
    // The parameter has a label as well as the file, so that the caption check further down has
    // two different texts to tell apart.
    AddClean(kPump, {{"label", mv::Value("Pump")}, {"value", mv::Value(true)}, {"infotext", mv::Value("tip")}});
    ControlItemWithLed* item = MakeLed({{"label", "Own caption"}});
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->IsValid());
    EXPECT_EQ(item->GetLed()->GetColour(), awxLED_GREEN);
    EXPECT_EQ(item->GetLed()->GetState(), awxLED_ON);
    EXPECT_EQ(item->GetValue().GetLong(-1), 1);
    // The marker holds a single space while the value is unmodified and "!" after a write to the
    // document.
    EXPECT_EQ(item->GetModifiedMarker()->GetLabel(), " ");
    EXPECT_EQ(item->GetLed()->GetToolTipText(), "tip");
    // The caption of the file stays: the LED does not take the label.
    EXPECT_EQ(item->GetCaptionControl()->GetLabel(), "Own caption");

    // Writing through the document leaves the lamp to follow by notification, which is why the
    // state is waited for; the marker is read after that, as the same refresh sets it.
    ASSERT_EQ(document.SetParameterProperty(kPump, "value", mv::Value(false), false, nullptr, 0), 0);
    EXPECT_TRUE(guitest::WaitFor([&] { return item->GetLed()->GetState() == awxLED_OFF; }))
        << "the lamp did not follow the document";
    EXPECT_EQ(item->GetModifiedMarker()->GetLabel(), "!");
    EXPECT_EQ(item->GetCaptionControl()->GetLabel(), "Own caption");

    // A lamp of its own: blinking, with its own timer, and its lit colour.
    item->SetValue(mv::Value(2));
    EXPECT_EQ(item->GetLed()->GetState(), awxLED_BLINK);
    EXPECT_TRUE(item->GetLed()->IsBlinkTimerRunning());
    // 0, 1 and 2 stand for off, on and blinking. A number beyond them switches the lamp off, and
    // the blink timer has to stop with it.
    item->SetValue(mv::Value(7));
    EXPECT_EQ(item->GetLed()->GetState(), awxLED_OFF);
    EXPECT_FALSE(item->GetLed()->IsBlinkTimerRunning());
}

// The "Enable" tip of the manual-control box shows under a resting pointer
// while the row follows its value (the page refreshes it all the time),
// and goes when the pointer leaves.
TEST_F(LedItem, TheEnableTipShowsWhileTheRowRefreshesAndGoesWithThePointer) {
    // The manual override property is what gives this row its check box, the window whose tip is
    // tested.
    AddClean(kPump, {{"label", mv::Value("Pump")}, {"value", mv::Value(true)}, {"manual override", mv::Value(false)},
                     {"infotext", mv::Value("tip")}});
    ControlItemWithLed* item = MakeLed();
    ASSERT_TRUE(item && item->IsValid());
    ASSERT_NE(item->GetCheckBox(), nullptr);
    item->SetPosition(wxPoint(20, 20));
    ASSERT_TRUE(guitest::WaitFor([&] { return frame->IsActive(); }, 5000));
    wxTimer refresh;
    // The parameter is reported as changed every 100 ms. A refresh that set the tip anew each time
    // could keep it from opening, and then no popup would appear within the five seconds.
    refresh.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { document.NotifyParameterChanged(kPump); });
    refresh.Start(100);
    programtest::XDisplay x;
    wxUIActionSimulator pointer;
    const wxRect box = item->GetCheckBox()->GetScreenRect();
    // Rests on the box after a few small moves, as a hand does.
    for (int i = 0; i < 4; ++i) {
        // Moves diagonally from 4 to 7 pixels inside the corner, so that the pointer stays on the
        // box throughout. Yield lets the window handle each move on its own.
        pointer.MouseMove(box.GetLeft() + 4 + i, box.GetTop() + 4 + i);
        guitest::Yield();
    }
    EXPECT_TRUE(guitest::WaitFor([&] { return x.CountPopups() > 0; }, 5000)) << "no tip while the row refreshes";
    // The target lies 200 pixels beyond the frame's lower right corner, so the pointer leaves both
    // the box and the frame.
    pointer.MouseMove(frame->GetScreenRect().GetRight() + 200, frame->GetScreenRect().GetBottom() + 200);
    EXPECT_TRUE(guitest::WaitFor([&] { return x.CountPopups() == 0; }, 5000)) << "the tip stays without the pointer";
    refresh.Stop();
}

TEST_F(LedItem, LitLampIsDrawnGreen) {
    AddClean(kPump, {{"value", mv::Value(true)}});
    ControlItemWithLed* item = MakeLed();
    ASSERT_TRUE(item && item->IsValid());
    awxLed* led = item->GetLed();
    // The lamp is painted into an image by its own drawing method, so the result does not depend
    // on the window being visible.
    const wxImage lit = kindstest::DrawnImage(led->GetSize(), [&](wxDC& dc) { led->DrawContents(dc); });
    // The pixel at 8, 8 lies on the lamp's face. It is compared with the colour the lamp reports,
    // and that colour is then fixed to its exact value.
    EXPECT_EQ(kindstest::PixelAt(lit, 8, 8), led->GetFaceColour(true));
    EXPECT_EQ(led->GetFaceColour(true), wxColour(0, 230, 0));
    led->SetState(awxLED_OFF);
    const wxImage dark = kindstest::DrawnImage(led->GetSize(), [&](wxDC& dc) { led->DrawContents(dc); });
    EXPECT_EQ(kindstest::PixelAt(dark, 8, 8), led->GetFaceColour(false));
}

TEST_F(LedItem, NonBooleanValueLeavesTheRowAlone) {
    // 1.0 is a double and not a boolean. The row then ignores the whole refresh: the lamp stays
    // off and the check box stays clear although the manual override is true.
    AddClean(kPump, {{"value", mv::Value(1.0)}, {"manual override", mv::Value(true)}});
    ControlItemWithLed* item = MakeLed();
    ASSERT_TRUE(item && item->IsValid());
    ASSERT_NE(item->GetCheckBox(), nullptr);
    EXPECT_EQ(item->GetLed()->GetState(), awxLED_OFF);
    EXPECT_FALSE(item->GetCheckBox()->GetValue());
    EXPECT_EQ(item->GetModifiedMarker()->GetLabel(), " ");
}

TEST_F(LedItem, ButtonWritesTheOppositeAndABlinkingLampCountsAsOn) {
    AddClean(kPump, {{"value", mv::Value(false)}, {"pwl_wr", mv::Value(1)}});
    ControlItemWithLed* item = MakeLed();
    ASSERT_TRUE(item && item->IsValid());
    ASSERT_NE(item->GetButton(), nullptr);
    EXPECT_TRUE(item->AcceptsFocus());
    // Sends the click from the button itself, so that it travels up to the row as a real one does.
    auto press = [&] {
        wxCommandEvent click(wxEVT_BUTTON, ID_LED_ITEM_ON_OFF);
        click.SetEventObject(item->GetButton());
        item->GetButton()->ProcessWindowEvent(click);
    };
    press();
    // The fallback is the opposite of the expected value here and below, so a property that cannot
    // be read fails the test.
    EXPECT_TRUE(document.GetParameterBool(kPump, "value", false));
    // The refresh caused by the first write has to be over before the lamp is set by hand, or it
    // could replace the blinking state.
    EXPECT_TRUE(guitest::WaitFor([&] { return item->GetLed()->GetState() == awxLED_ON; }));
    // Only the lamp changes to blinking; the document still holds true. The press must write
    // false, the opposite of on. If blinking counted as off, it would write true and the check
    // would fail.
    item->SetValue(mv::Value(2));
    press();
    EXPECT_FALSE(document.GetParameterBool(kPump, "value", true));
    EXPECT_TRUE(Shown().empty());
}

TEST_F(LedItem, CheckBoxWritesManualOverrideAndAFailureIsReported) {
    AddClean(kPump, {{"value", mv::Value(true)}, {"manual override", mv::Value(false)}});
    // With a device the write is recorded in document.writes and has a result to report; a file
    // document only stores the value.
    MakeDevice();
    ControlItemWithLed* item = MakeLed();
    ASSERT_TRUE(item && item->IsValid());
    ASSERT_NE(item->GetCheckBox(), nullptr);
    EXPECT_EQ(item->GetButton(), nullptr);
    EXPECT_TRUE(item->AcceptsFocus());
    item->GetCheckBox()->SetValue(true);
    wxCommandEvent check(wxEVT_CHECKBOX, ID_ITEM_OVERRIDE);
    check.SetInt(1);
    // The row's check box is a control that contains the real one, so the event is sent from the
    // inner control, where a click would start.
    item->GetCheckBox()->GetCheckBox()->ProcessWindowEvent(check);
    // The document keeps the new value although the write to the device fails with 4.
    EXPECT_TRUE(document.GetParameterBool(kPump, "manual override", false));
    // The test document's write answers 4: the item reports it.
    ASSERT_EQ(document.writes.size(), 1u);
    EXPECT_EQ(document.writes[0].second, "manual override");
    wxString expected;
    document.FormatParameterError(expected, 4, kPump);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].message, expected);
}

TEST_F(LedItem, DeclinedManualControlWritesNothingAndResetsTheBox) {
    AddClean(kPump, {{"value", mv::Value(true)}, {"manual override", mv::Value(false)}});
    MakeDevice();
    // With this answer to the warning the item treats manual control as declined.
    WarningAnswer() = 5101;
    ControlItemWithLed* item = MakeLed();
    ASSERT_TRUE(item && item->IsValid());
    item->GetCheckBox()->SetValue(true);
    wxCommandEvent check(wxEVT_CHECKBOX, ID_ITEM_OVERRIDE);
    item->GetCheckBox()->GetCheckBox()->ProcessWindowEvent(check);
    EXPECT_TRUE(document.writes.empty());
    EXPECT_TRUE(Shown().empty());
    // The box was ticked by hand and nothing was written, so only a refresh from the document can
    // clear it again.
    EXPECT_TRUE(guitest::WaitFor([&] { return !item->GetCheckBox()->GetValue(); }))
        << "the document's notification did not reset the check box";
}

TEST_F(LedItem, ReplyErrorIsShownOnlyForAFailure) {
    AddClean(kPump, {{"value", mv::Value(true)}});
    ControlItemWithLed* item = MakeLed();
    ASSERT_TRUE(item && item->IsValid());
    // This parameter has neither pwl_wr nor manual override, which give other rows a button or a
    // check box, so there is nothing in the row to take the focus.
    EXPECT_FALSE(item->AcceptsFocus());
    // Both replies are sent before the check: result 0 must stay silent, and the single message
    // expected has to be the one for 7.
    for (long result : {0L, 7L}) {
        wxCommandEvent reply(wxEVT_COMMAND_ENTER, ID_ITEM_WRITE_REPLY);
        reply.SetExtraLong(result);
        item->ProcessWindowEvent(reply);
    }
    wxString expected;
    document.FormatParameterError(expected, 7, kPump);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].message, expected);
}

TEST_F(LedItem, MissingParameterOrBadLayoutLeavesItInvalid) {
    AddClean(kPump, {{"value", mv::Value(true)}, {"pwl_wr", mv::Value(1)}});
    // A parameter the document does not know leaves the row invalid without an error text or a
    // message box.
    ControlItemWithLed* missing = MakeLed({{"paramobjid", Hex(0x20099)}});
    ASSERT_NE(missing, nullptr);
    EXPECT_FALSE(missing->IsValid());
    EXPECT_TRUE(missing->GetErrorText().empty());
    EXPECT_TRUE(Shown().empty());

    // The layout name is compared with its case: "Sidebar" is refused where "sidebar" is accepted.
    // Unlike the missing parameter, this is reported, with the source file in the message.
    ControlItemWithLed* bad = MakeLed({{"layout", "Sidebar"}});
    ASSERT_NE(bad, nullptr);
    EXPECT_FALSE(bad->IsValid());
    ASSERT_EQ(Shown().size(), 1u) << "one report for a bad layout";
    EXPECT_TRUE(Shown()[0].message.StartsWith("E99998")) << Shown()[0].message;
    EXPECT_NE(Shown()[0].message.Find("controlitemwithled.cpp"), wxNOT_FOUND);
}

TEST_F(LedItem, SidebarRowShowsTheNumberOfAGroupTwoParameter) {
    AddClean(kPump, {{"value", mv::Value(true)}, {"kestro_id", mv::Value("2.16")}});
    // This parameter has no kestro_id, so the row still has its number control but leaves it
    // empty.
    AddClean(0x70010, {{"value", mv::Value(true)}});
    ControlItemWithLed* item = MakeLed({{"layout", "sidebar"}});
    ASSERT_TRUE(item && item->IsValid());
    ASSERT_NE(item->GetNumberControl(), nullptr);
    EXPECT_EQ(item->GetNumberControl()->GetLabel(), "2.16");
    ControlItemWithLed* other = MakeLed({{"layout", "sidebar"}, {"paramobjid", Hex(0x70010)}});
    ASSERT_TRUE(other && other->IsValid());
    EXPECT_EQ(other->GetNumberControl()->GetLabel(), "");
    // The row is never cut below its own height.
    EXPECT_GE(item->GetBestSize().y, item->GetLed()->GetSize().y);
}

TEST_F(LedItem, TheBestSizeIsMeasuredOncePerFont) {
    AddClean(kPump, {{"label", mv::Value("Pump")}, {"value", mv::Value(true)}});
    PropertyMap map = FileAttributes({{"label", "Own caption"}});
    map.Set("paramobjid", Hex(kPump));
    // Made directly and not by the factory, so that the measuring class can wrap the row and count
    // its text measurements.
    auto* item = new guitest::Measuring<ControlItemWithLed>(map, &document, host, wxID_ANY);
    ASSERT_TRUE(item->IsValid());
    kindstest::ExpectBestSizeMeasuredOncePerFont(item);
}

}  // namespace
