// bench-libs: scope
// The oscilloscope viewer on a full recording (393,216 samples of four
// channels, 10 ms apart): the diagram redrawn with every point recomputed,
// a zoom step of the time axis, and the CSV export, each beside the floor
// of the same work as a plain loop over the samples. The diagram's goal is
// one frame of 16 ms ("frame_ms", the median redraw), the export's 1 s.
// Needs an X display (scripts/with-x).
#include "benchtoolkit.h"
#include "core/scopedata.h"
#include "core/scoperawdata.h"
#include "scope/oscilloscopediagrampanel.h"
#include "scope/scopecsv.h"

#include <benchmark/benchmark.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr uint32_t kSamples = 393216;
constexpr uint32_t kChannels = 4;
constexpr uint64_t kStart = 134000000000000000ull;
constexpr uint64_t kStep = 100000;  // 10 ms in 100 ns units
constexpr int kDiagramWidth = 1200;

struct Recording {
    std::unique_ptr<mv::ScopeRawData> raw;
    std::unique_ptr<mvx::ScopeData> data;
};

// A start, a ramp and noise on four channels.
Recording& FullRecording() {
    static Recording r = [] {
        Recording rec;
        rec.raw = std::make_unique<mv::ScopeRawData>(kSamples, kChannels, true);
        rec.raw->SetInvalidID(0);
        rec.data = std::make_unique<mvx::ScopeData>(rec.raw.get());
        std::vector<double> row(kChannels);
        for (uint32_t c = 0; c < kChannels; ++c) {
            rec.data->SetChannelID(c, int32_t(c + 1));
            rec.data->SetChannelInfo(c, ScopeChannelInfo(wxString::Format("ch%u", c), "V", 2, *wxRED));
            rec.data->SetScalePerDiv(20, c);
        }
        for (uint32_t s = 0; s < kSamples; ++s) {
            for (uint32_t c = 0; c < kChannels; ++c)
                row[c] = 50 * std::sin(s * 0.001 * (c + 1)) + (s % 7) - 3;
            rec.raw->AddSamplesWithStamp(row, kStart + uint64_t(s) * kStep);
            if (s % 4096 == 4095)
                rec.raw->Transfer(false);
        }
        rec.data->Update();
        rec.data->SetState(mvx::ScopeData::Stopped);
        return rec;
    }();
    return r;
}

struct Diagram {
    wxFrame* frame = nullptr;
    OscilloscopeDiagramPanel* panel = nullptr;
};

// A panel whose diagram area is kDiagramWidth pixels wide.
Diagram& TheDiagram() {
    static Diagram d = [] {
        Diagram made;
        made.frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(1400, 800));
        made.panel = new OscilloscopeDiagramPanel(FullRecording().data.get(), nullptr, made.frame);
        made.panel->SetSize(1400, 800);
        wxBitmap probe;
        made.panel->CreateBitmap(probe);
        const int extra = 1400 - made.panel->GetDiagramRect().width;
        made.panel->SetSize(kDiagramWidth + extra, 800);
        return made;
    }();
    return d;
}

void Report(benchmark::State& state, std::vector<double>& frames) {
    std::sort(frames.begin(), frames.end());
    state.counters["frame_ms"] = frames.empty() ? 0 : frames[frames.size() / 2];
    state.counters["frame_ms_max"] = frames.empty() ? 0 : frames.back();
}

// Every point recomputed (the time base moves by a hair each round), then
// reduced per column and drawn with grid, labels and bar.
void BM_DiagramFullRecording(benchmark::State& state) {
    if (!StartBenchToolkit()) {
        state.SkipWithError("no display for the toolkit (run it with scripts/with-x)");
        return;
    }
    Diagram& d = TheDiagram();
    mvx::ScopeData& m = *FullRecording().data;
    m.SetTimePosition(0);
    wxBitmap bitmap(d.panel->GetClientSize(), 24);
    wxMemoryDC dc(bitmap);
    std::vector<double> frames;
    int round = 0;
    for (auto _ : state) {
        m.SetTimePerDiv(400.0 + (++round % 2) * 1e-6);
        const auto start = std::chrono::steady_clock::now();
        d.panel->Draw(dc);
        frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["diagram_px"] = d.panel->GetDiagramRect().width;
    Report(state, frames);
}
BENCHMARK(BM_DiagramFullRecording)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(50);

// One zoom step in or out about the centre, and the redraw it causes.
void BM_DiagramZoomStep(benchmark::State& state) {
    if (!StartBenchToolkit()) {
        state.SkipWithError("no display for the toolkit (run it with scripts/with-x)");
        return;
    }
    Diagram& d = TheDiagram();
    mvx::ScopeData& m = *FullRecording().data;
    m.SetTimePerDiv(360);
    m.SetTimePosition(0);
    wxBitmap bitmap(d.panel->GetClientSize(), 24);
    wxMemoryDC dc(bitmap);
    d.panel->Draw(dc);
    std::vector<double> frames;
    int round = 0;
    for (auto _ : state) {
        const double centre = (m.GetTimeAxisStart() + m.GetTimeAxisEnd()) / 2;
        const auto start = std::chrono::steady_clock::now();
        d.panel->ZoomTime(++round % 2 ? -1 : 1, centre);
        d.panel->Draw(dc);
        frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    Report(state, frames);
}
BENCHMARK(BM_DiagramZoomStep)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(50);

// The floor: every sample turned into its pixel and kept as the column's
// minimum and maximum, in one plain loop, nothing drawn.
void BM_DiagramFloorPlainLoop(benchmark::State& state) {
    mvx::ScopeData& m = *FullRecording().data;
    std::vector<int> low(kDiagramWidth), high(kDiagramWidth);
    const int height = 700;
    const double perSecond = (kDiagramWidth - 1) / (10 * 400.0);
    for (auto _ : state) {
        for (uint32_t c = 0; c < kChannels; ++c) {
            std::fill(low.begin(), low.end(), 1 << 30);
            std::fill(high.begin(), high.end(), -(1 << 30));
            const double perUnit = (height - 1) / (10 * m.GetScalePerDiv(c));
            for (uint32_t s = 0; s < kSamples; ++s) {
                const int x = int(std::floor(0.5 + m.GetSampleTime(s) * perSecond));
                const int y = int(std::floor(height / 2 - m.GetSampleValue(c, s) * perUnit));
                if (x >= 0 && x < kDiagramWidth) {
                    low[size_t(x)] = std::min(low[size_t(x)], y);
                    high[size_t(x)] = std::max(high[size_t(x)], y);
                }
            }
        }
        benchmark::DoNotOptimize(low.data());
        benchmark::DoNotOptimize(high.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kSamples) * kChannels);
}
BENCHMARK(BM_DiagramFloorPlainLoop)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

void BM_CsvExportFullRecording(benchmark::State& state) {
    const mvx::ScopeData& m = *FullRecording().data;
    scopecsv::Format format;
    format.separator = "\t";
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string csv = scopecsv::MakeCsvBytes(m, format);
        bytes = csv.size();
        benchmark::DoNotOptimize(csv.data());
    }
    state.counters["MB"] = double(bytes) / 1e6;
}
BENCHMARK(BM_CsvExportFullRecording)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The floor: every field printed with "%f" into one byte buffer.
void BM_CsvFloorPlainLoop(benchmark::State& state) {
    const mvx::ScopeData& m = *FullRecording().data;
    std::string out;
    for (auto _ : state) {
        out.clear();
        out.reserve(size_t(kSamples) * 60);
        char field[64];
        for (uint32_t s = 0; s < kSamples; ++s) {
            out.append(field, size_t(std::snprintf(field, sizeof field, "%f", m.GetSampleTime(s))));
            for (uint32_t c = 0; c < kChannels; ++c) {
                out.push_back('\t');
                out.append(field, size_t(std::snprintf(field, sizeof field, "%f", m.GetSampleValue(c, s))));
            }
            out.push_back('\n');
        }
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_CsvFloorPlainLoop)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
