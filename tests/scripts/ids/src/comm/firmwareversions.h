#pragma once

#include <cstdint>

namespace SPF {
namespace Firmware {
constexpr int32_t kVersion1_30 = 0x1001E;
}  // namespace Firmware
}  // namespace SPF
