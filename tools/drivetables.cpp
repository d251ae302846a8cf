#include "tools/drivetables.h"

#include <algorithm>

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

}  // namespace drivepeer
