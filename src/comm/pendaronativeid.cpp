/*
 * Translates native ids of the second drive family into what a read needs: the library's
 * three-number address for either variant, and the key of the read that delivers the value. Both
 * rest on the decimal structure of the index, where thousands hold an instance or a packed field
 * and the last two digits the number. The functions keep no state.
 */
#include "comm/pendaronativeid.h"

#include <algorithm>
#include <array>

namespace Pendaro {

namespace {
constexpr uint32_t kParameterCount = 4000;

// The index as the drive's arithmetic reads it: signed 16 bits, and every
// division below truncates toward zero as C++ does.
int32_t SignedIndex(uint32_t id) { return static_cast<int16_t>(id & 0xFFFF); }

constexpr std::array<int32_t, 6> kPerInstanceVariables = {13, 15, 16, 17, 18, 47};

// True means the id was an actual value and is fully addressed, so the callers stop there. Index
// 4013 gives (0, 13, 4): variable 13, instance 4.
bool AddressOfActualValue(uint32_t id, int32_t& a, int32_t& b, int32_t& c) {
    if (SPF::GroupOf(id) != SPF::Group::kFloatValue)
        return false;
    const int32_t i = SignedIndex(id);
    a = 0;
    b = i % 100;
    c = i / 1000;
    return true;
}
}  // namespace

// For the other groups the index must fit in 16 bits, as higher bits would run into the group.
uint32_t MakeNativeId(uint32_t group, uint32_t index) {
    if (group == SPF::Group::kParameter)
        return index < kParameterCount ? (SPF::Group::kParameter << 16) + index : 0;
    return group << 16 | index;
}

// Bits 8 to 11 do not count: 0x0302 is variant A as well, 0x1002 is not.
bool IsDriveTypeA(int32_t driveType) { return (static_cast<uint32_t>(driveType) & 0xF0FF) == 0x0002; }

bool IsDriveTypeB(int32_t driveType) { return (static_cast<uint32_t>(driveType) & 0xF000) == 0x1000; }

// The remainder drops the thousands, so the fields 1030 and 2030 get the address of their packed
// parameter, (30, 0, 0).
void GetParameterAddressA(uint32_t id, int32_t& a, int32_t& b, int32_t& c) {
    if (AddressOfActualValue(id, a, b, c) || SPF::GroupOf(id) != SPF::Group::kParameter)
        return;
    a = SignedIndex(id) % 100;
    b = 0;
    c = 0;
}

void GetParameterAddressB(uint32_t id, int32_t& a, int32_t& b, int32_t& c) {
    if (AddressOfActualValue(id, a, b, c) || SPF::GroupOf(id) != SPF::Group::kParameter)
        return;
    const int32_t i = SignedIndex(id);
    // Parameter 402 gives (4, 2, 0), and 1402 would give the same, since the thousands are cut
    // off.
    a = i / 100 % 10;
    b = i % 100;
    c = 0;
}

bool IsPerInstanceVariable(int32_t variable) {
    return std::find(kPerInstanceVariables.begin(), kPerInstanceVariables.end(), variable) !=
           kPerInstanceVariables.end();
}

uint32_t GetReadKey(uint32_t id) {
    // Groups 2 to 8 are mapped below; an id outside them is its own read key.
    if (id < 0x20000 || id > 0x8FFFF)
        return id;
    const int32_t i = SignedIndex(id);
    switch (SPF::GroupOf(id)) {
    case SPF::Group::kParameter:
        // A field of a packed parameter (k * 1000 + n) reads parameter n.
        return static_cast<uint32_t>(0x20000 + i % 1000);
    case SPF::Group::kDeviceState: return SPF::Id::kDriveState;
    case SPF::Group::kIdentification: return Id::kDriveInfo;
    case SPF::Group::kFloatValue:
        // Instance 2 of variable 26, index 2026, shares the read of index 26, while index 2013
        // keeps its own read because variable 13 is in the per-instance list.
        return IsPerInstanceVariable(i % 100) ? id : static_cast<uint32_t>(0x60000 + i % 1000);
    case SPF::Group::kWordValue: return id == Id::kVariablesSpeed ? Id::kDriveVariables : SPF::Id::kDriveState;
    case SPF::Group::kFlags: return SPF::Id::kDriveState;
    default: return id;  // group 4
    }
}

// Appends eight keys behind what the vector already holds, without looking for duplicates.
void AddStatusReadKeys(std::vector<uint32_t>& keys) {
    for (uint32_t key : {Id::kDriveInfo, SPF::Id::kDriveState, Id::kDriveVariables, Id::kErrorHistory})
        keys.push_back(key);
    for (uint32_t key : Id::kErrorTimes)
        keys.push_back(key);
}

}  // namespace Pendaro
