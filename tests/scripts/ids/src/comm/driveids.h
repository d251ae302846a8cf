/*
 * Puts the group into the upper 16 bits of an id and the index into the lower, so both names below
 * give 2 << 16 | 0x16E = 0x2016E.
 */
#pragma once

#include <cstdint>

namespace SPF {

constexpr uint32_t ComposeNativeId(uint32_t group, uint32_t index) { return group << 16 | index; }
constexpr uint32_t Parameter(uint32_t index) { return ComposeNativeId(2, index); }

namespace Group {
constexpr uint32_t kParameter = 2;
}  // namespace Group

namespace Id {
constexpr uint32_t kMaxFrequency = ComposeNativeId(Group::kParameter, 0x16E);
constexpr uint32_t kMaximumFrequency = Parameter(0x16E);
}  // namespace Id

}  // namespace SPF
