#include "tools/drivetables.h"

#include "tools/drivevalues.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace drivepeer {

DriveDescription SmallestDrive() { return DriveDescription{}; }

DriveDescription TwoProcessorDrive() {
    DriveDescription d;
    d.boardType = 2;
    d.firmwareMajor = 0x03;
    d.firmwareMinor = 0x10;
    d.applBoardType = 2;
    d.name = "Two processors";
    d.busAddresses = {1, 2};
    return d;
}

std::map<uint16_t, Bytes> IdentificationTables(const DriveDescription& drive) {
    std::map<uint16_t, Bytes> tables;
    Bytes id(32, 0);
    id[0] = 0x12;  // hardware version
    id[2] = drive.firmwareMajor;
    id[3] = drive.firmwareMinor;
    id[6] = 0x05;
    id[7] = 0x10, id[8] = 0x20, id[9] = 0x30, id[10] = 0x40;
    for (size_t i = 0; i < 13 && i < drive.serial.size(); ++i)
        id[11 + i] = static_cast<uint8_t>(drive.serial[i]);
    id[28] = drive.boardType;
    tables[2] = id;
    Bytes data(40, 0);
    data[0] = drive.firmwareMinor;  // little-endian BCD word, major high
    data[1] = drive.firmwareMajor;
    tables[89] = data;
    tables[179] = {drive.applBoardType};
    Bytes caps(50, 0);
    caps[0] = 0x05;   // bits 0 and 2 of set 0
    caps[25] = 0x01;  // bit 0 of set 1
    tables[199] = caps;
    Bytes caps2(50, 0);
    caps2[1] = 0x80;  // bit 15 of set 2
    tables[200] = caps2;
    return tables;
}

Bytes NameRecord(const DriveDescription& drive) {
    Bytes record(60, 0);
    uint16_t word = 31 | 14 << 10;
    record[0] = word & 0xFF;
    record[1] = word >> 8;
    for (size_t i = 0; i < 16 && i < drive.name.size(); ++i)
        record[20 + i] = static_cast<uint8_t>(drive.name[i]);
    return record;
}

void InstallDrive(Peer& peer, const DriveDescription& drive) {
    peer.WithState([&](DriveState& s) {
        for (auto& [table, bytes] : IdentificationTables(drive))
            s.tables[table] = bytes;
        s.mmiRecords[31] = NameRecord(drive);
        s.busAddresses = drive.busAddresses;
    });
}

void PutMemory(DriveState& state, uint32_t address, const Bytes& bytes) {
    for (size_t i = 0; i < bytes.size(); ++i)
        state.memory[address + i] = bytes[i];
}

Bytes GetMemory(const DriveState& state, uint32_t address, size_t count) {
    Bytes bytes(count, 0);
    for (size_t i = 0; i < count; ++i) {
        auto it = state.memory.find(address + i);
        if (it != state.memory.end()) bytes[i] = it->second;
    }
    return bytes;
}

namespace {

// Byte i of a record counts up from first.
Bytes Counting(size_t size, uint8_t first) {
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(first + i);
    return bytes;
}

Bytes FloatBytes(float value) {
    Bytes bytes(4);
    std::memcpy(bytes.data(), &value, 4);
    return bytes;
}

Bytes WordBytes(uint32_t value) { return {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)}; }

// CRC-16/ARC (polynomial 0x8005 reflected, start 0), the host-name pages'.
uint16_t Crc16Arc(const Bytes& bytes) {
    uint16_t crc = 0;
    for (uint8_t byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0xA001) : uint16_t(crc >> 1);
    }
    return crc;
}

// A station name of one part (no dot) as a drive keeps it: the name in the
// first part's page, its length and CRC in the directory, the other three
// entries unused (0xFFFF, erased flash).
void PutStationName(DriveState& s, const std::string& name) {
    const Bytes text(name.begin(), name.end());
    const uint16_t length = static_cast<uint16_t>(text.size());
    const uint16_t crc = Crc16Arc(text);
    Bytes directory(16, 0xFF);
    directory[0] = uint8_t(length);
    directory[1] = uint8_t(length >> 8);
    directory[2] = uint8_t(crc);
    directory[3] = uint8_t(crc >> 8);
    PutMemory(s, kHostNamePages, text);
    PutMemory(s, kHostNameDirectory, directory);
}

// A table as a drive holds one: two coefficients, 8 x 8 values that grow
// along rows and columns, and the two lists of 256 words counting up.
Bytes LookupTableBody() {
    Bytes body;
    const auto append = [&](const Bytes& bytes) { body.insert(body.end(), bytes.begin(), bytes.end()); };
    append(FloatBytes(1.5f));
    append(FloatBytes(0.25f));
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column)
            append(FloatBytes(100.0f * static_cast<float>(row) + 12.5f * static_cast<float>(column)));
    for (uint32_t i = 0; i < 256; ++i) append(WordBytes(i));
    for (uint32_t i = 0; i < 256; ++i) append(WordBytes(1000u + 4u * i));
    return body;
}

Bytes Floats(std::initializer_list<float> values) {
    Bytes bytes;
    for (float value : values) {
        const Bytes word = FloatBytes(value);
        bytes.insert(bytes.end(), word.begin(), word.end());
    }
    return bytes;
}

// Table 85 of the 750 W drive: 2741 h in service, 2210 of them running, the
// energy in kWh and the mean power over the running hours in W.
Bytes OperatingData() {
    constexpr uint32_t kHour = 3600;
    constexpr float kEnergyKwh = 1171.3f;
    constexpr uint32_t kRunningHours = 2210;
    Bytes bytes = WordBytes(2741 * kHour + 1520);
    for (const Bytes& part : {WordBytes(kRunningHours * kHour), WordBytes(1532),
                              Floats({3.1f, 748.0f, kEnergyKwh, kEnergyKwh * 1000.0f / kRunningHours})})
        bytes.insert(bytes.end(), part.begin(), part.end());
    return bytes;
}

// Table 115, the raw analog inputs: AI 1 6.8 V, AI 2 6.2 (its current input
// doubles it to 12.4 mA), the potentiometer's 2.5 V and the motor's 41 °C.
Bytes AnalogInputs() { return Floats({6.8f, 6.2f, 2.5f, 41.0f}); }

// Table 84, the mains voltages between the phases.
Bytes MainsVoltages() { return Floats({401.0f, 399.0f, 403.0f}); }

}  // namespace

void InstallValueData(Peer& peer, const DriveDescription& drive) {
    peer.WithState([&](DriveState& s) {
        s.tables[88] = WordBytes(3);            // drive state: ready
        s.tables[66] = Counting(24, 0x10);      // digital inputs and outputs
        s.tables[85] = OperatingData();
        s.tables[115] = AnalogInputs();
        s.tables[84] = MainsVoltages();
        s.tables[187] = WordBytes(0x15);        // virtual outputs
        s.tables[114] = {1, 0, 1, 0};           // the same on old boards, a byte each
        s.tables[188] = WordBytes(0x01020304);
        s.tables[40] = Counting(12, 0x70);
        s.tables[42] = Counting(96, 0x80);
        s.tables[203] = Counting(124, 0x01);
        s.tables[204] = Counting(36, 0xA0);
        s.tables[205] = Counting(56, 0xC0);
        s.tables[206] = Counting(56, 0xE0);
        // Float actual values of tables 10 to 29: the table number plus a half.
        for (uint16_t t = 10; t < 30; ++t) s.tables[t] = FloatBytes(static_cast<float>(t) + 0.5f);
        // Error history: entry n holds error code 100 + n, the rest counts.
        for (uint8_t n = 0; n < 20; ++n) {
            Bytes entry;
            for (uint32_t w = 0; w < 16; ++w) {
                Bytes word = w == 0 ? WordBytes(100u + n) : w < 3 || w == 15 ? WordBytes(w) : FloatBytes(w + n / 10.0f);
                entry.insert(entry.end(), word.begin(), word.end());
            }
            s.selected.insert_or_assign({116, Bytes(1, n)}, entry);
        }
        PutMemory(s, kMacPage, {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E, 0, 0});
        PutMemory(s, kWordPages, Counting(128, 0));
        PutMemory(s, kPulseMapPages, Counting(kPulseMapSize, 7));
        Bytes header(32, 0);
        header[0] = 1;  // a table is present
        std::memcpy(header.data() + 16, "Default", 7);
        PutMemory(s, kLookupTablePages, header);
        PutMemory(s, kLookupTablePages + 32, LookupTableBody());
        PutStationName(s, drive.stationName);
        for (const DriveValue& v : DriveValues()) s.tables[static_cast<uint16_t>(v.id & 0xFFFF)] = v.bytes;
        s.parameterRecords = ParameterRecords();
        for (auto& [index, record] : MmiRecords()) s.mmiRecords[index] = record;
    });
    (void)drive;
}

void SetErrorWords(DriveState& state, const ErrorWords& words) {
    state.tables[117] = WordBytes(words.error1);
    state.tables[141] = WordBytes(words.state1);
    state.tables[119] = WordBytes(words.error2);
    state.tables[118] = WordBytes(words.state2);
}

void SetErrorHistoryEntry(DriveState& state, uint8_t slot, const ErrorHistoryEntry& entry) {
    Bytes record;
    auto append = [&record](const Bytes& word) { record.insert(record.end(), word.begin(), word.end()); };
    append(WordBytes(entry.number));
    append(WordBytes(entry.timeStamp));
    append(WordBytes(entry.driveActive));
    for (float value : entry.values) append(FloatBytes(value));
    append(WordBytes(entry.visibleToCustomer));
    state.selected.insert_or_assign({116, Bytes(1, slot)}, record);
}

void ClearErrorHistory(DriveState& state) {
    for (uint8_t slot = 0; slot < kErrorHistorySlots; ++slot) SetErrorHistoryEntry(state, slot, ErrorHistoryEntry{});
}

void SetErrorCounter(DriveState& state, uint32_t number, uint16_t count) {
    // Two pages of 16-bit counts; error n's count is the (n + 1)-th.
    PutMemory(state, kWordPages + 2 + 2 * number, {uint8_t(count), uint8_t(count >> 8)});
}

void InstallErrorHistoryClear(Peer& peer) {
    constexpr uint8_t kWriteTable = 3;
    constexpr uint8_t kHistoryClearTable = 196;
    peer.Wrap(kWriteTable, {kHistoryClearTable}, [](Handler inner) {
        return [inner](const Request& r, DriveState& s) {
            ClearErrorHistory(s);
            return inner(r, s);
        };
    });
}

Bytes MultipumpBlock(const MultipumpStatus& status) {
    Bytes block(kMultipumpBlockSize, 0);
    auto put = [&block](size_t offset, const Bytes& bytes) { std::copy(bytes.begin(), bytes.end(), block.begin() + offset); };
    for (size_t i = 0; i < 6; ++i) {
        const MultipumpPump& p = status.pumps[i];
        put(4 * i, WordBytes(p.operatingTime));
        block[24 + i] = p.state;
        block[44 + i] = p.fault;
        put(52 + 4 * i, WordBytes(p.error1));
        put(76 + 4 * i, WordBytes(p.error2));
        put(100 + 4 * i, FloatBytes(p.speed));
    }
    block[42] = status.activeMaster[0];
    block[43] = status.activeMaster[1];
    return block;
}

void SetMultipumpStatus(DriveState& state, const MultipumpStatus& status) {
    state.tables[kMultipumpTable] = MultipumpBlock(status);
}

size_t CountMultipumpAcknowledges(const std::vector<Request>& requests) {
    constexpr uint8_t kServiceTable = 83;
    const Bytes acknowledge = {kServiceTable, 14, 0, 0, 0};
    size_t n = 0;
    for (const Request& r : requests)
        if ((r.command == 3 || r.command == 7) && r.data == acknowledge) ++n;
    return n;
}

void SetLookupTable(DriveState& state, const Bytes& image) { PutMemory(state, kLookupTablePages, image); }
Bytes GetLookupTable(const DriveState& state) { return GetMemory(state, kLookupTablePages, kLookupTableImageSize); }
void SetPulseMap(DriveState& state, const Bytes& map) { PutMemory(state, kPulseMapPages, map); }
Bytes GetPulseMap(const DriveState& state) { return GetMemory(state, kPulseMapPages, kPulseMapSize); }

}  // namespace drivepeer
