// bench-libs: scope
// The oscilloscope while it records: rows of four channels arrive every
// 20 ms, the diagram redraws on its 100 ms timer and the live control
// panel follows the model on its 200 ms timer. "core_percent" is the work
// of one second of recording as a share of one core (goal at most 5 %),
// measured from a minute-long recording's middle on. "frame_ms" is one
// refresh (rows in, diagram and panel) of a recording that already holds
// 393,216 samples (goal one frame, 16 ms). Needs an X display
// (scripts/with-x).
#include "benchtoolkit.h"
#include "core/scopedata.h"
#include "core/scoperawdata.h"
#include "scope/oscilloscopecontrolpanelonline.h"
#include "scope/oscilloscopediagrampanel.h"

#include <benchmark/benchmark.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr uint32_t kCapacity = 393216;
constexpr uint32_t kChannels = 4;
constexpr uint64_t kStart = 134000000000000000ull;
constexpr uint64_t kStep = 200000;  // 20 ms in 100 ns units
constexpr int kRowsPerRefresh = 5;  // 100 ms of rows
constexpr int kRefreshesPerSecond = 10;

struct Live {
    std::unique_ptr<mv::ScopeRawData> raw;
    std::unique_ptr<mvx::ScopeData> data;
    wxFrame* frame = nullptr;
    OscilloscopeDiagramPanel* diagram = nullptr;
    OscilloscopeControlPanelOnline* panel = nullptr;
    uint32_t rows = 0;

    void AddRows(int n) {
        std::vector<double> row(kChannels);
        for (int i = 0; i < n; ++i, ++rows) {
            for (uint32_t c = 0; c < kChannels; ++c)
                row[c] = 50 * std::sin(rows * 0.01 * (c + 1)) + (rows % 7) - 3;
            raw->AddSamplesWithStamp(row, kStart + uint64_t(rows) * kStep);
        }
    }
};

// A recording of `rows` samples running, a minute long, in a frame with
// the live panel beside the diagram as the oscilloscope frame has them.
std::unique_ptr<Live> MakeLive(uint32_t rows, bool rollMode) {
    auto live = std::make_unique<Live>();
    live->raw = std::make_unique<mv::ScopeRawData>(kCapacity, kChannels, true);
    live->raw->SetInvalidID(0);
    live->data = std::make_unique<mvx::ScopeData>(live->raw.get());
    mvx::ScopeData& m = *live->data;
    for (uint32_t c = 0; c < kChannels; ++c) {
        m.SetChannelID(c, int32_t(c + 1));
        m.SetChannelInfo(c, ScopeChannelInfo(wxString::Format("ch%u", c), "V", 2, *wxRED));
        m.SetScalePerDiv(20, c);
    }
    m.SetSampleInterval(0.02);
    m.SetDuration(rollMode ? 7864.32 : 60.0);
    m.SetRollMode(rollMode);
    m.SetState(mvx::ScopeData::Running);
    live->frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(1400, 800));
    live->panel = new OscilloscopeControlPanelOnline(&m, nullptr, live->frame, "OscilloscopeControlPanelOnline");
    live->diagram = new OscilloscopeDiagramPanel(&m, nullptr, live->frame);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(live->panel, 0, wxEXPAND);
    sizer->Add(live->diagram, 1, wxEXPAND);
    live->frame->SetSizer(sizer);
    live->panel->Show();
    live->frame->Layout();
    // The frame is never shown: the diagram gets its size by hand, as on
    // a screen beside the panel.
    live->diagram->SetSize(1000, 800);
    wxBitmap probe;
    live->diagram->CreateBitmap(probe);
    for (uint32_t done = 0; done < rows; done += 4096) {
        live->AddRows(int(std::min<uint32_t>(4096, rows - done)));
        m.Update();
    }
    m.SetTimePerDiv(rollMode ? 1000 : 6);
    return live;
}

// One diagram refresh: the rows of 100 ms in, the model updated and drawn.
void Refresh(Live& live, wxDC& dc) {
    live.AddRows(kRowsPerRefresh);
    live.diagram->Draw(dc);
}

void BM_LiveRecordingOneSecond(benchmark::State& state) {
    if (!StartBenchToolkit()) {
        state.SkipWithError("no display for the toolkit (run it with scripts/with-x)");
        return;
    }
    // Half a minute of 20 ms rows recorded.
    std::unique_ptr<Live> live = MakeLive(1500, false);
    wxBitmap bitmap(live->diagram->GetClientSize(), 24);
    wxMemoryDC dc(bitmap);
    std::vector<double> seconds;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int r = 0; r < kRefreshesPerSecond; ++r) {
            Refresh(*live, dc);
            if (r % 2 == 1)
                live->panel->Tick();
        }
        seconds.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(seconds.begin(), seconds.end());
    const double median = seconds.empty() ? 0 : seconds[seconds.size() / 2];
    state.counters["core_percent"] = median / 1000.0 * 100.0;
    state.counters["samples_end"] = live->data->GetSampleCount();
    live->frame->Destroy();
}
BENCHMARK(BM_LiveRecordingOneSecond)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30);

void BM_LiveRefreshFullRecording(benchmark::State& state) {
    if (!StartBenchToolkit()) {
        state.SkipWithError("no display for the toolkit (run it with scripts/with-x)");
        return;
    }
    // Full: in roll mode the oldest rows give way to the new ones.
    std::unique_ptr<Live> live = MakeLive(kCapacity, true);
    wxBitmap bitmap(live->diagram->GetClientSize(), 24);
    wxMemoryDC dc(bitmap);
    std::vector<double> frames;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        Refresh(*live, dc);
        live->panel->Tick();
        frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(frames.begin(), frames.end());
    state.counters["frame_ms"] = frames.empty() ? 0 : frames[frames.size() / 2];
    state.counters["frame_ms_max"] = frames.empty() ? 0 : frames.back();
    state.counters["samples"] = live->data->GetSampleCount();
    live->frame->Destroy();
}
BENCHMARK(BM_LiveRefreshFullRecording)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30);

}  // namespace
