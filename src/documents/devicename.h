#pragma once

// The device name as the drive keeps it: one parameter per character,
// characters 0-9 in 0x20046 to 0x2004F and characters 10-19 in 0x20090 to
// 0x20099. The document joins them into one text and splits the text again.

#include <cstddef>
#include <cstdint>

inline constexpr size_t kDeviceNameLength = 20;

// The parameter of the character at that position (0 to 19).
constexpr uint32_t DeviceNameCharacterId(size_t position) {
    return position < 10 ? 0x20046 + static_cast<uint32_t>(position) : 0x20090 + static_cast<uint32_t>(position - 10);
}
