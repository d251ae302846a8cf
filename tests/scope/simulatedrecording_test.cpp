// A recording of the simulated drive made and saved as the program does it:
// the document starts a recording of output frequency, set point, motor
// current and DC link voltage, the drive is started, ramps up and trips
// (its release is taken away), the recording is stopped and saved
// as an oscilloscope file; opened again, it shows in the oscilloscope frame.
// With KESTRO_SAVE_SCOPE_RECORDING set to a path, the file is kept there
// too (that is how resources/simulated-drive.kstscope is made).

#include "comm/kestrosimulator.h"
#include "controls/graphsfixture.h"
#include "core/scopedata.h"
#include "documents/kestrodocumentkinds.h"
#include "scope/oscilloscopecontrolpanel.h"
#include "scope/oscilloscopediagrampanel.h"
#include "scope/oscilloscopeframe.h"
#include "scope/scopeids.h"
#include "shell/valuestyles.h"

#include <gtest/gtest.h>

#include <wx/display.h>
#include <wx/filefn.h>
#include <wx/menu.h>
#include <wx/weakref.h>

#include <algorithm>
#include <cstdlib>

namespace {

using graphstest::ItemsOnSimulator;
using State = mvx::ScopeData::AcquisitionState;

constexpr uint32_t kSetpoint = 0x6004E;

struct Channel {
    uint32_t id;
    const wchar_t* name;
    const wchar_t* unit;
    double scale;
};
const Channel kChannels[] = {
    {graphstest::kFrequency, L"Output frequency", L"Hz", 10},
    {kSetpoint, L"Frequency set point", L"Hz", 10},
    {graphstest::kMotorCurrent, L"Motor current", L"A", 0.5},
    {graphstest::kDcLinkVoltage, L"DC link voltage", L"V", 100},
};

class SimulatedRecording : public ItemsOnSimulator {};

double Largest(const mvx::ScopeData& m, uint32_t c) {
    double v = -1e300;
    for (uint32_t s = m.GetFirstIndex(); s <= m.GetLastIndex(); ++s)
        v = std::max(v, m.GetSampleValue(c, s));
    return v;
}

TEST_F(SimulatedRecording, StartRampAndTripSavedAndOpenedAgain) {
    InverterDocument* drive = Simulator();
    ASSERT_TRUE(drive && drive->IsConnectionOpen());
    mvx::ScopeData* model = drive->GetScopeModel(scopeid::kModelRows, scopeid::kModelChannels);
    ASSERT_NE(model, nullptr);
    for (uint32_t c = 0; c < 4; ++c) {
        model->SetChannelID(c, int32_t(kChannels[c].id));
        model->SetChannelInfo(c, ScopeChannelInfo(kChannels[c].name, kChannels[c].unit, 1, GetChannelColour(int(c))));
        model->SetScalePerDiv(kChannels[c].scale, c);
    }
    model->SetSampleInterval(0.05);
    model->SetComment(L"Simulated drive: start, ramp to 50 %, trip");
    KestroSimulator& sim = KestroSimulator::Instance();
    ASSERT_EQ(drive->RunScopeCommand(InverterDocument::ScopeStart, 20000, 50, 0, 0, 0), 0);
    ASSERT_TRUE(guitest::WaitFor([&] { return model->GetState() == State::Running; }, 20000)) << "no start";
    // Idle first, then the start: the set point steps, the output ramps.
    ASSERT_TRUE(guitest::WaitFor([&] { model->Update(); return model->GetSampleCount() >= 20; }, 20000));
    sim.SetSetpoint(50);
    sim.SetRelease(true);
    sim.SetRun(true);
    ASSERT_TRUE(guitest::WaitFor([&] { model->Update(); return model->GetSampleCount() >= 180; }, 30000));
    // The trip: the release goes and the output stops at once. The
    // recording is stopped before the drive, left without release, begins
    // its own demonstration cycle a second later.
    sim.SetRelease(false);
    sim.SetRun(false);
    ASSERT_TRUE(guitest::WaitFor([&] { model->Update(); return model->GetSampleCount() >= 195; }, 30000));
    drive->StopScope();
    ASSERT_TRUE(guitest::WaitFor([&] { return model->GetState() == State::Stopped; }, 30000))
        << "the recording did not stop";
    ASSERT_GE(model->GetSampleCount(), 190u);
    EXPECT_LT(model->GetSampleValue(0, model->GetLastIndex()), Largest(*model, 0) / 2) << "it ramped down";
    EXPECT_GT(Largest(*model, 0), 1.0) << "the output frequency ramped up";
    EXPECT_NEAR(model->GetSampleValue(0, model->GetFirstIndex()), 0.0, 0.5) << "it started at rest";

    const std::string dir = testenv::MakeTempDir();
    const wxString path = wxString::FromUTF8(dir + "/drive.kstscope");
    ASSERT_TRUE(drive->SaveScopeFile(path));
    if (const char* keep = std::getenv("KESTRO_SAVE_SCOPE_RECORDING")) {
        ASSERT_TRUE(wxCopyFile(path, wxString::FromUTF8(keep)));
    }

    KestroOscilloscopeDocument opened;
    ASSERT_TRUE(opened.OnOpenDocument(path));
    mvx::ScopeData* back = opened.GetScopeModel(scopeid::kModelRows, scopeid::kModelChannels);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetSampleCount(), model->GetSampleCount());
    EXPECT_EQ(back->GetValidChannels().size(), 4u);
    EXPECT_EQ(back->GetComment(), model->GetComment());
    EXPECT_EQ(back->GetChannelInfo(2).GetName(), L"Motor current");

    auto* frame = new OscilloscopeFrameOffline(&opened, nullptr, nullptr, L"Oscilloscope");
    frame->Show();
    ASSERT_NE(frame->GetDiagram(), nullptr);
    EXPECT_EQ(frame->GetControlPanel()->GetName(), "OscilloscopeControlPanelOffline");
    // 3/2 as wide as high, unless the diagram would then be narrower than
    // the control panel beside it, and within the work area.
    const wxSize size = frame->GetSize();
    const int area = wxDisplay(0u).GetClientArea().width;
    EXPECT_EQ(size.x, std::min(area, std::max(size.y * 3 / 2, frame->GetMinSize().x +
                                                                  frame->GetControlPanel()->GetSize().x -
                                                                  frame->GetDiagram()->GetEffectiveMinSize().x)));
    EXPECT_FALSE(frame->GetMenuBar()->FindItem(ID_SAVE_SCOPE_DATA)) << "a file has no save item";
    EXPECT_TRUE(frame->GetMenuBar()->FindItem(ID_SCOPE_EXPORT_DATA));
    frame->SetDocument(nullptr);
    wxWeakRef<wxFrame> gone(frame);
    frame->Destroy();
    // The document outlives the frame's menu handler, which asks it.
    ASSERT_TRUE(guitest::WaitFor([&] { return !gone; }, 5000)) << "the frame stayed";
}

}  // namespace

namespace {

// The recording the program ships, as scripts/run shows it from the File
// menu: the drive at rest, the ramp, and the fall after the trip.
TEST_F(SimulatedRecording, TheShippedRecordingHoldsAStartARampAndATrip) {
    KestroOscilloscopeDocument opened;
    ASSERT_TRUE(opened.OnOpenDocument(KESTRO_BIN_DIR "/resources/simulated-drive.kstscope"));
    mvx::ScopeData* m = opened.GetScopeModel(scopeid::kModelRows, scopeid::kModelChannels);
    ASSERT_NE(m, nullptr);
    ASSERT_GE(m->GetSampleCount(), 190u);
    ASSERT_EQ(m->GetValidChannels().size(), 4u);
    const uint32_t first = m->GetFirstIndex();
    const uint32_t last = m->GetLastIndex();
    const double top = Largest(*m, 0);
    EXPECT_NEAR(m->GetSampleValue(0, first), 0.0, 0.5) << "at rest";
    EXPECT_GT(top, 10.0) << "the ramp";
    EXPECT_LT(m->GetSampleValue(0, last), top / 2) << "the fall after the trip";
    EXPECT_GT(Largest(*m, 1), 10.0) << "the set point";
}

}  // namespace
