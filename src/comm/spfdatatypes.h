#pragma once

// Result codes, enumerations and the small conversions of the SPF binding:
// texts of the drive's records, BCD numbers and versions, IPv4 addresses
// held as doubles, CRC-16.

#include <wx/string.h>

#include <cstddef>
#include <cstdint>

class wxWindow;

namespace SPF {

struct IdentificationRecord;

// The result of every device operation of both families; 0 is success.
// The commands give four numbers of the protocol library a meaning of
// their own: 1, 8, 9 and 49.
enum ErrorCode : int32_t {
    Success = 0,
    ErrUnknownDeviceError = 1,
    ErrNothingDone = 1,  // a command that did nothing (before execution, or nothing to do)
    ErrCannotOpen = 2,
    ErrNotOnline = 3,
    ErrCannotSend = 4,
    ErrTooLong = 6,
    ErrNoAnswer = 7,
    ErrInvalidParameter = 8,
    ErrNotSupported = 8,  // a native id or group the command does not handle
    ErrMalformedAnswer = 9,
    ErrReadBackDiffers = 9,  // a firmware record read back differs from the one written
    ErrChecksum = 10,
    ErrTextTooLong = 13,
    ErrNoPort = 14,
    ErrAddressNotAccessible = 30,
    ErrCommandNotSupported = 31,
    ErrInvalidRequest = 32,
    ErrInvalidLogin = 35,
    ErrLoginRequired = 40,
    ErrDriveChecksum = 41,  // a checksum error seen by the drive
    ErrWriteProtected = 49,
    ErrInvalidMmiWriteMode = 49,  // an MMI write mode other than 1 or 2
    ErrMissingFunction = 112,
    ErrSecondFamilyBase = 512,
    ErrShortAnswer = 4200,
    ErrNoScopeStore = 4201,
    ErrScopeWordCount = 4202,
    ErrMmiRecordEmpty = 4203,
    ErrMmiReservedIndex = 4204,
    ErrNoComThread = 4205,
    ErrOtherRecordIndex = 4206,
    ErrScopeNotWords = 4207,
    ErrNoUsableLibrary = 4208,  // no copy of the drive-support library could be used
    ErrSecondFamilyCommand1 = 4251,
    ErrSecondFamilyCommand2 = 4252,
};

// Table 179; 0 also stands for a drive that was not asked.
enum ApplBoardType : uint32_t {
    ApplBoardNone = 0,
    ApplBoardMax = 8,
};

// The drive state (native id 0x70058), 0 to 6.
enum ActualStates : int32_t {
    StateStarting = 0,
    StateReady = 2,
    StateRunning = 3,
    StateError = 5,
    StateMax = 6,
};

// Texts: up to the first zero byte or n bytes, control bytes left out.
wxString BytesToText(const uint8_t* bytes, size_t n);
// Like a bounded C string copy into n bytes; a text that is not ISO 8859-1
// throughout becomes empty.
void CopyTextToBuffer(const wxString& text, char* destination, size_t n);

bool AppendBcdByte(uint8_t byte, wxString& text);
void AppendBcdBytes4(const uint8_t* bytes, wxString& text);
void AppendVersionByte(uint8_t a, uint8_t b, wxString& text);
// -1 for a nibble above 9.
int16_t BcdToInt(uint8_t byte);
uint32_t BcdWordToInt(uint8_t high, uint8_t low);
// major << 16 | minor, or -1.
int32_t VersionFromBcd(uint16_t word);
int32_t MakeVersion(uint32_t major, uint32_t minor);
int32_t ParseVersion(const wxString& text);

wxString FormatSerialNumber(const IdentificationRecord& record);
wxString FormatVersionText(const IdentificationRecord& record);

wxString FormatIpAddress(double address);
// Four dot-separated parts of 0-255; NaN for anything else.
double ParseIpAddress(const wxString& text);
double UIntToDouble(uint32_t value);
uint32_t DoubleToUInt(double value);
wxString FormatRunTime(uint32_t seconds);

uint16_t Crc16(const uint8_t* bytes, size_t n);
bool CheckCrc16(const uint8_t* bytes, size_t n, uint16_t expected);

wxString GetBoardTypeName(uint8_t boardType);
bool BoardTypeInMask(uint32_t applBoardType, uint32_t mask);
int32_t AccessLevelToWriteLevel(int32_t accessLevel);
bool IsNoDataIndex(int32_t number);

// The text of a failed connect: by code and by the port's transport.
wxString ConnectionErrorText(int32_t code, const wxString& portText);
// Tells the user why a connect failed; nothing for 0.
void ReportConnectionError(wxWindow* parent, int32_t code, const wxString& portText);

}  // namespace SPF
