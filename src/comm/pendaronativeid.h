#pragma once

// Native ids of the second drive family: group << 16 | index, except that
// its parameters (group 2) are numbered up to 4000 instead of 1024.

#include "comm/driveids.h"

#include <cstdint>

namespace Pendaro {

namespace Id {
constexpr uint32_t Parameter(uint32_t index) { return SPF::ComposeNativeId(SPF::Group::kParameter, index); }

// The parameters that a drive of each variant keeps to itself: never
// written to it, nor taken over from a file.
inline constexpr uint32_t kVariantAUnwritten[] = {Parameter(0x0E), Parameter(0x25)};
inline constexpr uint32_t kVariantBUnwritten[] = {Parameter(0x72), Parameter(0xF0), Parameter(0x276)};
// Listed by variant B in the editor's filter group 1 when it may be read.
constexpr uint32_t kVariantBGroup1Extra = Parameter(0x195);
}  // namespace Id

// Group 2: 0x20000 + index for an index below 4000, else 0.
uint32_t MakeNativeId(uint32_t group, uint32_t index);

}  // namespace Pendaro
