#pragma once

// The records with which the drive peer answers a connect and
// identification: one table of (SPF table, bytes) built from a small
// description of the drive, so that a test changes a drive by changing an
// entry before or after installing it.

#include "tools/drivepeer.h"

#include <cstdint>
#include <string>

namespace drivepeer {

struct DriveDescription {
    uint8_t boardType = 1;            // 1 or 255 MC/PC, 2 MP, 3 MPM
    uint8_t firmwareMajor = 0x03;     // BCD
    uint8_t firmwareMinor = 0x04;     // BCD
    uint8_t applBoardType = 4;        // table 179
    std::string name = "Test drive";  // MMI record 31, second text
    std::string serial = "ABCDE12345678";
    std::string stationName = "drive-1";  // PROFINET name, host-name pages
    // Bus addresses the drive answers besides none at all; board type 2
    // answers 1 (main processor) and 2 (second processor).
    std::vector<uint8_t> busAddresses;
};

// The drive of the smallest connect: board type 1, firmware 3.04.
DriveDescription SmallestDrive();
// Board type 2 with its two bus addresses.
DriveDescription TwoProcessorDrive();

// The identification tables of the drive (2, 89, 179, 199, 200).
std::map<uint16_t, Bytes> IdentificationTables(const DriveDescription& drive);
// The 60-byte MMI record 31 that carries the drive's name.
Bytes NameRecord(const DriveDescription& drive);

// Puts the drive's tables, name record and bus addresses into the peer.
void InstallDrive(Peer& peer, const DriveDescription& drive);

// Page addresses of the drive's memory that the value reads use.
constexpr uint32_t kMacPage = 0x1000180;
constexpr uint32_t kWordPages = 0x1007300;    // two pages of 32 words
constexpr uint32_t kPulseMapPages = 0x100A740;  // 2228 bytes
constexpr uint32_t kLookupTablePages = 0x100B000;  // 32-byte header, then 2312 bytes
// The host-name pages: the four parts of the PROFINET station name from
// the first address on, and their directory (length and CRC-16 of each).
constexpr uint32_t kHostNamePages = 0x1007C00;
constexpr uint32_t kHostNameDirectory = 0x1007CF0;
constexpr size_t kPulseMapSize = 2228;
constexpr size_t kLookupTableSize = 2312;

// Page memory bytes as the peer keys them.
void PutMemory(DriveState& state, uint32_t address, const Bytes& bytes);
Bytes GetMemory(const DriveState& state, uint32_t address, size_t count);

// Actual values, states, the error history, MAC address, lookup table and
// pulse map of a running drive: every table and page a value read asks
// for, with recognisable contents (see the definition); and its parameter
// and MMI records (tools/drivevalues.h).
void InstallValueData(Peer& peer, const DriveDescription& drive);

// Scenario controls of the error views.
// The four words a drive reports its errors in: stored errors and present
// conditions, bit i of word 1 for error i + 1, of word 2 for error i + 32.
struct ErrorWords {
    uint32_t error1 = 0;
    uint32_t state1 = 0;
    uint32_t error2 = 0;
    uint32_t state2 = 0;
};
void SetErrorWords(DriveState& state, const ErrorWords& words);
// One slot (0 to 19) of the error history.
struct ErrorHistoryEntry {
    uint32_t number = 0xFFFFFFFFu;  // no error
    uint32_t timeStamp = 0;
    uint32_t driveActive = 0;
    uint32_t visibleToCustomer = 1;
    float values[12] = {};
};
constexpr uint8_t kErrorHistorySlots = 20;
void SetErrorHistoryEntry(DriveState& state, uint8_t slot, const ErrorHistoryEntry& entry);
// Every slot empty, as a drive with a cleared history answers.
void ClearErrorHistory(DriveState& state);
// How often error `number` (1 to 62) occurred.
void SetErrorCounter(DriveState& state, uint32_t number, uint16_t count);
// A write of the history-clear table empties the history, as the drive
// does; the write is answered as before.
void InstallErrorHistoryClear(Peer& peer);

// The multi-pump status block of table 203: six pumps, pump 0 the master.
struct MultipumpPump {
    uint32_t operatingTime = 0;  // seconds
    uint8_t state = 0;
    uint8_t fault = 0;
    uint32_t error1 = 0;  // bit b: error b + 1
    uint32_t error2 = 0;  // bit b: error b + 32
    float speed = 0;
};
struct MultipumpStatus {
    MultipumpPump pumps[6];
    uint8_t activeMaster[2] = {};  // pumps 0 and 1
};
constexpr size_t kMultipumpBlockSize = 124;
constexpr uint16_t kMultipumpTable = 203;
Bytes MultipumpBlock(const MultipumpStatus& status);
void SetMultipumpStatus(DriveState& state, const MultipumpStatus& status);
// How often the drive was told to acknowledge the group's errors (the
// service code 14 written to table 83).
size_t CountMultipumpAcknowledges(const std::vector<Request>& requests);

// The lookup table as one image (32-byte header, then the table) and the
// pulse map, in the drive's page memory.
constexpr size_t kLookupTableImageSize = 32 + kLookupTableSize;
void SetLookupTable(DriveState& state, const Bytes& image);
Bytes GetLookupTable(const DriveState& state);
void SetPulseMap(DriveState& state, const Bytes& map);
Bytes GetPulseMap(const DriveState& state);

}  // namespace drivepeer
