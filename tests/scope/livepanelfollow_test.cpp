// The live panel over a recording that grows while it runs: the time axis
// keeps the newest sample between the last division line and the right
// edge, a step of the time position toward the start ends that, and the
// roll mode cannot change once the model holds samples.

#include "scope/oscilloscopecontrolpanelonline.h"

#include "core/scopedata.h"
#include "core/scoperawdata.h"
#include "scoperecording.h"
#include "support/guitest.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/config.h>
#include <wx/frame.h>
#include <wx/spinbutt.h>

#include <cmath>
#include <vector>

namespace {

using Panel = OscilloscopeControlPanelOnline;

class LivePanelFollow : public ::testing::Test {
protected:
    void SetUp() override {
        wxConfigBase::Get()->DeleteGroup("/LastRun/Wnd/OscilloscopeControlPanelOnline");
        // 30 s recorded at 10 ms of a minute-long recording.
        recording = scopetest::MakeRecording(3000, 12000);
        Model().SetDuration(60);
        Model().SetState(mvx::ScopeData::Running);
        frame = new wxFrame(nullptr, wxID_ANY, "panel", wxPoint(20, 20), wxSize(400, 700));
        panel = new Panel(&Model(), nullptr, frame, "OscilloscopeControlPanelOnline");
        panel->Show();
        frame->Show();
        guitest::Yield();
    }
    void TearDown() override {
        if (frame)
            frame->Destroy();
        guitest::Yield();
    }
    mvx::ScopeData& Model() { return *recording.data; }
    // `seconds` more of the recording, as the communication thread adds them.
    void Record(double seconds) {
        std::vector<double> row(4);
        for (int n = 0; n < int(seconds * 100); ++n, ++recorded) {
            row = {scopetest::Square(recorded), scopetest::Ramp(recorded), 0.0, 0.0};
            recording.raw->AddSamplesWithStamp(row, scopetest::kStart + recorded * scopetest::kStep);
        }
        Model().Update();
    }
    void Spin(int id, bool up) {
        wxSpinEvent event(up ? wxEVT_SPIN_UP : wxEVT_SPIN_DOWN, id);
        event.SetEventObject(panel);
        panel->GetEventHandler()->ProcessEvent(event);
    }
    // The newest sample lies between the last division line and the edge.
    ::testing::AssertionResult NewestInView() {
        const double newest = Model().GetRecordedDuration();
        const double line = Model().GetLastDivisionTime();
        const double end = Model().GetTimeAxisEnd();
        if (newest >= line - 1e-9 && newest <= end + 0.05)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "newest sample at " << newest << " s, last line " << line
                                             << " s, edge " << end << " s";
    }

    scopetest::Recording recording;
    uint32_t recorded = 3000;
    wxFrame* frame = nullptr;
    Panel* panel = nullptr;
};

TEST_F(LivePanelFollow, TheNewestSampleStaysInViewUntilTheTimePositionStepsBack) {
    panel->Tick();
    EXPECT_TRUE(panel->IsFollowingLatest()) << "a running recording follows its newest sample";
    // Down to 1 s per division: each step keeps the newest sample in view.
    for (int step = 0; step < 10 && Model().GetTimePerDiv() > 1.0; ++step) {
        Spin(ID_SCOPE_TIME_PER_DIV_SPIN, false);
        EXPECT_TRUE(NewestInView()) << Model().GetTimePerDiv() << " s per division";
    }
    ASSERT_DOUBLE_EQ(Model().GetTimePerDiv(), 1.0);
    // The window moves by whole divisions.
    for (double more : {0.5, 4.0, 7.3}) {
        SCOPED_TRACE(testing::Message() << more << " s more");
        Record(more);
        panel->Tick();
        EXPECT_TRUE(NewestInView());
        EXPECT_DOUBLE_EQ(Model().GetTimePosition(), std::floor(Model().GetTimePosition()));
    }

    // One step toward the start: the window stays there while the
    // recording goes on.
    Spin(ID_SCOPE_TIME_POSITION_SPIN, true);
    EXPECT_FALSE(panel->IsFollowingLatest());
    const double position = Model().GetTimePosition();
    Record(5.0);
    panel->Tick();
    EXPECT_DOUBLE_EQ(Model().GetTimePosition(), position);
    EXPECT_FALSE(NewestInView());
}

TEST_F(LivePanelFollow, RollModeStaysAsItWasWhileTheModelHoldsSamples) {
    const bool before = Model().GetRollMode();
    panel->GetRollModeCheckBox()->SetValue(before);
    panel->SetRollMode(!before);
    EXPECT_EQ(Model().GetRollMode(), before);
    EXPECT_EQ(panel->GetRollModeCheckBox()->GetValue(), before) << "the check box falls back";
}

}  // namespace
