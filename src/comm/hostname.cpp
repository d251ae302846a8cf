/*
 * Reads and writes a drive's host name, stored as dot-separated parts at separate addresses, with
 * a directory holding a length and a CRC for each part. Reading starts from the directory, checks
 * and joins the parts, and falls back to a single older block or to the default name when the
 * stored data does not qualify. Writing stores the parts first and the directory last, so a failed
 * part write leaves the new directory unwritten. Transfers return 0 on success, and the first
 * other result ends the operation and goes to the caller.
 */
#include "comm/hostname.h"

#include "comm/firmwareversions.h"
#include "comm/spfconnection.h"
#include "comm/spfdatatypes.h"

#include <algorithm>
#include <cstring>

namespace SPF {
namespace hostname {

// An array, not a pointer, so that sizeof gives 13: the 12 characters and the terminator that
// SetDefault copies.
const char kDefaultHostName[] = "kestro-drive";

namespace {

bool IsMcPcBoard(uint8_t boardType) { return boardType == 1 || boardType == 255; }

// Low byte first: the bytes 0x01, 0x50 give 0x5001.
uint16_t Word(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] | bytes[1] << 8); }

void PutWord(uint8_t* bytes, uint16_t value) {
    bytes[0] = static_cast<uint8_t>(value & 0xFF);
    bytes[1] = static_cast<uint8_t>(value >> 8);
}

// The destination is written only on success. The length travels in one byte, so n must stay below
// 256.
int32_t ReadBytes(Connection& c, uint32_t address, size_t n, uint8_t* destination) {
    DataBuffer buffer;
    buffer.length = static_cast<uint8_t>(n);
    int32_t result = c.ReadPage(kArea, address, buffer);
    if (result == 0)
        std::memcpy(destination, buffer.data, n);
    return result;
}

int32_t WriteBytes(Connection& c, uint32_t address, const uint8_t* bytes, size_t n) {
    DataBuffer buffer;
    buffer.length = static_cast<uint8_t>(n);
    std::memcpy(buffer.data, bytes, n);
    return c.WritePage(kArea, address, buffer);
}

void SetDefault(char (&text)[kTextSize]) {
    std::memset(text, 0, kTextSize);
    std::memcpy(text, kDefaultHostName, sizeof kDefaultHostName);
}

// Block layout: CRC in bytes 0-1, length in byte 2, text from byte 3. The CRC covers the length as
// well as the text. A block that fails the test yields the default name and still returns 0; only
// a failed read is an error.
int32_t ReadOldLayout(Connection& c, int32_t firmwareVersion, uint8_t boardType, char (&text)[kTextSize]) {
    uint8_t page[kOldLayoutSize] = {};
    int32_t result = ReadBytes(c, kOldLayoutAddress, kOldLayoutSize, page);
    if (result != 0)
        return result;
    uint8_t length = page[2];
    bool valid = (firmwareVersion >= Firmware::kVersion3_90 || !IsMcPcBoard(boardType)) &&
                 Crc16Arc(page + 2, kOldLayoutSize - 2) == Word(page) && length >= 1 && length <= 29;
    if (!valid) {
        SetDefault(text);
        return 0;
    }
    // The length counts the terminator; the name ends at its first zero.
    std::memset(text, 0, kTextSize);
    // A length of 1 with a zero at page[3] copies nothing and gives an empty name.
    for (size_t i = 0; i < length && page[3 + i] != 0; ++i)
        text[i] = static_cast<char>(page[3 + i]);
    return 0;
}

enum class PartCheck { Good, OldLayout, Default };

// With newDrive the CRC decides, and a mismatch leads to the old layout. Otherwise the CRC is only
// compared with the unused mark, never recalculated.
PartCheck CheckPart(bool newDrive, const uint8_t* bytes, size_t n, uint16_t storedCrc) {
    if (newDrive)
        return Crc16Arc(bytes, n) == storedCrc ? PartCheck::Good : PartCheck::OldLayout;
    return storedCrc == kUnused ? PartCheck::Default : PartCheck::Good;
}

}  // namespace

uint16_t Crc16Arc(const uint8_t* bytes, size_t n) { return Crc16(bytes, n); }

// The threshold differs from ReadsOldLayout: board type 1 with 3.88 counts as new, yet a CRC
// mismatch there ends in the default name, because the old block needs 3.90.
bool IsNewDrive(int32_t firmwareVersion, uint8_t boardType) {
    return firmwareVersion >= Firmware::kVersion3_88 || !IsMcPcBoard(boardType);
}

bool ReadsOldLayout(int32_t firmwareVersion, uint8_t boardType) {
    return firmwareVersion >= Firmware::kVersion3_90 || !IsMcPcBoard(boardType);
}

int32_t ReadHostName(Connection& c, int32_t firmwareVersion, uint8_t boardType, char (&text)[kTextSize]) {
    uint8_t directory[kDirectorySize] = {};
    int32_t result = ReadBytes(c, kDirectoryAddress, kDirectorySize, directory);
    if (result != 0)
        return result;
    // The parts are copied without a terminator, so the zeros set here end the name.
    std::memset(text, 0, kTextSize);
    bool newDrive = IsNewDrive(firmwareVersion, boardType);
    if (Word(directory) > kPartSize[0])
        return ReadOldLayout(c, firmwareVersion, boardType, text);

    size_t used = 0;
    for (size_t part = 0; part < kParts; ++part) {
        uint16_t length = Word(directory + 4 * part);
        uint16_t crc = Word(directory + 4 * part + 2);
        if (part > 0 && length == kUnused)
            break;
        // Only the low byte counts: 0x0100 is skipped like 0.
        if ((length & 0xFF) == 0)
            continue;
        // A length past the part's page would read the next part (or more
        // than one request carries), so it is cut to the page.
        size_t n = std::min<size_t>(length, kPartSize[part]);
        uint8_t bytes[64] = {};
        result = ReadBytes(c, kPartAddress[part], n, bytes);
        if (result != 0)
            return result;
        switch (CheckPart(newDrive, bytes, n, crc)) {
        // Both fallbacks clear the text first, which drops the parts already joined.
        case PartCheck::OldLayout: return ReadOldLayout(c, firmwareVersion, boardType, text);
        case PartCheck::Default: SetDefault(text); return 0;
        case PartCheck::Good: break;
        }
        if (part > 0)
            text[used++] = '.';
        std::memcpy(text + used, bytes, n);
        used += n;
    }
    return 0;
}

// Null is stored like an empty name. For "pump.plant" part 0 gets "pump" with length 4 and part 1
// "plant" with length 5; characters beyond a part's size are dropped up to the next dot.
int32_t WriteHostName(Connection& c, const char* name) {
    if (!name)
        name = "";
    uint8_t directory[kDirectorySize] = {};
    const char* p = name;
    for (size_t part = 0; part < kParts; ++part) {
        const char* end = p;
        while (*end && *end != '.')
            ++end;
        size_t n = std::min<size_t>(static_cast<size_t>(end - p), kPartSize[part]);
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(p);
        uint8_t* entry = directory + 4 * part;
        if (n > 0) {
            PutWord(entry, static_cast<uint16_t>(n));
            PutWord(entry + 2, Crc16Arc(bytes, n));
            int32_t result = WriteBytes(c, kPartAddress[part], bytes, n);
            if (result != 0)
                return result;
        } else {
            PutWord(entry, kUnused);
            PutWord(entry + 2, kUnused);
            if (part == 0) {
                // Older firmware reads the old layout: make it an empty
                // name (CRC 0x5001 of a length of 1 and 29 zero bytes),
                // and zero the directory until the new one is written.
                uint8_t oldLayout[kOldLayoutSize] = {0x01, 0x50, 0x01};
                int32_t result = WriteBytes(c, kOldLayoutAddress, oldLayout, kOldLayoutSize);
                if (result != 0)
                    return result;
                const uint8_t zeros[kDirectorySize] = {};
                result = WriteBytes(c, kDirectoryAddress, zeros, kDirectorySize);
                if (result != 0)
                    return result;
            }
        }
        // At the end of the name p stays on the terminator, so the remaining parts are marked
        // unused.
        p = *end == '.' ? end + 1 : end;
    }
    return WriteBytes(c, kDirectoryAddress, directory, kDirectorySize);
}

}  // namespace hostname
}  // namespace SPF
