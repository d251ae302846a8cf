#pragma once

// The fixed records of a main-family drive as they travel in SPF tables;
// their layouts are in comm/recordlayouts.h.

#include "comm/recordlayouts.h"

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace SPF {

// Parameter record (table 9) and MMI record (table 90) share this layout.
struct RecordBase {
    static constexpr size_t kSize = ParameterRecordLayout::kSize;
    uint8_t bytes[kSize] = {};

    void Clear() { std::memset(bytes, 0, kSize); }
    uint16_t GetRecordWord() const { return GetU16(bytes, ParameterRecordLayout::kRecordWord); }
    uint16_t GetIndex() const { return GetRecordWord() & ParameterRecordLayout::kIndexMask; }
    uint8_t GetGroup() const {
        return (GetRecordWord() >> ParameterRecordLayout::kGroupShift) & ParameterRecordLayout::kGroupMask;
    }
    bool GetFlag() const { return (GetRecordWord() & ParameterRecordLayout::kFlagBit) != 0; }
    uint8_t GetLevels() const { return bytes[ParameterRecordLayout::kLevels.offset]; }
    uint8_t GetReadLevel() const { return GetLevels() & ParameterRecordLayout::kLevelMask; }
    uint8_t GetWriteLevel() const {
        return (GetLevels() >> ParameterRecordLayout::kWriteLevelShift) & ParameterRecordLayout::kLevelMask;
    }
    uint8_t GetStatus() const {
        return (GetLevels() >> ParameterRecordLayout::kStatusShift) & ParameterRecordLayout::kStatusMask;
    }
    uint8_t GetGroupIndex() const { return bytes[ParameterRecordLayout::kGroupIndex.offset]; }
    wxString GetName() const;
    wxString GetText2() const;
    wxString GetUnit() const;
    int32_t GetLimitLo() const { return GetI32(bytes, ParameterRecordLayout::kLimitLo); }
    int32_t GetLimitHi() const { return GetI32(bytes, ParameterRecordLayout::kLimitHi); }
    int32_t GetValue2() const { return GetI32(bytes, ParameterRecordLayout::kValue2); }
    int32_t GetValue() const { return GetI32(bytes, ParameterRecordLayout::kValue); }
    int32_t GetInt(size_t offset) const { return GetI32(bytes, offset); }
};

struct ParameterRecord : RecordBase {};

struct MmiRecord : RecordBase {
    uint32_t GetNativeId() const;
};

// A record whose first two bytes are both 0xFF is empty.
void InvalidateRecord(RecordBase& record);
bool IsRecordValid(const RecordBase& record);
// 4204 for the reserved records 31 and 32, 4203 from 1024, else 0.
int32_t CheckMmiIndex(uint16_t index);
int32_t ValidateMmiRecord(const MmiRecord& record);
// The second text and a terminating zero (17 bytes).
void CopyText2(const RecordBase& record, char* destination);

template <size_t N>
struct ByteRecord {
    static constexpr size_t kSize = N;
    uint8_t bytes[N] = {};
    void Clear() { std::memset(bytes, 0, N); }
};

// Table 2.
struct IdentificationRecord : ByteRecord<IdentificationLayout::kSize> {
    uint8_t GetBoardType() const { return bytes[IdentificationLayout::kBoardType.offset]; }
};

// Table 89: the first word is the firmware version in BCD, little-endian.
struct DeviceDataRecord : ByteRecord<VersionsLayout::kSize> {
    uint16_t GetFirmwareWord() const { return static_cast<uint16_t>(bytes[0] | bytes[1] << 8); }
};

// Page 0x100B000: the table's name in bytes 16-31.
struct LutHeader : ByteRecord<LutHeaderLayout::kSize> {};
wxString GetLutName(const LutHeader& header);

struct OperatingDataRecord : ByteRecord<OperatingDataLayout::kLongSize> {};
struct AnalogInputRecord : ByteRecord<AnalogInputLayout::kLongSize> {};
struct Table84Record : ByteRecord<Group10Layout::kSize> {};
struct ErrorHistoryEntry : ByteRecord<ErrorHistoryLayout::kSize> {};

// The other blocks of the value reads, by their layout's size in bytes.
constexpr size_t kDeviceStateSize = DeviceStateLayout::kShortSize;
constexpr size_t kOperatingDataShortSize = OperatingDataLayout::kShortSize;
constexpr size_t kAnalogInputShortSize = AnalogInputLayout::kShortSize;
constexpr size_t kFlagsSize = FlagsLayout::kSize;
constexpr size_t kHistogramSize = HistogramLayout::kSize;
constexpr size_t kExtraIoSize = BoardFlagsLayout::kSize;
constexpr size_t kSecondProcessorSize = SecondProcessorLayout::kSize;
constexpr size_t kPulseMapSize = PulseMapLayout::kSize;
constexpr size_t kUtilisationTemperatureSize = UtilisationLayout::kTemperatureSize;
constexpr size_t kUtilisationLoadSize = UtilisationLayout::kLoadSize;
constexpr size_t kMultiPumpSize = MultipumpLayout::kSize;
constexpr size_t kProcessorCompareSize = ProcessorCompareLayout::kSize;

// 200 capability bits; bit i is bit (i mod 8) of byte (i div 8) of the
// 25 bytes the drive sends.
struct CapabilitySet {
    static constexpr size_t kBits = 200;
    static constexpr size_t kBytes = 25;
    uint64_t words[4] = {};

    void Clear() { words[0] = words[1] = words[2] = words[3] = 0; }
    void SetAll();
    bool Test(size_t bit) const { return bit < kBits && (words[bit / 64] >> (bit % 64)) & 1; }
    void Set(size_t bit) {
        if (bit < kBits)
            words[bit / 64] |= uint64_t(1) << (bit % 64);
    }
    // From the drive's bytes; missing bytes count as 0.
    void FromBytes(const uint8_t* bytes, size_t count);
};
static_assert(sizeof(CapabilitySet) == 32);

}  // namespace SPF
