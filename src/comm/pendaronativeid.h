#pragma once

// Native ids of the second drive family: group << 16 | index, except that
// its parameters (group 2) are numbered up to 4000 instead of 1024. The
// drive-support library addresses a parameter or actual value by three
// numbers (a, b, c) whose meaning depends on the drive's variant, and it
// delivers several values with one read: the read key of an id names that
// read.

#include "comm/driveids.h"

#include <cstdint>
#include <vector>

namespace Pendaro {

namespace Id {
constexpr uint32_t Parameter(uint32_t index) { return SPF::ComposeNativeId(SPF::Group::kParameter, index); }

// The parameters that a drive of each variant keeps to itself: never
// written to it, nor taken over from a file.
inline constexpr uint32_t kVariantAUnwritten[] = {Parameter(0x0E), Parameter(0x25)};
inline constexpr uint32_t kVariantBUnwritten[] = {Parameter(0x72), Parameter(0xF0), Parameter(0x276)};
// Listed by variant B in the editor's filter group 1 when it may be read.
constexpr uint32_t kVariantBGroup1Extra = Parameter(0x195);

// The setting the control view shows beside the PC setpoint, by variant.
constexpr uint32_t kVariantASetpointSetting = Parameter(0x0C);
constexpr uint32_t kVariantBSetpointSetting = Parameter(0x70);

// The group of the drive-variables block; the others share the main
// family's numbering.
constexpr uint32_t kVariablesGroup = 23;

constexpr uint32_t kDriveId = SPF::ComposeNativeId(SPF::Group::kState, 2);
// The reply ids of the three block reads and the values taken from them;
// the status block answers under the drive state.
constexpr uint32_t kDriveInfo = SPF::GroupId(SPF::Group::kIdentification);
constexpr uint32_t kDriveStatus = SPF::Id::kDriveState;
constexpr uint32_t kDriveVariables = SPF::GroupId(kVariablesGroup);
// Word 8 of the status block and word 0 of the variables block.
constexpr uint32_t kStatusSpeed = SPF::ComposeNativeId(SPF::Group::kWordValue, 0x101);
constexpr uint32_t kVariablesSpeed = SPF::ComposeNativeId(SPF::Group::kWordValue, 0x102);
// The drive's type as text.
constexpr uint32_t kDriveTypeText = SPF::ComposeNativeId(SPF::Group::kIdentification, 0x32);
}  // namespace Id

// Group 2: 0x20000 + index for an index below 4000, else 0.
uint32_t MakeNativeId(uint32_t group, uint32_t index);

// The variants, from the id the drive reports. They exclude each other.
// A: low byte 2 and bits 12-15 clear; B: bits 12-15 equal 1.
bool IsDriveTypeA(int32_t driveType);
bool IsDriveTypeB(int32_t driveType);

// The library's address of a group-2 parameter or group-6 actual value;
// an id of any other group leaves a, b and c as they were.
// Variant A: parameter (i mod 100, 0, 0). Variant B: parameter (hundreds
// digit, i mod 100, 0). Both: actual value (0, i mod 100, i div 1000).
void GetParameterAddressA(uint32_t id, int32_t& a, int32_t& b, int32_t& c);
void GetParameterAddressB(uint32_t id, int32_t& a, int32_t& b, int32_t& c);

// The actual-value variables whose instances are read one by one; every
// other variable is read once for all its instances.
bool IsPerInstanceVariable(int32_t variable);

// The id of the read that delivers the value of the id.
uint32_t GetReadKey(uint32_t id);
// Appends the reads every document starts with: drive info, status and
// variables, the error history variable 13 and its four instances.
void AddStatusReadKeys(std::vector<uint32_t>& keys);

}  // namespace Pendaro
