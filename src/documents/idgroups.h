#pragma once

// The groups of native ids (id >> 16) that the documents look at, for both
// drive families.

#include <cstdint>

namespace idgroup {

inline constexpr uint32_t kParameter = 2;
inline constexpr uint32_t kDeviceInfo = 5;
inline constexpr uint32_t kActualValue = 6;
inline constexpr uint32_t kInternalValue = 7;
inline constexpr uint32_t kMmi = 14;
inline constexpr uint32_t kLutHeader = 24;
inline constexpr uint32_t kLutData = 25;
inline constexpr uint32_t kUtilization = 30;

constexpr uint32_t Of(uint32_t id) { return id >> 16; }
constexpr uint32_t FirstId(uint32_t group) { return group << 16; }

}  // namespace idgroup
