// bench-libs: core
// The two scope paths that must keep up with a full recording: rows
// through the store into the record buffer, and a whole recording turned
// into pixel points.
#include "core/scopedata.h"

#include <benchmark/benchmark.h>

namespace {

constexpr uint32_t kRows = 1000000;
constexpr uint32_t kChannels = 8;
constexpr uint64_t kStart = 133000000000000000ull;

void ConfigureChannels(mv::ScopeRawData& raw) {
    for (uint32_t c = 0; c < kChannels; ++c)
        raw.SetChannelID(c, int32_t(c + 1));
}

// 1,000,000 rows of 8 channels appended to the input queue and moved into
// the record buffer in batches of 1,000, as the GUI timer does.
void BM_StoreAppendAndTransfer(benchmark::State& state) {
    mv::ScopeRawData raw(kRows, kChannels, true);
    ConfigureChannels(raw);
    std::vector<double> row(kChannels);
    for (auto _ : state) {
        raw.Clear();
        for (uint32_t r = 0; r < kRows; ++r) {
            for (uint32_t c = 0; c < kChannels; ++c)
                row[c] = double(r + c);
            raw.AddSamplesWithStamp(row, kStart + uint64_t(r) * 10000);
            if (r % 1000 == 999)
                raw.Transfer(false);
        }
        raw.Transfer(false);
        benchmark::DoNotOptimize(raw.GetRecordedCount());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// A 1,000,000-row recording converted into pixel points for a diagram
// 1,000 pixels wide; the time base changes each round, so every point is
// recomputed.
void BM_RecordingToPixelPoints(benchmark::State& state) {
    mv::ScopeRawData raw(kRows, kChannels, false);
    ConfigureChannels(raw);
    std::vector<double> row(kChannels);
    for (uint32_t r = 0; r < kRows; ++r) {
        for (uint32_t c = 0; c < kChannels; ++c)
            row[c] = double(r % 1000) / 100.0 - c;
        raw.GetRecordBuffer().AddRow(row, kStart + uint64_t(r) * 10000);
    }
    mvx::ScopeData data(&raw);
    data.SetDiagramSize(1000, 400);
    bool toggle = false;
    for (auto _ : state) {
        toggle = !toggle;
        data.SetTimePerDiv(toggle ? 1.0 : 2.0);
        data.SetPosition(toggle ? 0.5 : 0.0, 0);
        for (uint32_t c = 0; c < kChannels; ++c)
            data.SetScalePerDiv(toggle ? 2.0 : 1.0, c);
        benchmark::DoNotOptimize(data.Update());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

}  // namespace

BENCHMARK(BM_StoreAppendAndTransfer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordingToPixelPoints)->Unit(benchmark::kMillisecond);
