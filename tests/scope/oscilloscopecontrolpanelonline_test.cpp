// The live control panel on the simulated drive: the first start's
// settings, a short recording started and ended by the panel whose samples
// follow the simulated motor, the stop on the drive's error, the saved
// recording opened again, the error box and the saved settings.

#include "documents/commandids.h"
#include "scope/oscilloscopecontrolpanelonline.h"

#include "comm/kestrosimulator.h"
#include "controls/graphsfixture.h"
#include "core/scopedata.h"
#include "documents/kestrodocumentkinds.h"
#include "gui/choicectrl.h"
#include "gui/messagedialog.h"
#include "gui/numberwithunitctrls.h"
#include "scope/scopeids.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/config.h>
#include <wx/dialog.h>
#include <wx/timer.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

using graphstest::ItemsOnSimulator;
using Panel = OscilloscopeControlPanelOnline;
using State = mvx::ScopeData::AcquisitionState;

// Ids of the two signals the recordings below use, in the form SetChannelSignal takes. Id 0 means
// no signal, as the "Off" entry of the signal list has it.
constexpr uint32_t kOutputFrequency = graphstest::kFrequency;
constexpr uint32_t kMotorCurrent = graphstest::kMotorCurrent;

// Runs `step` inside the modal loop of the box that opens next.
void DuringModal(std::function<void(wxDialog*)> step) {
    // On the heap because it outlives this call: the function returns at once, the caller then
    // opens the box, and the box blocks its caller while its own event loop still delivers the
    // timer's ticks. Call this before the action that opens the box; afterwards is too late.
    auto* timer = new wxTimer;
    // `step` is captured by value, since the parameter is gone when the first tick comes. What the
    // step itself holds by reference must live until the box is closed.
    timer->Bind(wxEVT_TIMER, [timer, step](wxTimerEvent&) {
        wxDialog* modal = nullptr;
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* d = dynamic_cast<wxDialog*>(w); d && d->IsModal())
                modal = d;
        // The box is not open yet; the timer repeats, so the next tick 30 ms later looks again.
        if (!modal)
            return;
        // Stopped before the step runs, so that a tick arriving while the step handles events
        // cannot run it a second time.
        timer->Stop();
        step(modal);
        // Deleting the timer here would destroy the handler that is still running; CallAfter puts
        // it off until this event is done.
        wxTheApp->CallAfter([timer] { delete timer; });
    });
    timer->Start(30);
}

// Fixture for a live panel on a document's scope model. MakePanel comes first, since the other
// helpers use the `panel` and `model` it sets; a recording then goes through SetUpRecording, Start
// and WaitForState. Events are handed straight to the controls, so no pointer or keyboard focus is
// involved, while everything that depends on the panel's tick or on the drive is waited for.
class LivePanel : public ItemsOnSimulator {
protected:
    void SetUp() override {
        ItemsOnSimulator::SetUp();
        // Every test starts as a first start.
        wxConfigBase::Get()->DeleteGroup("/LastRun/Wnd/OscilloscopeControlPanelOnline");
    }
    void TearDown() override {
        // Null when the test made no panel or destroyed it itself. The panel goes before the base
        // class takes down what it stands on.
        if (panel)
            panel->Destroy();
        panel = nullptr;
        // The simulator is one instance shared by the tests, so run and release are taken back
        // here; otherwise the next test would begin with a drive still told to run.
        KestroSimulator& sim = KestroSimulator::Instance();
        sim.SetRun(false);
        sim.SetRelease(false);
        ItemsOnSimulator::TearDown();
    }
    Panel* MakePanel(InverterDocument* doc) {
        // The model belongs to the document, not to the panel, and stays usable after the panel is
        // destroyed; SettingsComeBackInTheNextPanel depends on that.
        model = doc->GetScopeModel(scopeid::kModelRows, scopeid::kModelChannels);
        panel = new Panel(model, doc, frame, "OscilloscopeControlPanelOnline");
        panel->Show();
        frame->Layout();
        return panel;
    }
    static void Typed(mvx::DoubleWithUnitCtrl* ctrl, double value) {
        ctrl->SetValue(value);
        // The event a finished entry would send. ProcessEvent handles it before returning, so the
        // caller can read the panel's reaction on its next line.
        wxCommandEvent event(mvxEVT_VALUECTRL_CHANGED, ctrl->GetId());
        event.SetEventObject(ctrl);
        ctrl->GetEventHandler()->ProcessEvent(event);
    }
    void Click(wxWindow* button) {
        wxCommandEvent event(wxEVT_BUTTON, button->GetId());
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
    }
    void Check(wxCheckBox* box, bool on) {
        box->SetValue(on);
        // wxCheckBox::SetValue sends no event, so one is made by hand; its int carries the new
        // state, which IsChecked() reads.
        wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
        event.SetInt(on ? 1 : 0);
        event.SetEventObject(box);
        box->GetEventHandler()->ProcessEvent(event);
    }
    // Two signals, the duration and the interval typed, roll mode off.
    void SetUpRecording(double durationSeconds, double intervalSeconds, bool stopOnError) {
        panel->SetChannelSignal(0, kOutputFrequency);
        panel->SetChannelSignal(1, kMotorCurrent);
        panel->SetChannelSignal(2, 0);
        panel->SetChannelSignal(3, 0);
        // The unit goes first because the typed number counts in the unit shown: 20 with days
        // showing would not be 20 seconds.
        panel->GetDurationCtrl()->SetUnit("s");
        Typed(panel->GetDurationCtrl(), durationSeconds);
        Typed(panel->GetSampleIntervalCtrl(), intervalSeconds);
        Check(panel->GetRollModeCheckBox(), false);
        Check(panel->GetStopOnErrorCheckBox(), stopOnError);
    }
    bool WaitForState(int32_t state, int timeoutMs) {
        // Gives false on a timeout instead of failing, so a test can also use it to show that a
        // state is not reached within a time.
        return guitest::WaitFor([&] { return model->GetState() == state; }, timeoutMs);
    }
    void Start() {
        // One button carries start, stop and reset in turn, and its command follows the model only
        // at the panel's tick. A click before the idle state shows could send the wrong command.
        ASSERT_TRUE(guitest::WaitFor([&] { return panel->GetButtonCommand() == InverterDocument::ScopeStart; }, 5000))
            << "the panel never showed the idle state";
        Click(panel->GetStartButton());
        ASSERT_TRUE(WaitForState(State::Running, 20000)) << "the recording did not start";
    }
    std::vector<double> Intervals() const {
        // N samples give N - 1 gaps, so the loop begins at the second sample and looks back; a
        // single sample gives an empty list.
        std::vector<double> d;
        for (uint32_t s = model->GetFirstIndex() + 1; s <= model->GetLastIndex(); ++s)
            d.push_back(model->GetSampleTime(s) - model->GetSampleTime(s - 1));
        return d;
    }
    static double Median(std::vector<double> v) {
        // Sorts its own copy, so the caller's order stays. An even count takes the upper of the
        // two middle values: 20 gaps give index 10. One doubled gap from a late poll hardly moves
        // the result, where a mean would shift.
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    }
    // The simulated motor ramping toward its maximum frequency.
    static void RunMotor() {
        KestroSimulator& sim = KestroSimulator::Instance();
        // 100 sends the motor up to 50 Hz; the trip test later reverses it with -100.
        sim.SetSetpoint(100);
        sim.SetRelease(true);
        sim.SetRun(true);
    }

    // Set by MakePanel. A test that destroys the panel must also set this to null, or TearDown
    // destroys it again.
    Panel* panel = nullptr;
    mvx::ScopeData* model = nullptr;
};

// Depends on SetUp having deleted the saved settings: with a stored group the panel would show
// those choices instead of the defaults checked here.
TEST_F(LivePanel, AFirstStartShowsFrequencyAndCurrentForAMinuteAtTheFastestInterval) {
    MakePanel(Simulator());
    const auto& channels = panel->GetChannelControls();
    ASSERT_EQ(channels.size(), 4u);
    EXPECT_EQ(model->GetChannelID(0), 0x60068);
    EXPECT_DOUBLE_EQ(model->GetScalePerDiv(0), 10.0);
    EXPECT_EQ(model->GetChannelID(1), 0x6004B);
    EXPECT_DOUBLE_EQ(model->GetScalePerDiv(1), 2.0);
    EXPECT_EQ(model->GetChannelID(2), 0);
    EXPECT_EQ(model->GetChannelID(3), 0);
    EXPECT_FALSE(channels[2].scaleCtrl->IsEnabled());
    EXPECT_DOUBLE_EQ(panel->GetDurationSeconds(), 60.0);
    EXPECT_DOUBLE_EQ(panel->GetSampleIntervalSeconds(), 0.02);
    EXPECT_TRUE(panel->GetRollModeCheckBox()->GetValue());
    EXPECT_TRUE(panel->GetStopOnErrorCheckBox()->GetValue());
    EXPECT_TRUE(panel->GetAutoScaleCheckBox()->GetValue());
    // The signal list ends with "Off", the choice of a channel without one.
    ASSERT_FALSE(panel->GetSignals().empty());
    EXPECT_EQ(panel->GetSignals().back().id, 0u);
    EXPECT_EQ(panel->GetSignals().back().name, "Off");
    ASSERT_TRUE(guitest::WaitFor([&] { return panel->GetStartButton()->GetLabel() == "&Start"; }, 5000))
        << "the idle state was not shown";
    EXPECT_TRUE(panel->GetStartButton()->IsEnabled());
    for (unsigned c = 0; c < 4; ++c)
        panel->SetChannelSignal(c, 0);
    // Checked without a wait, so switching off the last channel has to update the button directly
    // and not at the next tick.
    EXPECT_FALSE(panel->GetStartButton()->IsEnabled()) << "with every channel off there is nothing to record";
}

TEST_F(LivePanel, ARecordingOfTwoSignalsForTwoSecondsFollowsTheMotorAndEndsByItself) {
    MakePanel(Simulator());
    SetUpRecording(2, 0.1, false);
    // 2 s / 0.1 s = 20 gaps, and with the samples at both ends 21.
    EXPECT_EQ(panel->GetExpectedSampleCount(), 21u);
    // The motor starts only once the recording runs. The ramp lasts 3 s and the recording 2 s, so
    // the samples catch it from standstill up to roughly 33 Hz.
    Start();
    RunMotor();
    // The button follows the model at the panel's next tick.
    EXPECT_TRUE(guitest::WaitFor([&] { return panel->GetStartButton()->GetLabel() == "&Stop"; }, 5000))
        << "the running state was not shown";
    ASSERT_TRUE(WaitForState(State::Stopped, 30000)) << "the recording did not end after its duration";
    ASSERT_TRUE(guitest::WaitFor([&] { return panel->GetStartButton()->GetLabel() == "&Reset"; }, 5000))
        << "the stopped state was not shown";
    EXPECT_EQ(panel->GetButtonCommand(), InverterDocument::ScopeReset);
    // The two channels set to 0 do not count as valid.
    EXPECT_EQ(model->GetValidChannelCount(), 2u);
    // 2 s at 0.1 s: 21 samples; a poll that comes late drops at most one.
    EXPECT_GE(model->GetSampleCount(), 19u);
    EXPECT_LE(model->GetSampleCount(), 22u);
    EXPECT_NEAR(Median(Intervals()), 0.1, 0.02);
    EXPECT_NEAR(model->GetRecordedDuration(), 2.0, 0.25);
    // The ramp to 50 Hz takes 3 s: while it lasts the output frequency
    // rises by about 16.7 Hz per second, and the current follows.
    uint32_t rampFirst = 0, rampLast = 0;
    bool inRamp = false;
    for (uint32_t s = model->GetFirstIndex(); s <= model->GetLastIndex(); ++s) {
        const double f = model->GetSampleValue(0, s);
        // Leaves out the standstill before the ramp and the last stretch below 50 Hz, so the slope
        // is taken only where the frequency rises steadily.
        if (f > 1.0 && f < 45.0) {
            if (!inRamp)
                rampFirst = s;
            inRamp = true;
            rampLast = s;
        }
    }
    ASSERT_TRUE(inRamp) << "the recording saw no ramp";
    const double span = model->GetSampleTime(rampLast) - model->GetSampleTime(rampFirst);
    // Must hold before the division below: a single sample inside the ramp would give a span of 0.
    ASSERT_GT(span, 0.5) << "too little of the ramp was recorded";
    const double rise = (model->GetSampleValue(0, rampLast) - model->GetSampleValue(0, rampFirst)) / span;
    // 50 Hz / 3 s is about 16.7 Hz per second, so slopes from about 13.7 to 19.7 pass.
    EXPECT_NEAR(rise, 50.0 / 3.0, 3.0);
    EXPECT_GT(model->GetSampleValue(1, rampLast), 0.0) << "no motor current while running";

    // Reset: the panel is idle again and the model empty.
    Click(panel->GetStartButton());
    ASSERT_TRUE(WaitForState(State::Idle, 5000)) << "the reset did not reach the model";
    EXPECT_EQ(model->GetSampleCount(), 0u);
    ASSERT_TRUE(guitest::WaitFor([&] { return panel->GetStartButton()->GetLabel() == "&Start"; }, 5000))
        << "the idle state was not shown";
}

// The drive trips by a reversal of its set point above half its maximum
// frequency; only a recording that stops on errors ends soon after.
TEST_F(LivePanel, StopOnErrorEndsTheRecordingSoonAfterTheDriveTrips) {
    struct Case {
        bool stopOnError;
        bool trip;
        bool endsEarly;
    };
    // Only the two conditions together end a recording early. The other rows show that a trip
    // alone does not, and that the option alone does not.
    const Case cases[] = {
        {true, true, true},
        {false, true, false},
        {true, false, false},
    };
    // One panel and one simulator serve all the cases, so each round has to end with the model
    // idle, the motor off and the error acknowledged before the next can start.
    MakePanel(Simulator());
    KestroSimulator& sim = KestroSimulator::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stop on error " << c.stopOnError << ", trip " << c.trip);
        SetUpRecording(20, 0.1, c.stopOnError);
        RunMotor();
        Start();
        // The reversal trips only above half of the 50 Hz maximum; 30 Hz lies clear of that 25 Hz
        // limit and is reached after about 1.8 s of ramp.
        ASSERT_TRUE(
            guitest::WaitFor([&] { return sim.GetChannelValue(KestroDriveModel::kCodeFrequency) > 30.0f; }, 20000))
            << "the motor did not ramp up";
        if (c.trip)
            sim.SetSetpoint(-100);
        // The recording is set to 20 s, far longer than the ramp and this wait normally take
        // together, so a stop seen here comes from the error and not from the duration running
        // out.
        const bool ended = WaitForState(State::Stopped, 6000);
        EXPECT_EQ(ended, c.endsEarly);
        // State 5 is the drive's error state, which the acknowledging loop below waits to leave.
        EXPECT_EQ(sim.GetState() == 5, c.trip);
        if (!ended) {
            // The recording still runs, so the button means stop here; the click after the next
            // wait means reset.
            Click(panel->GetStartButton());
            ASSERT_TRUE(WaitForState(State::Stopped, 20000)) << "the stop button did not end the recording";
        }
        ASSERT_TRUE(guitest::WaitFor([&] { return panel->GetButtonCommand() == InverterDocument::ScopeReset; }, 5000))
            << "the stopped state was not shown";
        Click(panel->GetStartButton());
        ASSERT_TRUE(WaitForState(State::Idle, 5000)) << "the reset did not reach the model";
        sim.SetRun(false);
        sim.SetRelease(false);
        // As on a drive, a trip's cause lasts a while after it and its
        // error is acknowledged only once the cause is gone.
        ASSERT_TRUE(guitest::WaitFor(
            [&] {
                // Repeated on each poll, because an acknowledgement given while the cause lasts
                // has no effect. After a round without a trip the first poll already succeeds.
                sim.AcknowledgeErrors();
                return sim.GetState() != 5;
            },
            5000))
            << "the error was not acknowledged";
        sim.SetSetpoint(0);
    }
}

TEST_F(LivePanel, TheSavedRecordingOpensAgainSampleForSample) {
    MakePanel(Simulator());
    SetUpRecording(2, 0.1, false);
    RunMotor();
    Start();
    ASSERT_TRUE(WaitForState(State::Stopped, 30000)) << "the recording did not end";
    const std::string dir = testenv::MakeTempDir();
    const wxString path = wxString::FromUTF8(dir + "/live.kstscope");
    ASSERT_TRUE(Simulator()->SaveScopeFile(path));

    // A second document, so that what is compared comes from the file and not from the model that
    // recorded it.
    KestroOscilloscopeDocument opened;
    ASSERT_TRUE(opened.OnOpenDocument(path));
    mvx::ScopeData* back = opened.GetScopeModel(scopeid::kModelRows, scopeid::kModelChannels);
    ASSERT_NE(back, nullptr);
    // Asserted, not just expected: the loop below indexes both models by the one count.
    ASSERT_EQ(back->GetSampleCount(), model->GetSampleCount());
    ASSERT_EQ(back->GetValidChannelCount(), 2u);
    for (uint32_t c = 0; c < 2; ++c) {
        EXPECT_EQ(back->GetChannelID(c), model->GetChannelID(c));
        EXPECT_EQ(back->GetChannelInfo(c).GetName(), model->GetChannelInfo(c).GetName());
    }
    for (uint32_t n = 0; n < model->GetSampleCount(); ++n) {
        // Samples are matched by their distance from each model's own first index, as the two need
        // not begin at the same number.
        const uint32_t s = model->GetFirstIndex() + n;
        const uint32_t t = back->GetFirstIndex() + n;
        ASSERT_NEAR(back->GetSampleTime(t), model->GetSampleTime(s), 1e-6) << "sample " << n;
        // Compared in single precision, where ASSERT_FLOAT_EQ allows a difference of four units in
        // the last place.
        for (uint32_t c = 0; c < 2; ++c)
            ASSERT_FLOAT_EQ(float(back->GetSampleValue(c, t)), float(model->GetSampleValue(c, s)))
                << "sample " << n << " channel " << c;
    }
}

TEST_F(LivePanel, AStartThatCannotBePostedShowsOneMessageWithOk) {
    // A file has no communication thread: the start is not posted.
    MakePanel(FileDocument());
    ASSERT_TRUE(guitest::WaitFor([&] { return panel->GetButtonCommand() == InverterDocument::ScopeStart; }, 5000))
        << "the panel never showed the idle state";
    std::vector<wxString> messages;
    std::vector<uint32_t> styles;
    auto answer = [&](wxDialog* dialog) {
        auto* box = dynamic_cast<mvx::MessageDialog*>(dialog);
        // A box of another kind is noted as an empty message with style 0 and still closed, so the
        // checks below fail instead of the test waiting in the box.
        messages.push_back(box ? box->GetMessage() : wxString());
        styles.push_back(box ? box->GetStyle() : 0);
        dialog->EndModal(wxID_OK);
    };
    // Armed before the click, which returns only after the answer has closed the box; the messages
    // can therefore be checked without waiting.
    DuringModal(answer);
    Click(panel->GetStartButton());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(styles[0], uint32_t(mvx::mvxMD_OK));
    EXPECT_NE(messages[0].Find("Oscilloscope:"), wxNOT_FOUND) << messages[0];
    // The flag has to be down again once the box is closed.
    EXPECT_FALSE(Panel::IsScopeErrorShown());
    // The same error again from the document: it was shown already.
    wxCommandEvent again(wxEVT_COMMAND_ENTER, ID_SCOPE_LISTENER);
    again.SetExtraLong(InverterDocument::ParamComThreadError);
    // No answer is armed for this event, as the first box used up the timer: it has to return
    // without opening another box.
    panel->GetEventHandler()->ProcessEvent(again);
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(LivePanel, AnErrorWhileRecordingOffersAbortWhichStopsTheRecording) {
    MakePanel(Simulator());
    SetUpRecording(20, 0.1, false);
    Start();
    // Stays 0 if the box is not a MessageDialog, which the style check then reports.
    uint32_t style = 0;
    DuringModal([&](wxDialog* dialog) {
        if (auto* box = dynamic_cast<mvx::MessageDialog*>(dialog))
            style = box->GetStyle();
        dialog->EndModal(wxID_ABORT);
    });
    wxCommandEvent error(wxEVT_COMMAND_ENTER, ID_SCOPE_LISTENER);
    // The error is handed to the panel by event alone; the simulated drive itself goes on
    // answering, so the stop asked for by Abort can still reach it.
    error.SetExtraLong(InverterDocument::ParamNoAnswer);
    panel->GetEventHandler()->ProcessEvent(error);
    // Abort and Ignore are offered because a recording runs; the failed start in the test before,
    // with nothing running, offers only OK.
    EXPECT_EQ(style, uint32_t(mvx::mvxMD_ABORT | mvx::mvxMD_IGNORE));
    EXPECT_TRUE(WaitForState(State::Stopped, 20000)) << "abort did not stop the recording";
}

TEST_F(LivePanel, SettingsComeBackInTheNextPanel) {
    MakePanel(Simulator());
    // The choices differ from those of a first start (60 s, 0.02 s, roll mode and auto scale on),
    // so a panel that fell back to its defaults would fail below.
    panel->SetChannelSignal(0, kMotorCurrent);
    panel->SetChannelScale(0.5, 0);
    panel->SetChannelSignal(1, 0);
    panel->SetChannelSignal(2, kOutputFrequency);
    panel->SetChannelScale(20, 2);
    panel->GetDurationCtrl()->SetUnit("s");
    Typed(panel->GetDurationCtrl(), 10);
    Typed(panel->GetSampleIntervalCtrl(), 0.5);
    Check(panel->GetRollModeCheckBox(), false);
    Check(panel->GetAutoScaleCheckBox(), false);
    // Destroy deletes a child window at once, so the old panel is gone before the next one reads
    // the settings.
    panel->Destroy();
    panel = nullptr;
    // The model goes back to a first start; the settings bring the choices.
    for (uint32_t c = 0; c < 4; ++c)
        model->SetChannelID(c, 0);
    MakePanel(Simulator());
    EXPECT_EQ(model->GetChannelID(0), int32_t(kMotorCurrent));
    EXPECT_DOUBLE_EQ(model->GetScalePerDiv(0), 0.5);
    // A channel saved as off has to stay off and not get the signal a first start gives it.
    EXPECT_EQ(model->GetChannelID(1), 0);
    EXPECT_EQ(model->GetChannelID(2), int32_t(kOutputFrequency));
    EXPECT_DOUBLE_EQ(model->GetScalePerDiv(2), 20.0);
    EXPECT_DOUBLE_EQ(panel->GetDurationSeconds(), 10.0);
    EXPECT_DOUBLE_EQ(panel->GetSampleIntervalSeconds(), 0.5);
    EXPECT_FALSE(panel->GetRollModeCheckBox()->GetValue());
    EXPECT_FALSE(panel->GetAutoScaleCheckBox()->GetValue());
    EXPECT_EQ(panel->GetSettingsPrefix(), wxString()) << "the main family's keys have no prefix";
}

// Needs no fixture, since the function is static and works on the name alone.
TEST(LivePanelSettings, AProductNameBecomesAKeyPartWithoutGroupsOrOddSigns) {
    struct Case {
        const wchar_t* name;
        const wchar_t* key;
    };
    // Each sign that does not fit becomes one underscore, so the length stays: in "PX 200/400" the
    // space and the slash are replaced, giving "PX_200_400". Hyphens and dots are kept, letters
    // outside ASCII are not. A slash left in would open a group in wxConfig.
    const Case cases[] = {
        {L"PX-200", L"PX-200"},           {L"PX 200/400", L"PX_200_400"},
        {L"../../Paths", L".._.._Paths"}, {L"Drive\\Pro=1", L"Drive_Pro_1"},
        {L"Antrieb\u00e4", L"Antrieb_"},  {L"", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Panel::MakeSettingsKeyPart(c.name), wxString(c.key)) << wxString(c.name);
}

}  // namespace
