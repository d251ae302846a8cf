#pragma once
// The drive's network host name. Newer firmware keeps it in up to four
// dot-separated parts, each in its own page with a length and a CRC in a
// directory page; older firmware keeps one short name in a page of its own
// (the old layout), which the writer still clears for an empty name.
#include "comm/spfnumbers.h"

#include <cstddef>
#include <cstdint>

namespace SPF {

class Connection;

namespace hostname {

constexpr size_t kParts = 4;
constexpr uint32_t kPartAddress[kParts] = {Page::kHostNamePart1, Page::kHostNamePart2, Page::kHostNamePart3,
                                           Page::kHostNamePart4};
// The pages lie back to back, so a part never runs into the next one.
constexpr size_t kPartSize[kParts] = {Page::kHostNamePart2 - Page::kHostNamePart1,
                                      Page::kHostNamePart3 - Page::kHostNamePart2,
                                      Page::kHostNamePart4 - Page::kHostNamePart3, 63};
constexpr uint32_t kDirectoryAddress = Page::kHostNameDirectory;
constexpr size_t kDirectorySize = 16;  // per part: 16-bit length, 16-bit CRC
constexpr uint32_t kOldLayoutAddress = Page::kHostNameOldLayout;
constexpr size_t kOldLayoutSize = 32;  // CRC of bytes 2-31, length byte, name
constexpr uint8_t kArea = Page::kAreaSettings;
constexpr uint16_t kUnused = 0xFFFF;
// Room for the text of every part, the dots and the terminator.
constexpr size_t kTextSize = 256;

// What a drive answers when it holds no valid name.
extern const char kDefaultHostName[];

// CRC-16/ARC: polynomial 0xA001 (reflected), initial value 0.
uint16_t Crc16Arc(const uint8_t* bytes, size_t n);

// Firmware 3.88 or later, or any board other than the "MC/PC" ones: the
// parts' CRCs are checked.
bool IsNewDrive(int32_t firmwareVersion, uint8_t boardType);
// Firmware 3.90 or later, or any board other than the "MC/PC" ones: the
// old layout may hold a name.
bool ReadsOldLayout(int32_t firmwareVersion, uint8_t boardType);

// Reads the name into text as a zero-terminated string. On a failed
// directory read the text is left as it was.
int32_t ReadHostName(Connection& connection, int32_t firmwareVersion, uint8_t boardType, char (&text)[kTextSize]);

// Writes a zero-terminated name in single-byte code: its first four
// dot-separated parts, each cut to its page size. The directory goes last,
// so a failure before it leaves the old name described.
int32_t WriteHostName(Connection& connection, const char* name);

}  // namespace hostname
}  // namespace SPF
