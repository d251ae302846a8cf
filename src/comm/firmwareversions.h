#pragma once

// The firmware versions from which a main-family drive behaves otherwise,
// each named once. A drive reports its version as major << 16 | minor,
// the minor in hundredths: 1.30 is 0x1001E.

#include <cstdint>

namespace SPF {

constexpr int32_t FirmwareVersion(int32_t major, int32_t minor) { return major << 16 | minor; }

namespace Firmware {
constexpr int32_t kVersion1_10 = FirmwareVersion(1, 10);
constexpr int32_t kVersion1_20 = FirmwareVersion(1, 20);
constexpr int32_t kVersion1_30 = FirmwareVersion(1, 30);
constexpr int32_t kVersion3_05 = FirmwareVersion(3, 5);
constexpr int32_t kVersion3_67 = FirmwareVersion(3, 67);
constexpr int32_t kVersion3_70 = FirmwareVersion(3, 70);
constexpr int32_t kVersion3_86 = FirmwareVersion(3, 86);
constexpr int32_t kVersion3_88 = FirmwareVersion(3, 88);
constexpr int32_t kVersion3_90 = FirmwareVersion(3, 90);
}  // namespace Firmware

}  // namespace SPF
