#pragma once

#include <cstdint>

namespace Pendaro {
namespace Id {
constexpr uint32_t kOutputSpeed = 0x6000A;
}  // namespace Id
}  // namespace Pendaro
