/*
 * Turns channel ids into the table list of a scope request, and the words of the drive's answer
 * back into sample values. GenerationOf comes first, because its result decides where the digital
 * outputs are found and how they are read. BuildEntries and BuildRow must get the same channels in
 * the same order, as an answer word is matched to its channel by position alone. A second group
 * builds the settings record of the internal recording and works out its table and page addresses.
 * Nothing is kept between calls.
 */
#include "comm/scoperequest.h"

#include "comm/firmwareversions.h"
#include "comm/spfdatatypes.h"

#include <cstring>

namespace KestroScope {

namespace {
namespace Table = SPF::Table;

namespace Id = SPF::Id;

// The state bits 0-7 and 14 of the device state block, the output bits of
// the flags block.
bool IsStateBit(uint32_t id) {
    return (id >= Id::kDigitalInput1 && id <= Id::kExternalFault) || id == Id::kDigitalInput5;
}
bool IsOutputBit(uint32_t id) { return id >= Id::kRelay1 && id <= Id::kVirtualOutput2; }

// Copies the bit pattern instead of converting the number: 0x3F800000 becomes 1.0. A pointer cast
// would break the aliasing rules.
float FloatOf(uint32_t word) {
    float f;
    std::memcpy(&f, &word, sizeof f);
    return f;
}

uint32_t WordOf(float f) {
    uint32_t word;
    std::memcpy(&word, &f, sizeof word);
    return word;
}
}  // namespace

// Firmware counts only for an exact "MC/PC"; any other name is Current at once. Each limit belongs
// to the newer side: 3.67 itself is already MiddleMcPc.
Generation GenerationOf(const wxString& processorName, int32_t firmwareVersion) {
    if (processorName != L"MC/PC")
        return Generation::Current;
    if (firmwareVersion < SPF::Firmware::kVersion3_67)
        return Generation::OldMcPc;
    if (firmwareVersion < SPF::Firmware::kVersion3_70)
        return Generation::MiddleMcPc;
    return Generation::Current;
}

// An id that is not listed counts as a float, so a new bit or integer channel must be added here,
// or its word is read as a floating-point pattern.
ValueKind KindOf(uint32_t nativeId) {
    if (IsStateBit(nativeId) || IsOutputBit(nativeId))
        return ValueKind::Bit;
    if (nativeId == Id::kControlWord || nativeId == Id::kStatusWord)
        return ValueKind::Unsigned;
    return ValueKind::Float;
}

// The generation matters for output bits alone. Several bit channels can share a table, which is
// then requested once for each of them, so that every channel keeps its own answer word.
uint8_t TableOf(uint32_t nativeId, Generation generation) {
    if (IsStateBit(nativeId))
        return Table::kScopeStateBits;
    if (IsOutputBit(nativeId)) {
        switch (generation) {
        case Generation::OldMcPc: return Table::kDigitalOutputBytes;
        case Generation::MiddleMcPc: return Table::kRemoteOnOff;
        case Generation::Current: return Table::kDigitalOutputBits;
        }
    }
    switch (nativeId) {
    case Id::kAnalogInput1: return Table::kAnalogInput1;
    case Id::kAnalogInput2: return Table::kAnalogInput2;
    case Id::kPotentiometerInput: return Table::kAnalogInput3;
    case Id::kProcessInput1: return Table::kAnalogInput5;
    case Id::kProcessInput2: return Table::kAnalogInput6;
    // For other channels the low byte of the id is the table number: 0x0123 gives 0x23.
    default: return static_cast<uint8_t>(nativeId & 0xFF);
    }
}

bool BitOf(uint32_t nativeId, uint32_t word, Generation generation) {
    if (nativeId >= Id::kDigitalInput1 && nativeId <= Id::kExternalFault)
        return (word >> (nativeId - Id::kDigitalInput1)) & 1;
    if (nativeId == Id::kDigitalInput5)
        return (word >> 14) & 1;
    if (nativeId >= Id::kRelay1 && nativeId <= Id::kDigitalOutput2) {
        // For n = 2, an old drive has the output in bits 16 to 23, where any non-zero value means
        // on; newer ones have it in bit 2.
        uint32_t n = nativeId - Id::kRelay1;
        if (generation == Generation::OldMcPc)
            return ((word >> (8 * n)) & 0xFF) != 0;
        return (word >> n) & 1;
    }
    if (nativeId == Id::kVirtualOutput1)
        return (word >> 4) & 1;
    if (nativeId == Id::kVirtualOutput2)
        return (word >> 5) & 1;
    return false;
}

double ValueOf(uint32_t nativeId, uint32_t word, Generation generation) {
    switch (KindOf(nativeId)) {
    case ValueKind::Bit: return BitOf(nativeId, word, generation) ? 1.0 : 0.0;
    case ValueKind::Unsigned: return static_cast<double>(word);
    case ValueKind::Float: break;
    }
    return static_cast<double>(FloatOf(word));
}

// Channels beyond kMaxEntries are dropped silently, but BuildRequest sets the tighter limit of
// eight and refuses a longer list.
std::vector<uint8_t> BuildEntries(const std::vector<uint32_t>& channelIds, bool stopOnVirtualOutput,
                                  Generation generation) {
    std::vector<uint8_t> entries;
    entries.push_back(Table::kDriveState);
    if (stopOnVirtualOutput)
        entries.push_back(TableOf(Id::kVirtualOutput1, generation));
    for (uint32_t id : channelIds) {
        if (entries.size() >= kMaxEntries)
            break;
        entries.push_back(TableOf(id, generation));
    }
    return entries;
}

// The padding is not written here but rests on Clear: three entries fill bytes 0 to 2, and the
// length is still eight.
bool BuildRequest(const std::vector<uint8_t>& entries, SPF::DataBuffer& request) {
    request.Clear();
    if (entries.size() > kRequestLength)
        return false;
    std::memcpy(request.data, entries.data(), entries.size());
    request.length = kRequestLength;
    return true;
}

// The state is the low byte of word 0. Word 1 is looked at only when the stop on the virtual
// output is active, since otherwise it belongs to the first channel.
bool StopTriggerFires(const SPF::DataBuffer& answer, bool stopOnError, bool stopOnVirtualOutput,
                      Generation generation) {
    if (stopOnError && (answer.GetDword(0) & 0xFF) == kErrorState)
        return true;
    return stopOnVirtualOutput && BitOf(Id::kVirtualOutput1, answer.GetDword(1), generation);
}

// With two leading entries the first channel is read from word 2, the next from word 3. The word
// count is not checked here; the poll does that before the call.
std::vector<double> BuildRow(const SPF::DataBuffer& answer, int32_t leadingEntries,
                             const std::vector<uint32_t>& channelIds, Generation generation) {
    std::vector<double> row;
    row.reserve(channelIds.size());
    size_t word = leadingEntries > 0 ? static_cast<size_t>(leadingEntries) : 0;
    for (uint32_t id : channelIds) {
        if (KindOf(id) == ValueKind::Float)
            row.push_back(static_cast<double>(answer.GetFloat(word, 0.0f)));
        else
            row.push_back(ValueOf(id, answer.GetDword(word), generation));
        ++word;
    }
    return row;
}

// Time-outs one to three in a row stay silent, and the fourth and each later one is reported. Any
// other error is reported at once.
bool IsPollErrorReported(int32_t result, uint32_t consecutiveTimeouts) {
    return !(result == SPF::ErrNoAnswer && consecutiveTimeouts <= kSilentTimeouts);
}

// Words 2 to 5 hold the channels, cut to 16 bits and sign-extended: -1 becomes 0xFFFFFFFF, and
// 0x18001 becomes 0xFFFF8001. The threshold is narrowed to a float and stored as its bit pattern.
SettingsRecord BuildSettings(bool start, uint32_t controlWord, const std::array<int32_t, 4>& channelIds,
                             uint32_t triggerSource, double threshold, uint32_t prescaler) {
    SettingsRecord record{};
    record[0] = start ? 1 : 0;
    record[1] = controlWord;
    // The drive's internal recording knows its channels by 16-bit ids.
    for (size_t i = 0; i < channelIds.size(); ++i)
        record[2 + i] = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(channelIds[i] & 0xFFFF)));
    record[6] = triggerSource;
    record[7] = WordOf(static_cast<float>(threshold));
    record[8] = prescaler;
    return record;
}

// Shifting gives the same byte order on any machine: 0x12345678 in word 1 puts 78 56 34 12 into
// bytes 4 to 7. Nine words make the 36 bytes of kSettingsBytes.
void PutSettings(const SettingsRecord& record, SPF::DataBuffer& buffer) {
    buffer.Clear();
    for (size_t i = 0; i < record.size(); ++i)
        for (size_t b = 0; b < 4; ++b)
            buffer.data[4 * i + b] = static_cast<uint8_t>(record[i] >> (8 * b));
    buffer.length = kSettingsBytes;
}

uint16_t InternalTableOf(uint8_t boardType) { return boardType == 2 ? Table::kInternalScopeMp : Table::kInternalScope; }

// Offset 0, block 2, page 3 gives 16000 + 192 = 16192. A block has 125 pages, 0 to 124; page is
// not checked, and 125 would give the first page of the next block.
uint32_t PageAddressOf(uint32_t pageOffset, uint8_t block, uint8_t page) {
    return pageOffset + uint32_t{block} * 8000u + uint32_t{page} * static_cast<uint32_t>(SPF::Page::kSize);
}

}  // namespace KestroScope
