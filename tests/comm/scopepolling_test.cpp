/*
 * Checks how drive values are recorded over time, first through the plain functions of KestroScope
 * and then through a communication thread that polls a peer playing the drive. A native id leads
 * to a table number, the table numbers form one request, and each answer is cut into 4-byte words
 * that become a row of the store. In the thread tests Start posts the command and waits for its
 * reply; the test then watches rows in the store, notes in the observer and requests at the peer.
 * Channels must be set before Start, because the table list is written when a recording starts.
 */
#include "comm/oscilloscopecommand.h"
#include "comm/scoperequest.h"
#include "scopefixture.h"
#include "support/guitest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using commtest::FloatBytes;
using commtest::ScopeNote;
using commtest::WordBytes;
using drivepeer::Bytes;
using KestroScope::Generation;

// The peer matches requests by this number and then by the first data bytes. For the scope that
// first byte is 1, as the expected write data below show.
constexpr uint8_t kReadTable = 2;
constexpr uint8_t kWriteTable = 3;

// The low part of the firmware word is a plain binary number, so 3.67 is 0x30043 because 0x43 is
// 67. The cases sit on both sides of the two limits, 0x43 and 0x46. The firmware counts for the
// exact name "MC/PC" alone: "MP" with 0x30004 and "MPM" with 0x30043 are both Current.
TEST(ScopeRequest, GenerationFollowsProcessorAndFirmware) {
    struct Case {
        const wchar_t* processor;
        int32_t firmware;
        Generation generation;
    } cases[] = {
        {L"MC/PC", 0x30004, Generation::OldMcPc},    {L"MC/PC", 0x30042, Generation::OldMcPc},
        {L"MC/PC", 0x30043, Generation::MiddleMcPc}, {L"MC/PC", 0x30045, Generation::MiddleMcPc},
        {L"MC/PC", 0x30046, Generation::Current},    {L"MP", 0x30004, Generation::Current},
        {L"MPM", 0x30043, Generation::Current},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KestroScope::GenerationOf(c.processor, c.firmware), c.generation) << c.firmware;
}

// Ids that share a packed word map to one table, such as 0x30001 to 0x30008 and 0x3000F to 79, and
// their generation matters just for the 0x80000 group. Ids without a table of their own fall back
// to their low byte: 0x30009 gives 9, 0x80007 gives 7 and 0x70098 gives 0x98.
TEST(ScopeRequest, TableOfANativeId) {
    struct Case {
        uint32_t id;
        Generation generation;
        uint8_t table;
    } cases[] = {
        {0x30001, Generation::Current, 79},    {0x30008, Generation::OldMcPc, 79},   {0x3000F, Generation::Current, 79},
        {0x30009, Generation::Current, 9},     {0x80001, Generation::OldMcPc, 114},  {0x80006, Generation::MiddleMcPc, 186},
        {0x80002, Generation::Current, 187},   {0x80007, Generation::Current, 7},    {0x90001, Generation::Current, 135},
        {0x90002, Generation::Current, 136},   {0x90003, Generation::Current, 148},  {0x90004, Generation::Current, 4},
        {0x90005, Generation::Current, 144},   {0x90006, Generation::Current, 145},  {0x70098, Generation::Current, 0x98},
        {0x60051, Generation::OldMcPc, 0x51},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KestroScope::TableOf(c.id, c.generation), c.table) << std::hex << c.id;
}

// The kind decides how a channel's word is read later, so neighbours can differ: 0x3000F is a bit
// while 0x30009 is a float.
TEST(ScopeRequest, ValueKindsAndBits) {
    EXPECT_EQ(KestroScope::KindOf(0x30001), KestroScope::ValueKind::Bit);
    EXPECT_EQ(KestroScope::KindOf(0x3000F), KestroScope::ValueKind::Bit);
    EXPECT_EQ(KestroScope::KindOf(0x80006), KestroScope::ValueKind::Bit);
    EXPECT_EQ(KestroScope::KindOf(0x30009), KestroScope::ValueKind::Float);
    EXPECT_EQ(KestroScope::KindOf(0x70098), KestroScope::ValueKind::Unsigned);
    EXPECT_EQ(KestroScope::KindOf(0x700B9), KestroScope::ValueKind::Unsigned);
    EXPECT_EQ(KestroScope::KindOf(0x90001), KestroScope::ValueKind::Float);

    // In the 0x30000 group the bit is the low byte of the id less one, so 0x30008 tests 0x80 and
    // 0x3000F tests 0x4000. For 0x80002 and 0x80004, OldMcPc looks at a whole byte each, hence
    // 0x100 and 0x01000000, while the later generations use bits 1 and 3. 0x80005 is bit 4 even
    // for OldMcPc. An id that is no bit gives false whatever the word holds.
    struct Case {
        uint32_t id;
        uint32_t word;
        Generation generation;
        bool set;
    } cases[] = {
        {0x30001, 0x1, Generation::Current, true},        {0x30001, 0x2, Generation::Current, false},
        {0x30008, 0x80, Generation::Current, true},       {0x3000F, 0x4000, Generation::OldMcPc, true},
        {0x3000F, 0x8000, Generation::Current, false},    {0x80002, 0x100, Generation::OldMcPc, true},
        {0x80002, 0x2, Generation::OldMcPc, false},       {0x80002, 0x2, Generation::MiddleMcPc, true},
        {0x80002, 0x100, Generation::MiddleMcPc, false},  {0x80004, 0x01000000, Generation::OldMcPc, true},
        {0x80004, 0x8, Generation::Current, true},        {0x80005, 0x10, Generation::OldMcPc, true},
        {0x80005, 0x20, Generation::Current, false},      {0x80006, 0x20, Generation::Current, true},
        {0x90001, 0xFFFFFFFF, Generation::Current, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KestroScope::BitOf(c.id, c.word, c.generation), c.set) << std::hex << c.id << " " << c.word;
}

// Lays the words out low byte first, the order in which the scope functions read them: 0x105
// becomes 05 01 00 00.
SPF::DataBuffer AnswerOf(std::vector<uint32_t> words) {
    SPF::DataBuffer answer;
    for (size_t i = 0; i < words.size(); ++i)
        for (size_t b = 0; b < 4; ++b)
            answer.data[4 * i + b] = static_cast<uint8_t>(words[i] >> (8 * b));
    // The length is a single byte, so at most 63 words fit; 64 would wrap to a length of 0.
    answer.length = static_cast<uint8_t>(4 * words.size());
    return answer;
}

// Copies the bit pattern instead of converting the number: 2.5f becomes 0x40200000, not 2.
uint32_t BitsOf(float f) {
    uint32_t w;
    std::memcpy(&w, &f, sizeof w);
    return w;
}

TEST(ScopeRequest, RowTakesEachChannelByItsKindAfterTheLeadingWords) {
    // The second argument of BuildRow skips the leading words, here 3 and 0x10, so channel i takes
    // word 2 + i. The float reads -1.5, bit 1 of 0x2 reads 1, and 0xFFFFFFF0 stays a positive
    // number because it is unsigned. 0x80001 looks at bit 0 of 0x100, which is clear.
    const std::vector<uint32_t> channels{0x90001, 0x30002, 0x70098, 0x80001};
    SPF::DataBuffer answer = AnswerOf({3, 0x10, BitsOf(-1.5f), 0x2, 0xFFFFFFF0u, 0x100});
    std::vector<double> row = KestroScope::BuildRow(answer, 2, channels, Generation::Current);
    EXPECT_EQ(row, (std::vector<double>{-1.5, 1.0, 4294967280.0, 0.0}));
    row = KestroScope::BuildRow(answer, 2, channels, Generation::OldMcPc);
    EXPECT_EQ(row[3], 0.0) << "byte 0 of 0x100 is zero";
    // Words the drive did not send read as 0.
    row = KestroScope::BuildRow(AnswerOf({3}), 1, {0x90001, 0x30001}, Generation::Current);
    // The answer holds just its one leading word, so both channels lie past its end.
    EXPECT_EQ(row, (std::vector<double>{0.0, 0.0}));
}

// The error state is the low byte of the first word, so 0x105 fires like 5 does, and 4 does not.
// The output is bit 4 of the second word: 0x10 fires, 0xEF has every other low bit set and does
// not. A condition that was not asked for is ignored, and a second word that is absent, as in the
// case with 4, does not fire.
TEST(ScopeRequest, StopTrigger) {
    struct Case {
        std::vector<uint32_t> words;
        bool onError, onOutput;
        bool fires;
    } cases[] = {
        {{5}, true, false, true},           {{0x105}, true, false, true},   {{5}, false, false, false},
        {{4}, true, true, false},           {{0, 0x10}, false, true, true}, {{0, 0x10}, true, false, false},
        {{0, 0xEF}, false, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KestroScope::StopTriggerFires(AnswerOf(c.words), c.onError, c.onOutput, Generation::Current), c.fires)
            << c.words[0];
}

TEST(ScopeRequest, EntriesAndTheirRequest) {
    // Table 88 always leads and the output trigger's table comes next, before the channels. The
    // second 114 belongs to channel 0x80002 and is kept although it repeats, since each channel
    // finds its word by position.
    auto entries = KestroScope::BuildEntries({0x90001, 0x80002}, true, Generation::OldMcPc);
    EXPECT_EQ(entries, (std::vector<uint8_t>{88, 114, 135, 114}));
    SPF::DataBuffer request;
    ASSERT_TRUE(KestroScope::BuildRequest(entries, request));
    EXPECT_EQ(request.length, 8);
    // Unused places are filled with 0 up to the fixed eight.
    EXPECT_EQ(Bytes(request.data, request.data + 8), (Bytes{88, 114, 135, 114, 0, 0, 0, 0}));

    EXPECT_EQ(KestroScope::BuildEntries({}, false, Generation::Current), (std::vector<uint8_t>{88}));
    // Eight entries fit; a ninth would never reach the drive.
    std::vector<uint32_t> seven(7, 0x90001);
    // Seven channels and table 88 make exactly eight entries. The output trigger adds one more, so
    // the same channels are then refused.
    ASSERT_TRUE(KestroScope::BuildRequest(KestroScope::BuildEntries(seven, false, Generation::Current), request));
    EXPECT_EQ(request.data[7], 135);
    EXPECT_FALSE(KestroScope::BuildRequest(KestroScope::BuildEntries(seven, true, Generation::Current), request));
    // The list itself is cut at 250 entries: 300 channels, the trigger and table 88 would make
    // 302. BuildRequest is what enforces the limit of eight.
    EXPECT_EQ(KestroScope::BuildEntries(std::vector<uint32_t>(300, 0x90001), true, Generation::Current).size(), 250u);
}

// Result 7 is a timeout and is held back while fewer than four have come in a row; from the fourth
// on it is reported, so 9 counts as well. The other results are reported at once, whatever the
// number of timeouts.
TEST(ScopeRequest, OnlyTheFourthTimeoutInARowIsReported) {
    struct Case {
        int32_t result;
        uint32_t timeouts;
        bool reported;
    } cases[] = {{7, 1, false}, {7, 3, false}, {7, 4, true}, {7, 9, true}, {3, 0, true}, {10, 2, true}, {4207, 0, true}};
    for (const Case& c : cases)
        EXPECT_EQ(KestroScope::IsPollErrorReported(c.result, c.timeouts), c.reported) << c.result << " " << c.timeouts;
}

TEST(ScopeRequest, InternalSettingsAndPages) {
    // Of each channel id the low 16 bits are kept and sign-extended: 0x90001 becomes 1, 0x9FFFF
    // becomes 0xFFFFFFFF and 0x8000 becomes 0xFFFF8000. The double is narrowed to a float and
    // stored as its bit pattern.
    auto record = KestroScope::BuildSettings(true, 0x12, {0x90001, 0x9FFFF, 0x8000, -1}, 7, 2.5, 9);
    EXPECT_EQ(record, (KestroScope::SettingsRecord{1, 0x12, 1, 0xFFFFFFFFu, 0xFFFF8000u, 0xFFFFFFFFu, 7,
                                                   BitsOf(2.5f), 9}));
    SPF::DataBuffer buffer;
    KestroScope::PutSettings(record, buffer);
    // Nine words of 4 bytes each. GetDword and GetFloat take the index of a word here, not of a
    // byte.
    EXPECT_EQ(buffer.length, 36);
    EXPECT_EQ(buffer.GetDword(4), 0xFFFF8000u);
    EXPECT_EQ(buffer.GetFloat(7, 0), 2.5f);
    EXPECT_EQ(KestroScope::InternalTableOf(2), 80);
    EXPECT_EQ(KestroScope::InternalTableOf(1), 197);
    EXPECT_EQ(KestroScope::InternalTableOf(3), 197);
    EXPECT_EQ(KestroScope::PageAddressOf(0x100, 2, 3), 0x100u + 16000u + 192u);
}

// A thread that is never started: the scope operations that fail before
// any request run on the test's own thread.
TEST(ScopePolling, WithoutASampleStoreNothingStartsAndNothingIsTold) {
    KestroComThread thread;
    commtest::RecordingScopeObserver observer;
    thread.SetScopeTargets(nullptr, &observer);
    // The missing store is found before anything else happens, so the caller learns of it by the
    // result alone and the observer hears nothing.
    EXPECT_EQ(thread.StartScope(1000, 10, false, true, true), 4201);
    EXPECT_FALSE(thread.IsScopePolling());
    EXPECT_EQ(thread.SetupInternalScope(true, 1, 0, 0.0, 1), 4201);
    EXPECT_TRUE(observer.Notes().empty());
    // Stopping an idle thread succeeds and is still told, so an observer can get Stopped without a
    // Started before it.
    EXPECT_EQ(thread.StopScope(), 0);
    EXPECT_EQ(observer.Notes(), (std::vector<ScopeNote>{{ScopeNote::Stopped, 0}}));
}

// Gives each of the three channels a table whose content reads as a known value, so that any row
// can be checked against 2.5, 1 and 4294967280.
class ScopePollingTest : public commtest::ScopePeerTest {
protected:
    void SetUp() override {
        ScopePeerTest::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone, so it has to
        // be checked before the peer is used here.
        if (IsSkipped() || HasFatalFailure())
            return;
        // 2 is a state that does not fire the stop trigger; 5 would.
        SetTable(88, WordBytes(2));
        SetTable(135, FloatBytes(2.5f));
        // Channel 0x30002 is bit 1 of table 79, so 0x2 makes it read 1.
        SetTable(79, WordBytes(0x2));
        SetTable(0x98, WordBytes(0xFFFFFFF0u));
        SetChannels({0x90001, 0x30002, 0x70098});
    }
    // Posts the start and returns true once the thread has answered with state 1, a start, and
    // result 0. The events are counted before posting, so that a quick reply is not missed. On
    // true the recording has begun, and its channels and table list are fixed.
    bool Start(uint32_t durationMs, uint32_t periodMs, bool roll, bool onError = false, bool onOutput = false) {
        size_t from = sink.Count();
        if (!PostKestroStartScope(thread.get(), durationMs, periodMs, roll, onError, onOutput))
            return false;
        const auto* reply = WaitForScopeReply(from);
        return reply && reply->GetState() == 1 && reply->GetResult() == 0;
    }
};

TEST_F(ScopePollingTest, RecordingFillsTheStoreAndEndsByItself) {
    StartConnected();
    ASSERT_TRUE(Start(300, 5, false));
    // The reply has already arrived when Start returns, so this also checks that the observer is
    // told no later than the caller.
    EXPECT_EQ(observer.Notes().front(), (ScopeNote{ScopeNote::Started, 0}));
    // Without roll mode the 300 ms duration ends the recording; no stop is posted.
    ASSERT_TRUE(observer.WaitFor(ScopeNote::Stopped, kWaitMs));
    EXPECT_FALSE(thread->IsScopePolling());
    ASSERT_GT(Rows(), 0u);
    for (uint32_t row = 0; row < Rows(); ++row) {
        EXPECT_EQ(Value(0, row), 2.5);
        EXPECT_EQ(Value(1, row), 1.0);
        EXPECT_EQ(Value(2, row), 4294967280.0);
    }
    // The table list is written once for the whole recording, and the polls that follow just read.
    // The leading 1 is followed by the eight places: 88, the three channel tables and four zeros.
    auto writes = RequestsOf(kWriteTable, 1);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].data, (Bytes{1, 88, 135, 79, 0x98, 0, 0, 0, 0}));
    EXPECT_EQ(observer.Count(ScopeNote::Error), 0u);
    EXPECT_EQ(observer.Count(ScopeNote::Stopped), 1u);
}

// The document frees its store once it has taken it away from a thread
// that may still run (the sanitizer build catches a late use): directly,
// or through every thread that holds it, as for a thread given up.
class ScopeTargetsTakenAway : public ScopePollingTest, public ::testing::WithParamInterface<bool> {};

// The parameter picks who withdraws the store: false goes through the thread itself, true through
// the static call that is told no thread.
INSTANTIATE_TEST_SUITE_P(ByOwner, ScopeTargetsTakenAway, ::testing::Bool());

TEST_P(ScopeTargetsTakenAway, AreNeverTouchedAgain) {
    StartConnected();
    // The test owns this store so that it can free it in the middle of a recording. It replaces
    // the fixture's store before Start, with the same channel ids.
    auto own = std::make_unique<mv::ScopeRawData>(4096, 4, true);
    for (uint32_t i = 0; i < 4; ++i)
        own->SetChannelID(i, store.GetChannelID(i));
    commtest::RecordingScopeObserver ownObserver;
    thread->SetScopeTargets(own.get(), &ownObserver);
    ASSERT_TRUE(Start(1, 2, true));
    // Rows must be arriving before the store is withdrawn, or the test would not cover a thread
    // that is busy with it.
    ASSERT_TRUE(guitest::WaitFor([&] {
        own->Transfer(false);
        return own->GetRecordedCount() >= 5;
    }, kWaitMs));
    if (GetParam())
        InverterComThread::ForgetScopeTargets(own.get(), &ownObserver);
    else
        thread->SetScopeTargets(nullptr, nullptr);
    // Freed only after the targets were withdrawn; the reverse order would leave the thread with a
    // dangling pointer. The observer stays alive so that late notes can be counted.
    own.reset();
    const size_t heard = ownObserver.Notes().size();
    // A poll without a store ends the recording.
    ASSERT_TRUE(guitest::WaitFor([&] { return !thread->IsScopePolling(); }, kWaitMs));
    // Ten more counts of activity show that the thread has kept looping after the withdrawal,
    // which gives a late note the time to appear.
    const uint32_t activity = thread->GetActivityCounter();
    ASSERT_TRUE(guitest::WaitFor([&] { return thread->GetActivityCounter() > activity + 10; }, kWaitMs));
    // Even the end of the recording is not told to an observer that was taken away.
    EXPECT_EQ(ownObserver.Notes().size(), heard);
    EXPECT_EQ(observer.Notes().size(), 0u);
}

TEST_F(ScopePollingTest, RollModeRunsUntilStopped) {
    StartConnected();
    ASSERT_TRUE(Start(1, 2, true));
    // Far longer than the 1 ms duration.
    ASSERT_TRUE(guitest::WaitFor([&] { return Rows() >= 40; }, kWaitMs));
    EXPECT_TRUE(thread->IsScopePolling());
    EXPECT_EQ(observer.Count(ScopeNote::Stopped), 0u);
    // Counted before the stop is posted, so that the reply found is the one to the stop. State 2
    // marks it, and by then polling has ended and Stopped has been told.
    size_t from = sink.Count();
    ASSERT_TRUE(PostKestroStopScope(thread.get()));
    const auto* reply = WaitForScopeReply(from);
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->GetState(), 2);
    EXPECT_EQ(reply->GetResult(), 0);
    EXPECT_FALSE(thread->IsScopePolling());
    EXPECT_EQ(observer.Count(ScopeNote::Stopped), 1u);
}

// Between two polls the thread sleeps until the next one is due: each pass
// of its loop counts its activity, so a thread that turned while it waited
// would count thousands per row.
TEST_F(ScopePollingTest, TheThreadSleepsBetweenPolls) {
    StartConnected();
    ASSERT_TRUE(Start(1, 20, true));
    // The first rows are waited for so that the work of starting is not counted.
    ASSERT_TRUE(guitest::WaitFor([&] { return Rows() >= 3; }, kWaitMs));
    const uint32_t rows = Rows();
    const uint32_t activity = thread->GetActivityCounter();
    ASSERT_TRUE(guitest::WaitFor([&] { return Rows() >= rows + 15; }, kWaitMs));
    // The rows are read again because more than 15 may have come by now. With 15 rows the limit is
    // 150 counts, twice the 75 expected.
    const uint32_t polled = Rows() - rows;
    const uint32_t passes = thread->GetActivityCounter() - activity;
    // A poll and the wait after it count 5; a spare wake-up costs 1 more.
    EXPECT_LE(passes, polled * 10) << passes << " counts for " << polled << " rows";
    ASSERT_TRUE(PostKestroStopScope(thread.get()));
    ASSERT_TRUE(observer.WaitFor(ScopeNote::Stopped, kWaitMs));
}

TEST_F(ScopePollingTest, StopTriggerEndsTheRecordingATenthOfItsDurationLater) {
    struct Case {
        const char* name;
        bool onError, onOutput;
        uint16_t table;
        uint32_t word;
    } cases[] = {{"drive error state", true, false, 88, 0x0305}, {"virtual output", false, true, 114, 0x10}};
    // 0x0305 has the error state 5 in its low byte, and the 3 above it must not matter. 0x10 is
    // bit 4 of the output table.
    StartConnected();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both tables go back to values that do not fire, so that a recording does not start with
        // the condition of the case before.
        SetTable(88, WordBytes(2));
        SetTable(114, WordBytes(0));
        peer->ClearRequests();
        // Without the trigger the recording would run for 5 s.
        ASSERT_TRUE(Start(5000, 5, false, c.onError, c.onOutput));
        ASSERT_TRUE(guitest::WaitFor([&] { return Rows() >= 5; }, kWaitMs));
        EXPECT_TRUE(thread->IsScopePolling());
        // The trigger fires in a running recording, which then goes on for a tenth of 5000 ms, so
        // 500 ms. The wait of 4 s is shorter than the full duration, to tell a triggered end from
        // the normal one.
        SetTable(c.table, WordBytes(c.word));
        ASSERT_TRUE(guitest::WaitFor([&] { return !thread->IsScopePolling(); }, 4000));
        auto writes = RequestsOf(kWriteTable, 1);
        ASSERT_EQ(writes.size(), 1u);
        // The trigger's table goes in after 88 and moves the channel tables one place back.
        Bytes expected = c.onOutput ? Bytes{1, 88, 114, 135, 79, 0x98, 0, 0, 0} : Bytes{1, 88, 135, 79, 0x98, 0, 0, 0, 0};
        EXPECT_EQ(writes[0].data, expected);
    }
    // The stop is told by a posted note, which can come after the polling
    // has ended.
    EXPECT_TRUE(guitest::WaitFor([&] { return observer.Count(ScopeNote::Stopped) == 2u; }, kWaitMs))
        << observer.Count(ScopeNote::Stopped) << " stops told";
    EXPECT_EQ(observer.Count(ScopeNote::Error), 0u);
}

// The request has four entries, 88 and three channels, so a good answer is 16 bytes. 13 bytes are
// not whole words and give 4207; 12 and 20 bytes are three and five words and give 4202.
TEST_F(ScopePollingTest, AnswersThatDoNotFitTheRequestStopTheRecording) {
    struct Case {
        Bytes answer;
        int32_t error;
    } cases[] = {{Bytes(13, 1), 4207}, {Bytes(12, 1), 4202}, {Bytes(20, 1), 4202}};
    StartConnected();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        peer->On(kReadTable, {1}, drivepeer::Answer(c.answer));
        size_t before = observer.Notes().size();
        // Roll mode and a long duration leave the error as the only thing that can end the
        // recording.
        ASSERT_TRUE(Start(60000, 5, true));
        ASSERT_TRUE(guitest::WaitFor([&] { return !thread->IsScopePolling(); }, kWaitMs));
        auto notes = observer.Notes();
        // Each round adds Started, Error and Stopped in this order. The observer keeps the notes
        // of earlier rounds, hence the offset.
        ASSERT_EQ(notes.size(), before + 3);
        EXPECT_EQ(notes[before + 1], (ScopeNote{ScopeNote::Error, c.error}));
        EXPECT_EQ(notes[before + 2], (ScopeNote{ScopeNote::Stopped, 0}));
        EXPECT_EQ(Rows(), 0u);
    }
}

TEST_F(ScopePollingTest, TooManyChannelsForTheRequestRefuseTheStart) {
    // Eight channels and table 88 need nine places, one more than a request has. The start is
    // refused before anything is written.
    mv::ScopeRawData wide(64, 8, true);
    for (uint32_t i = 0; i < 8; ++i)
        wide.SetChannelID(i, 0x90001);
    StartConnected();
    thread->SetScopeTargets(&wide, &observer);
    size_t from = sink.Count();
    ASSERT_TRUE(PostKestroStartScope(thread.get(), 1000, 5, false, false, false));
    const auto* reply = WaitForScopeReply(from);
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->GetResult(), 4202);
    EXPECT_FALSE(thread->IsScopePolling());
    // A refused start is told as Started with its error code, and no Stopped follows.
    EXPECT_EQ(observer.Notes(), (std::vector<ScopeNote>{{ScopeNote::Started, 4202}}));
    EXPECT_TRUE(RequestsOf(kWriteTable, 1).empty());
}

TEST_F(ScopePollingTest, AFailedStartIsToldAndLeavesTheRecordingIdle) {
    StartConnected();
    // The write of the table list fails at the drive, so here the request is sent, unlike with too
    // many channels. The reply keeps state 1, and its result must be the one told to the observer.
    peer->On(kWriteTable, {1}, drivepeer::ErrorAnswer(0x03));
    size_t from = sink.Count();
    ASSERT_TRUE(PostKestroStartScope(thread.get(), 1000, 5, false, false, false));
    const auto* reply = WaitForScopeReply(from);
    ASSERT_NE(reply, nullptr);
    EXPECT_NE(reply->GetResult(), 0);
    EXPECT_EQ(reply->GetState(), 1);
    EXPECT_FALSE(thread->IsScopePolling());
    EXPECT_EQ(observer.Notes(), (std::vector<ScopeNote>{{ScopeNote::Started, reply->GetResult()}}));
}

TEST_F(ScopePollingTest, ATimeoutIsNotReportedAndTheRecordingGoesOn) {
    StartConnected();
    // The handler shares ownership of the counter, so the counter lives as long as the peer keeps
    // the handler.
    auto calls = std::make_shared<std::atomic<int>>(0);
    peer->On(kReadTable, {1}, [calls](const drivepeer::Request& r, drivepeer::DriveState& s) {
        // An empty reply means that the first read gets no answer at all; later ones are served
        // from the tables as usual.
        return calls->fetch_add(1) == 0 ? drivepeer::Reply{} : drivepeer::ScopeTableRead(r, s);
    });
    ASSERT_TRUE(Start(1, 5, true));
    // The lost answer costs the library's answer time-out, then the link
    // comes back on the next poll.
    ASSERT_TRUE(guitest::WaitFor([&] { return Rows() >= 3; }, kWaitMs));
    EXPECT_EQ(observer.Count(ScopeNote::Error), 0u);
    auto notes = observer.Notes();
    std::vector<ScopeNote> states;
    // The timeout shows as a change of the connection state, 0 when the link is lost and 1 when it
    // is back, and not as an error. Other notes are left out of the comparison.
    for (const ScopeNote& n : notes)
        if (n.kind == ScopeNote::ConnectionState)
            states.push_back(n);
    EXPECT_EQ(states, (std::vector<ScopeNote>{{ScopeNote::ConnectionState, 0}, {ScopeNote::ConnectionState, 1}}));
    EXPECT_TRUE(thread->IsScopePolling());
}

// MC/PC drives before 3.67 answer the outputs bytewise from table 114,
// from 3.67 as bits from table 186.
struct OutputCase {
    uint32_t word;
    double value;
};

// Records the single output channel 0x80002 and checks both the table it is asked from and the
// part of the word it is read from.
class ScopeOutputChannelTest : public ScopePollingTest {
protected:
    // The minor version is written with its decimal digits in hex, so 0x66 is 3.66, which
    // GenerationOf takes as 0x30042.
    void Check(uint8_t firmwareMinor, uint16_t table, std::initializer_list<OutputCase> cases) {
        drivepeer::DriveDescription drive = drivepeer::SmallestDrive();
        drive.firmwareMinor = firmwareMinor;
        SetChannels({0x80002});
        StartConnected(drive);
        for (const OutputCase& c : cases) {
            SCOPED_TRACE(c.word);
            // Both tables are cleared first, so a value read from the wrong one would be 0.
            SetTable(114, WordBytes(0));
            SetTable(186, WordBytes(0));
            SetTable(table, WordBytes(c.word));
            peer->ClearRequests();
            ASSERT_TRUE(Start(60000, 5, true));  // clears the store
            ASSERT_TRUE(guitest::WaitFor([&] { return Rows() >= 1; }, kWaitMs));
            // The recording has to stop before the next case starts another one. Row 0 is the
            // first poll of this case, since the start cleared the store.
            size_t from = sink.Count();
            ASSERT_TRUE(PostKestroStopScope(thread.get()));
            ASSERT_NE(WaitForScopeReply(from), nullptr);
            EXPECT_EQ(Value(0, 0), c.value);
            auto writes = RequestsOf(kWriteTable, 1);
            ASSERT_EQ(writes.size(), 1u);
            // Byte 0 is the leading 1 and byte 1 is table 88, so byte 2 is the table of the
            // channel.
            EXPECT_EQ(writes[0].data[2], table);
        }
    }
};

// 0x100 lies in byte 1 and 0x2 in byte 0, so only the first sets the output.
TEST_F(ScopeOutputChannelTest, Firmware366TakesByteOneOfTable114) { Check(0x66, 114, {{0x100, 1.0}, {0x2, 0.0}}); }

// The same two words give the opposite result, as bit 1 now counts.
TEST_F(ScopeOutputChannelTest, Firmware367TakesBitOneOfTable186) { Check(0x67, 186, {{0x2, 1.0}, {0x100, 0.0}}); }

}  // namespace
