#pragma once

// The byte layouts of the drive's records, each described once: where a
// field lies, how long it is and what it holds. The read commands fill the
// value records by these layouts, the parameter vector reads and writes
// the records through them. Numbers are little-endian.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace SPF {

enum class FieldType : uint8_t { U8, U16, U32, I32, F32, Text };

struct Field {
    size_t offset;
    size_t size;
    FieldType type;
    constexpr size_t End() const { return offset + size; }
};

constexpr Field U8Field(size_t offset) { return {offset, 1, FieldType::U8}; }
constexpr Field U16Field(size_t offset) { return {offset, 2, FieldType::U16}; }
constexpr Field U32Field(size_t offset) { return {offset, 4, FieldType::U32}; }
constexpr Field I32Field(size_t offset) { return {offset, 4, FieldType::I32}; }
constexpr Field F32Field(size_t offset) { return {offset, 4, FieldType::F32}; }
constexpr Field TextField(size_t offset, size_t size) { return {offset, size, FieldType::Text}; }
// Field i of an array of fields like first, laid back to back.
constexpr Field Nth(Field first, size_t i) { return {first.offset + i * first.size, first.size, first.type}; }

// The field readers and writers; the caller has checked the record's size
// against the layout.
inline uint16_t GetU16(const uint8_t* bytes, size_t offset) {
    return static_cast<uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}
inline uint32_t GetU32(const uint8_t* bytes, size_t offset) {
    return uint32_t{bytes[offset]} | uint32_t{bytes[offset + 1]} << 8 | uint32_t{bytes[offset + 2]} << 16 |
           uint32_t{bytes[offset + 3]} << 24;
}
inline int32_t GetI32(const uint8_t* bytes, size_t offset) { return static_cast<int32_t>(GetU32(bytes, offset)); }
// An IEEE single, as the drive sends it.
inline float GetF32(const uint8_t* bytes, size_t offset) {
    const uint32_t bits = GetU32(bytes, offset);
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}
inline void PutU16(uint8_t* bytes, size_t offset, uint16_t value) {
    bytes[offset] = static_cast<uint8_t>(value);
    bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
}
inline void PutU32(uint8_t* bytes, size_t offset, uint32_t value) {
    for (size_t i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}
inline void PutF32(uint8_t* bytes, size_t offset, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    PutU32(bytes, offset, bits);
}

inline uint16_t GetU16(const uint8_t* bytes, Field f) { return GetU16(bytes, f.offset); }
inline uint32_t GetU32(const uint8_t* bytes, Field f) { return GetU32(bytes, f.offset); }
inline int32_t GetI32(const uint8_t* bytes, Field f) { return GetI32(bytes, f.offset); }
inline float GetF32(const uint8_t* bytes, Field f) { return GetF32(bytes, f.offset); }
inline void PutU16(uint8_t* bytes, Field f, uint16_t value) { PutU16(bytes, f.offset, value); }
inline void PutU32(uint8_t* bytes, Field f, uint32_t value) { PutU32(bytes, f.offset, value); }
inline void PutF32(uint8_t* bytes, Field f, float value) { PutF32(bytes, f.offset, value); }

// Parameter record (table 9) and MMI record (table 90).
namespace ParameterRecordLayout {
// Bits 0-9 the index, 10-14 the group, 15 the flag ("ucsel").
constexpr Field kRecordWord = U16Field(0);
constexpr uint16_t kIndexMask = 0x3FF;
constexpr unsigned kGroupShift = 10;
constexpr uint16_t kGroupMask = 0x1F;
constexpr uint16_t kFlagBit = 0x8000;
// Bits 0-2 the read level, 3-5 the write level, 6-7 the status.
constexpr Field kLevels = U8Field(2);
constexpr uint8_t kLevelMask = 0x07;
constexpr unsigned kWriteLevelShift = 3;
constexpr unsigned kStatusShift = 6;
constexpr uint8_t kStatusMask = 0x03;
constexpr Field kGroupIndex = U8Field(3);
// ISO 8859-1, zero-padded, without a terminator when full.
constexpr Field kName = TextField(4, 16);
constexpr Field kText2 = TextField(20, 16);
constexpr Field kUnit = TextField(36, 8);
// Signed integers, or floats or unsigned values as the parameter's type
// says; an MMI record keeps its limits, default and value here.
constexpr Field kLimitLo = I32Field(44);
constexpr Field kLimitHi = I32Field(48);
constexpr Field kValue2 = I32Field(52);
constexpr Field kValue = I32Field(56);
constexpr size_t kSize = kValue.End();
}  // namespace ParameterRecordLayout

// Table 66, the device state: bytes 0-15 used, 24 sent by newer drives.
namespace DeviceStateLayout {
constexpr Field kBits = U32Field(0);
constexpr unsigned kDigitalInput1Bit = 0;  // inputs 1-4 in bits 0-3
constexpr unsigned kHardwareEnableBit = 4;
constexpr unsigned kMotorThermistorBit = 6;
constexpr unsigned kExternalFaultBit = 7;
constexpr unsigned kDipSwitchesShift = 8;  // six bits
constexpr uint32_t kDipSwitchesMask = 0x3F;
constexpr unsigned kDigitalInput5Bit = 14;
constexpr Field kPotentiometer = F32Field(4);
constexpr Field kKeypadSetpoint = F32Field(8);
constexpr Field kBusSetpoint = F32Field(12);
constexpr size_t kShortSize = 16;
constexpr size_t kLongSize = 24;
}  // namespace DeviceStateLayout

// Table 85, the operating data: 24 bytes from older drives, 28 with the
// mean power.
namespace OperatingDataLayout {
constexpr Field kOperatingTime = U32Field(0);  // seconds
constexpr Field kMotorRunningTime = U32Field(4);
constexpr Field kMotorStarts = U32Field(8);
constexpr Field kPeakCurrent = F32Field(12);
constexpr Field kPeakDcLinkVoltage = F32Field(16);
constexpr Field kEnergy = F32Field(20);  // kWh
constexpr Field kMeanPower = F32Field(24);  // W
constexpr size_t kShortSize = kEnergy.End();
constexpr size_t kLongSize = kMeanPower.End();
}  // namespace OperatingDataLayout

// Table 2, the identification: BCD bytes and the serial number's text.
namespace IdentificationLayout {
constexpr Field kHardwareVersion = {0, 2, FieldType::U8};  // version byte, BCD byte
constexpr Field kFirmwareVersion = {2, 2, FieldType::U8};
constexpr Field kBootLoaderVersion = {4, 2, FieldType::U8};
constexpr Field kHardwareVariant = U8Field(6);
constexpr Field kArticleNumber = {7, 4, FieldType::U8};
constexpr Field kSerialNumberHead = TextField(11, 5);
constexpr Field kSerialNumberTail = TextField(16, 8);
constexpr Field kBoardType = U8Field(28);
constexpr Field kProductionYear = {29, 2, FieldType::U8};  // two BCD bytes
constexpr Field kProductionWeek = U8Field(31);             // BCD
constexpr size_t kSize = 32;
}  // namespace IdentificationLayout

// Table 187 (or 114 as bytes, turned into bits by the read): the outputs.
namespace FlagsLayout {
constexpr Field kBits = U32Field(0);
constexpr unsigned kRelay1Bit = 0;
constexpr unsigned kRelay2Bit = 1;
constexpr unsigned kDigitalOutput1Bit = 2;
constexpr unsigned kDigitalOutput2Bit = 3;
constexpr unsigned kVirtualOutput1Bit = 4;
constexpr unsigned kVirtualOutput2Bit = 5;
constexpr size_t kSize = kBits.End();
}  // namespace FlagsLayout

// Table 115, the analog inputs: 12 bytes from older drives, 16 with the
// motor temperature sensor.
namespace AnalogInputLayout {
constexpr Field kAnalogInput1 = F32Field(0);
constexpr Field kAnalogInput2 = F32Field(4);
constexpr Field kPotentiometerInput = F32Field(8);
constexpr Field kMotorTemperatureSensor = F32Field(12);
constexpr size_t kShortSize = kPotentiometerInput.End();
constexpr size_t kLongSize = kMotorTemperatureSensor.End();
}  // namespace AnalogInputLayout

// Table 84, the mains voltages.
namespace Group10Layout {
constexpr Field kMainsVoltageL1L2 = F32Field(0);
constexpr Field kMainsVoltageL2L3 = F32Field(4);
constexpr Field kMainsVoltageL3L1 = F32Field(8);
constexpr size_t kSize = kMainsVoltageL3L1.End();
}  // namespace Group10Layout

// One entry of the error history (table 116): 16 words.
namespace ErrorHistoryLayout {
constexpr Field kErrorNumber = U32Field(0);
constexpr Field kTimeStamp = U32Field(4);
constexpr Field kDriveActive = U32Field(8);
constexpr Field kFirstValue = F32Field(12);  // twelve floats, the drive's values at the error
constexpr size_t kValueCount = 12;
constexpr Field kVisibleToCustomer = U32Field(60);
constexpr size_t kSize = kVisibleToCustomer.End();
}  // namespace ErrorHistoryLayout

// Table 89, the versions: byte pairs of a BCD byte and a version byte.
namespace VersionsLayout {
constexpr Field kApplicationFirmware = {0, 2, FieldType::U8};
constexpr Field kCommunicationFirmware = {8, 2, FieldType::U8};  // hardware byte first
constexpr Field kPowerStageFirmware = {24, 2, FieldType::U8};
constexpr size_t kSize = 40;
}  // namespace VersionsLayout

// Table 188: the safe torque off inputs of board type 3.
namespace BoardFlagsLayout {
constexpr Field kBits = U32Field(0);
constexpr unsigned kSafeTorqueOff1Bit = 16;
constexpr unsigned kSafeTorqueOff2Bit = 17;
constexpr size_t kSize = kBits.End();
}  // namespace BoardFlagsLayout

// Pages 0x1007300 and on: the histogram of the errors, 64 words, word 0
// unused because error numbers start at 1.
namespace HistogramLayout {
constexpr Field kFirstCount = U16Field(2);
constexpr size_t kCounts = 63;
constexpr size_t kSize = 128;
}  // namespace HistogramLayout

// Page 0x100B000, the lookup-table header.
namespace LutHeaderLayout {
constexpr Field kTableNumber = U32Field(0);
constexpr Field kUniversalCount = U16Field(4);
constexpr Field kTeravonCount = U16Field(6);
constexpr Field kTableVersion = U32Field(8);
constexpr Field kFlags = U32Field(12);
constexpr Field kTableName = TextField(16, 16);
constexpr size_t kSize = kTableName.End();
}  // namespace LutHeaderLayout

// The blocks of the lookup-table body as the read places them in the
// value record: the two coefficients, one row of eight values, and the
// UNIVERSAL and TERAVON arrays of 256 words each.
namespace LutPartLayout {
constexpr Field kCoefficient1 = F32Field(0);
constexpr Field kCoefficient2 = F32Field(4);
constexpr Field kFirstRowValue = F32Field(8);
constexpr size_t kRowValues = 8;
constexpr size_t kRowSize = kRowValues * 4;
constexpr size_t kArrayValues = 256;
constexpr Field kFirstUniversal = U32Field(264);
constexpr Field kFirstTeravon = U32Field(1288);
}  // namespace LutPartLayout

// Table 40, the second processor.
namespace SecondProcessorLayout {
constexpr Field kWord = U32Field(0);
constexpr Field kValue1 = F32Field(4);
constexpr Field kValue2 = F32Field(8);
constexpr size_t kSize = kValue2.End();
}  // namespace SecondProcessorLayout

// The pulse map: 557 words.
namespace PulseMapLayout {
constexpr Field kFirstWord = U32Field(0);
constexpr size_t kWords = 557;
constexpr size_t kSize = kWords * 4;
}  // namespace PulseMapLayout

// The utilisation blocks, one after the other in the value record: the
// temperatures (table 204, nine words) and two load blocks (tables 205 and
// 206, each seven words of two series).
namespace UtilisationLayout {
constexpr Field kFirstTemperatureWord = U32Field(0);
constexpr size_t kTemperatureWords = 9;
constexpr size_t kTemperatureSize = kTemperatureWords * 4;
constexpr size_t kLoadWords = 7;
constexpr size_t kLoadSize = 2 * kLoadWords * 4;
constexpr size_t kLoad1Offset = kTemperatureSize;
constexpr size_t kLoad2Offset = kLoad1Offset + kLoadSize;
}  // namespace UtilisationLayout

// Table 203, the multi-pump status.
namespace MultipumpLayout {
constexpr size_t kPumps = 6;
constexpr Field kFirstWordA = U32Field(0);
constexpr Field kFirstByteA = U8Field(24);
constexpr Field kFirstByteB = U8Field(30);
constexpr Field kFirstByteC = U8Field(36);
constexpr Field kByteD1 = U8Field(42);
constexpr Field kByteD2 = U8Field(43);
constexpr Field kFirstByteE = U8Field(44);  // bytes 50 and 51 are padding
constexpr Field kFirstWordB = U32Field(52);
constexpr Field kFirstWordC = U32Field(76);
constexpr Field kFirstFloat = F32Field(100);
constexpr size_t kSize = 124;
}  // namespace MultipumpLayout

// Table 42, the comparison of the two processors: sixteen parameter
// indexes, then their sixteen values.
namespace ProcessorCompareLayout {
constexpr size_t kEntries = 16;
constexpr Field kFirstIndex = U16Field(0);
constexpr Field kFirstValue = F32Field(32);
constexpr size_t kSize = kFirstValue.offset + kEntries * 4;
}  // namespace ProcessorCompareLayout

// Tables 154 and 155, the stimulation of the inputs and of the outputs.
namespace InputStimulationLayout {
constexpr Field kDigitalInputs = U8Field(0);  // inputs 1-4 in bits 0-3
constexpr Field kAnalogInput1 = F32Field(8);
constexpr Field kAnalogInput2 = F32Field(12);
constexpr size_t kSize = 24;
}  // namespace InputStimulationLayout
namespace OutputStimulationLayout {
constexpr Field kRelays = U8Field(1);  // relays 1 and 2 in bits 0 and 1
constexpr Field kDigitalOutput1 = U8Field(2);
constexpr Field kDigitalOutput2 = U8Field(3);
constexpr Field kAnalogOutput1 = F32Field(4);
constexpr size_t kSize = 12;
}  // namespace OutputStimulationLayout

}  // namespace SPF
