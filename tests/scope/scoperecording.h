#pragma once

// A known recording for the oscilloscope tests: channel 0 a square wave
// of +1 and -1 that changes every 100 samples, channel 1 a ramp, channels
// 2 and 3 unused; one sample every 10 ms from a fixed start.

#include "core/scopedata.h"
#include "core/scoperawdata.h"

#include <memory>
#include <vector>

namespace scopetest {

constexpr uint64_t kStart = 134000000000000000ull;  // 100 ns units
constexpr uint64_t kStep = 100000;                  // 10 ms

inline double Square(uint32_t s) { return (s / 100) % 2 == 0 ? 1.0 : -1.0; }
inline double Ramp(uint32_t s) { return s * 0.25; }

struct Recording {
    std::unique_ptr<mv::ScopeRawData> raw;
    std::unique_ptr<mvx::ScopeData> data;
};

inline Recording MakeRecording(uint32_t samples, uint32_t capacity = 0) {
    Recording r;
    r.raw = std::make_unique<mv::ScopeRawData>(capacity ? capacity : samples, 4, true);
    r.raw->SetInvalidID(0);
    r.data = std::make_unique<mvx::ScopeData>(r.raw.get());
    r.data->SetChannelID(0, 11);
    r.data->SetChannelID(1, 12);
    r.data->SetChannelInfo(0, ScopeChannelInfo(L"Speed", L"Hz", 1, wxColour(224, 0, 0)));
    r.data->SetChannelInfo(1, ScopeChannelInfo(L"Current", L"", 2, wxColour(0, 0, 255)));
    std::vector<double> row(4);
    for (uint32_t s = 0; s < samples; ++s) {
        row = {Square(s), Ramp(s), 0.0, 0.0};
        r.raw->AddSamplesWithStamp(row, kStart + s * kStep);
    }
    r.data->SetSampleInterval(0.01);
    r.data->SetScalePerDiv(0.5, 0);
    r.data->SetScalePerDiv(50, 1);
    r.data->Update();
    r.data->SetState(mvx::ScopeData::Stopped);
    r.data->SetTimePerDiv(1.0);
    r.data->SetTimePosition(0);
    return r;
}

}  // namespace scopetest
