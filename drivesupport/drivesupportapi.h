#pragma once

/* The entry points of the drive-support library, the outside library that
 * reaches the drives of the second family. The program binds them by name
 * from a copy it loads at run time; the stand-in library of this folder
 * exports them. Only plain C types cross: 32-bit integers, byte and integer
 * arrays with their length, UTF-16 texts as code units with their count (no
 * terminator), and callbacks as a C function with a context pointer that
 * the library hands back unchanged. No C++ object is shared, so the library
 * and the program need not agree on any standard-library layout.
 *
 * Every entry point answers a library result code: 0 success, any other
 * value a failure (the program maps them to its own codes). GetProgress
 * answers a percentage instead, ReadDLLVersionNumber a 16-bit version.
 *
 * A drive number is 1..63; a drive kind is 2 (variant A), 1 (variant B) or
 * 0 (unknown). Value buffers are written up to the size given, never more
 * than DRIVESUPPORT_VALUE_SIZE bytes. */

#include <stdint.h>

#define DRIVESUPPORT_VALUE_SIZE 44

#ifdef __cplusplus
extern "C" {
#endif

/* Receives a text: count UTF-16 code units, valid during the call only. */
typedef void (*DriveSupportTextSink)(void* context, const uint16_t* text, int32_t count);
/* Receives one pair of a list, in the library's order. */
typedef void (*DriveSupportPairSink)(void* context, int32_t first, int32_t second);

int32_t InitializeDriveSupport(const uint16_t* port, int32_t portCount, int32_t bluetooth);
int32_t UpdateComms(const uint16_t* text, int32_t count, int32_t value);
int32_t EnableCommunication(void);
int32_t DisableCommunication(void);
int32_t ReadDLLVersionNumber(void);
int32_t ReadDriveID(int32_t drive, int32_t* driveId);
int32_t ReadDriveSerialNumber(int32_t drive, int32_t kind, DriveSupportTextSink sink, void* context);
int32_t ReadDriveInfo(int32_t drive, int32_t kind, uint8_t* buffer, int32_t size);
int32_t ReadDriveStatus(int32_t drive, int32_t kind, uint8_t* buffer, int32_t size);
int32_t UpgradeDriveFirmware(int32_t drive, int32_t kind, const uint16_t* file, int32_t fileCount,
                             const uint16_t* version, int32_t versionCount, int32_t options);
int32_t GetProgress(void);
int32_t ReadParameterListFromDrive(int32_t drive, int32_t kind, DriveSupportPairSink sink, void* context);
int32_t WriteParameterListToDrive(int32_t drive, const int32_t* numbers, int32_t numberCount, const int32_t* values,
                                  int32_t valueCount, int32_t kind, int32_t set, int32_t options);
int32_t ReadUserParameterFromDrive(int32_t drive, int32_t kind, const int32_t* numbers, int32_t count);
int32_t ReadSingleParameterFromDrive(int32_t drive, int32_t a, int32_t b, int32_t c, uint8_t* buffer, int32_t size);
int32_t WriteSingleParameterToDrive(int32_t drive, int32_t a, int32_t b, int32_t value);
int32_t RestoreDefaultParamSet(int32_t drive, int32_t set);
int32_t RunDrive(int32_t drive, int32_t kind);
int32_t StopDrive(int32_t drive, int32_t kind);
int32_t ResetDrive(int32_t drive, int32_t kind);
int32_t SetDriveSpeedRef(int32_t drive, int32_t kind, int32_t speed);
int32_t ReadDriveVariables(int32_t drive, int32_t kind, uint8_t* buffer, int32_t size);

#ifdef __cplusplus
}
#endif
