#pragma once

// Windows file times: unsigned 64-bit counts of 100-ns intervals since
// 1601-01-01 UTC. Scope rows and recordings carry them as time stamps.

#include <wx/datetime.h>

#include <cstdint>

namespace mv {

// 100-ns intervals between 1601-01-01 and the Unix epoch 1970-01-01.
constexpr uint64_t kFileTimeUnixEpoch = 116444736000000000ull;

// The current system time as a file time.
uint64_t GetFileTimeNow();

}  // namespace mv

namespace mvx {

// The file time as local calendar time (current time-zone rules), to the
// millisecond; wxInvalidDateTime when it cannot be converted (such as a
// value with the top bit set, which Windows refuses too).
wxDateTime FileTimeToDateTime(uint32_t lowWord, uint32_t highWord);
wxDateTime FileTimeToDateTime(uint64_t fileTime);

}  // namespace mvx
