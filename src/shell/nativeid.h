#pragma once

// Native parameter ids: the group in the high 16 bits, the index in the
// low 16. A group-16 id stands for the second data-set value ("value_2")
// of the group-2 parameter with the same index.

#include <cstdint>

inline constexpr uint32_t kDataSet2Group = 16;

constexpr uint32_t MakeNativeId(uint32_t group, uint32_t index) { return (group << 16) + (index & 0xFFFF); }

constexpr uint32_t ChangeNativeIdGroup(uint32_t id, uint32_t fromGroup, uint32_t toGroup) {
    return (id >> 16) == fromGroup ? MakeNativeId(toGroup, id & 0xFFFF) : id;
}

constexpr uint32_t Value2IdToNativeId(uint32_t id) { return ChangeNativeIdGroup(id, kDataSet2Group, 2); }
