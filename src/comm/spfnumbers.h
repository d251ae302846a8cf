#pragma once

// The numbers of the SPF protocol that the device layer speaks, each named
// once: the tables of the table requests, the memory areas and page
// addresses of the page requests and the codes written to command tables.
// The native ids and their groups are in comm/driveids.h. Where a number
// follows from another, the arithmetic is written out.

#include <cstddef>
#include <cstdint>

namespace SPF {

namespace Table {
constexpr uint16_t kScopeRequest = 1;   // the PC-side recording: its request, then one sample per read
constexpr uint16_t kIdentification = 2;  // SPF::IdentificationRecord, 32 bytes
constexpr uint16_t kDeviceCommand = 3;   // one command byte (DeviceCommand)
constexpr uint16_t kParameterRecords = 9;
constexpr uint16_t kSecondProcessorValues = 40;      // three words of the second processor
constexpr uint16_t kSecondProcessorComparison = 42;  // its parameter indexes and values
constexpr uint16_t kDeviceState = 66;                // the state bits of group 3
constexpr uint16_t kScopeStateBits = 79;             // the state bits as one recording channel
constexpr uint16_t kInternalScopeMp = 80;            // the internal recording of board type 2
constexpr uint16_t kService = 83;                    // a 32-bit service code (ServiceCode)
constexpr uint16_t kGroup10Record = 84;              // the 12-byte record of group 10
constexpr uint16_t kOperatingData = 85;
constexpr uint16_t kDriveState = 88;
constexpr uint16_t kDeviceData = 89;  // SPF::DeviceDataRecord: firmware and other versions
constexpr uint16_t kMmiRecords = 90;
constexpr uint16_t kSetpoint = 108;
// The digital outputs as one byte each, on MC/PC drives before 3.67 (the
// recording) or before 3.70 (the value read).
constexpr uint16_t kDigitalOutputBytes = 114;
constexpr uint16_t kAnalogInputs = 115;
constexpr uint16_t kErrorHistory = 116;  // one entry per read, by its number
// The error and state words of group 7 (errors 1 to 31, then 32 to 62).
constexpr uint16_t kErrorWord1 = 117;
constexpr uint16_t kStateWord2 = 118;
constexpr uint16_t kErrorWord2 = 119;
constexpr uint16_t kStateWord1 = 141;
constexpr uint16_t kSelfCommissioningStart = 121;
constexpr uint16_t kErrorAcknowledge = 133;
// The analog inputs of group 9 one by one, as recording channels.
constexpr uint16_t kAnalogInput1 = 135;
constexpr uint16_t kAnalogInput2 = 136;
constexpr uint16_t kAnalogInput5 = 144;
constexpr uint16_t kAnalogInput6 = 145;
constexpr uint16_t kAnalogInput3 = 148;
constexpr uint16_t kIoStimulationOutputs = 153;
constexpr uint16_t kIoStimulation24 = 154;
constexpr uint16_t kIoStimulation12 = 155;
constexpr uint16_t kApplBoardType = 179;
// Written: the remote on/off word. Read by the recording of MC/PC drives
// from 3.67 to before 3.70: the digital outputs as bits.
constexpr uint16_t kRemoteOnOff = 186;
constexpr uint16_t kDigitalOutputBits = 187;
constexpr uint16_t kBoardFlags = 188;  // group 21
constexpr uint16_t kErrorHistoryClear = 196;
constexpr uint16_t kInternalScope = 197;      // the internal recording of every board but type 2
constexpr uint16_t kCapabilities = 199;       // capability sets 0 and 1
constexpr uint16_t kMoreCapabilities = 200;   // capability sets 2 and 3
constexpr uint16_t kMultipumpStatus = 203;
// The three parts of the utilisation area of group 30.
constexpr uint16_t kUtilisation1 = 204;
constexpr uint16_t kUtilisation2 = 205;
constexpr uint16_t kUtilisation3 = 206;
constexpr uint16_t kEthernetIpReset = 211;
}  // namespace Table

// The third request byte of a parameter or MMI record read.
constexpr uint8_t kRecordReadFlags = 5;

namespace Page {
// Memory areas of the page requests.
constexpr uint8_t kAreaSettings = 0;  // the host name; the lookup table and pulse map when written
constexpr uint8_t kAreaValues = 1;    // the pages that the value reads take
constexpr uint8_t kAreaInternalScope = 64;
constexpr uint8_t kAreaFlash = 128;  // firmware records

// The most bytes one page request moves.
constexpr size_t kSize = 64;

constexpr uint32_t kMacAddress = 0x1000180;
// Two pages of the histogram of group 19.
constexpr uint32_t kHistogram = 0x1007300;
constexpr uint32_t kHistogramSecond = kHistogram + kSize;
// The host name's four parts lie back to back, 63, 55, 56 and 63 bytes long.
constexpr uint32_t kHostNamePart1 = 0x1007C00;
constexpr uint32_t kHostNamePart2 = kHostNamePart1 + 63;
constexpr uint32_t kHostNamePart3 = kHostNamePart2 + 55;
constexpr uint32_t kHostNamePart4 = kHostNamePart3 + 56;
constexpr uint32_t kHostNameDirectory = 0x1007CF0;
constexpr uint32_t kHostNameOldLayout = 0x1007D20;
// The pulse map: 34 whole pages, then a tail of 52 bytes (2228 in all).
constexpr uint32_t kPulseMap = 0x100A740;
constexpr size_t kPulseMapPages = 34;
constexpr uint32_t kPulseMapTail = kPulseMap + kPulseMapPages * kSize;
// The lookup table: a 32-byte header, then its body.
constexpr uint32_t kLutHeader = 0x100B000;
constexpr uint32_t kLutBody = kLutHeader + 32;
}  // namespace Page

// Codes written to the device command table.
namespace DeviceCommand {
constexpr uint8_t kReboot = 0x80;  // accepted, the drive drops the link
}

// Codes written to the self-commissioning start table: the new start from
// firmware 1.30 on boards other than MC/PC, the old one before.
namespace SelfCommissioning {
constexpr uint8_t kStart = 0xAA;
constexpr uint8_t kStartNew = 0xAB;
}  // namespace SelfCommissioning

// Codes written to the service table.
namespace ServiceCode {
constexpr uint32_t kClearErrorHistory = 10;
constexpr uint32_t kStopSelfCommissioning = 12;
constexpr uint32_t kContinueSelfCommissioning = 13;
constexpr uint32_t kAcknowledgeMultipumpErrors = 14;
}  // namespace ServiceCode

}  // namespace SPF
