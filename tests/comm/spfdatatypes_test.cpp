/*
 * Checks how the drive protocol's raw bytes turn into numbers and texts and back: the bounded data
 * buffer, BCD and version numbers, identification and MMI records, CRC and capability bits. Many
 * cases lay out the bytes by hand and read them through the accessors, which pins byte order,
 * field offsets and error values. The tests at the end turn a connection error code and a port
 * text into the message for the user. Those depend on process-wide state, the chosen library file
 * and the KESTRO_COM environment variables, so they set it up before they ask for a text.
 */
#include "comm/spfconnection.h"
#include "comm/spfdatabuffer.h"
#include "comm/spfdatatypes.h"
#include "comm/spfrecords.h"

#include "errorcapture.h"
#include "peerfixture.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

using namespace SPF;

// The index counts values, not bytes: float 3 takes bytes 12 to 15, so a length of 12 refuses it
// and 16 is the least that admits it. A refused read answers 0, which a stored 0 looks like too.
TEST(DataBuffer, ValuesOnlyWithinTheLength) {
    DataBuffer b;
    float f = 2.5f;
    std::memcpy(b.data + 12, &f, 4);
    b.length = 12;
    EXPECT_EQ(b.GetFloat(3, 0), 0);
    EXPECT_FALSE(b.SetFloat(3, 1.0f));
    b.length = 16;
    EXPECT_EQ(b.GetFloat(3, 0), 2.5f);
    EXPECT_TRUE(b.SetFloat(3, 4.0f));
    EXPECT_EQ(b.GetFloat(3, 0), 4.0f);
    // Words are stored low byte first: 0x34, 0x12 reads as 0x1234.
    b.data[0] = 0x34;
    b.data[1] = 0x12;
    EXPECT_EQ(b.GetWord(0), 0x1234);
    b.length = 250;
    EXPECT_EQ(b.GetWord(124), b.data[248] | b.data[249] << 8);
    EXPECT_EQ(b.GetWord(125), 0);  // would read past the data
    EXPECT_EQ(b.GetDword(62), 0);  // offset 248 + 4 lies beyond the 250 bytes
    b.length = 3;
    // SetDword takes only a value and writes it at the start, so the length must already be 4 or
    // more; it does not grow the buffer.
    EXPECT_FALSE(b.SetDword(1));
    b.length = 4;
    EXPECT_TRUE(b.SetDword(0xAABBCCDD));
    EXPECT_EQ(b.GetDword(0), 0xAABBCCDDu);
}

TEST(DataBuffer, CopiesAreBounded) {
    DataBuffer b;
    b.length = 31;
    uint8_t out[32];
    // The pattern shows that a refused copy leaves the target untouched instead of copying the 31
    // bytes there are.
    std::memset(out, 0x5A, sizeof out);
    EXPECT_EQ(b.CopyOut(out, 32), ErrShortAnswer);
    EXPECT_EQ(out[0], 0x5A);
    // One byte would be within the length, so it is the null pointer that is refused here.
    EXPECT_EQ(b.CopyOut(nullptr, 1), ErrShortAnswer);
    EXPECT_EQ(b.CopyOut(out, 31), 0);
    uint8_t big[251] = {};
    // CopyIn is bounded by the 250 bytes of storage, not by the current length, and it leaves that
    // length alone: after 250 bytes it is still 31, so the caller has to set it.
    EXPECT_EQ(b.CopyIn(big, 251), ErrShortAnswer);
    EXPECT_EQ(b.CopyIn(nullptr, 1), ErrShortAnswer);
    big[0] = 7;
    EXPECT_EQ(b.CopyIn(big, 250), 0);
    EXPECT_EQ(b.length, 31);
    EXPECT_EQ(b.data[0], 7);
}

TEST(DataBuffer, EqualsComparesTheValidBytes) {
    DataBuffer a, b;
    a.length = b.length = 2;
    a.data[5] = 1;  // beyond the length
    EXPECT_TRUE(a.Equals(b));
    a.data[1] = 1;
    EXPECT_FALSE(a.Equals(b));
    // The first two bytes agree again, so only the lengths, 2 and 3, make the buffers differ.
    b.data[1] = 1;
    b.length = 3;
    EXPECT_FALSE(a.Equals(b));
    // Fill overwrites the storage up to byte 249 and also sets the length to 0, so no filler byte
    // counts as data.
    a.Fill(0xEE);
    EXPECT_EQ(a.length, 0);
    EXPECT_EQ(a.data[249], 0xEE);
}

// The 0x07 is skipped and the C after it kept, but the 0x00 ends the text, so the D is lost. Bytes
// from 0x80 up are read as ISO 8859-1, and a text stops at 63 characters.
TEST(SpfTexts, BytesToTextLeavesOutControlBytes) {
    const uint8_t bytes[] = {0x41, 0x42, 0x07, 0x43, 0x00, 0x44};
    EXPECT_EQ(BytesToText(bytes, 6), L"ABC");
    const uint8_t latin[] = {0xE4, 0xDF, 0x41};
    EXPECT_EQ(BytesToText(latin, 3), wxString(L"\u00e4\u00dfA"));
    EXPECT_EQ(BytesToText(latin, 2), wxString(L"\u00e4\u00df"));
    uint8_t many[100];
    std::memset(many, 'x', sizeof many);
    EXPECT_EQ(BytesToText(many, 100).length(), 63u);
}

TEST(SpfTexts, CopyTextToBufferIsABoundedCopy) {
    char out[8];
    CopyTextToBuffer(L"AB", out, 8);
    EXPECT_EQ(std::memcmp(out, "AB\0\0\0\0\0\0", 8), 0);
    // A text that fills the buffer gets no terminating zero, so readers of such a field must go by
    // its size.
    CopyTextToBuffer(L"ABCDEFGHIJ", out, 8);
    EXPECT_EQ(std::memcmp(out, "ABCDEFGH", 8), 0);
    CopyTextToBuffer(wxString(L"\u00e4"), out, 8);
    EXPECT_EQ(static_cast<uint8_t>(out[0]), 0xE4);
    // One character that cannot be converted empties the whole field; the A before it is not kept.
    CopyTextToBuffer(wxString(L"A\u20ac"), out, 8);  // the euro sign has no ISO 8859-1 byte
    EXPECT_EQ(std::memcmp(out, "\0\0\0\0\0\0\0\0", 8), 0);
}

TEST(SpfBcd, TextsAndNumbers) {
    wxString t;
    // A nibble above 9 becomes X and the answer is false, but the text is still appended.
    EXPECT_FALSE(AppendBcdByte(0x3F, t));
    EXPECT_EQ(t, L"3X");
    t.clear();
    EXPECT_TRUE(AppendBcdByte(0x42, t));
    EXPECT_EQ(t, L"42");
    t.clear();
    // The first byte of a version may have B as its high digit, shown as a small b; 0xFF still
    // gives XX.
    AppendVersionByte(0xB2, 0x07, t);
    EXPECT_EQ(t, L"b2.07");
    t.clear();
    AppendVersionByte(0xFF, 0x07, t);
    EXPECT_EQ(t, L"XX.07");
    t.clear();
    AppendVersionByte(0x12, 0x34, t);
    EXPECT_EQ(t, L"12.34");
    t.clear();
    const uint8_t four[] = {0x10, 0x20, 0x30, 0x4A};
    AppendBcdBytes4(four, t);
    EXPECT_EQ(t, L"1020304X");
    EXPECT_EQ(BcdToInt(0x99), 99);
    EXPECT_EQ(BcdToInt(0xA0), -1);
    EXPECT_EQ(BcdWordToInt(0x12, 0x34), 1234u);
    // The high byte 0x0A is not BCD; its -1 enters as the 16-bit value 65535, which makes 6553501.
    EXPECT_EQ(BcdWordToInt(0x0A, 0x01), 65535u * 100 + 1);
}

// A version holds the major number in the upper 16 bits and the minor in the lower: 0x0340 is
// 3.40, and 40 is 0x28, hence 0x30028. An A as the topmost digit is dropped, so 0xA305 is 3.05,
// while an A in the second or last digit gives -1.
TEST(SpfVersions, FromBcdMakeAndParse) {
    struct {
        uint16_t word;
        int32_t version;
    } bcd[] = {{0x0340, 0x30028}, {0xA305, 0x30005}, {0x9A01, -1}, {0x0304, 0x30004}, {0x034A, -1}, {0x9901, 0x630001}};
    for (const auto& c : bcd)
        EXPECT_EQ(VersionFromBcd(c.word), c.version) << std::hex << c.word;
    EXPECT_EQ(MakeVersion(3, 5), 0x30005);
    EXPECT_EQ(MakeVersion(0x10000, 0), -1);
    // A missing minor number counts as 0, a missing major one is an error. Each part must fit 16
    // bits: 2.65535 is the largest minor number, 65536.0 is refused.
    struct {
        const wchar_t* text;
        int32_t version;
    } texts[] = {{L"3.05", 0x30005}, {L"3.", 0x30000}, {L"3", 0x30000}, {L".5", -1},   {L"3.x", -1},
                 {L"a.1", -1},       {L"65536.0", -1}, {L"2.65535", 0x2FFFF}, {L"", -1}, {L"3.-1", -1}};
    for (const auto& c : texts)
        EXPECT_EQ(ParseVersion(c.text), c.version) << c.text;
}

// The text does not follow the byte order: byte 0 is the HW part, bytes 2 and 3 the SW part, byte
// 6 the number after the dash, bytes 7 to 10 the OS part. The serial number is bytes 11 to 23,
// five letters and eight digits here.
TEST(SpfIdentification, SerialNumberAndVersionText) {
    IdentificationRecord r;
    r.bytes[0] = 0x12;
    r.bytes[2] = 0x03;
    r.bytes[3] = 0x40;
    r.bytes[6] = 0x05;
    const uint8_t os[] = {0x10, 0x20, 0x30, 0x40};
    std::memcpy(r.bytes + 7, os, 4);
    std::memcpy(r.bytes + 11, "ABCDE", 5);
    std::memcpy(r.bytes + 16, "12345678", 8);
    EXPECT_EQ(FormatSerialNumber(r), L"ABCDE12345678");
    EXPECT_EQ(FormatVersionText(r), L"SNABCDE12345678/3OS10203040-05/HW12/SW03.40");
}

TEST(SpfNumbers, IpAddressesAndRunTimes) {
    EXPECT_TRUE(std::isnan(ParseIpAddress(L"192.168.0.256")));
    EXPECT_TRUE(std::isnan(ParseIpAddress(L"192.168.0")));
    EXPECT_TRUE(std::isnan(ParseIpAddress(L"192..0.1")));
    EXPECT_TRUE(std::isnan(ParseIpAddress(L"a.b.c.d")));
    EXPECT_TRUE(std::isnan(ParseIpAddress(L"")));
    // Only four parts: more are refused, not cut off.
    for (const wchar_t* text : {L"10.0.0.1.5", L"1.2.3.4.5", L"1.2.3.4.", L".1.2.3", L"1.2.3.4 ", L"-1.2.3.4",
                                L"1.2.3.+4", L"0x1.2.3.4", L"1.2.3.99999999999"})
        EXPECT_TRUE(std::isnan(ParseIpAddress(text))) << wxString(text);
    // The first part is the highest byte: 10 * 16777216 + 1 = 167772161.
    EXPECT_EQ(ParseIpAddress(L"10.0.0.1"), 167772161.0);
    EXPECT_EQ(ParseIpAddress(L"0.0.0.0"), 0.0);
    EXPECT_EQ(ParseIpAddress(L"255.255.255.255"), 4294967295.0);
    EXPECT_EQ(FormatIpAddress(ParseIpAddress(L"192.168.0.20")), L"192.168.0.20");
    EXPECT_EQ(FormatIpAddress(4294967295.0), L"255.255.255.255");
    EXPECT_EQ(FormatIpAddress(std::nan("")), L"0.0.0.0");
    // Halves round up, and values outside the 32-bit range are clamped to its ends instead of
    // wrapping.
    EXPECT_EQ(DoubleToUInt(2.5), 3u);
    EXPECT_EQ(DoubleToUInt(-7), 0u);
    EXPECT_EQ(DoubleToUInt(1e12), 0xFFFFFFFFu);
    EXPECT_EQ(UIntToDouble(0xFFFFFFFFu), 4294967295.0);
    EXPECT_EQ(FormatRunTime(3725), L"1:02:05");
    // Hours are not folded into days: 90061 = 25 * 3600 + 1 * 60 + 1.
    EXPECT_EQ(FormatRunTime(90061), L"25:01:01");
    EXPECT_EQ(FormatRunTime(0), L"0:00:00");
}

TEST(SpfCrc, Crc16Arc) {
    const uint8_t check[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(Crc16(check, 9), 0xBB3D);  // the CRC-16/ARC check value
    EXPECT_TRUE(CheckCrc16(check, 9, 0xBB3D));
    EXPECT_FALSE(CheckCrc16(check, 8, 0xBB3D));
    EXPECT_EQ(Crc16(check, 0), 0);
}

TEST(SpfBoard, NamesMasksAndLevels) {
    EXPECT_EQ(GetBoardTypeName(0), L"???");
    EXPECT_EQ(GetBoardTypeName(255), L"MC/PC");
    EXPECT_EQ(GetBoardTypeName(1), L"MC/PC");
    EXPECT_EQ(GetBoardTypeName(2), L"MP");
    EXPECT_EQ(GetBoardTypeName(3), L"MPM");
    // The type is the bit number in the mask: type 3 tests 1 << 3 = 0x08, type 8 tests 0x100.
    EXPECT_TRUE(BoardTypeInMask(3, 0x08));
    EXPECT_FALSE(BoardTypeInMask(2, 0x08));
    EXPECT_TRUE(BoardTypeInMask(8, 0x100));
    // The capture has to exist before the call that reports, and it is made this late so that it
    // counts that one message only.
    commtest::ErrorCapture errors;
    EXPECT_TRUE(BoardTypeInMask(9, 0));  // unexpected type: reported, and let through
    ASSERT_EQ(errors.Shown().size(), 1u);
    EXPECT_NE(errors.Shown()[0].Find(L"value=9 in file \n'spfdatatypes'"), wxNOT_FOUND);
    int32_t levels[][2] = {{1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 2}, {7, 2}};
    for (auto& l : levels)
        EXPECT_EQ(AccessLevelToWriteLevel(l[0]), l[1]) << l[0];
    EXPECT_TRUE(IsNoDataIndex(31));
    EXPECT_TRUE(IsNoDataIndex(63));
    EXPECT_FALSE(IsNoDataIndex(32));
}

TEST(SpfRecords, FieldsValidityAndMmiIndexes) {
    MmiRecord r;
    // index 35, group 3, flag; read level 2, write level 3, status 1
    uint16_t word = 35 | 3 << 10 | 0x8000;
    // The word is 0x8C23, stored as 0x23, 0x8C: the index in the low 10 bits, the group from bit
    // 10, the flag in bit 15.
    r.bytes[0] = word & 0xFF;
    r.bytes[1] = word >> 8;
    r.bytes[2] = 2 | 3 << 3 | 1 << 6;
    std::memcpy(r.bytes + 4, "Speed\0", 6);
    // All 16 bytes are used and none is left for a zero, so GetText2 must stop at the field's end
    // and not run on into the unit at byte 36.
    std::memcpy(r.bytes + 20, "0123456789ABCDEF", 16);
    std::memcpy(r.bytes + 36, "rpm", 3);
    int32_t v = -1500;
    std::memcpy(r.bytes + 56, &v, 4);
    EXPECT_EQ(r.GetIndex(), 35);
    EXPECT_EQ(r.GetGroup(), 3);
    EXPECT_TRUE(r.GetFlag());
    EXPECT_EQ(r.GetReadLevel(), 2);
    EXPECT_EQ(r.GetWriteLevel(), 3);
    EXPECT_EQ(r.GetStatus(), 1);
    EXPECT_EQ(r.GetName(), L"Speed");
    EXPECT_EQ(r.GetText2(), L"0123456789ABCDEF");
    EXPECT_EQ(r.GetUnit(), L"rpm");
    EXPECT_EQ(r.GetValue(), -1500);
    // The native id is built from group 14 (0xE) and index 35 (0x23); the record's own group 3
    // does not enter it.
    EXPECT_EQ(r.GetNativeId(), 0xE0023u);
    char name[17];
    // Filling with ones proves that CopyText2 writes the terminator itself, so its target needs 17
    // bytes.
    std::memset(name, 1, sizeof name);
    CopyText2(r, name);
    EXPECT_STREQ(name, "0123456789ABCDEF");
    EXPECT_TRUE(IsRecordValid(r));
    EXPECT_EQ(ValidateMmiRecord(r), 0);
    InvalidateRecord(r);
    EXPECT_FALSE(IsRecordValid(r));
    EXPECT_EQ(r.bytes[2], 0);
    EXPECT_EQ(ValidateMmiRecord(r), ErrMmiRecordEmpty);
    EXPECT_EQ(CheckMmiIndex(31), ErrMmiReservedIndex);
    EXPECT_EQ(CheckMmiIndex(32), ErrMmiReservedIndex);
    EXPECT_EQ(CheckMmiIndex(1023), 0);
    // An index past 1023 answers the same code as an invalidated record, not the one for reserved
    // indexes.
    EXPECT_EQ(CheckMmiIndex(1024), ErrMmiRecordEmpty);
}

TEST(SpfRecords, CapabilityBitsFromBytes) {
    CapabilitySet set;
    uint8_t bytes[25] = {};
    bytes[0] = 0x01;
    // Bit n is bit n % 8 of byte n / 8: 8 * 8 + 7 = 71, and 24 * 8 + 7 = 199.
    bytes[8] = 0x80;   // bit 71
    bytes[24] = 0x80;  // bit 199
    set.FromBytes(bytes, 25);
    EXPECT_TRUE(set.Test(0));
    EXPECT_TRUE(set.Test(71));
    EXPECT_TRUE(set.Test(199));
    EXPECT_FALSE(set.Test(1));
    EXPECT_FALSE(set.Test(200));
    set.FromBytes(bytes, 1);  // the missing bytes count as 0
    EXPECT_TRUE(set.Test(0));
    EXPECT_FALSE(set.Test(71));
    set.SetAll();
    EXPECT_TRUE(set.Test(199));
    // 200 bits are three words of 64 and 8 bits of the fourth, so that word must be 0xFF.
    EXPECT_EQ(set.words[3], (uint64_t(1) << 8) - 1);  // no bit beyond 199
}

// The port is the full port text; the expected message names only the part the user knows, the
// serial port without its baud rate or the IP address after the question mark.
struct ErrorTextCase {
    int32_t code;
    const wchar_t* port;
    const wchar_t* text;
};

TEST(SpfConnectionError, TextByCodeAndTransport) {
    // A library copy is free: a missing function is all that 112 says.
    commtest::UseProgramFolderLibrary();
    ASSERT_TRUE(IsSpfDriverAvailable());
    const ErrorTextCase cases[] = {
        {2, L"serial.spf:COM3[Pump]|38400", L"E102 Cannot open serial port 'COM3[Pump]'!"},
        {2, L"tcp.spf:COM1?192.168.0.20", L"E102 Cannot open socket on IP address '192.168.0.20'!"},
        {3, L"serial.spf:COM3", L"E105 Not online 'COM3'!"},
        {3, L"tcp.spf:COM1?10.0.0.9", L"E105 Not online '10.0.0.9'!"},
        {7, L"tcp.spf:COM1?192.168.0.20", L"E103 No answer received at IP address '192.168.0.20'!"},
        {7, L"serial.spf:COM3", L"E103 No answer received at serial port 'COM3'!"},
        {30, L"serial.spf:COM3", L"E104 Address not accessible 'COM3'!"},
        {30, L"tcp.spf:COM1?10.0.0.9", L"E104 IP address not accessible '10.0.0.9'!"},
        {112, L"serial.spf:COM3", L"E109 Unknown error 112 at serial port 'COM3'!"},
        {35, L"tcp.spf:COM1?10.0.0.9", L"E109 Unknown error 35 at IP address '10.0.0.9'!"},
        {9, L"serial.spf:COM$2", L"E109 Unknown error 9 at serial port 'COM$2'!"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConnectionErrorText(c.code, c.port), c.text) << c.code << " " << c.port;
}

// The library answers only that the port cannot be opened; a port that
// another program holds (here the test itself, with the lock a port
// program takes) is called busy, so that the user knows whom to ask. A
// port that is only missing keeps the plain text.
TEST(SpfConnectionError, APortAnotherProgramHoldsIsCalledBusy) {
    commtest::UseProgramFolderLibrary();
    std::unique_ptr<drivepeer::Peer> peer = drivepeer::Peer::StartPty();
    ASSERT_TRUE(peer);
    drivepeer::InstallDrive(*peer, drivepeer::SmallestDrive());
    // The variable maps COM47 to the pseudo-terminal of the peer; COM48 has no mapping and serves
    // as the missing port.
    setenv("KESTRO_COM47", peer->SlavePath().c_str(), 1);
    unsetenv("KESTRO_COM48");
    const wxString port = L"serial.spf:COM47|115200";

    // A flock lock belongs to the open file, so this separate open conflicts with the connection's
    // even within one process.
    const int held = ::open(peer->SlavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    SPF::Connection connection;
    const int32_t result = connection.Open(DevicePort::FromString(port));
    EXPECT_EQ(result, ErrCannotOpen);
    EXPECT_EQ(ConnectionErrorText(result, port), L"E102 Serial port 'COM47' is busy: another program is using it!");

    ::close(held);
    // The same code now gives another text, so the lock is looked at when the text is made, not
    // when the open failed.
    EXPECT_EQ(ConnectionErrorText(ErrCannotOpen, port), L"E102 Cannot open serial port 'COM47'!")
        << "once the other program has let go, the port is no longer busy";
    EXPECT_EQ(ConnectionErrorText(ErrCannotOpen, L"serial.spf:COM48"), L"E102 Cannot open serial port 'COM48'!");
    EXPECT_EQ(connection.Open(DevicePort::FromString(port)), 0);
    unsetenv("KESTRO_COM47");
}

// Every copy of the protocol library in use: a connection that still got
// a thread and then found no copy (another took the last one first) is
// told that limit with its error, and so is one whose library is missing.
TEST(SpfConnectionError, AMissingCopyNamesTheLimit) {
    const std::string dir = testenv::MakeTempDir();
    // No library stands in the new folder yet; the path is accepted all the same, and the text
    // below names the missing file.
    ASSERT_TRUE(SPF::SetLibraryFile(wxFileName(dir + "/Spf_QD.so")));
    EXPECT_EQ(ConnectionErrorText(ErrMissingFunction, L"serial.spf:COM3"),
              L"E109 Unknown error 112 at serial port 'COM3'!\n"
              L"The library 'Spf_QD.so' is missing from the program folder.");
    for (const char* name : {"Spf_QD.so", "Spf_QD.1.so"})
        std::filesystem::copy_file(KESTRO_BIN_DIR "/Spf_QD.so", dir + "/" + name);
    ASSERT_TRUE(SPF::SetLibraryFile(wxFileName(dir + "/Spf_QD.so")));
    {
        // Each object holds one of the two copies until the block ends; after it the text no
        // longer mentions the limit.
        SPF::SPF_QD first;
        SPF::SPF_QD second;
        ASSERT_TRUE(first.IsBound() && second.IsBound());
        EXPECT_EQ(ConnectionErrorText(ErrMissingFunction, L"tcp.spf:COM1?10.0.0.9"),
                  L"E109 Unknown error 112 at IP address '10.0.0.9'!\n"
                  L"All 2 copies of the library 'Spf_QD.so' in the program folder are in use; close a connection "
                  L"to free one.");
        // The second family's own library is another pool.
        EXPECT_EQ(ConnectionErrorText(ErrMissingFunction, L"serial.drivesupport:COM3[1]"),
                  L"E109 Unknown error 112 at serial port 'COM3[1]'!");
    }
    EXPECT_EQ(ConnectionErrorText(ErrMissingFunction, L"serial.spf:COM3"),
              L"E109 Unknown error 112 at serial port 'COM3'!");
    // The library choice outlives this test, so it is set back before the temporary folder can
    // affect others.
    commtest::UseProgramFolderLibrary();
}

}  // namespace
