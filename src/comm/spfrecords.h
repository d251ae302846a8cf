#pragma once

// The fixed records of a main-family drive as they travel in SPF tables.
// Numbers are little-endian; texts are ISO 8859-1, zero-padded, without a
// terminator when full.

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace SPF {

// Parameter record (table 9) and MMI record (table 90) share this layout.
struct RecordBase {
    static constexpr size_t kSize = 60;
    uint8_t bytes[kSize] = {};

    void Clear() { std::memset(bytes, 0, kSize); }
    uint16_t GetRecordWord() const { return static_cast<uint16_t>(bytes[0] | bytes[1] << 8); }
    uint16_t GetIndex() const { return GetRecordWord() & 0x3FF; }
    uint8_t GetGroup() const { return (GetRecordWord() >> 10) & 0x1F; }
    bool GetFlag() const { return (GetRecordWord() & 0x8000) != 0; }
    uint8_t GetReadLevel() const { return bytes[2] & 0x07; }
    uint8_t GetWriteLevel() const { return (bytes[2] >> 3) & 0x07; }
    uint8_t GetStatus() const { return (bytes[2] >> 6) & 0x03; }
    uint8_t GetGroupIndex() const { return bytes[3]; }
    wxString GetName() const;   // bytes 4-19
    wxString GetText2() const;  // bytes 20-35
    wxString GetUnit() const;   // bytes 36-43
    int32_t GetLimitLo() const { return GetInt(44); }
    int32_t GetLimitHi() const { return GetInt(48); }
    int32_t GetValue2() const { return GetInt(52); }
    int32_t GetValue() const { return GetInt(56); }
    int32_t GetInt(size_t offset) const {
        int32_t v;
        std::memcpy(&v, bytes + offset, 4);
        return v;
    }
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
struct IdentificationRecord : ByteRecord<32> {
    uint8_t GetBoardType() const { return bytes[28]; }
};

// Table 89: the first word is the firmware version in BCD, little-endian.
struct DeviceDataRecord : ByteRecord<40> {
    uint16_t GetFirmwareWord() const { return static_cast<uint16_t>(bytes[0] | bytes[1] << 8); }
};

// Page 0x100B000: the table's name in bytes 16-31.
struct LutHeader : ByteRecord<32> {};
wxString GetLutName(const LutHeader& header);

struct OperatingDataRecord : ByteRecord<28> {};  // table 85, 24 or 28 bytes
struct AnalogInputRecord : ByteRecord<16> {};    // table 115, 12 or 16 bytes
struct Table84Record : ByteRecord<12> {};
struct ErrorHistoryEntry : ByteRecord<64> {};    // 16 words

// The other blocks of the value reads, by their layout's size in bytes.
constexpr size_t kDeviceStateSize = 16;         // table 66, bytes 0-15 used
constexpr size_t kOperatingDataShortSize = 24;  // table 85 of older drives
constexpr size_t kAnalogInputShortSize = 12;    // table 115 of older drives
constexpr size_t kFlagsSize = 4;                // tables 187 and 114, one word
constexpr size_t kHistogramSize = 128;          // two pages of 32 words
constexpr size_t kExtraIoSize = 4;              // table 188
constexpr size_t kSecondProcessorSize = 12;     // table 40
constexpr size_t kPulseMapSize = 2228;          // 557 words
constexpr size_t kUtilisationTemperatureSize = 36;  // table 204, nine words
constexpr size_t kUtilisationLoadSize = 56;     // tables 205 and 206, fourteen words
constexpr size_t kMultiPumpSize = 124;          // table 203
constexpr size_t kProcessorCompareSize = 96;    // table 42: 16 indexes, 16 floats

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
