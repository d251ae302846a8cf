// bench-libs: gui
// Redrawing the utilisation view's charts: one pie chart of seven labelled
// slices and six bar charts of seven labelled categories, each 600 x 350
// pixels, drawn anew into a memory bitmap, as a chart draws its picture
// once its data or size have changed (a repaint with unchanged data only
// copies that picture). The goal: all seven within one frame of 16 ms
// ("frame_ms" is the time of one redraw of all seven). Needs an X display
// (scripts/with-x).
#include "benchtoolkit.h"
#include "gui/barchart.h"
#include "gui/piechart.h"

#include <benchmark/benchmark.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

const wxSize kChartSize(600, 350);

const wxColour kColours[] = {{247, 70, 74}, {70, 191, 189}, {245, 242, 66}, {148, 159, 177},
                             {77, 83, 96},  {66, 84, 245},  {245, 144, 66}};

std::vector<wxString> ClassLabels() {
    std::vector<wxString> labels;
    for (int k = 0; k < 7; ++k) labels.push_back(wxString::Format(L"%d - %d %% rated current", k * 20, k * 20 + 20));
    return labels;
}

void BM_PieAndSixBarCharts(benchmark::State& state) {
    if (!StartBenchToolkit()) {
        state.SkipWithError("no display for the toolkit (run it with scripts/with-x)");
        return;
    }
    const std::vector<wxString> labels = ClassLabels();
    std::vector<wxChartSliceData> slices;
    for (int k = 0; k < 7; ++k) slices.emplace_back(3600.0 * (k + 1), kColours[k], labels[k]);
    std::vector<wxChartsCategoricalData> bars;
    for (int c = 0; c < 6; ++c) {
        wxChartsCategoricalData data(labels);
        std::vector<double> values;
        for (int k = 0; k < 7; ++k) values.push_back(1000.0 * (k + c + 1));
        data.AddDataset(std::make_shared<wxChartsDoubleDataset>(L"Motornennstrom", values));
        bars.push_back(data);
    }
    wxBitmap bitmap(kChartSize, 24);
    wxMemoryDC dc(bitmap);
    dc.SetFont(*wxNORMAL_FONT);
    std::vector<double> frames;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        wxPieChartCtrl::Draw(slices, dc, kChartSize, *wxWHITE, *wxBLACK);
        for (const wxChartsCategoricalData& data : bars)
            wxBarChartCtrl::Draw(data, dc, kChartSize, *wxWHITE, *wxBLACK);
        frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(frames.begin(), frames.end());
    state.counters["frame_ms"] = frames.empty() ? 0 : frames[frames.size() / 2];
    state.counters["frame_ms_max"] = frames.empty() ? 0 : frames.back();
}
BENCHMARK(BM_PieAndSixBarCharts)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(50);

}  // namespace
