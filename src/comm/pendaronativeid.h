#pragma once

// Native ids of the second drive family: group << 16 | index, except that
// its parameters (group 2) are numbered up to 4000 instead of 1024.

#include <cstdint>

namespace Pendaro {

// Group 2: 0x20000 + index for an index below 4000, else 0.
uint32_t MakeNativeId(uint32_t group, uint32_t index);

}  // namespace Pendaro
