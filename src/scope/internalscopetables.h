#pragma once

// The drive's own oscilloscope: the signals it records, the layout of its
// sample memory (five buffers of 2000 values, the time base first, read in
// pages of 16 values) and the reorder of its ring into time order, kept
// apart from the panel so that the arithmetic can be checked alone.

#include "comm/driveids.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace internalscope {

struct Signal {
    const wchar_t* name;
    const wchar_t* unit;
};

// Row i is the signal with the native id SPF::Id::kFirstScopeSignal + i.
std::span<const Signal> SignalTable();

constexpr uint32_t kBufferCount = 5;                            // the time base and four channels
constexpr uint32_t kBufferValues = 2000;                        // 8000 bytes of 32-bit floats
constexpr uint32_t kPageValues = 16;                            // a 64-byte page
constexpr uint32_t kBufferPages = kBufferValues / kPageValues;  // 125
constexpr uint32_t kChannels = kBufferCount - 1;

using Buffer = std::array<float, kBufferValues>;
using Buffers = std::array<Buffer, kBufferCount>;

struct Row {
    std::vector<double> values;  // one per used channel, in channel order
    uint64_t stamp;              // 100 ns units
};

// The rows of a finished read, oldest first: the ring starts at
// `ringIndex` and wraps to 0. The time stamps count from `startStamp` by
// the time base's distance to its value at the ring's start, which the
// drive gives in units of 0.1 s (times 1,000,000 makes 100 ns). A ring
// index outside the buffers is refused (false, no rows): the drive's data
// cannot be put in order then.
bool ReorderRing(const Buffers& buffers, uint32_t ringIndex, const std::array<bool, kChannels>& used,
                 uint64_t startStamp, std::vector<Row>& rows);

}  // namespace internalscope
