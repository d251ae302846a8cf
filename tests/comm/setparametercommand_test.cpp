/*
 * Checks the commands that write parameter records, MMI records, names and flash records to a
 * drive. Each test prepares records in the peer, posts a command to the thread and compares three
 * things: the reply event, the requests the peer saw and the record it holds afterwards. Depending
 * on the mode, a write sends the given record as it is or first reads the drive's record and
 * merges parts of the given one into it. The fill patterns of the two records differ, so the
 * result shows which side each byte came from. A connection is needed before any post that should
 * reach the peer.
 */
#include "comm/setparametercommand.h"

#include "comm/spf_qd.h"
#include "writecommandfixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {

using drivepeer::Bytes;
using drivepeer::DriveState;

// These numbers select the service; the byte after them selects the table, 9 for parameter records
// and 90 for MMI records.
constexpr uint8_t kReadTable = 2;
constexpr uint8_t kWriteTable = 3;

// A 60-byte record of the given index whose every other byte is fill + its
// position, so that each byte tells where it came from.
Bytes MakeRecord(uint16_t index, uint8_t group, uint8_t fill) {
    Bytes b(60);
    // With fill 0x80 the bytes run up to 0xBB at position 59, and with 0x10 up to 0x4B, so the two
    // records differ at every position past the head.
    for (size_t i = 0; i < b.size(); ++i)
        b[i] = static_cast<uint8_t>(fill + i);
    // The index takes the low 10 bits and the group the bits above, stored low byte first. Index
    // 0x47 in group 3 gives 0x0C47, so the bytes 47 and 0C. An index above 0x3FF would run into
    // the group.
    uint16_t word = static_cast<uint16_t>(index | group << 10);
    b[0] = static_cast<uint8_t>(word & 0xFF);
    b[1] = static_cast<uint8_t>(word >> 8);
    return b;
}

// Copies exactly 60 bytes, so the input must have at least that many. A parameter record read back
// from the peer has one more, the value flag, which would be left out.
template <typename Record>
Record ToRecord(const Bytes& b) {
    Record r;
    std::memcpy(r.bytes, b.data(), 60);
    return r;
}

Bytes EventBytes(const KestroParameterSetWxEvent& e) {
    const uint8_t* d = e.Record().data;
    return Bytes(d, d + 60);
}

// The range is half open: from 52 to 60 copies the last eight bytes.
void CopyRange(Bytes& to, const Bytes& from, size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i)
        to[i] = from[i];
}

// Adds direct access to the records the peer holds and one call per command that posts it and
// waits for its reply. The calls return null if no reply comes, so each test checks the pointer
// first.
class SetParameterTest : public commtest::WriteCommandTest {
protected:
    // Files the record under the index in its own head: the low byte and the lowest two bits of
    // the next. A record that should sit under a wrong index cannot be stored this way.
    void PutParameter(const Bytes& record) {
        peer->WithState([&](DriveState& s) { s.parameterRecords[record[0] | (record[1] & 3) << 8] = record; });
    }
    // Takes the index separately, because a record of 0xFF bytes does not carry the index it is
    // stored under.
    void PutMmi(uint16_t index, const Bytes& record) {
        peer->WithState([&](DriveState& s) { s.mmiRecords[index] = record; });
    }
    Bytes StoredParameter(uint16_t index) {
        Bytes b;
        peer->WithState([&](DriveState& s) {
            // The lookup comes first because the index operator of a map would add an empty record
            // to the peer. An empty result means that the peer has no such record.
            if (s.parameterRecords.count(index))
                b = s.parameterRecords[index];
        });
        return b;
    }
    Bytes StoredMmi(uint16_t index) {
        Bytes b;
        peer->WithState([&](DriveState& s) {
            if (s.mmiRecords.count(index))
                b = s.mmiRecords[index];
        });
        return b;
    }
    const KestroParameterSetWxEvent* SetParameter(const Bytes& record, uint32_t flag, int32_t mode) {
        return PostAndWait<KestroParameterSetWxEvent>(kestroEVT_PARAMETER_SET, [&] {
            return PostKestroSetParameter(thread.get(), ToRecord<SPF::ParameterRecord>(record), flag, mode);
        });
    }
    // MMI writes and names answer with the same event as parameter writes; the native id in the
    // reply tells them apart.
    const KestroParameterSetWxEvent* SetMmi(const Bytes& record, int32_t mode) {
        return PostAndWait<KestroParameterSetWxEvent>(kestroEVT_PARAMETER_SET, [&] {
            return PostKestroSetMMIData(thread.get(), ToRecord<SPF::MmiRecord>(record), mode);
        });
    }
    const KestroParameterSetWxEvent* SetName(uint32_t id, const wxString& name) {
        return PostAndWait<KestroParameterSetWxEvent>(kestroEVT_PARAMETER_SET,
                                                      [&] { return PostKestroSetName(thread.get(), id, name); });
    }
};

// A missing thread is a normal case for callers: each post returns false instead of failing.
TEST(SetParameterCommand, PostingToNoThreadDoesNothing) {
    EXPECT_FALSE(PostKestroSetParameter(nullptr, SPF::ParameterRecord{}, 0, 2));
    EXPECT_FALSE(PostKestroSetMMIData(nullptr, SPF::MmiRecord{}, 2));
    EXPECT_FALSE(PostKestroSetName(nullptr, 0x20001, L"x"));
    EXPECT_FALSE(PostKestroWriteFlashRecord(nullptr, 0, SPF::DataBuffer{}, 1));
}

// Execute and DoExecute report a missing thread differently, 1 from the first and 4205 from the
// second.
TEST(SetParameterCommand, WithoutThreadNothingIsDone) {
    KestroSetParameterCommand set(SPF::ParameterRecord{}, 0, 2);
    EXPECT_EQ(set.Execute(nullptr), 1);
    EXPECT_EQ(set.DoExecute(nullptr), 4205);
    KestroSetNameCommand name(0x160000, L"a");
    EXPECT_EQ(name.DoExecute(nullptr), 4205);
}

// There are two ranges of ten ids, 0x20046 to 0x2004F and 0x20090 to 0x20099. Both ends of each
// are tested from inside and outside.
TEST(SetParameterCommand, TextParameterIds) {
    struct Case {
        uint32_t id;
        bool text;
    } cases[] = {{0x20045, false}, {0x20046, true}, {0x2004F, true}, {0x20050, false},
                 {0x2008F, false}, {0x20090, true}, {0x20099, true}, {0x2009A, false}};
    for (const Case& c : cases)
        EXPECT_EQ(KestroSetParameterCommand::IsTextParameter(c.id), c.text) << std::hex << c.id;
}

// Each mode against a drive that holds its own record of the index.
TEST_F(SetParameterTest, ParameterWriteModes) {
    ASSERT_EQ(Connect(), 0);
    // Mode 2 sends the given record without reading. Mode 0 reads first and takes just the last
    // eight bytes, and mode 7 does the same. Mode 1 also takes the low six bits of byte 2, and for
    // a text parameter such as 0x47 the bytes 4 to 35 and 44 to 59 as well. 0x50 lies just past
    // the text range and gets the short form.
    struct Case {
        uint16_t index;
        int32_t mode;
        bool reads;
        // Ranges of the given record that replace the drive's.
        std::vector<std::pair<size_t, size_t>> taken;
        uint8_t flagMask;  // bits of byte 2 taken from the given record
    } cases[] = {
        {0x07, 2, false, {{0, 60}}, 0xFF},
        {0x08, 0, true, {{52, 60}}, 0x00},
        {0x47, 1, true, {{4, 36}, {44, 60}}, 0x3F},
        {0x50, 1, true, {{52, 60}}, 0x3F},
        {0x51, 7, true, {{52, 60}}, 0x00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        Bytes drive = MakeRecord(c.index, 3, 0x10);
        drive[2] = 0xC0;  // status bits, never taken from the caller
        PutParameter(drive);
        Bytes given = MakeRecord(c.index, 3, 0x80);
        given[2] = 0xFF;
        peer->ClearRequests();

        // The flag is wider than a byte on purpose: 0x1A7 must arrive as 0xA7.
        const KestroParameterSetWxEvent* reply = SetParameter(given, 0x1A7, c.mode);
        ASSERT_NE(reply, nullptr);
        EXPECT_EQ(reply->GetResult(), 0);
        EXPECT_EQ(reply->GetKind(), c.mode);
        // The id does not repeat the group of the record: group 3 goes with ids from 0x20000, and
        // MMI records of group 14 go with 0xE0000.
        EXPECT_EQ(reply->GetNativeId(), 0x20000u + c.index);
        EXPECT_EQ(CountRequests(kReadTable, 9), c.reads ? 1u : 0u);

        Bytes expected = drive;
        for (auto [begin, end] : c.taken)
            CopyRange(expected, given, begin, end);
        // Bits in the mask come from the given record and the rest from the drive. Mode 1 gives
        // 0xC0 | 0x3F = 0xFF, while mode 0 keeps 0xC0. This has to follow the range copy, which in
        // mode 2 covers byte 2 too.
        expected[2] = static_cast<uint8_t>((drive[2] & ~c.flagMask) | (given[2] & c.flagMask));
        EXPECT_EQ(EventBytes(*reply), expected);
        expected.push_back(0xA7);  // the low byte of the value flag
        // The peer holds 61 bytes, the record and the flag behind it, while the reply carries the
        // 60 bytes of the record.
        EXPECT_EQ(StoredParameter(c.index), expected);
    }
}

TEST_F(SetParameterTest, ParameterWriteFailures) {
    ASSERT_EQ(Connect(), 0);
    // The drive answers another record than asked: nothing is written.
    Bytes other = MakeRecord(0x22, 3, 0x10);
    // Stored directly under 0x21, since PutParameter would file the record under its own index,
    // 0x22.
    peer->WithState([&](DriveState& s) { s.parameterRecords[0x21] = other; });
    const KestroParameterSetWxEvent* wrong = SetParameter(MakeRecord(0x21, 3, 0x80), 1, 0);
    ASSERT_NE(wrong, nullptr);
    EXPECT_EQ(wrong->GetResult(), 4206);
    EXPECT_EQ(CountRequests(kWriteTable, 9), 0u);

    // No such record on the drive: the failure comes back, nothing written,
    // the reply's record cleared.
    const KestroParameterSetWxEvent* missing = SetParameter(MakeRecord(0x30, 3, 0x80), 1, 1);
    ASSERT_NE(missing, nullptr);
    EXPECT_NE(missing->GetResult(), 0);
    EXPECT_EQ(EventBytes(*missing), Bytes(60, 0));
    EXPECT_EQ(CountRequests(kWriteTable, 9), 0u);

    // An answer longer than any transfer buffer is malformed.
    Bytes huge = MakeRecord(0x23, 3, 0x10);
    huge.resize(251, 0x23);
    // The override applies to reads that begin with table 9 and index 0x23, so other records are
    // still answered as usual.
    peer->On(kReadTable, {9, 0x23}, drivepeer::Answer(huge));
    const KestroParameterSetWxEvent* tooLong = SetParameter(MakeRecord(0x23, 3, 0x80), 1, 0);
    ASSERT_NE(tooLong, nullptr);
    EXPECT_EQ(tooLong->GetResult(), 9);
    EXPECT_EQ(CountRequests(kWriteTable, 9), 0u);
}

// Records written by one command: each answered on its own, the first
// failure, a reply under another id than given and the stop flag end it,
// and no record behind the end is written.
TEST_F(SetParameterTest, RecordsOfOneCommand) {
    ASSERT_EQ(Connect(), 0);
    // 0x30 is left out so that its read fails, and 0x0A is kept for the marker write.
    for (uint16_t index : {0x07, 0x08, 0x09, 0x0A})
        PutParameter(MakeRecord(index, 3, 0x10));
    constexpr uint32_t kGroup = 0x20000;
    // The id given with a record is separate from the index inside it. In the third case record
    // 0x08 comes with the id of 0x3F0: it is written and answered under its real id, and the
    // mismatch then ends the command before 0x09.
    struct Case {
        const char* name;
        std::vector<std::pair<uint16_t, uint32_t>> records;  // record index, id given
        bool stopped;
        std::vector<std::pair<uint32_t, bool>> replies;  // id, succeeded
    } cases[] = {
        {"all written", {{0x07, kGroup + 0x07}, {0x08, kGroup + 0x08}, {0x09, kGroup + 0x09}}, false,
         {{kGroup + 0x07, true}, {kGroup + 0x08, true}, {kGroup + 0x09, true}}},
        {"a record the drive lacks", {{0x07, kGroup + 0x07}, {0x30, kGroup + 0x30}, {0x09, kGroup + 0x09}}, false,
         {{kGroup + 0x07, true}, {kGroup + 0x30, false}}},
        {"a record under another id", {{0x07, kGroup + 0x07}, {0x08, kGroup + 0x3F0}, {0x09, kGroup + 0x09}},
         false, {{kGroup + 0x07, true}, {kGroup + 0x08, true}}},
        {"stopped", {{0x07, kGroup + 0x07}, {0x08, kGroup + 0x08}}, true, {{kGroup + 0x07, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<KestroSetParametersCommand::Record> records;
        for (auto [index, id] : c.records)
            records.push_back({id, ToRecord<SPF::ParameterRecord>(MakeRecord(index, 3, 0x80))});
        // The flag is already set when the command is posted, and yet the first record is written.
        // It is looked at between records, so a stop cuts off what follows and not the record at
        // hand.
        auto stop = std::make_shared<std::atomic<bool>>(c.stopped);
        peer->ClearRequests();
        const size_t from = sink.Count();
        ASSERT_TRUE(PostKestroSetParameters(thread.get(), records, 1, 0, stop));
        // A single write of another record behind it marks the end of the
        // command's replies.
        ASSERT_TRUE(PostKestroSetParameter(thread.get(), ToRecord<SPF::ParameterRecord>(MakeRecord(0x0A, 3, 0x80)),
                                           1, 0));
        std::vector<std::pair<uint32_t, bool>> replies;
        // The number of replies is not known beforehand, so they are taken one at a time until the
        // marker's id appears. This catches a reply too many as well as one too few.
        for (size_t i = from;; ++i) {
            ASSERT_TRUE(sink.WaitForCount(i + 1, kReplyMs)) << "no reply for the marker";
            const auto* reply = dynamic_cast<const KestroParameterSetWxEvent*>(sink.At(i));
            ASSERT_NE(reply, nullptr);
            if (reply->GetNativeId() == kGroup + 0x0A)
                break;
            replies.emplace_back(reply->GetNativeId(), reply->GetResult() == 0);
        }
        EXPECT_EQ(replies, c.replies);
        size_t written = 0;
        for (const auto& [id, ok] : c.replies)
            written += ok ? 1 : 0;
        // One more for the marker. The record the drive lacks adds no write, because mode 0 reads
        // first and that read fails.
        EXPECT_EQ(CountRequests(kWriteTable, 9), written + 1);
    }
    // An empty list is refused when posting, so no command waits for replies that cannot come.
    EXPECT_FALSE(PostKestroSetParameters(thread.get(), {}, 1, 0, nullptr));
}

// The replies of a many-record write wait for the next records rather than
// wake the GUI thread one by one: while the drive holds back its answer to
// the second write, the first one's reply has not gone yet; then all come,
// in order, each with its own record.
TEST_F(SetParameterTest, RecordsOfOneCommandAnswerTogether) {
    ASSERT_EQ(Connect(), 0);
    constexpr uint32_t kGroup = 0x20000;
    const std::vector<uint16_t> indexes{0x07, 0x08, 0x09, 0x0A, 0x0B};
    for (uint16_t index : indexes)
        PutParameter(MakeRecord(index, 3, 0x10));
    // Shared between the test and the peer's handler, which may run on different threads, hence
    // atomic.
    std::atomic<int> writes{0};
    std::atomic<bool> held{false}, release{false};
    // The wrapper keeps the peer's own handler and calls it after the delay, so the held write is
    // still stored and answered properly. The handler is captured by value because the parameter
    // ends with the outer call.
    peer->Wrap(kWriteTable, {9}, [&](drivepeer::Handler inner) -> drivepeer::Handler {
        return [&, inner](const drivepeer::Request& r, DriveState& s) {
            if (++writes == 2) {
                held = true;
                // The limit lets the peer go on even if the test fails before it sets the release.
                const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
                while (!release && std::chrono::steady_clock::now() < until)
                    std::this_thread::yield();
            }
            return inner(r, s);
        };
    });
    std::vector<KestroSetParametersCommand::Record> records;
    for (uint16_t index : indexes)
        records.push_back({kGroup + index, ToRecord<SPF::ParameterRecord>(MakeRecord(index, 3, 0x80))});
    const size_t from = sink.Count();
    ASSERT_TRUE(PostKestroSetParameters(thread.get(), records, 1, 0, std::make_shared<std::atomic<bool>>(false)));
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kReplyMs);
    // Once the second write is at the drive, the first one has been answered, so its reply could
    // have gone out by now.
    while (!held && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    ASSERT_TRUE(held) << "the second write did not reach the drive";
    // Counted while the peer still holds its answer; after the release, replies could arrive at
    // any moment.
    const size_t whileHeld = sink.Count() - from;
    release = true;
    EXPECT_EQ(whileHeld, 0u) << "replies went one by one";
    ASSERT_TRUE(sink.WaitForCount(from + indexes.size(), kReplyMs));
    for (size_t i = 0; i < indexes.size(); ++i) {
        const auto* reply = dynamic_cast<const KestroParameterSetWxEvent*>(sink.At(from + i));
        ASSERT_NE(reply, nullptr);
        EXPECT_EQ(reply->GetNativeId(), kGroup + indexes[i]) << i;
        EXPECT_EQ(reply->GetResult(), 0) << i;
        // Byte 0 is the low byte of the index, which shows that each reply has its own record and
        // not the last one's.
        EXPECT_EQ(EventBytes(*reply)[0], indexes[i]) << i;
    }
}

TEST_F(SetParameterTest, MmiWriteModes) {
    ASSERT_EQ(Connect(), 0);
    Bytes drive = MakeRecord(40, 14, 0x10);
    // 0xA8 has the lowest three bits clear and the given 0x07 has just those set, so the merge
    // shows in byte 2 as 0xAF.
    drive[2] = 0xA8;
    PutMmi(40, drive);
    Bytes given = MakeRecord(40, 14, 0x80);
    given[2] = 0x07;

    // Mode 3 is refused with 49 before any request, though the reply still names the record. With
    // a simulator the same mode is accepted.
    const KestroParameterSetWxEvent* invalid = SetMmi(given, 3);
    ASSERT_NE(invalid, nullptr);
    EXPECT_EQ(invalid->GetResult(), 49);
    EXPECT_EQ(invalid->GetNativeId(), 0xE0000u + 40);
    EXPECT_TRUE(peer->Requests().empty());

    const KestroParameterSetWxEvent* merged = SetMmi(given, 1);
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->GetResult(), 0);
    EXPECT_EQ(merged->GetKind(), 1);
    // Unlike for a parameter, mode 1 takes nothing but these three bits; texts and values stay as
    // the drive has them.
    Bytes expected = drive;
    expected[2] = 0xAF;  // bits 0-2 only
    EXPECT_EQ(EventBytes(*merged), expected);
    EXPECT_EQ(StoredMmi(40), expected);

    const KestroParameterSetWxEvent* asGiven = SetMmi(given, 2);
    ASSERT_NE(asGiven, nullptr);
    EXPECT_EQ(asGiven->GetResult(), 0);
    // No value flag is stored behind an MMI record, so it equals the given 60 bytes.
    EXPECT_EQ(StoredMmi(40), given);

    // Records the drive keeps to itself, and an empty one, are never sent.
    PutMmi(77, Bytes(60, 0xFF));  // past the drive's last record
    peer->ClearRequests();
    // Indexes 31 and 32 are refused with 4204 in either mode. A record of 0xFF bytes counts as
    // empty and gives 4203, both when the caller passes it and when, as for 77, mode 1 finds it on
    // the drive.
    struct Case {
        Bytes record;
        int32_t mode;
        int32_t result;
    } refused[] = {
        {MakeRecord(31, 14, 0), 2, 4204},
        {MakeRecord(32, 14, 0), 1, 4204},
        {Bytes(60, 0xFF), 2, 4203},
        {MakeRecord(77, 14, 0), 1, 4203},
    };
    for (const Case& c : refused) {
        const KestroParameterSetWxEvent* reply = SetMmi(c.record, c.mode);
        ASSERT_NE(reply, nullptr);
        EXPECT_EQ(reply->GetResult(), c.result);
    }
    EXPECT_EQ(CountRequests(kWriteTable, 90), 0u);
}

TEST_F(SetParameterTest, RecordNames) {
    ASSERT_EQ(Connect(), 0);
    PutParameter(MakeRecord(0x12, 3, 0x10));
    PutMmi(35, MakeRecord(35, 14, 0x10));
    PutMmi(36, MakeRecord(36, 14, 0x10));

    // Too long, not a single-byte text, or a group without names: refused
    // before any request.
    struct Refused {
        // The two long names have 17 characters, one more than fits. The group 0x50000 has no
        // names and gives 8, not the 4200 for a bad text.
        uint32_t id;
        const wchar_t* name;
        int32_t result;
    } refused[] = {{0x20012, L"seventeen chars!!", 4200},
                   {0xE0023, L"seventeen chars!!", 4200},
                   {0x20012, L"\u20ac\u4e2d", 4200},
                   {0x50000, L"name", 8}};
    for (const Refused& c : refused) {
        const KestroParameterSetWxEvent* reply = SetName(c.id, c.name);
        ASSERT_NE(reply, nullptr);
        EXPECT_EQ(reply->GetResult(), c.result) << c.name;
        // Names have a kind of their own, 3, since the caller passes no mode.
        EXPECT_EQ(reply->GetKind(), 3);
        EXPECT_EQ(reply->GetNativeId(), c.id);
    }
    EXPECT_TRUE(peer->Requests().empty());

    const KestroParameterSetWxEvent* parameter = SetName(0x20012, L"Pump \u00e9");
    ASSERT_NE(parameter, nullptr);
    EXPECT_EQ(parameter->GetResult(), 0);
    Bytes expected = MakeRecord(0x12, 3, 0x10);
    // The character 0xE9 is one byte here, as in Latin-1. The six characters are followed by ten
    // zeros, which must overwrite the old text up to byte 19.
    const uint8_t text[16] = {'P', 'u', 'm', 'p', ' ', 0xE9};
    std::memcpy(expected.data() + 4, text, 16);
    EXPECT_EQ(EventBytes(*parameter), expected);
    // The write carries the text flag, so the drive takes the text alone
    // into the record it holds.
    EXPECT_EQ(StoredParameter(0x12), expected);

    // Record 35 holds the name twice, at bytes 4 to 19 and 20 to 35; record 36 takes it in the
    // first place alone. The name fills all 16 bytes, so no zero ends it.
    struct MmiCase {
        uint16_t index;
        bool bothTexts;
    } mmi[] = {{35, true}, {36, false}};
    for (const MmiCase& c : mmi) {
        const KestroParameterSetWxEvent* reply = SetName(0xE0000u + c.index, L"Sixteen chars ok");
        ASSERT_NE(reply, nullptr);
        EXPECT_EQ(reply->GetResult(), 0);
        Bytes want = MakeRecord(c.index, 14, 0x10);
        std::memcpy(want.data() + 4, "Sixteen chars ok", 16);
        if (c.bothTexts)
            std::memcpy(want.data() + 20, "Sixteen chars ok", 16);
        EXPECT_EQ(StoredMmi(c.index), want) << c.index;
    }
}

TEST_F(SetParameterTest, FlashRecords) {
    ASSERT_EQ(Connect(), 0);
    SPF::DataBuffer record;
    record.length = 32;
    for (uint8_t i = 0; i < 32; ++i)
        record.data[i] = static_cast<uint8_t>(0xA0 + i);
    // Posts one flash write and waits for its reply; a verify of 1 asks for the record to be read
    // back and compared.
    auto write = [&](uint32_t address, uint8_t verify) {
        return PostAndWait<KestroWriteFlashRecordReplyWxEvent>(kestroEVT_WRITE_FLASH_RECORD_REPLY, [&] {
            return PostKestroWriteFlashRecord(thread.get(), address, record, verify);
        });
    };
    const KestroWriteFlashRecordReplyWxEvent* plain = write(0x20000, 0);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetResult(), 0);
    EXPECT_EQ(plain->GetAddress(), 0x20000u);
    EXPECT_EQ(CountRequests(8), 0u);  // no read-back

    const KestroWriteFlashRecordReplyWxEvent* verified = write(0x20040, 1);
    ASSERT_NE(verified, nullptr);
    EXPECT_EQ(verified->GetResult(), 0);
    // The write before made no read, so this one is the read-back of the verified write.
    EXPECT_EQ(CountRequests(8), 1u);

    // A read-back that differs in one byte.
    Bytes back(record.data, record.data + 32);
    // Changes one bit, 0xB1 to 0xB0, to show that the whole record is compared and not just its
    // head or length.
    back[17] ^= 0x01;
    // The address is matched high byte first: 0x20080 is sent as 02 00 80.
    peer->On(8, {0x02, 0x00, 0x80}, drivepeer::Answer(back));
    const KestroWriteFlashRecordReplyWxEvent* differs = write(0x20080, 1);
    ASSERT_NE(differs, nullptr);
    EXPECT_EQ(differs->GetResult(), 9);
    EXPECT_EQ(differs->GetAddress(), 0x20080u);
}

// A simulator port on the peer: the simulation's driver is the library
// itself, pointed at the peer instead of a COM port.
std::string g_simulatedDriveAddress;

// Ignores the port numbers it is given and connects over TCP to the address in the global. The
// address has to be global because the factory takes no arguments, and it must be set before
// connecting.
class PeerAsSimulator : public SPF::SPF_QD {
public:
    uint8_t SetCOMPort(int32_t, int32_t) override { return SetTCPPort(80, g_simulatedDriveAddress.c_str()); }
};

// Creates a new driver for each call, which the caller then owns.
SPF::SPF_QD* MakePeerAsSimulator() { return new PeerAsSimulator; }

TEST_F(SetParameterTest, SimulatorWritesRecordsAsGiven) {
    g_simulatedDriveAddress = address;
    SPF::SetSimulationDriverFactory(MakePeerAsSimulator);
    int32_t connected = ConnectTo(L"simulator.spf:COM1");
    // Reset before the result is checked, so that a failed connection does not leave the factory
    // set for later tests.
    SPF::SetSimulationDriverFactory(nullptr);
    ASSERT_EQ(connected, 0);
    Bytes given = MakeRecord(0x09, 3, 0x80);
    // Mode 0 would merge eight bytes into the drive's record on a real connection. Here the whole
    // record is stored as given, with the flag 2 behind it, and the reply still names mode 0.
    const KestroParameterSetWxEvent* parameter = SetParameter(given, 2, 0);
    ASSERT_NE(parameter, nullptr);
    EXPECT_EQ(parameter->GetResult(), 0);
    EXPECT_EQ(parameter->GetKind(), 0);
    given.push_back(2);
    EXPECT_EQ(StoredParameter(0x09), given);

    Bytes mmi = MakeRecord(50, 14, 0x80);
    const KestroParameterSetWxEvent* mmiReply = SetMmi(mmi, 3);
    ASSERT_NE(mmiReply, nullptr);
    EXPECT_EQ(mmiReply->GetResult(), 0);
    EXPECT_EQ(StoredMmi(50), mmi);
    // Neither write read the record first, so nothing was merged.
    EXPECT_EQ(CountRequests(kReadTable), 0u);
}

}  // namespace
