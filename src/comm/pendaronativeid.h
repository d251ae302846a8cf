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
// Actual value (variable) v; its instance n (1-4) is 1000 n + v.
constexpr uint32_t Variable(uint32_t variable, uint32_t instance = 0) {
    return SPF::ComposeNativeId(SPF::Group::kFloatValue, 1000 * instance + variable);
}

// The parameters of variant A by their number; those that the rules, the
// speed conversion and the write read by themselves.
constexpr uint32_t kMaxSpeedA = Parameter(1);  // the full-scale speed
constexpr uint32_t kMinSpeedA = Parameter(2);
constexpr uint32_t kCurrentLimitA = Parameter(7);
constexpr uint32_t kSpeedReferenceLimitA = Parameter(8);
constexpr uint32_t kMotorFrequencyA = Parameter(9);  // Hz
constexpr uint32_t kMotorSpeedA = Parameter(10);     // min-1; 0 shows speeds in Hz
constexpr uint32_t kAccessCodeA = Parameter(14);
constexpr uint32_t kDriveCodeA = Parameter(37);
constexpr uint32_t kAutotuneA = Parameter(52);  // 1 starts the self-commissioning
// Bounded from above by the current limit, and by the motor frequency.
constexpr uint32_t kCurrentLimitedA = Parameter(28);
constexpr uint32_t kFrequencyLimitedA = Parameter(29);
// Bounded from above by the full-scale speed, besides the minimum speed.
inline constexpr uint32_t kMaxSpeedLimitedA[] = {kMinSpeedA, Parameter(26), Parameter(27), Parameter(58)};
// The rated motor current, voltage and power factor.
inline constexpr uint32_t kMotorParametersA[] = {Parameter(55), Parameter(56), Parameter(57)};

// The parameters of variant B (number 100 m + n: menu group m, number n).
constexpr uint32_t kMaxFrequencyB = Parameter(101);  // the full-scale frequency, also the frequency bound
constexpr uint32_t kMinFrequencyB = Parameter(102);
constexpr uint32_t kMotorCurrentB = Parameter(107);
constexpr uint32_t kSpeedReferenceLimitB = Parameter(108);
constexpr uint32_t kMotorFrequencyB = Parameter(109);  // Hz; also picks the base speed factor
constexpr uint32_t kMotorSpeedB = Parameter(110);      // min-1; 0 shows speeds in Hz
constexpr uint32_t kAccessCodeB = Parameter(114);
constexpr uint32_t kOemCodeB = Parameter(240);
constexpr uint32_t kServiceCodeB = Parameter(630);  // equal to the access code, it opens every group
constexpr uint32_t kAutotuneB = Parameter(402);
constexpr uint32_t kZeroAcceptedB = Parameter(608);  // 0 accepted whatever its limits
// Bounded from above by the full-scale frequency and from below by the
// minimum frequency.
constexpr uint32_t kFrequencyWindowB = Parameter(209);
// Bounded from above by the full-scale frequency, besides the minimum
// frequency and the frequency window.
inline constexpr uint32_t kMaxFrequencyLimitedB[] = {kMinFrequencyB, kFrequencyWindowB, Parameter(210), Parameter(314)};
// Pairs of a lower and an upper value: each bounds the other.
struct LimitPair {
    uint32_t lower;
    uint32_t upper;
};
inline constexpr LimitPair kLimitPairsB[] = {{Parameter(216), Parameter(217)},
                                             {Parameter(219), Parameter(220)},
                                             {Parameter(307), Parameter(308)},
                                             {Parameter(817), Parameter(818)}};

// The parameters that a drive of each variant keeps to itself: never
// written to it, nor taken over from a file.
inline constexpr uint32_t kVariantAUnwritten[] = {kAccessCodeA, kDriveCodeA};
inline constexpr uint32_t kVariantBUnwritten[] = {kAccessCodeB, kOemCodeB, kServiceCodeB};
// Listed by variant B in the editor's filter group 1 when it may be read.
constexpr uint32_t kVariantBGroup1Extra = Parameter(0x195);

// The setting the control view shows beside the PC setpoint, by variant.
constexpr uint32_t kVariantASetpointSetting = Parameter(0x0C);
constexpr uint32_t kVariantBSetpointSetting = Parameter(0x70);

// Variant A's packed parameters 30, 32, 36, 40 and 60: field n of packed
// parameter p is parameter 1000 n + p, the bits of mask shifted down.
struct PackedFieldId {
    uint32_t packedId;
    uint32_t fieldId;
    uint32_t mask;
    uint32_t shift;
};
inline constexpr PackedFieldId kPackedFieldsA[] = {
    {Parameter(30), Parameter(1030), 0xFF, 0},    {Parameter(30), Parameter(2030), 0xF00, 8},
    {Parameter(30), Parameter(3030), 0xF000, 12}, {Parameter(32), Parameter(1032), 0xFF, 0},
    {Parameter(32), Parameter(2032), 0xFF00, 8},  {Parameter(36), Parameter(1036), 0xFF, 0},
    {Parameter(36), Parameter(2036), 0xF00, 8},   {Parameter(36), Parameter(3036), 0xF000, 12},
    {Parameter(40), Parameter(1040), 0x3FFF, 0},  {Parameter(40), Parameter(2040), 0xC000, 14},
    {Parameter(60), Parameter(1060), 0xF, 0},     {Parameter(60), Parameter(2060), 0xF0, 4}};

// The actual values that the rules, the special conversions and the
// self-commissioning name by themselves, by variant.
constexpr uint32_t kErrorHistory = Variable(13);  // the last four error numbers
// Variable 13's instances: the times of the last four errors.
inline constexpr uint32_t kErrorTimes[] = {Variable(13, 1), Variable(13, 2), Variable(13, 3), Variable(13, 4)};
constexpr uint32_t kDriveSerial = Variable(30);  // the serial number as one text
constexpr uint32_t kOutputFrequencyA = Variable(1);
constexpr uint32_t kSpeedReferenceA = Variable(2);
constexpr uint32_t kMotorTorqueA = Variable(7);  // scaled by the current limit
// Variable 26 delivers the energy in kWh and in MWh; variable 31 the motor
// and the drive load.
constexpr uint32_t kEnergyA = Variable(26);
constexpr uint32_t kEnergyKwhA = Variable(26, 1);
constexpr uint32_t kEnergyMwhA = Variable(26, 2);
constexpr uint32_t kLoadA = Variable(31);
constexpr uint32_t kMotorLoadA = Variable(31, 1);
constexpr uint32_t kDriveLoadA = Variable(31, 2);
constexpr uint32_t kUnusedVariableB = Variable(3);    // read, and nothing stored
constexpr uint32_t kMotorTorqueB = Variable(11);      // scaled by the motor current
constexpr uint32_t kMotorParametersB = Variable(17);  // its read delivers the motor parameters
constexpr uint32_t kMinutesB = Variable(73);          // minutes, shown as hh:mm
// Variable 79 delivers two numbers with two decimals: the ambient and the
// board temperature.
constexpr uint32_t kTemperaturesB = Variable(79);
constexpr uint32_t kAmbientTemperatureB = Variable(79, 1);
constexpr uint32_t kBoardTemperatureB = Variable(79, 2);

// The conversions of the special reads, by the variables they apply to.
// Times as hours and seconds within the hour.
inline constexpr uint32_t kTimeVariablesA[] = {Variable(10), Variable(11), Variable(12), Variable(14),
                                               Variable(23), Variable(24), Variable(27), Variable(43)};
inline constexpr uint32_t kTimeVariablesB[] = {Variable(23), Variable(24), Variable(31), Variable(32),
                                               Variable(33), Variable(34), Variable(65)};
// Four words for the instances 1 to 4.
inline constexpr uint32_t kFourInstanceVariablesA[] = {Variable(21), Variable(22)};
inline constexpr uint32_t kFourInstanceVariablesB[] = {Variable(51), Variable(52)};
// Two values for the instances 1 and 2.
inline constexpr uint32_t kPairVariablesB[] = {Variable(26), Variable(27), Variable(35), Variable(53),
                                               Variable(54), Variable(57), Variable(77), Variable(78)};
// Scaled by 1000 / 4096 before the generic conversion.
inline constexpr uint32_t kScaledVariablesB[] = {Variable(8), Variable(9), Variable(10), Variable(12)};
// The status words (instances 1 to 4 of two variables), shown in hex.
inline constexpr uint32_t kHexStatusWordsA[] = {Variable(21, 1), Variable(21, 2), Variable(21, 3), Variable(21, 4),
                                                Variable(22, 1), Variable(22, 2), Variable(22, 3), Variable(22, 4)};
inline constexpr uint32_t kHexStatusWordsB[] = {Variable(51, 1), Variable(51, 2), Variable(51, 3), Variable(51, 4),
                                                Variable(52, 1), Variable(52, 2), Variable(52, 3), Variable(52, 4)};

// The group of the drive-variables block; the others share the main
// family's numbering.
constexpr uint32_t kVariablesGroup = 23;

constexpr uint32_t kDriveId = SPF::ComposeNativeId(SPF::Group::kState, 2);
// Answered by the thread without a drive request: queued last, its reply
// ends the write dialog's read-back.
constexpr uint32_t kReadBackEnd = SPF::ComposeNativeId(SPF::Group::kState, 0x0B);
// The reply ids of the three block reads and the values taken from them;
// the status block answers under the drive state.
constexpr uint32_t kDriveInfo = SPF::GroupId(SPF::Group::kIdentification);
constexpr uint32_t kDriveVariables = SPF::GroupId(kVariablesGroup);
// The drive-info words.
constexpr uint32_t kDriveTypeText = SPF::ComposeNativeId(SPF::Group::kIdentification, 0x32);
constexpr uint32_t kDriveNumber = SPF::ComposeNativeId(SPF::Group::kIdentification, 0x33);
constexpr uint32_t kVoltageClass = SPF::ComposeNativeId(SPF::Group::kIdentification, 0x34);
constexpr uint32_t kDriveRatedPower = SPF::ComposeNativeId(SPF::Group::kIdentification, 0x35);  // kW or HP
constexpr uint32_t kPhaseCount = SPF::ComposeNativeId(SPF::Group::kIdentification, 0x37);
constexpr uint32_t kControlBoard = SPF::ComposeNativeId(SPF::Group::kIdentification, 0x38);
constexpr uint32_t kControlFirmware = SPF::ComposeNativeId(SPF::Group::kIdentification, 0x39);
constexpr uint32_t kPowerBoard = SPF::ComposeNativeId(SPF::Group::kIdentification, 0x3A);
constexpr uint32_t kPowerFirmware = SPF::ComposeNativeId(SPF::Group::kIdentification, 0x3B);
constexpr uint32_t kOptionBoard = SPF::ComposeNativeId(SPF::Group::kIdentification, 0x3C);
// The drive-status words: the error number of a drive in state 2, and the
// flags of words 2 and 3.
constexpr uint32_t kErrorNumber = SPF::ComposeNativeId(SPF::Group::kWordValue, 0x77);
constexpr uint32_t kDriveEnabled = SPF::ComposeNativeId(SPF::Group::kDeviceState, 0x100);
constexpr uint32_t kDriveHealthy = SPF::ComposeNativeId(SPF::Group::kDeviceState, 0x101);
constexpr uint32_t kAtSpeed = SPF::ComposeNativeId(SPF::Group::kDeviceState, 0x102);
constexpr uint32_t kDriveTripped = SPF::ComposeNativeId(SPF::Group::kDeviceState, 0x103);  // variant A
constexpr uint32_t kDriveRelay1 = SPF::ComposeNativeId(SPF::Group::kFlags, 0x100);
constexpr uint32_t kDriveRelay2 = SPF::ComposeNativeId(SPF::Group::kFlags, 0x101);  // variant B
// The ranges of flags that the actual-values view shows.
constexpr uint32_t kLastInputFlag = SPF::ComposeNativeId(SPF::Group::kDeviceState, 0x107);
constexpr uint32_t kLastOutputFlag = SPF::ComposeNativeId(SPF::Group::kFlags, 0x104);
// Word 8 of the status block and word 0 of the variables block.
constexpr uint32_t kStatusSpeed = SPF::ComposeNativeId(SPF::Group::kWordValue, 0x101);
constexpr uint32_t kVariablesSpeed = SPF::ComposeNativeId(SPF::Group::kWordValue, 0x102);
// The drive variables of words 0-4, 9 and 10 of the variables block.
constexpr uint32_t kFirstDriveVariable = SPF::ComposeNativeId(kVariablesGroup, 1);
constexpr uint32_t kDriveVariableCount = 7;

// The drive-info values a user may read, and those for the application
// level (with the drive variables).
inline constexpr uint32_t kUserDriveInfo[] = {SPF::Id::kSerialNumber, kDriveNumber, kVoltageClass, kDriveRatedPower,
                                              kPhaseCount};
inline constexpr uint32_t kApplicationDriveInfo[] = {kDriveTypeText, kControlBoard,  kControlFirmware,
                                                     kPowerBoard,    kPowerFirmware, kOptionBoard};
}  // namespace Id

// The speed parameters of each variant: shown in Hz or min-1, scaled by the
// speed factor instead of their decimals.
inline const std::vector<uint32_t> kSpeedIdsA{Id::kMaxSpeedA,    Id::kMinSpeedA,    Id::Parameter(20),
                                              Id::Parameter(21), Id::Parameter(22), Id::Parameter(23),
                                              Id::Variable(3),   Id::kStatusSpeed};
inline const std::vector<uint32_t> kSpeedIdsB{
    Id::kMaxFrequencyB, Id::kMinFrequencyB, Id::Parameter(201), Id::Parameter(202), Id::Parameter(203),
    Id::Parameter(204), Id::Parameter(205), Id::Parameter(206), Id::Parameter(207), Id::Parameter(208),
    Id::Parameter(209), Id::Parameter(210), Id::Parameter(314), Id::Parameter(810), Id::Parameter(817),
    Id::Parameter(818), Id::Variable(4),    Id::Variable(6),    Id::Variable(7),    Id::Variable(25),
    Id::Variable(59),   Id::Variable(63),   Id::kStatusSpeed};
// Variant B's parameters whose limits are the frequency bound, negated and
// as it is.
inline const std::vector<uint32_t> kFrequencyLimitedIdsB{Id::Parameter(201), Id::Parameter(202), Id::Parameter(203),
                                                         Id::Parameter(204), Id::Parameter(205), Id::Parameter(206),
                                                         Id::Parameter(207), Id::Parameter(208), Id::Parameter(810)};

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
