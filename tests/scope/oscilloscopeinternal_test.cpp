// The live panel on the drive peer: the drive's own oscilloscope on its
// two-processor drive (the settings and state shown, the page-by-page
// read of a ring the drive set, put in time order; a ring index beyond
// the buffers, a page the drive refuses, the pause, and the user's own
// channels and settings back when the mode is left), and a PC-side
// recording that stops on the drive's error or its virtual output.

#include "scope/oscilloscopecontrolpanelonline.h"

#include "core/scopedata.h"
#include "documents/inverterparameterobjectvector.h"
#include "documents/kestropeerfixture.h"
#include "gui/choicectrl.h"
#include "gui/messagedialog.h"
#include "gui/numberwithunitctrls.h"
#include "gui/statusbar.h"
#include "scope/internalscopetables.h"
#include "scope/scopeids.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/config.h>
#include <wx/dialog.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

using Panel = OscilloscopeControlPanelOnline;
using internalscope::kBufferValues;

// Compared with the command of each request the peer logged, to count page reads.
constexpr uint8_t kPageRead3 = 8;  // a page read with a 3-byte address
// The part above bit 16 is the group, here 7, and the low byte is the table: 0x58 is 88, the table
// the recording test below overwrites to trip the drive.
constexpr uint32_t kDriveStateId = 0x70058;

// Arms a 30 ms poll and returns at once. It has to be called before the action that opens the
// dialog, because a modal dialog blocks its opener and only events such as this timer's still run.
// The step must end the dialog, and whatever it captures by reference must still exist when it
// runs.
void DuringModal(std::function<void(wxDialog*)> step) {
    auto* timer = new wxTimer;
    timer->Bind(wxEVT_TIMER, [timer, step](wxTimerEvent&) {
        wxDialog* modal = nullptr;
        // The loop goes on after a match, so of several modal dialogs the one last in the list is
        // handed to the step.
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* d = dynamic_cast<wxDialog*>(w); d && d->IsModal())
                modal = d;
        if (!modal)
            return;
        // Stopped before the step runs: if the step itself lets events through, another tick would
        // otherwise call it a second time.
        timer->Stop();
        step(modal);
        // The timer owns the handler that is running now, so its deletion is put off until this
        // event has been dealt with.
        wxTheApp->CallAfter([timer] { delete timer; });
    });
    timer->Start(30);
}

// Builds the drive's settings block of nine 32-bit words (36 bytes), low byte first: start, pause,
// the four signals, then three fixed words. The order matters, since the pause test reads words 0
// and 1 back by index.
drivepeer::Bytes Settings(uint32_t start, uint32_t pause, std::array<uint32_t, 4> signals) {
    drivepeer::Bytes b;
    auto word = [&](uint32_t w) {
        // Low byte first whatever the host's order: signal 9 becomes 09 00 00 00.
        for (int i = 0; i < 4; ++i)
            b.push_back(uint8_t(w >> (8 * i)));
    };
    word(start);
    word(pause);
    for (uint32_t s : signals)
        word(s);
    word(0);  // free run
    const float threshold = 0.2f;
    uint32_t t;
    // The word carries the float's bit pattern. A plain conversion of 0.2f to an integer would
    // send 0.
    std::memcpy(&t, &threshold, 4);
    word(t);
    word(1);  // prescaler
    return b;
}

// Reads word i of such a block, counted in words and not bytes: i = 1 takes bytes 4 to 7. A block
// too short for it gives 0, so a missing answer fails the test's comparison instead of reading
// past the end.
uint32_t WordAt(const drivepeer::Bytes& b, size_t i) {
    return b.size() < 4 * i + 4 ? 0
                                : uint32_t(b[4 * i]) | uint32_t(b[4 * i + 1]) << 8 | uint32_t(b[4 * i + 2]) << 16 |
                                      uint32_t(b[4 * i + 3]) << 24;
}

// Fixture for the drive's own oscilloscope. A test calls SetRing first and makes the panel
// afterwards, because switching the internal mode on waits for a status that must already describe
// the wanted recording.
class InternalScope : public doctest::KestroPeerTest {
protected:
    void SetUp() override {
        KestroPeerTest::SetUp();
        // A skip in the base class only leaves the base's SetUp, so it has to be asked for again
        // here before the peer is used.
        if (IsSkipped())
            return;
        InstallDrive(drivepeer::TwoProcessorDrive());
        // The status is asked for only while the status bar shows the drive.
        auto* status = new mvx::StatusBar(frame);
        frame->SetStatusBar(status);
        status->SetConnectionState(mvx::StatusBar::Connected);
        OpenDocument();
        ASSERT_TRUE(WaitUntilRead());
        ASSERT_TRUE(document->IsProcessorMP());
        document->ReadParameter(kDriveStateId);
        // An unread value falls back to 0, so the wait for 3 cannot end before the parameter has
        // really arrived.
        ASSERT_TRUE(guitest::WaitFor([&] { return document->GetParameterUInt(kDriveStateId, "value", 0) == 3; }, 10000))
            << "the drive state was not read";
    }
    // Also runs when SetUp skipped or a test broke off, hence the null check. The panel goes
    // before the base class tears down, since it was given the document's raw pointer and the
    // frame as its parent.
    void TearDown() override {
        if (panel)
            panel->Destroy();
        panel = nullptr;
        KestroPeerTest::TearDown();
    }
    // The drive's recording: the time base counts 0.01 (1 ms) from the
    // ring's start, channel 1 holds the position, channel 2 1000 + it.
    void SetRing(uint32_t ring, std::array<uint32_t, 4> signals, uint32_t state = 5) {
        // Buffer 0 is the time base and 1 to 4 are the channels. Channels 3 and 4 stay zero.
        std::vector<std::vector<float>> buffers(5, std::vector<float>(kBufferValues, 0.0f));
        for (uint32_t i = 0; i < kBufferValues; ++i) {
            // The age of position i, counted from the ring's start. With ring 1500 of 2000,
            // position 1500 gives 0, position 1999 gives 4.99 and position 0 gives 5.00. Adding
            // the buffer length first keeps the unsigned subtraction from going below zero, and
            // the remainder keeps the time base valid even for a ring index beyond the buffers.
            buffers[0][i] = float((i + kBufferValues - ring % kBufferValues) % kBufferValues) * 0.01f;
            buffers[1][i] = float(i);
            buffers[2][i] = 1000.0f + float(i);
        }
        peer->WithState([&](drivepeer::DriveState& s) {
            // The ring index is passed on as given, without the remainder, so a test can hand the
            // panel an impossible one.
            drivepeer::SetInternalRecording(s, buffers, ring, state);
            s.internalScope.settings = Settings(0, 0, signals);
        });
    }
    // The window name is also the last part of the config group that the tests clear before they
    // make a panel.
    void MakePanel() {
        model = document->GetScopeModel(scopeid::kModelRows, scopeid::kModelChannels);
        panel = new Panel(model, document.get(), frame, "OscilloscopeControlPanelOnline");
        panel->Show();
    }
    // Works the check box as a user would. Setting the value from code sends no event, so the
    // event is built and delivered by hand. Switching on returns only once the state field has
    // text, that is after the first status; switching off does not wait.
    void TickInternalMode(bool on) {
        auto* internal = dynamic_cast<wxCheckBox*>(panel->FindWindow(ID_SCOPE_INTERNAL_SCOPE));
        ASSERT_NE(internal, nullptr);
        internal->SetValue(on);
        wxCommandEvent event(wxEVT_CHECKBOX, internal->GetId());
        // The event carries the new state itself, for a handler that asks the event and not the
        // box.
        event.SetInt(on ? 1 : 0);
        event.SetEventObject(internal);
        internal->GetEventHandler()->ProcessEvent(event);
        if (on) {
            ASSERT_TRUE(guitest::WaitFor([&] { return !panel->GetStateField()->GetValue().empty(); }, 10000))
                << "no status of the drive's oscilloscope arrived";
        }
    }
    void MakeInternalPanel() {
        MakePanel();
        TickInternalMode(true);
    }
    // The handler runs inside this call, so a test may check its effect on the next line. A
    // disabled button would get the event too, which is why the tests check IsEnabled separately.
    void Click(wxWindow* button) {
        wxCommandEvent event(wxEVT_BUTTON, button->GetId());
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
    }
    // The value is set before the event goes out, so a handler that reads the control finds the
    // new one.
    static void Typed(mvx::DoubleWithUnitCtrl* ctrl, double value) {
        ctrl->SetValue(value);
        wxCommandEvent event(mvxEVT_VALUECTRL_CHANGED, ctrl->GetId());
        event.SetEventObject(ctrl);
        ctrl->GetEventHandler()->ProcessEvent(event);
    }
    // Runs one timer step without waiting for the timer, then handles the events it queued, so the
    // controls have settled on return.
    void Tick() {
        panel->Tick();
        wxTheApp->ProcessPendingEvents();
    }
    // Counts the page reads in the peer's log since the last ClearRequests, refused ones included.
    size_t PageReads() const {
        size_t n = 0;
        for (const drivepeer::Request& r : peer->Requests())
            if (r.command == kPageRead3)
                ++n;
        return n;
    }

    // A child of the frame, ended with Destroy. It is set to null each time so that TearDown does
    // not destroy it twice.
    Panel* panel = nullptr;
    mvx::ScopeData* model = nullptr;
};

TEST_F(InternalScope, TheDrivesRingIsReadPageByPageAndPutInTimeOrder) {
    // The panel shows signal 4 as U_direct and 9 as motor_current. A 0 still has a name, U_alpha,
    // although channels 3 and 4 count as unused in the read.
    SetRing(1500, {4, 9, 0, 0});
    MakeInternalPanel();
    EXPECT_EQ(panel->GetStateField()->GetValue(), "eScopeDataAvailable");
    EXPECT_EQ(model->GetChannelInfo(0).GetName(), "U_direct");
    EXPECT_EQ(model->GetChannelInfo(1).GetName(), "motor_current");
    EXPECT_EQ(model->GetChannelInfo(2).GetName(), "U_alpha");
    EXPECT_TRUE(panel->GetGetDataButton()->IsEnabled());
    EXPECT_TRUE(panel->GetInternalStartButton()->IsEnabled());
    EXPECT_EQ(panel->GetInternalStartButton()->GetLabel(), "&Start");

    // Drops what was asked for while the panel was made, so the count below belongs to this read
    // alone.
    peer->ClearRequests();
    Click(panel->GetGetDataButton());
    EXPECT_TRUE(panel->IsGettingData());
    EXPECT_FALSE(panel->GetAcquisitionTimer().IsRunning()) << "the status waits while the memory is read";
    ASSERT_TRUE(guitest::WaitFor([&] { return !panel->IsGettingData(); }, 60000)) << "the read did not end";
    EXPECT_TRUE(panel->GetAcquisitionTimer().IsRunning());
    // The time base and two channels whole, one page each dropped for the
    // unused channels 3 and 4.
    EXPECT_EQ(PageReads(), 3u * internalscope::kBufferPages + 2u);
    model->Update();
    ASSERT_EQ(model->GetSampleCount(), kBufferValues);
    ASSERT_EQ(model->GetValidChannelCount(), 2u);
    const uint32_t first = model->GetFirstIndex();
    // Channel 1 holds its own position, so a value tells where in the ring a sample came from:
    // sample k is (1500 + k) % 2000, which gives 1500 for k = 0, 0 for k = 500 and 1499 for k =
    // 1999.
    EXPECT_DOUBLE_EQ(model->GetSampleValue(0, first), 1500.0) << "the oldest sample is the ring's start";
    EXPECT_DOUBLE_EQ(model->GetSampleValue(1, first), 2500.0);
    EXPECT_DOUBLE_EQ(model->GetSampleValue(0, first + 500), 0.0) << "the 501st sample wraps to position 0";
    EXPECT_DOUBLE_EQ(model->GetSampleValue(0, first + 1999), 1499.0);
    // 500 samples later the time base has gone up by 5.00, and at 0.01 for each millisecond that
    // is 0.5 s.
    EXPECT_NEAR(model->GetSampleTime(first + 500) - model->GetSampleTime(first), 0.5, 1e-3);
    EXPECT_NEAR(model->GetSampleTime(first + 1999) - model->GetSampleTime(first), 1.999, 2e-3);
}

TEST_F(InternalScope, ARingIndexBeyondTheBuffersIsRefusedAndNothingIsAdded) {
    // 2500 lies beyond the 2000 values, while the buffers themselves hold good data, so the index
    // is the only reason to refuse.
    SetRing(2500, {4, 0, 0, 0});
    MakeInternalPanel();
    wxString message;
    // Armed before the click. The dialog is ended whatever its type, so an unexpected one leaves
    // the message empty and fails the wait below instead of blocking the test.
    DuringModal([&](wxDialog* dialog) {
        if (auto* box = dynamic_cast<mvx::MessageDialog*>(dialog))
            message = box->GetMessage();
        dialog->EndModal(wxID_OK);
    });
    Click(panel->GetGetDataButton());
    ASSERT_TRUE(guitest::WaitFor([&] { return !panel->IsGettingData(); }, 60000)) << "the read did not end";
    // A wait of its own, so the test does not depend on whether the read ends before or after the
    // message appears.
    ASSERT_TRUE(guitest::WaitFor([&] { return !message.empty(); }, 5000)) << "the refusal was not shown";
    model->Update();
    EXPECT_EQ(model->GetSampleCount(), 0u);
    EXPECT_TRUE(panel->GetAcquisitionTimer().IsRunning());
}

TEST_F(InternalScope, APageTheDriveRefusesEndsTheReadWithItsError) {
    SetRing(0, {4, 9, 0, 0});
    MakeInternalPanel();
    // Replaces one answer only, that of the tenth page read. The others go to the usual handler,
    // so a read that carried on would succeed and show up in the count.
    peer->Wrap(kPageRead3, {},
               [](drivepeer::Handler usual) { return drivepeer::OnceAt(10, drivepeer::ErrorAnswer(0x02), usual); });
    wxString message;
    DuringModal([&](wxDialog* dialog) {
        if (auto* box = dynamic_cast<mvx::MessageDialog*>(dialog))
            message = box->GetMessage();
        dialog->EndModal(wxID_OK);
    });
    peer->ClearRequests();
    Click(panel->GetGetDataButton());
    ASSERT_TRUE(guitest::WaitFor([&] { return !panel->IsGettingData(); }, 30000))
        << "the read hangs after the refused page";
    ASSERT_TRUE(guitest::WaitFor([&] { return !message.empty(); }, 10000)) << "the page's error was not shown";
    // Nine good pages and the refused one.
    EXPECT_EQ(PageReads(), 10u) << "the read went on after the refused page";
    EXPECT_TRUE(panel->GetAcquisitionTimer().IsRunning()) << "the status is no longer asked for";
    EXPECT_EQ(panel->GetGetDataButton()->GetLabel(), "Get Data");
}

TEST_F(InternalScope, PauseSendsTheInvertedFlagAndTheNextStatusShowsPlay) {
    SetRing(0, {4, 9, 0, 0}, 3);
    // Has to follow SetRing, which writes a start word of 0. Here start is 1 and pause 0, to go
    // with the running state.
    peer->WithState([](drivepeer::DriveState& s) { s.internalScope.settings = Settings(1, 0, {4, 9, 0, 0}); });
    MakeInternalPanel();
    EXPECT_EQ(panel->GetStateField()->GetValue(), "eScopeRunning");
    EXPECT_EQ(panel->GetInternalStartButton()->GetLabel(), "&Stop");
    EXPECT_TRUE(panel->GetPauseButton()->IsEnabled());
    EXPECT_FALSE(panel->GetGetDataButton()->IsEnabled()) << "no read while the drive records";
    Click(panel->GetPauseButton());
    // The label is waited for because it follows the drive's next status and not the click.
    ASSERT_TRUE(guitest::WaitFor([&] { return panel->GetPauseButton()->GetLabel() == "Play"; }, 10000))
        << "the pause did not show";
    drivepeer::Bytes settings;
    peer->WithState([&](drivepeer::DriveState& s) { settings = s.internalScope.settings; });
    // Word 0 is start and word 1 is pause: the click turned pause from 0 to 1 and left start
    // alone.
    EXPECT_EQ(WordAt(settings, 0), 1u) << "the recording goes on, paused";
    EXPECT_EQ(WordAt(settings, 1), 1u);
    EXPECT_EQ(panel->GetStateField()->GetValue(), "eScopePaused");
}

// What the PC-side column shows of the user's setup.
struct ShownSetup {
    std::array<int32_t, 4> ids{};
    std::array<wxString, 4> choices, legend, scales;
    std::array<bool, 4> showChecked{}, showEnabled{};
    // Number and unit together as shown, such as "10 s", so a changed unit counts as a difference
    // as well.
    wxString duration, interval, samples;
    bool startShown = false, startEnabled = false;
};

// Copies everything by value, so a snapshot can still be compared after its panel has been
// destroyed. Ids and names come from the model and the rest from the controls, which catches the
// one being restored without the other.
ShownSetup Look(Panel* panel, mvx::ScopeData* model) {
    ShownSetup s;
    const auto& channels = panel->GetChannelControls();
    for (size_t c = 0; c < 4 && c < channels.size(); ++c) {
        s.ids[c] = model->GetChannelID(uint32_t(c));
        s.choices[c] = channels[c].signalChoice->GetShownText();
        s.legend[c] = model->GetChannelInfo(uint32_t(c)).GetName();
        s.scales[c] = channels[c].scaleCtrl->GetLabel() + " " + channels[c].scaleCtrl->GetUnit();
        s.showChecked[c] = channels[c].showChannelCheckBox->GetValue();
        s.showEnabled[c] = channels[c].showChannelCheckBox->IsEnabled();
    }
    s.duration = panel->GetDurationCtrl()->GetLabel() + " " + panel->GetDurationCtrl()->GetUnit();
    s.interval = panel->GetSampleIntervalCtrl()->GetLabel() + " " + panel->GetSampleIntervalCtrl()->GetUnit();
    s.samples = panel->GetSampleCountLabel()->GetLabel();
    s.startShown = panel->GetStartButton()->IsShown();
    s.startEnabled = panel->GetStartButton()->IsEnabled();
    return s;
}

// Uses EXPECT throughout, so one run lists each difference and not just the first.
void ExpectSameSetup(const ShownSetup& got, const ShownSetup& want) {
    for (size_t c = 0; c < 4; ++c) {
        SCOPED_TRACE(testing::Message() << "channel " << c + 1);
        EXPECT_EQ(got.ids[c], want.ids[c]);
        EXPECT_EQ(got.choices[c], want.choices[c]);
        EXPECT_EQ(got.legend[c], want.legend[c]);
        EXPECT_EQ(got.scales[c], want.scales[c]);
        EXPECT_EQ(got.showChecked[c], want.showChecked[c]);
        EXPECT_EQ(got.showEnabled[c], want.showEnabled[c]);
    }
    EXPECT_EQ(got.duration, want.duration);
    EXPECT_EQ(got.interval, want.interval);
    EXPECT_EQ(got.samples, want.samples);
    EXPECT_EQ(got.startShown, want.startShown);
    EXPECT_EQ(got.startEnabled, want.startEnabled);
}

TEST_F(InternalScope, LeavingTheInternalModeGivesBackTheUsersChannelsAndSettings) {
    SetRing(0, {4, 9, 0, 0});
    // The ways out of the mode: switched off with the panel kept, switched off and the panel made
    // anew, and the panel destroyed while the mode is still on. In the last one nothing but the
    // closing can save the user's setup.
    enum class Road { LeaveInPlace, LeaveThenReopen, CloseInsideThenReopen };
    for (Road road : {Road::LeaveInPlace, Road::LeaveThenReopen, Road::CloseInsideThenReopen}) {
        SCOPED_TRACE(testing::Message() << "road " << int(road));
        // Each road starts without the settings an earlier road or run has stored.
        wxConfigBase::Get()->DeleteGroup("/LastRun/Wnd/OscilloscopeControlPanelOnline");
        MakePanel();
        // The user's own setup: a third signal, a scale of their own, a
        // shorter recording at a slower interval.
        ASSERT_GT(panel->GetSignals().size(), 4u);
        // Index 3 exists thanks to the check above. The signal goes to channel index 2, the third.
        const uint32_t third = panel->GetSignals()[3].id;
        panel->SetChannelSignal(2, third);
        panel->SetChannelScale(5, 1);
        Typed(panel->GetDurationCtrl(), 10);
        Typed(panel->GetSampleIntervalCtrl(), 0.5);
        const ShownSetup before = Look(panel, model);
        // These checks prove that the user's setup took hold. Without them a panel that ignored it
        // could pass by comparing defaults with defaults.
        ASSERT_EQ(before.ids[2], int32_t(third));
        ASSERT_TRUE(before.startEnabled);
        ASSERT_EQ(before.duration, "10 s");

        TickInternalMode(true);
        // Shows that the drive's channels really replaced the user's, so there is something to
        // give back.
        ASSERT_EQ(model->GetChannelInfo(0).GetName(), "U_direct");
        if (road != Road::CloseInsideThenReopen) {
            TickInternalMode(false);
            if (road == Road::LeaveInPlace) {
                ExpectSameSetup(Look(panel, model), before);
                // And the timer goes on showing the idle state.
                Tick();
                ExpectSameSetup(Look(panel, model), before);
            }
        }
        if (road != Road::LeaveInPlace) {
            panel->Destroy();
            panel = nullptr;
            MakePanel();
            Tick();
            ExpectSameSetup(Look(panel, model), before);
        }
        // Leaves no panel to the next road, nor to TearDown after the last one.
        panel->Destroy();
        panel = nullptr;
    }
}

// Tests the reordering by itself, with neither peer nor panel.
TEST(InternalScopeRing, RowsRunFromTheRingIndexAndWrap) {
    internalscope::Buffers buffers{};
    for (uint32_t i = 0; i < kBufferValues; ++i) {
        buffers[0][i] = float(i);
        // Buffer 3 is the third channel, because buffer 0 is the time base. The flags passed below
        // leave the time base out, so the same channel is flag index 2 there.
        buffers[3][i] = float(i) * 2;
    }
    std::vector<internalscope::Row> rows;
    struct Case {
        uint32_t ring;
        bool accepted;
    };
    // 1999 is the last valid position and 2000 the first beyond it.
    for (const Case c : {Case{0, true}, Case{1999, true}, Case{2000, false}, Case{65535, false}}) {
        // The same rows vector serves all cases, so the refusal of 2000 right after the accepted
        // 1999 also shows that old rows are cleared.
        ASSERT_EQ(internalscope::ReorderRing(buffers, c.ring, {false, false, true, false}, 100, rows), c.accepted)
            << c.ring;
        if (!c.accepted) {
            EXPECT_TRUE(rows.empty());
            continue;
        }
        ASSERT_EQ(rows.size(), kBufferValues);
        // One value to a row, as only one channel is flagged.
        ASSERT_EQ(rows[0].values.size(), 1u);
        EXPECT_EQ(rows[0].values[0], 2.0 * c.ring);
        // The first row gets the stamp passed in, although the time base holds c.ring at that
        // position.
        EXPECT_EQ(rows[0].stamp, 100u);
        // The last row before the wrap holds position 1999 and so the value 3998. With ring 0 that
        // is row 1999, with ring 1999 it is row 0.
        EXPECT_EQ(rows[kBufferValues - c.ring - 1].values[0], 2.0 * (kBufferValues - 1));
    }
}

}  // namespace

namespace {

// The PC-side recording through the live panel on the drive peer: the
// drive's values as its tables hold them, and the stop on its triggers.
class PeerRecording : public doctest::KestroPeerTest {
protected:
    void SetUp() override {
        KestroPeerTest::SetUp();
        if (IsSkipped())
            return;
        // Stored panel settings are removed before a panel exists, so the test starts from the
        // defaults.
        wxConfigBase::Get()->DeleteGroup("/LastRun/Wnd/OscilloscopeControlPanelOnline");
        OpenDocument();
        ASSERT_TRUE(WaitUntilRead());
    }
    void TearDown() override {
        if (panel)
            panel->Destroy();
        panel = nullptr;
        KestroPeerTest::TearDown();
    }
    static void Typed(mvx::DoubleWithUnitCtrl* ctrl, double value) {
        ctrl->SetValue(value);
        wxCommandEvent event(mvxEVT_VALUECTRL_CHANGED, ctrl->GetId());
        event.SetEventObject(ctrl);
        ctrl->GetEventHandler()->ProcessEvent(event);
    }
    // Sets the box and delivers the event by hand, since setting it from code sends none.
    static void Check(wxCheckBox* box, bool on) {
        box->SetValue(on);
        wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
        event.SetInt(on ? 1 : 0);
        event.SetEventObject(box);
        box->GetEventHandler()->ProcessEvent(event);
    }
    static void Click(wxWindow* button) {
        wxCommandEvent event(wxEVT_BUTTON, button->GetId());
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
    }
    // Replaces the table's whole content with the four bytes of the float.
    static void PutFloat(drivepeer::DriveState& s, uint8_t table, float value) {
        drivepeer::Bytes b(4);
        std::memcpy(b.data(), &value, 4);
        s.tables[table] = b;
    }

    Panel* panel = nullptr;
    mvx::ScopeData* model = nullptr;
};

// The drive trips (its state table shows the error state) or sets its
// first virtual output (bit 4 of the table the recording asks for behind
// the drive state); the recording ends only when told to stop on it.
TEST_F(PeerRecording, TwoSignalsTakeTheDrivesValuesAndTheRecordingStopsOnItsTrigger) {
    enum class Event { Trip, VirtualOutput };
    struct Case {
        bool stopOnError;
        bool stopOnVirtualOutput;
        Event event;
        // True only where the event is one the recording was told to stop on. The last two cases
        // cross event and trigger, to show that neither trigger answers to the other's event.
        bool ends;
    };
    const Case cases[] = {
        {true, false, Event::Trip, true},
        {false, true, Event::VirtualOutput, true},
        {true, true, Event::VirtualOutput, true},
        {false, true, Event::Trip, false},
        {true, false, Event::VirtualOutput, false},
    };
    // Model and panel serve all cases, so each case has to bring both back to idle before the next
    // one starts.
    model = document->GetScopeModel(scopeid::kModelRows, scopeid::kModelChannels);
    panel = new Panel(model, document.get(), frame, "OscilloscopeControlPanelOnline");
    panel->Show();
    // Two float values of the drive (group 6: the table is the low byte).
    std::vector<uint32_t> ids;
    // An id such as 0x60012 would be group 6, table 0x12. The first two that match are taken.
    for (const Panel::ScopeSignalEntry& e : panel->GetSignals())
        if (e.id >> 16 == 6 && ids.size() < 2)
            ids.push_back(e.id);
    ASSERT_EQ(ids.size(), 2u) << "the drive offers no two float values";
    drivepeer::Bytes driveState;
    peer->WithState([&](drivepeer::DriveState& s) {
        PutFloat(s, uint8_t(ids[0]), 12.5f);
        PutFloat(s, uint8_t(ids[1]), 3.25f);
        // Kept so that the state table can be put back after a trip.
        driveState = s.tables[88];
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stop on error " << c.stopOnError << ", on v.output "
                                        << c.stopOnVirtualOutput << ", "
                                        << (c.event == Event::Trip ? "trip" : "virtual output"));
        panel->SetChannelSignal(0, ids[0]);
        panel->SetChannelSignal(1, ids[1]);
        panel->SetChannelSignal(2, 0);
        panel->SetChannelSignal(3, 0);
        // The unit comes first, so that the 20 is taken as seconds.
        panel->GetDurationCtrl()->SetUnit("s");
        Typed(panel->GetDurationCtrl(), 20);
        Typed(panel->GetSampleIntervalCtrl(), 0.1);
        Check(panel->GetRollModeCheckBox(), false);
        Check(panel->GetStopOnErrorCheckBox(), c.stopOnError);
        panel->SetStopOnVirtualOutput(c.stopOnVirtualOutput);
        // One button starts, stops and resets, and its command tells which is due. Clicking before
        // it says start would ask for something else.
        ASSERT_TRUE(guitest::WaitFor([&] { return panel->GetButtonCommand() == InverterDocument::ScopeStart; }, 5000))
            << "the panel never showed the idle state";
        Click(panel->GetStartButton());
        ASSERT_TRUE(guitest::WaitFor([&] { return model->GetState() == mvx::ScopeData::Running; }, 20000))
            << "the recording did not start";
        // Ten samples at 0.1 s are about one second of recording, so there is data from before the
        // event.
        ASSERT_TRUE(guitest::WaitFor(
            [&] {
                model->Update();
                return model->GetSampleCount() >= 10;
            },
            20000))
            << "no samples arrived";
        // The entries the recording asks for: the drive state first, then
        // the virtual output's table when it stops on it.
        drivepeer::Bytes entries;
        // Table 1 lists the tables being recorded, one byte each.
        peer->WithState([&](drivepeer::DriveState& s) { entries = s.tables[1]; });
        ASSERT_GE(entries.size(), 2u);
        EXPECT_EQ(entries[0], 88);
        // Without the output trigger the second entry is not the output's table, so a fixed table
        // is written instead.
        const uint8_t outputs = c.stopOnVirtualOutput ? entries[1] : uint8_t(187);
        peer->WithState([&](drivepeer::DriveState& s) {
            // In the other branch 0x10 sets bit 4 of the table's first byte.
            if (c.event == Event::Trip)
                s.tables[88] = {5, 0, 0, 0};
            else
                s.tables[outputs] = {0x10, 0, 0, 0};
        });
        // A tenth of the 20 s after the event a stopping recording ends.
        const bool ended =
            guitest::WaitFor([&] { return model->GetState() == mvx::ScopeData::Stopped; }, c.ends ? 8000 : 2000);
        EXPECT_EQ(ended, c.ends);
        if (!ended) {
            // The same button now stops the recording. This also ends the cases in which the event
            // must not do so.
            Click(panel->GetStartButton());
            ASSERT_TRUE(guitest::WaitFor([&] { return model->GetState() == mvx::ScopeData::Stopped; }, 20000))
                << "the stop button did not end the recording";
        }
        // Well below the 20 s asked for, so the recording was cut short in each case and did not
        // simply run out.
        EXPECT_LT(model->GetRecordedDuration(), 10.0);
        ASSERT_EQ(model->GetValidChannelCount(), 2u);
        const uint32_t first = model->GetFirstIndex();
        // 12.5 and 3.25 have exact float forms, so they come through the tables unrounded.
        EXPECT_FLOAT_EQ(float(model->GetSampleValue(0, first)), 12.5f);
        EXPECT_FLOAT_EQ(float(model->GetSampleValue(1, first)), 3.25f);
        std::vector<double> intervals;
        for (uint32_t s = first + 1; s <= model->GetLastIndex(); ++s)
            intervals.push_back(model->GetSampleTime(s) - model->GetSampleTime(s - 1));
        std::sort(intervals.begin(), intervals.end());
        ASSERT_FALSE(intervals.empty());
        // The median is compared, so a few late or early samples do not fail the test.
        EXPECT_NEAR(intervals[intervals.size() / 2], 0.1, 0.02);

        // Back to a drive without error or output, and a fresh start.
        peer->WithState([&](drivepeer::DriveState& s) {
            s.tables[88] = driveState;
            s.tables[outputs] = {0, 0, 0, 0};
        });
        // The way back to idle takes two steps: the panel first has to offer the reset, and only
        // then does a click on the same button bring the model to idle for the next case.
        ASSERT_TRUE(guitest::WaitFor([&] { return panel->GetButtonCommand() == InverterDocument::ScopeReset; }, 5000))
            << "the stopped state was not shown";
        Click(panel->GetStartButton());
        ASSERT_TRUE(guitest::WaitFor([&] { return model->GetState() == mvx::ScopeData::Idle; }, 5000))
            << "the reset did not reach the model";
    }
}

}  // namespace
