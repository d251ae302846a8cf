/*
 * Reads values by native id through a communication thread connected to the drive peer, and
 * compares the replies with the data the peer holds. SetUp fills the peer and connects; each test
 * then changes tables, records or page answers where it needs to, calls ReadValue and looks at the
 * reply's id, result, format and bytes. Expected bytes come from the peer's own state where
 * possible, so a test checks where data lands rather than what the sample data is. The later tests
 * make a read fail or come up short, and check which bytes are cleared and which result is left.
 */
#include "comm/readvaluecommand.h"

#include "threadfixture.h"

#include <cstring>

namespace {

using drivepeer::Bytes;
using drivepeer::DriveState;

class ReadValueTest : public commtest::ThreadPeerTest {
protected:
    void SetUp() override {
        commtest::ThreadPeerTest::SetUp();
        // A skip or a failed ASSERT leaves only the function it stands in, so the base SetUp
        // returns here as usual. Without this check the code below would go on with a fixture that
        // was not set up.
        if (IsSkipped() || HasFatalFailure())
            return;
        drivepeer::InstallValueData(*peer, drivepeer::SmallestDrive());
        ASSERT_EQ(StartAndConnect(), 0);
    }
    // Copies the table out inside the callback, so the comparison later works on bytes of its own
    // and not on the peer's state.
    Bytes Table(uint16_t table) {
        Bytes bytes;
        peer->WithState([&](DriveState& s) { bytes = s.tables[table]; });
        return bytes;
    }
    Bytes Memory(uint32_t address, size_t count) {
        Bytes bytes;
        peer->WithState([&](DriveState& s) { bytes = drivepeer::GetMemory(s, address, count); });
        return bytes;
    }
    // The lookup table starts with a 32-byte header, and offsets into the body count from behind
    // it. Reply offsets 8, 264 and 1288 in the cases below are the same as the body offsets of
    // what they hold, except for the block reads.
    Bytes LutBody(size_t from, size_t count) { return Memory(drivepeer::kLookupTablePages + 32 + from, count); }
    // The read page request of a four-byte address.
    void FailPage(uint32_t address) {
        // The address goes out high byte first, and the answer is tied to exactly these four
        // bytes, so other pages still read normally.
        peer->On(12, {uint8_t(address >> 24), uint8_t(address >> 16), uint8_t(address >> 8), uint8_t(address)},
                 drivepeer::ErrorAnswer(0x01));
    }
    // Does no range check: offset plus count must stay within KestroValueRecord::kDataSize.
    static Bytes Slice(const KestroValueWxEvent& e, size_t offset, size_t count) {
        return Bytes(e.GetData() + offset, e.GetData() + offset + count);
    }
    static Bytes Concat(Bytes a, const Bytes& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
    static Bytes DoubleBytes(double d) {
        Bytes bytes(8);
        std::memcpy(bytes.data(), &d, 8);
        return bytes;
    }
};

// Every group a drive answers, read through the thread: where its data
// land, with which reply id, result and format.
TEST_F(ReadValueTest, EveryGroupAnswersWithItsDataReplyIdAndFormat) {
    // The expected bytes are a function because they are fetched from the peer only after the
    // read. The reply id is listed apart from the id asked for, since some groups answer with
    // index 0 (0x30007 as 0x30000) and others keep the index. The offset is where the data starts
    // in the reply: the three 0x1E reads lie end to end, 36 bytes at 0, 56 at 36 and 56 at 92.
    struct Case {
        uint32_t id;
        uint32_t replyId;
        int32_t result;
        uint16_t format;
        size_t offset;
        std::function<Bytes()> expected;
    };
    const Case cases[] = {
        {0x10002, 0x10002, 0, 0, 0, [&] { return Table(88); }},
        {0x10001, 0x10001, 0, 0, 0, [] { return Bytes(8, 0); }},
        {0x30007, 0x30000, 0, 2, 0, [&] { return Table(66); }},
        {0x40003, 0x40000, 0, 2, 0, [&] { return Table(85); }},
        {0x50000, 0x50000, 0, 0, 0, [&] { return Table(2); }},
        {0x6000A, 0x6000A, 0, 0, 0, [] { return DoubleBytes(10.5); }},
        {0x7000B, 0x7000B, 0, 0, 0, [&] { return Table(11); }},
        {0x80002, 0x80000, 0, 0, 0, [] { return Bytes{5, 0, 0, 0}; }},  // firmware 3.04 on MC/PC: a bit per byte
        {0x90001, 0x90000, 0, 2, 0, [&] { return Table(115); }},
        {0xA0004, 0xA0000, 0, 0, 0, [&] { return Table(84); }},
        {0xC0000, 0xC0000, 0, 1, 0, [&] { return Table(89); }},
        {0x130000, 0x130000, 0, 0, 0, [&] { return Memory(drivepeer::kWordPages, 128); }},
        {0x14000C, 0x14000C, 0, 0, 0, [&] { return Bytes{Table(12)[0], 0, 0, 0}; }},
        {0x150002, 0x150000, 0, 0, 0, [&] { return Table(188); }},
        {0x180000, 0x180000, 0, 0, 0, [&] { return Memory(drivepeer::kLookupTablePages, 32); }},
        {0x190051, 0x190051, 0, 0, 0, [&] { return Concat(LutBody(0, 4), Bytes(4, 0)); }},
        {0x190052, 0x190052, 0, 0, 0, [&] { return Concat(Bytes(4, 0), LutBody(4, 4)); }},
        // Index 25 reads the block of 20 to 29 and puts it at offset 8.
        {0x190019, 0x190019, 0, 0, 8, [&] { return LutBody(8 + 2 * 32, 32); }},
        {0x190064, 0x190064, 0, 0, 264, [&] { return LutBody(264, 1024); }},
        {0x190190, 0x190190, 0, 0, 1288, [&] { return LutBody(1288, 1024); }},
        {0x19004F, 0x19004F, 1, 0, 0, [] { return Bytes(8, 0); }},
        {0x1B0000, 0x1B0000, 0, 0, 0, [&] { return Table(40); }},
        {0x1C0000, 0x1C0000, 0, 0, 0, [&] { return Memory(drivepeer::kPulseMapPages, drivepeer::kPulseMapSize); }},
        {0x1D0000, 0x1D0000, 0, 0, 0, [] { return Bytes{'0', '0', ':', '1', 'A', ':', '2', 'B', ':', '3', 'C', ':', '4', 'D', ':', '5', 'E', 0}; }},
        {0x1E000A, 0x1E000A, 0, 0, 0, [&] { return Table(204); }},
        {0x1E001E, 0x1E001E, 0, 0, 36, [&] { return Table(205); }},
        {0x1E0032, 0x1E0032, 0, 0, 92, [&] { return Table(206); }},
        {0x200000, 0x200000, 0, 0, 0, [&] { return Table(203); }},
        {0x210000, 0x210000, 0, 0, 0, [&] { return Table(42); }},
        {0x0D0000, 0x0D0000, 8, 0, 0, [] { return Bytes(8, 0); }},
        {0x1F0000, 0x1F0000, 8, 0, 0, [] { return Bytes(8, 0); }},
        {0x220000, 0x220000, 8, 0, 0, [] { return Bytes(8, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.id);
        const KestroValueWxEvent* reply = ReadValue(c.id);
        ASSERT_NE(reply, nullptr);
        EXPECT_EQ(reply->GetNativeId(), c.replyId);
        EXPECT_EQ(reply->GetResult(), c.result);
        EXPECT_EQ(reply->GetFormat(), c.format);
        Bytes expected = c.expected();
        // An empty expectation would equal an empty slice and pass without checking anything, for
        // instance when a table was never filled.
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(Slice(*reply, c.offset, expected.size()), expected);
    }
}

// Parameter and MMI records, and the MMI indices that are refused.
TEST_F(ReadValueTest, RecordReads) {
    // Builds a 60-byte record whose first two bytes are the word, low byte first, with the fill
    // behind it so that a wrong copy shows.
    auto record = [](uint16_t word, uint8_t fill) {
        Bytes r(60, fill);
        r[0] = uint8_t(word), r[1] = uint8_t(word >> 8);
        return r;
    };
    // The shift binds tighter than the or, so the word is 5 + 14 * 1024 = 0x3805. The read of
    // index 5 succeeds although the whole word is not 5, so the upper bits must not count as part
    // of the record number.
    const Bytes parameter = record(7, 0x42), mmi = record(5 | 14 << 10, 0x24), mmi32 = record(32, 0x11);
    peer->WithState([&](DriveState& s) {
        s.parameterRecords[7] = parameter;
        s.mmiRecords[5] = mmi;
        s.mmiRecords[6] = mmi32;  // a record that calls itself 32
    });
    // What a read past the last record brings: a record number of 0xFFFF and zeros behind it. The
    // reply still carries these bytes along with result 4203.
    Bytes emptyRecord(60, 0);
    emptyRecord[0] = emptyRecord[1] = 0xFF;
    struct Case {
        uint32_t id;
        int32_t result;
        Bytes data;
    } cases[] = {
        {0x20007, 0, parameter},
        {0xE0005, 0, mmi},
        {0xE0006, 4204, mmi32},
        {0xE0008, 4203, emptyRecord},  // past the drive's last record
        {0xE001F, 4204, Bytes(60, 0)},  // refused without a request
        {0xE0020, 4204, Bytes(60, 0)},
        {0xE0400, 4203, Bytes(60, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.id);
        // Drops the requests of the case before, so that any request found afterwards belongs to
        // this read.
        peer->ClearRequests();
        const KestroValueWxEvent* reply = ReadValue(c.id);
        ASSERT_NE(reply, nullptr);
        EXPECT_EQ(reply->GetNativeId(), c.id);
        EXPECT_EQ(reply->GetResult(), c.result);
        EXPECT_EQ(Slice(*reply, 0, 60), c.data);
        bool asked = !peer->Requests().empty();
        // Indices 31, 32 and those from 1024 up are turned down before anything is sent. Record 6
        // also ends in 4204, but only after the drive was asked, because its content calls itself
        // 32, and so its data is there.
        EXPECT_EQ(asked, (c.id & 0xFFFF) != 31 && (c.id & 0xFFFF) != 32 && (c.id & 0xFFFF) < 1024);
    }
}

TEST_F(ReadValueTest, ErrorHistoryEntryOfAnMcPcBoard) {
    const KestroValueWxEvent* reply = ReadValue(0xB0003);
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->GetResult(), 0);
    // Copied into words of the right type rather than read through a cast pointer, which keeps
    // clear of alignment and aliasing trouble. The fourth word holds the bits of a float and is
    // copied once more for that reason.
    uint32_t words[16];
    std::memcpy(words, reply->GetData(), sizeof words);
    EXPECT_EQ(words[0], 103u);
    EXPECT_EQ(words[1], 1u);
    float f;
    std::memcpy(&f, &words[3], 4);
    EXPECT_FLOAT_EQ(f, 3.3f);
    // Board type 1 has no extended entry: words 12-14 zero, word 15 one.
    EXPECT_EQ(words[12] | words[13] | words[14], 0u);
    EXPECT_EQ(words[15], 1u);
}

TEST_F(ReadValueTest, ALookupTableBlockThatFailsClearsTheWholeArea) {
    // Index 78 belongs to block 78 / 10 = 7, which starts at body offset 8 + 7 * 32 = 232. This is
    // the page made to fail.
    FailPage(drivepeer::kLookupTablePages + 32 + 8 + 7 * 32);
    const KestroValueWxEvent* reply = ReadValue(0x19004E);  // 78: the last block
    ASSERT_NE(reply, nullptr);
    EXPECT_NE(reply->GetResult(), 0);
    // 4200 is the answer to a block that came too short; a refused page has to give a different
    // result.
    EXPECT_NE(reply->GetResult(), 4200);
    EXPECT_EQ(Slice(*reply, 0, KestroValueRecord::kDataSize), Bytes(KestroValueRecord::kDataSize, 0));
}

TEST_F(ReadValueTest, APagedLookupTableReadGoesOnPastAFailingPage) {
    // Index 400 reads 1024 bytes from body offset 1288 as 16 pages of 64. The fourth page fails,
    // so the first 4 * 64 = 256 bytes of the area end up zero and the 768 bytes after them hold
    // data.
    const uint32_t pages = drivepeer::kLookupTablePages + 32 + 1288;
    FailPage(pages + 3 * 64);
    const KestroValueWxEvent* reply = ReadValue(0x190190);
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->GetResult(), 0);  // the last page's result
    // The failure cleared what came before it; the pages after it are there.
    EXPECT_EQ(Slice(*reply, 1288, 4 * 64), Bytes(4 * 64, 0));
    EXPECT_EQ(Slice(*reply, 1288 + 4 * 64, 12 * 64), LutBody(1288 + 4 * 64, 12 * 64));

    // Now the last of the 16 pages fails too. No later page can replace its result, so the error
    // reaches the reply.
    FailPage(pages + 15 * 64);
    reply = ReadValue(0x190190);
    ASSERT_NE(reply, nullptr);
    EXPECT_NE(reply->GetResult(), 0);
}

// A block one byte shorter than its layout is refused rather than handed
// on with zeros in place of its last field.
TEST_F(ReadValueTest, ABlockShorterThanItsLayoutAnswers4200WithNothingCopied) {
    struct Case {
        uint32_t id;
        uint16_t table;
        size_t layout;
        size_t offset;
    } cases[] = {
        {0x1B0000, 40, 12, 0}, {0x1E000A, 204, 36, 0}, {0x1E001E, 205, 56, 36},
        {0x1E0032, 206, 56, 92}, {0x200000, 203, 124, 0}, {0x210000, 42, 96, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.id);
        // Filled with 0x5A and not zero, so even a partly copied block would differ from the zeros
        // expected below.
        peer->WithState([&](DriveState& s) { s.tables[c.table] = Bytes(c.layout - 1, 0x5A); });
        const KestroValueWxEvent* reply = ReadValue(c.id);
        ASSERT_NE(reply, nullptr);
        EXPECT_EQ(reply->GetResult(), 4200);
        EXPECT_EQ(Slice(*reply, c.offset, c.layout), Bytes(c.layout, 0));
    }
}

TEST_F(ReadValueTest, AFailedMacReadAnswersItsCodeWithTheAllOnesText) {
    FailPage(drivepeer::kMacPage);
    const KestroValueWxEvent* reply = ReadValue(0x1D0000);
    ASSERT_NE(reply, nullptr);
    EXPECT_NE(reply->GetResult(), 0);
    // The text is there even though the read failed, so only the result tells this from an address
    // that was read. The comparison also needs the closing zero.
    EXPECT_STREQ(reinterpret_cast<const char*>(reply->GetData()), "FF:FF:FF:FF:FF:FF");
}

}  // namespace
