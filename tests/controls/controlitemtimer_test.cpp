/*
 * Checks the timer item, which switches a listener parameter on and off and can count a duration
 * down. Button presses and edits are sent as events, and the countdown is stepped by calling Tick
 * directly instead of waiting for seconds to pass. Results are read from the buttons, the duration
 * field and the listener in the document. Writes that the document refuses must appear in the
 * fixture's list of shown messages, which a test clears before it counts the next one.
 */
#include "controls/controlitemtimer.h"

#include "graphsfixture.h"
#include "gui/numberwithunitctrls.h"

#include <wx/tglbtn.h>

#include <cmath>
#include <vector>

namespace {

using graphstest::ItemsOnSimulator;

// Parameters of the tests' own: a duration and the switched listener.
constexpr uint32_t kDuration = 0x1F001;
constexpr uint32_t kListener = 0x1F002;

class TimerItem : public ItemsOnSimulator {
protected:
    // Adds both parameters anew at each call, so the listener starts at 0 and the duration at the
    // given value. A listener named by the caller is kept.
    ControlItemTimer* MakeTimer(double duration, PropertyMap attributes = PropertyMap()) {
        AddParameter(kDuration, {{"value", mv::Value(duration)}, {"label", mv::Value(L"Run time")}});
        AddParameter(kListener, {{"value", mv::Value(0.0)}});
        attributes.Set("paramobjid", kDuration);
        if (!attributes.Has("listener"))
            attributes.Set("listener", kListener);
        return CreateAs<ControlItemTimer>(L"Timer", attributes, Simulator());
    }
    // wxWidgets changes a toggle button before it sends the event, and SetValue sends none, so
    // both steps are done here in that order.
    static void Press(wxToggleButton* button) {
        button->SetValue(true);
        wxCommandEvent event(wxEVT_TOGGLEBUTTON, button->GetId());
        event.SetEventObject(button);
        event.SetInt(1);
        button->ProcessWindowEvent(event);
    }
    // The default of -1 keeps a listener that cannot be read apart from one that is off, which is
    // 0.
    double Listener() const { return document->GetParameterDouble(kListener, L"value", -1.0); }
    // The active button is both down and disabled, so the current state cannot be chosen again.
    static bool Pressed(wxToggleButton* button) { return button->GetValue() && !button->IsEnabled(); }
};

TEST_F(TimerItem, ThePageTimerStartsStoppedOnTheSimulator) {
    PropertyMap attributes = PageControl(L"Timer");
    ControlItemTimer* timer = CreateAs<ControlItemTimer>(L"Timer", attributes, Simulator());
    ASSERT_NE(timer, nullptr);
    ASSERT_TRUE(timer->IsValid()) << timer->GetErrorText();
    EXPECT_TRUE(Pressed(timer->GetStopButton()));
    EXPECT_FALSE(timer->GetStartButton()->GetValue());
    EXPECT_FALSE(timer->GetCaption().empty());
    // The buttons' row lies inside the item, not cut off below the caption.
    for (wxToggleButton* button : {timer->GetStartButton(), timer->GetStartTimerButton(), timer->GetStopButton()})
        EXPECT_TRUE(wxRect(timer->GetClientSize()).Contains(button->GetRect())) << button->GetLabel();
}

TEST_F(TimerItem, CountdownStepsDownByWholeSecondsAndStopsWithTheListenerOff) {
    struct Case {
        double duration;
        std::vector<double> shownBeforeStop;
    };
    // The duration is cut to whole seconds, and the tick that would reach 0 stops the timer
    // instead of showing it. From 3 the field shows 2 and 1 and the third tick stops; from 2.7 it
    // counts from 2, shows 1 and stops at the second.
    const Case cases[] = {
        {3.0, {2.0, 1.0}},
        {2.7, {1.0}},  // 2.7 counts as 2
        {0.0, {}},     // the first tick stops at once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration);
        ControlItemTimer* timer = MakeTimer(c.duration);
        ASSERT_NE(timer, nullptr);
        ASSERT_TRUE(timer->IsValid());
        // Before the start the field shows the duration uncut, for example 2.7.
        EXPECT_EQ(timer->GetDurationField()->GetValue(), c.duration);
        Press(timer->GetStartTimerButton());
        EXPECT_TRUE(timer->IsCounting());
        EXPECT_TRUE(Pressed(timer->GetStartTimerButton()));
        EXPECT_FALSE(timer->GetDurationField()->IsEnabled());
        EXPECT_EQ(Listener(), 1.0);
        std::vector<double> shown;
        // The limit of five ticks ends the loop even if the timer does not stop; the checks below
        // then fail instead of the test hanging.
        for (int tick = 0; tick < 5 && timer->IsCounting(); ++tick) {
            timer->Tick();
            // The stopping tick is left out, because the field then shows the full duration again.
            if (timer->IsCounting())
                shown.push_back(timer->GetDurationField()->GetValue());
        }
        EXPECT_EQ(shown, c.shownBeforeStop);
        EXPECT_FALSE(timer->IsCounting());
        // Stopped: the full duration from the document again, stop pressed,
        // the listener off.
        EXPECT_EQ(timer->GetDurationField()->GetValue(), c.duration);
        EXPECT_TRUE(Pressed(timer->GetStopButton()));
        EXPECT_TRUE(timer->GetDurationField()->IsEnabled());
        EXPECT_EQ(Listener(), 0.0);
        timer->Destroy();
    }
    // GoogleTest evaluates the streamed part only on failure, so the first element is not touched
    // while the list is empty.
    EXPECT_TRUE(Shown().empty()) << Shown()[0].message;
}

TEST_F(TimerItem, ButtonsSwitchTheListenerAndStartOnInitStartsAtOnce) {
    PropertyMap attributes;
    attributes.Set("StartOnInit", L"1");
    ControlItemTimer* timer = MakeTimer(10.0, attributes);
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(Pressed(timer->GetStartButton()));
    // The listener is already on without a press: the write was made while the item was being
    // constructed.
    EXPECT_EQ(Listener(), 1.0);
    Press(timer->GetStopButton());
    EXPECT_TRUE(Pressed(timer->GetStopButton()));
    EXPECT_EQ(Listener(), 0.0);
    Press(timer->GetStartButton());
    EXPECT_TRUE(Pressed(timer->GetStartButton()));
    // The plain start switches the listener on with no countdown, so it stays on until stop is
    // pressed.
    EXPECT_FALSE(timer->IsCounting());
    EXPECT_EQ(Listener(), 1.0);
}

TEST_F(TimerItem, AChangeDuringTheCountdownShowsTheFullDurationAgain) {
    ControlItemTimer* timer = MakeTimer(5.0);
    ASSERT_NE(timer, nullptr);
    Press(timer->GetStartTimerButton());
    timer->Tick();
    EXPECT_EQ(timer->GetDurationField()->GetValue(), 4.0);
    // Changes the parameter from outside while 4 is shown. The countdown goes on from the new
    // value, so the next tick gives 7 and not 3.
    Store(kDuration, L"value", mv::Value(8.0));
    EXPECT_TRUE(guitest::WaitFor([&] { return timer->GetDurationField()->GetValue() == 8.0; }));
    EXPECT_TRUE(timer->IsCounting());
    timer->Tick();
    EXPECT_EQ(timer->GetDurationField()->GetValue(), 7.0);
}

TEST_F(TimerItem, TimerShowsAFailedWriteOfTheDurationOrTheListener) {
    // A listener the document does not hold: the write is not stored.
    PropertyMap attributes;
    attributes.Set("listener", uint32_t{0x1F0FF});
    ControlItemTimer* timer = MakeTimer(10.0, attributes);
    ASSERT_NE(timer, nullptr);
    // The timer writes the listener's state as it is constructed, so the first refusal comes
    // before a button is pressed.
    ASSERT_EQ(Shown().size(), 1u) << "the refused listener write at construction was not shown";
    Shown().clear();
    Press(timer->GetStartButton());
    EXPECT_EQ(Shown().size(), 1u);
    Shown().clear();

    // A duration parameter without a value takes no written value: the
    // field shows 30 and the refused write is shown.
    AddParameter(0x1F003, {{"label", mv::Value(L"No value")}});
    PropertyMap bare;
    // Names no listener, so constructing this timer causes no refused write and the message list
    // stays empty.
    bare.Set("paramobjid", uint32_t{0x1F003});
    ControlItemTimer* second = CreateAs<ControlItemTimer>(L"Timer", bare, Simulator());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetDurationField()->GetValue(), 30.0);
    EXPECT_TRUE(Shown().empty());
    wxCommandEvent edited(mvxEVT_VALUECTRL_CHANGED, ID_TIMER_ITEM_DURATION_FIELD);
    // The field must hold the new number before the event is sent, since the item takes the
    // duration from it.
    second->GetDurationField()->SetValue(12.0);
    edited.SetEventObject(second->GetDurationField());
    second->GetDurationField()->ProcessWindowEvent(edited);
    EXPECT_EQ(Shown().size(), 1u) << "the refused duration write was not shown";
    // A refused write does not put the field back; the typed 12 stays visible next to the message.
    EXPECT_EQ(second->GetDurationField()->GetValue(), 12.0);
}

TEST_F(TimerItem, AnEditedDurationIsWrittenToTheParameter) {
    ControlItemTimer* timer = MakeTimer(10.0);
    ASSERT_NE(timer, nullptr);
    timer->GetDurationField()->SetValue(25.0);
    wxCommandEvent edited(mvxEVT_VALUECTRL_CHANGED, ID_TIMER_ITEM_DURATION_FIELD);
    edited.SetEventObject(timer->GetDurationField());
    timer->GetDurationField()->ProcessWindowEvent(edited);
    EXPECT_EQ(document->GetParameterDouble(kDuration, L"value", 0.0), 25.0);
    // The edit must reach both the document and the value that the item itself reports.
    EXPECT_EQ(timer->GetValue().GetDouble(0.0), 25.0);
    EXPECT_TRUE(Shown().empty()) << Shown()[0].message;
}

TEST_F(TimerItem, WithAParameterButNoDocumentTheTimerStaysInvalid) {
    PropertyMap attributes;
    attributes.Set("paramobjid", kDuration);
    // The duration parameter is named but there is no document to look it up in. The item is still
    // created, only not valid.
    ControlItem* timer = Create(L"Timer", attributes, nullptr);
    ASSERT_NE(timer, nullptr);
    EXPECT_FALSE(timer->IsValid());
}

}  // namespace
