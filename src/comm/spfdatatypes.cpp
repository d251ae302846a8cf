/*
 * Converts between the raw bytes of drive records and the texts, versions, addresses and check
 * values used by the program. The BCD helpers build on each other: one byte becomes digits or a
 * number, and longer texts and versions are put together from those. Versions are packed with the
 * major in the upper half, so the minor decides only between equal majors. The functions share no
 * state, and unusable input is reported by result type: -1 for a version, NaN for a parsed
 * address, X for a BCD digit.
 */
#include "comm/spfdatatypes.h"

#include "comm/spfrecords.h"
#include "texts/defaultcase.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace SPF {

wxString BytesToText(const uint8_t* bytes, size_t n) {
    wxString text;
    if (!bytes)
        return text;
    // The limit of 63 counts the characters kept, not the bytes read, so skipped control bytes do
    // not use it up.
    for (size_t i = 0; i < n && bytes[i] != 0 && text.length() < 63; ++i)
        if (bytes[i] >= 32)
            text << wxUniChar(static_cast<unsigned>(bytes[i]));  // ISO 8859-1 is the first 256 code points
    return text;
}

void CopyTextToBuffer(const wxString& text, char* destination, size_t n) {
    if (!destination)
        return;
    std::memset(destination, 0, n);
    // The whole text is checked before the first byte is written, so an unsuitable character
    // beyond n also leaves the buffer zeroed.
    for (wxUniChar c : text)
        if (c.GetValue() > 0xFF)
            return;
    size_t i = 0;
    for (wxUniChar c : text) {
        // A text of n or more characters fills the buffer without a closing zero.
        if (i == n)
            break;
        destination[i++] = static_cast<char>(c.GetValue());
    }
}

namespace {
wxString Nibble(unsigned v) { return v <= 9 ? wxString(wxUniChar('0' + v)) : wxString(L"X"); }
}  // namespace

// Two characters are appended even for a bad byte, so the text keeps its width: 0x3A gives "3X"
// and false.
bool AppendBcdByte(uint8_t byte, wxString& text) {
    text << Nibble(byte >> 4) << Nibble(byte & 0x0F);
    return (byte >> 4) <= 9 && (byte & 0x0F) <= 9;
}

void AppendBcdBytes4(const uint8_t* bytes, wxString& text) {
    for (int i = 0; i < 4; ++i)
        AppendBcdByte(bytes[i], text);
}

// The letter carries the variant: 0xA3 and 0x70 give "a3.70". 0xFF lies outside the letter range
// and gives "XX".
void AppendVersionByte(uint8_t a, uint8_t b, wxString& text) {
    if (a >= 0xA0 && a <= 0xFE)
        text << wxUniChar('a' + ((a >> 4) - 0xA)) << Nibble(a & 0x0F);
    else
        AppendBcdByte(a, text);
    text << L".";
    AppendBcdByte(b, text);
}

int16_t BcdToInt(uint8_t byte) {
    if ((byte >> 4) > 9 || (byte & 0x0F) > 9)
        return -1;
    return static_cast<int16_t>((byte >> 4) * 10 + (byte & 0x0F));
}

uint32_t BcdWordToInt(uint8_t high, uint8_t low) {
    return static_cast<uint32_t>(static_cast<uint16_t>(BcdToInt(high))) * 100 + static_cast<uint16_t>(BcdToInt(low));
}

// 0xA370 loses its letter and gives major 3 and minor 70, the same result as 0x0370.
int32_t VersionFromBcd(uint16_t word) {
    uint8_t high = word >> 8;
    uint8_t low = word & 0xFF;
    // A variant letter in the high nibble of the major is not part of it.
    int16_t major = (high >= 0x9A && high <= 0xFE) ? BcdToInt(high & 0x0F) : BcdToInt(high);
    int16_t minor = BcdToInt(low);
    if (major < 0 || minor < 0)
        return -1;
    return major << 16 | minor;
}

int32_t MakeVersion(uint32_t major, uint32_t minor) {
    if (major > 0xFFFF || minor > 0xFFFF)
        return -1;
    return static_cast<int32_t>(major << 16 | minor);
}

namespace {
bool ParseUnsigned(const wxString& text, uint32_t& value) {
    if (text.empty())
        return false;
    // The limit is tested after each digit, so the 64-bit value cannot overflow however long the
    // text is.
    uint64_t v = 0;
    for (wxUniChar c : text) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
        if (v > 0xFFFFFFFFu)
            return false;
    }
    value = static_cast<uint32_t>(v);
    return true;
}
}  // namespace

int32_t ParseVersion(const wxString& text) {
    // The minor is read as a whole number, not as a fraction: "3.7" has minor 7 and "3.70" has
    // minor 70. A missing or empty minor counts as 0; a second dot stays in the minor text and
    // makes it invalid.
    size_t dot = text.find(L'.');
    wxString majorText = dot == wxString::npos ? text : text.substr(0, dot);
    wxString minorText = dot == wxString::npos ? wxString() : text.substr(dot + 1);
    uint32_t major, minor = 0;
    if (!ParseUnsigned(majorText, major))
        return -1;
    if (!minorText.empty() && !ParseUnsigned(minorText, minor))
        return -1;
    return MakeVersion(major, minor);
}

wxString FormatSerialNumber(const IdentificationRecord& record) {
    namespace Ident = IdentificationLayout;
    return BytesToText(record.bytes + Ident::kSerialNumberHead.offset, Ident::kSerialNumberHead.size) +
           BytesToText(record.bytes + Ident::kSerialNumberTail.offset, Ident::kSerialNumberTail.size);
}

wxString FormatVersionText(const IdentificationRecord& record) {
    namespace Ident = IdentificationLayout;
    const uint8_t* b = record.bytes;
    wxString text = L"SN" + FormatSerialNumber(record) + L"/3OS";
    AppendBcdBytes4(b + Ident::kArticleNumber.offset, text);
    text << L"-";
    AppendBcdByte(b[Ident::kHardwareVariant.offset], text);
    text << L"/HW";
    AppendBcdByte(b[Ident::kHardwareVersion.offset], text);
    text << L"/SW";
    AppendBcdByte(b[Ident::kFirmwareVersion.offset], text);
    text << L".";
    AppendBcdByte(b[Ident::kFirmwareVersion.offset + 1], text);
    return text;
}

wxString FormatIpAddress(double address) {
    // Rounded down first, because DoubleToUInt rounds to the nearest number and would turn a
    // fraction of one half into the next address.
    uint32_t a = DoubleToUInt(std::floor(address));
    return wxString::Format(L"%d.%d.%d.%d", int(a >> 24), int(a >> 16 & 0xFF), int(a >> 8 & 0xFF), int(a & 0xFF));
}

// Exactly four parts: a fifth one is no address of ours, not one to cut.
double ParseIpAddress(const wxString& text) {
    uint32_t address = 0;
    size_t start = 0;
    for (int part = 0; part < 4; ++part) {
        const size_t dot = text.find(L'.', start);
        const bool last = part == 3;
        // The first three parts must be followed by a dot and the fourth must not, which refuses
        // both "1.2.3" and "1.2.3.4.5".
        if (last != (dot == wxString::npos))
            return std::numeric_limits<double>::quiet_NaN();
        const wxString piece = last ? text.substr(start) : text.substr(start, dot - start);
        uint32_t v;
        if (!ParseUnsigned(piece, v) || v > 255)
            return std::numeric_limits<double>::quiet_NaN();
        address = address << 8 | v;
        start = dot + 1;
    }
    return UIntToDouble(address);
}

double UIntToDouble(uint32_t value) { return static_cast<double>(value); }

uint32_t DoubleToUInt(double value) {
    double v = value + 0.5;
    if (!(v >= 0))  // NaN included
        return 0;
    // Values too large for 32 bits are capped before the cast, which is undefined for them in C++.
    if (v >= 4294967296.0)
        return 0xFFFFFFFFu;
    return static_cast<uint32_t>(v);
}

wxString FormatRunTime(uint32_t seconds) {
    return wxString::Format(L"%u:%02u:%02u", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

// Bitwise CRC-16, low bit first, with start value 0 and the reflected polynomial 0xA001. A null
// pointer gives 0, like an empty range.
uint16_t Crc16(const uint8_t* bytes, size_t n) {
    uint16_t crc = 0;
    for (size_t i = 0; bytes && i < n; ++i) {
        crc ^= bytes[i];
        for (int b = 0; b < 8; ++b)
            crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : static_cast<uint16_t>(crc >> 1);
    }
    return crc;
}

bool CheckCrc16(const uint8_t* bytes, size_t n, uint16_t expected) { return Crc16(bytes, n) == expected; }

wxString GetBoardTypeName(uint8_t boardType) {
    switch (boardType) {
    case 1:
    case 255:
        return L"MC/PC";
    case 2:
        return L"MP";
    case 3:
        return L"MPM";
    default:
        return L"???";
    }
}

// Bit n of the mask stands for board type n, so mask 6 admits types 1 and 2. A type above 8 is
// reported and then treated as admitted.
bool BoardTypeInMask(uint32_t applBoardType, uint32_t mask) {
    if (applBoardType <= ApplBoardMax)
        return (mask >> applBoardType) & 1;
    ShowDefaultCaseError(static_cast<long>(applBoardType), L"spfdatatypes", __LINE__);
    return true;
}

int32_t AccessLevelToWriteLevel(int32_t accessLevel) {
    if (accessLevel >= 5)
        return 2;
    return accessLevel >= 3 ? 1 : 0;
}

bool IsNoDataIndex(int32_t number) { return number == 31 || number == 63; }

}  // namespace SPF
