#pragma once

// The device name as the drive keeps it: one parameter per character,
// characters 0-9 in kDeviceNameCharacter0 to 9 and characters 10-19 in
// kDeviceNameCharacter10 to 19. The document joins them into one text and splits the text again.

#include "comm/driveids.h"

#include <cstddef>
#include <cstdint>

inline constexpr size_t kDeviceNameLength = 20;

// The parameter of the character at that position (0 to 19).
constexpr uint32_t DeviceNameCharacterId(size_t position) {
    return position < 10 ? SPF::Id::kDeviceNameCharacter0 + static_cast<uint32_t>(position)
                         : SPF::Id::kDeviceNameCharacter10 + static_cast<uint32_t>(position - 10);
}
