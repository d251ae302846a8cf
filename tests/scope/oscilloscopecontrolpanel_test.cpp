// The control panel on a recording: the time axis rules at the edges of
// the recording, capacity fitting of the acquisition, the device trigger,
// channels without a signal, and the 1-2-5 scale steps, each through the
// panel's own actions and read back from the model.

#include "scope/oscilloscopecontrolpanel.h"

#include "gui/choicectrl.h"
#include "gui/numberwithunitctrls.h"
#include "gui/spinbutton.h"
#include "gui/windowhelpers.h"
#include "scoperecording.h"
#include "support/guitest.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>

#include <algorithm>
#include <initializer_list>

namespace {

using scopetest::MakeRecording;

class ControlPanelTest : public ::testing::Test {
protected:
    void Make(uint32_t samples, uint32_t capacity = 0) {
        recording = MakeRecording(samples, capacity);
        frame = new wxFrame(nullptr, wxID_ANY, "panel", wxPoint(20, 20), wxSize(400, 700));
        panel = new OscilloscopeControlPanelOffline(recording.data.get(), nullptr, frame,
                                                    "OscilloscopeControlPanelOffline");
        panel->Show();
        frame->Show();
        guitest::Yield();
    }
    void TearDown() override {
        if (frame)
            frame->Destroy();
        guitest::Yield();
    }
    void Spin(int id, bool up) {
        wxSpinEvent event(up ? wxEVT_SPIN_UP : wxEVT_SPIN_DOWN, id);
        event.SetEventObject(panel);
        panel->GetEventHandler()->ProcessEvent(event);
    }
    void Typed(mvx::DoubleWithUnitCtrl* ctrl, double value) {
        ctrl->SetValue(value);
        wxCommandEvent event(mvxEVT_VALUECTRL_CHANGED, ctrl->GetId());
        event.SetEventObject(ctrl);
        ctrl->GetEventHandler()->ProcessEvent(event);
    }
    mvx::ScopeData& Model() { return *recording.data; }

    scopetest::Recording recording;
    wxFrame* frame = nullptr;
    OscilloscopeControlPanel* panel = nullptr;
};

TEST_F(ControlPanelTest, LoadsTheRecordingAndFitsTheTimeAxis) {
    Make(2001);  // 20 s
    EXPECT_DOUBLE_EQ(Model().GetDuration(), 20);
    EXPECT_DOUBLE_EQ(Model().GetTimePerDiv(), 2) << "the first row whose ten divisions hold 20 s";
    EXPECT_EQ(panel->GetTimePerDivCtrl()->GetUnit(), "s/div");
    EXPECT_DOUBLE_EQ(panel->GetDurationCtrl()->GetValue(), 20);
    EXPECT_FALSE(panel->GetDurationCtrl()->IsEnabled()) << "a recording's acquisition is shown only";
    EXPECT_EQ(panel->GetSampleCountLabel()->GetLabel(), " 2001 Samples");
    EXPECT_EQ(Model().GetChannelInfo(0).GetPerDivText(), panel->GetChannelControls()[0].scaleCtrl->GetLabel() + " Hz/div");
}

// The sample count's label is sized once for the widest count the
// recording can hold: while a roll buffer fills, each new count is shown
// whole in the same room, without the label being sized again.
TEST_F(ControlPanelTest, TheSampleCountKeepsItsRoomWhileTheCountGrows) {
    Make(2001, 400000);
    wxStaticText* label = panel->GetSampleCountLabel();
    // The room the panel's layout gives the label; the frame's own size
    // comes with the window manager's answer, at a time of its choosing.
    const wxSize room = label->GetEffectiveMinSize();
    for (const uint32_t count : {0u, 7u, 2001u, 99999u, 123456u, 400000u}) {
        SCOPED_TRACE(count);
        panel->ShowSampleCount(count);
        guitest::Yield();
        EXPECT_EQ(label->GetEffectiveMinSize(), room);
        EXPECT_LE(label->GetTextExtent(label->GetLabel()).GetWidth(), room.x) << label->GetLabel();
    }
}

// The panel asks for what its widest channel row needs, each control at
// its best width, and leaves the rest of the window to the diagram.
TEST_F(ControlPanelTest, AsksForNoMoreWidthThanAChannelRowNeeds) {
    Make(2001);
    // The row's boxes, borders and gaps.
    constexpr int kFrameOfARow = 40;
    int widest = 0;
    for (const OscilloscopeControlPanel::ChannelControlInfo& c : panel->GetChannelControls()) {
        int row = kFrameOfARow;
        for (wxWindow* w : std::initializer_list<wxWindow*>{c.signalChoice, c.scaleCtrl, c.scaleSpin, c.positionCtrl,
                                                             c.positionSpin, c.showChannelCheckBox})
            row += w->GetBestSize().x;
        widest = std::max(widest, row);
    }
    ASSERT_GT(widest, kFrameOfARow);
    EXPECT_LE(panel->GetBestSize().x, widest);
}

// In a pane narrower than a channel's row, the row's signal, scale and
// position flow below each other, down to the panel's least width, every
// control whole in the panel; given the room, they stand side by side.
TEST_F(ControlPanelTest, ChannelRowsFlowBelowEachOtherInANarrowPane) {
    Make(2001);
    const int least = panel->GetEffectiveMinSize().x;
    const int oneLine = panel->GetBestSize().x;
    ASSERT_LT(least, oneLine - 100) << "the rows cannot flow";
    for (const int width : {oneLine + 20, least, oneLine + 20}) {
        SCOPED_TRACE(width);
        // The frame's one child fills its client area.
        frame->SetClientSize(wxSize(width, 900));
        ASSERT_TRUE(guitest::WaitFor([&] { return panel->GetSize().x == width; })) << panel->GetSize().x;
        const auto sideBySide = [&] {
            const mvx::ChoiceCtrl* signal = panel->GetChannelControls()[0].signalChoice;
            return panel->GetChannelControls()[0].scaleCtrl->GetPosition().y == signal->GetPosition().y;
        };
        ASSERT_TRUE(guitest::WaitFor([&] { return sideBySide() == (width > oneLine); }))
            << "the rows did not flow to " << width;
        // Every control whole in the panel, once the toolkit has placed
        // the windows the sizers moved.
        const auto outside = [&] {
            const wxRect room = panel->GetScreenRect();
            wxString names;
            for (const OscilloscopeControlPanel::ChannelControlInfo& c : panel->GetChannelControls())
                for (wxWindow* w : std::initializer_list<wxWindow*>{c.signalChoice, c.scaleCtrl, c.scaleSpin,
                                                                     c.positionCtrl, c.positionSpin,
                                                                     c.showChannelCheckBox})
                    if (w->GetScreenRect().GetRight() > room.GetRight() || w->GetSize().x + 1 < w->GetBestSize().x)
                        names << w->GetName() << " ";
            return names;
        };
        EXPECT_TRUE(guitest::WaitFor([&] { return outside().empty(); })) << "cut: " << outside();
    }
}

TEST_F(ControlPanelTest, TimePerDivisionSpinsStopAtTheWholeRecording) {
    Make(2001);
    // The ten divisions show all 20 s: coarser is refused.
    Spin(ID_SCOPE_TIME_PER_DIV_SPIN, true);
    EXPECT_DOUBLE_EQ(Model().GetTimePerDiv(), 2);
    Spin(ID_SCOPE_TIME_PER_DIV_SPIN, false);
    EXPECT_DOUBLE_EQ(Model().GetTimePerDiv(), 1);
    Spin(ID_SCOPE_TIME_PER_DIV_SPIN, true);
    EXPECT_DOUBLE_EQ(Model().GetTimePerDiv(), 2);

    struct Case {
        double typed;
        double shown;
        const char* unit;
        double seconds;
    };
    const Case cases[] = {{0.0005, 0.001, "s/div", 0.001}, {50000, 0.5, "d/div", 43200}};
    for (const Case& c : cases) {
        panel->GetTimePerDivCtrl()->SetUnit("s/div");
        Typed(panel->GetTimePerDivCtrl(), c.typed);
        EXPECT_DOUBLE_EQ(panel->GetTimePerDivCtrl()->GetValue(), c.shown) << c.typed;
        EXPECT_EQ(panel->GetTimePerDivCtrl()->GetUnit(), c.unit) << c.typed;
        EXPECT_DOUBLE_EQ(Model().GetTimePerDiv(), c.seconds) << c.typed;
    }
}

TEST_F(ControlPanelTest, TimePositionStaysWithinTheRecording) {
    Make(2001);
    Spin(ID_SCOPE_TIME_PER_DIV_SPIN, false);  // 1 s/div
    EXPECT_DOUBLE_EQ(Model().GetTimePosition(), -5) << "the centre of the old window stays";
    Spin(ID_SCOPE_TIME_POSITION_SPIN, true);
    EXPECT_DOUBLE_EQ(Model().GetTimePosition(), -4);
    Typed(panel->GetTimePositionCtrl(), 3);
    EXPECT_DOUBLE_EQ(Model().GetTimePosition(), 0) << "never after the start";
    Typed(panel->GetTimePositionCtrl(), -50);
    EXPECT_DOUBLE_EQ(Model().GetTimePosition(), -10) << "the end stays in view";
    Spin(ID_SCOPE_TIME_POSITION_SPIN, true);
    EXPECT_DOUBLE_EQ(Model().GetTimePosition(), -9);
}

TEST_F(ControlPanelTest, AcquisitionFitsTheCapacity) {
    Make(501, 393216);
    panel->GetSampleIntervalCtrl()->SetValue(0.02);
    panel->GetDurationCtrl()->SetUnit("s");
    panel->GetDurationCtrl()->SetValue(10);
    EXPECT_EQ(panel->GetExpectedSampleCount(), 501u);
    // Four days at 0.02 s: the interval climbs to 1 s, where 345601 fit.
    panel->GetDurationCtrl()->SetUnit("d");
    Typed(panel->GetDurationCtrl(), 4);
    EXPECT_DOUBLE_EQ(panel->GetSampleIntervalSeconds(), 1.0);
    EXPECT_EQ(panel->GetExpectedSampleCount(), 345601u);
    // A finer interval brings the duration down the rows instead.
    Typed(panel->GetSampleIntervalCtrl(), 0.02);
    EXPECT_DOUBLE_EQ(panel->GetDurationSeconds(), 7200);
    EXPECT_LE(panel->GetExpectedSampleCount(), 393216u);
}

TEST_F(ControlPanelTest, TriggerSourceSetsTheThreshold) {
    Make(10);
    panel->SelectTrigger(5);  // "LockState"
    EXPECT_TRUE(panel->GetThresholdCtrl()->IsEnabled());
    EXPECT_EQ(panel->GetThresholdCtrl()->GetUnit(), "");
    EXPECT_DOUBLE_EQ(Model().GetTriggerThreshold(), 0.2);
    EXPECT_EQ(Model().GetTriggerSource(), 5);
    panel->SelectTrigger(3);
    EXPECT_EQ(panel->GetThresholdCtrl()->GetUnit(), "V");
    panel->SelectTrigger(0);  // "FreeRun"
    EXPECT_FALSE(panel->GetThresholdCtrl()->IsEnabled());
    EXPECT_EQ(Model().GetTriggerSource(), 0);
}

TEST_F(ControlPanelTest, ChannelWithoutSignalIsDisabledAndScalesStepOneTwoFive) {
    Make(10);
    const auto& channels = panel->GetChannelControls();
    ASSERT_EQ(channels.size(), 4u);
    EXPECT_FALSE(channels[2].scaleCtrl->IsEnabled());
    EXPECT_FALSE(channels[2].showChannelCheckBox->IsEnabled());
    EXPECT_FALSE(channels[2].showChannelCheckBox->GetValue());
    EXPECT_TRUE(channels[0].scaleCtrl->IsEnabled());
    EXPECT_EQ(channels[0].scaleCtrlId, 6065);
    EXPECT_EQ(channels[3].showChannelCheckBoxId, 6087);

    struct Step {
        double from;
        bool up;
        double to;
    };
    const Step steps[] = {{1, false, 0.5}, {0.5, false, 0.2}, {5, true, 10}};
    for (const Step& s : steps) {
        panel->SetChannelScale(s.from, 0);
        Spin(channels[0].scaleSpinId, s.up);
        EXPECT_DOUBLE_EQ(Model().GetScalePerDiv(0), s.to) << s.from;
    }
    panel->SetChannelScale(-3, 0);
    EXPECT_DOUBLE_EQ(Model().GetScalePerDiv(0), 1.0);
    panel->SetChannelScale(std::nan(""), 0);
    EXPECT_DOUBLE_EQ(Model().GetScalePerDiv(0), 1.0) << "a value that is no number keeps the old scale";
    panel->SetChannelPosition(7, 0);
    EXPECT_DOUBLE_EQ(Model().GetPosition(0), 5);
    Spin(channels[0].positionSpinId, false);
    EXPECT_DOUBLE_EQ(Model().GetPosition(0), 4.5);
    panel->SetChannelPosition(std::nan(""), 0);
    EXPECT_DOUBLE_EQ(Model().GetPosition(0), 4.5);
}

TEST_F(ControlPanelTest, FollowsAZoomMadeOnTheModel) {
    Make(2001);
    Model().SetTimePerDiv(360);
    Model().SetTimePosition(-2);
    panel->FollowModelTimeAxis();
    EXPECT_DOUBLE_EQ(panel->GetTimePerDivCtrl()->GetValue(), 0.1);
    EXPECT_EQ(panel->GetTimePerDivCtrl()->GetUnit(), "h/div");
    EXPECT_DOUBLE_EQ(panel->GetTimePositionCtrl()->GetValue(), -2);
    EXPECT_DOUBLE_EQ(panel->GetTimePerDivSeconds(), 360);
}

// A zoom made on the diagram shows in the panel with the idle pass after
// its event, not with a timer that wakes the program five times a second.
TEST_F(ControlPanelTest, ShowsAZoomOnTheModelAtTheNextIdlePass) {
    // As in the program, where idle events reach only the windows that ask.
    mvx::SendIdleEventsOnlyWhereAsked();
    struct AllIdleAgain {
        ~AllIdleAgain() { wxIdleEvent::SetMode(wxIDLE_PROCESS_ALL); }
    } allIdleAgain;
    Make(2001);
    Model().SetTimePerDiv(360);
    Model().SetTimePosition(-2);
    wxTheApp->ProcessIdle();
    EXPECT_DOUBLE_EQ(panel->GetTimePerDivCtrl()->GetValue(), 0.1);
    EXPECT_EQ(panel->GetTimePerDivCtrl()->GetUnit(), "h/div");
    EXPECT_DOUBLE_EQ(panel->GetTimePositionCtrl()->GetValue(), -2);
}

}  // namespace
