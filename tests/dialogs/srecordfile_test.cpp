// S-record files as the firmware update reads them: the whole-file check,
// the line count it reports, and the flash records made of the data lines.

#include "dialogs/srecordfile.h"

#include "support/testenv.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// Builds a valid record line: the count, the checksum and the hex digits
// are worked out here, so a table row names only what it is about.
std::string Record(int type, uint32_t address, const std::vector<uint8_t>& data) {
    // S2 and S8 carry three address bytes, S3 and S7 four, and the other types two.
    const int addressBytes = type == 2 || type == 8 ? 3 : type == 3 || type == 7 ? 4 : 2;
    std::vector<uint8_t> bytes;
    // The count covers address, data and checksum but not itself: an S1 record with 3 data bytes
    // gets 2 + 3 + 1 = 6. It has to fit one byte, so an S3 record can take at most 250 data bytes.
    bytes.push_back(static_cast<uint8_t>(addressBytes + data.size() + 1));
    // The address goes out high byte first: 0x1234 becomes 12 34.
    for (int i = addressBytes - 1; i >= 0; --i)
        bytes.push_back(static_cast<uint8_t>(address >> (8 * i)));
    bytes.insert(bytes.end(), data.begin(), data.end());
    unsigned sum = 0;
    for (uint8_t b : bytes)
        sum += b;
    // The checksum is the complement of the low byte of the sum. For S9 with address 0 the sum is
    // 03 and the checksum FC, as in kEnd.
    bytes.push_back(static_cast<uint8_t>(~sum));
    std::string line = "S" + std::to_string(type);
    char hex[3];
    for (uint8_t b : bytes) {
        std::snprintf(hex, sizeof hex, "%02X", b);
        line += hex;
    }
    return line;
}

const std::string kHeader = "S00F000068656C6C6F202020202000003C";
const std::string kEnd = "S9030000FC";

class SRecordFile : public ::testing::Test {
protected:
    std::string Write(const std::string& text) {
        // Binary mode keeps the line ends exactly as the table gives them, which the carriage
        // return rows need. The temporary stream closes at the end of its statement, so the file
        // is complete when the path is returned.
        const std::string path = testenv::MakeTempDir() + "/image.s19";
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
};

struct CheckCase {
    const char* name;
    std::string text;
    bool valid;
    // Reading stops at the first bad line, so for an invalid file this count equals errorLine.
    int32_t lines;      // the count reported
    int32_t errorLine;  // 0 for a valid file
    srec::Error error;
};

TEST_F(SRecordFile, ChecksTheWholeFileAndCountsItsLines) {
    const std::string s1 = Record(1, 0x1000, {1, 2, 3});
    std::string wrongSum = s1;
    // Changes the last digit alone, so the line keeps its length and stays hexadecimal and can
    // fail on nothing but the checksum.
    wrongSum.back() = wrongSum.back() == '0' ? '1' : '0';
    std::string tooLong = "S3" + std::string(520, '0');
    // Count 0x03 on an S2 record: one byte short of its three address bytes.
    const std::string shortCount = "S203000000FC";
    // 241 data bytes: more than a flash record takes.
    const std::string tooMuchData = Record(3, 0x2000, std::vector<uint8_t>(241, 0x55));
    // 240 data bytes give a line of 494 characters and 241 give 496. Both stay below the 511
    // limit, so the longer one is refused for its count and not for its length.
    const std::string mostData = Record(3, 0x2000, std::vector<uint8_t>(240, 0x55));
    const CheckCase cases[] = {
        {"two lines", kHeader + "\n" + kEnd + "\n", true, 2, 0, srec::Error::None},
        {"no final line feed", kHeader + "\n" + kEnd, true, 2, 0, srec::Error::None},
        {"carriage returns", kHeader + "\r\n" + s1 + "\r\n" + kEnd + "\r\n", true, 3, 0, srec::Error::None},
        {"trailing blanks", kHeader + "  \n" + kEnd + " \t\n", true, 2, 0, srec::Error::None},
        {"most data bytes", mostData + "\n" + kEnd + "\n", true, 2, 0, srec::Error::None},
        {"wrong checksum", kHeader + "\n" + wrongSum + "\n" + kEnd + "\n", false, 2, 2, srec::Error::BadChecksum},
        {"short line", kHeader + "\n" + s1.substr(0, s1.size() - 2) + "\n" + kEnd + "\n", false, 2, 2,
         srec::Error::ShortLine},
        {"non-hex", kHeader + "\nS1061000G10203E3\n" + kEnd + "\n", false, 2, 2, srec::Error::BadLine},
        {"no S", kHeader + "\nX1061000010203E3\n", false, 2, 2, srec::Error::BadLine},
        {"line over 511 characters", kHeader + "\n" + tooLong + "\n" + kEnd + "\n", false, 2, 2,
         srec::Error::LineTooLong},
        {"blank line", kHeader + "\n\n" + kEnd + "\n", false, 2, 2, srec::Error::BadLine},
        {"count below the address", kHeader + "\n" + shortCount + "\n" + kEnd + "\n", false, 2, 2,
         srec::Error::BadCount},
        {"more than 240 data bytes", tooMuchData + "\n" + kEnd + "\n", false, 1, 1, srec::Error::BadCount},
        {"no terminator", kHeader + "\n" + s1 + "\n", false, 2, 2, srec::Error::NoTerminator},
        {"data after the terminator", kHeader + "\n" + kEnd + "\n" + s1 + "\n", false, 3, 3,
         srec::Error::DataAfterEnd},
        {"empty file", "", false, 0, 0, srec::Error::Empty},
        {"line feed only", "\n", false, 1, 1, srec::Error::BadLine},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write(c.text);
        const srec::Image image = srec::LoadFile(path);
        EXPECT_EQ(image.error, c.error);
        EXPECT_EQ(image.errorLine, c.errorLine);
        // Starts at -1 so that the check must set it even when it fails; the empty file has to
        // report 0.
        int32_t lines = -1;
        EXPECT_EQ(CheckSRecordFile(path, &lines), c.valid);
        EXPECT_EQ(lines, c.lines);
        if (!c.valid) {
            EXPECT_TRUE(image.records.empty());
        }
    }
}

TEST_F(SRecordFile, MissingFileLeavesTheCountAlone) {
    // A file that cannot be opened leaves the caller's number as it was, unlike an empty one,
    // which sets it to 0.
    int32_t lines = 77;
    EXPECT_FALSE(CheckSRecordFile(testenv::MakeTempDir() + "/none.s19", &lines));
    EXPECT_EQ(lines, 77);
    EXPECT_EQ(srec::LoadFile(testenv::MakeTempDir() + "/none.s19").error, srec::Error::CannotOpen);
}

struct ConvertCase {
    const char* name;
    std::string line;
    uint32_t address;
    std::vector<uint8_t> data;  // the bytes the file names
    // The data length rounded up to 16 or 32: 1, 3 and 4 bytes give 16, while 17 and 32 give 32.
    uint8_t length;             // the flash record's length
};

TEST_F(SRecordFile, DataLinesBecomeFlashRecordsPaddedWithErasedBytes) {
    std::vector<uint8_t> thirtyTwo(32);
    for (size_t i = 0; i < thirtyTwo.size(); ++i)
        thirtyTwo[i] = static_cast<uint8_t>(i * 7);
    // The S2 line is written out by hand, so one row does not depend on Record: its count 08 is 3
    // address bytes, 4 data bytes and the checksum.
    const ConvertCase cases[] = {
        {"S1 with 3 data bytes", Record(1, 0x1234, {0xA1, 0xA2, 0xA3}), 0x1234, {0xA1, 0xA2, 0xA3}, 16},
        {"S2 at 0x12345", "S20801234501020304" "84", 0x12345, {1, 2, 3, 4}, 16},
        {"S3 with 32 data bytes", Record(3, 0x00ABCDEF, thirtyTwo), 0x00ABCDEF, thirtyTwo, 32},
        {"S3 with 17 data bytes", Record(3, 0x80000000, std::vector<uint8_t>(17, 0)), 0x80000000,
         std::vector<uint8_t>(17, 0), 32},
        {"S1 with a carriage return", Record(1, 0xFFFF, {9}) + "\r", 0xFFFF, {9}, 16},
    };
    for (const ConvertCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(srec::CheckLine(c.line.c_str(), nullptr), srec::Error::None);
        srec::FlashRecord record;
        ASSERT_TRUE(srec::ConvertLine(c.line.c_str(), record));
        EXPECT_EQ(record.address, c.address);
        EXPECT_EQ(record.data.length, c.length);
        // Compares the whole buffer and not just `length` bytes: what follows the data must be
        // 0xFF. The row of 17 zeros shows that zero data is kept apart from that filling.
        for (size_t i = 0; i < SPF::DataBuffer::kDataSize; ++i)
            ASSERT_EQ(record.data.data[i], i < c.data.size() ? c.data[i] : 0xFF) << "byte " << i;
    }
    srec::FlashRecord record;
    // Header and end lines are valid but hold nothing to flash, so they yield no record.
    EXPECT_FALSE(srec::ConvertLine(kHeader.c_str(), record));
    EXPECT_FALSE(srec::ConvertLine(kEnd.c_str(), record));
}

TEST_F(SRecordFile, KeepsTheCheckedRecordsInFileOrder) {
    const std::string a = Record(1, 0x0100, {1});
    const std::string b = Record(2, 0x020000, {2, 2});
    const srec::Image image =
        srec::LoadFile(Write(kHeader + "\n" + a + "\nS5030001FB\n" + b + "\n" + kEnd + "\n\n"));
    ASSERT_TRUE(image.IsValid()) << srec::DescribeError(image);
    EXPECT_EQ(image.lines, 5);
    ASSERT_EQ(image.records.size(), 2u);
    EXPECT_EQ(image.records[0].address, 0x0100u);
    EXPECT_EQ(image.records[0].line, 2);
    EXPECT_EQ(image.records[1].address, 0x020000u);
    EXPECT_EQ(image.records[1].line, 4);
}

}  // namespace
