/*
 * Exercises the commands that start, stop and read recordings, at three depths. Some tests call
 * the commands directly, with no thread or with one that is not started; one runs them on a thread
 * whose recording functions are replaced; the rest send them to a simulated drive. There the
 * outcome is seen in the requests the drive received, in the sample store and in the notes given
 * to an observer. Commands run on another thread, so a test waits for a reply or a note before it
 * looks at the results.
 */
#include "comm/oscilloscopecommand.h"

#include "comm/scoperequest.h"
#include "comm/spfdatatypes.h"
#include "scopefixture.h"

#include <gtest/gtest.h>

namespace {

using commtest::FloatBytes;
using commtest::ScopeNote;
using commtest::WordBytes;
using drivepeer::Bytes;

constexpr uint8_t kWriteTable = 3;

TEST(OscilloscopeCommand, PostingToNoThreadDoesNothing) {
    EXPECT_FALSE(PostKestroStartScope(nullptr, 1000, 10, false, false, false));
    EXPECT_FALSE(PostKestroStopScope(nullptr));
    EXPECT_FALSE(PostKestroInternalScopeSetup(nullptr, 1, 2, 3.0, 4, 1));
    EXPECT_FALSE(PostKestroInternalScopeStop(nullptr, 1, 2, 3.0, 4));
    EXPECT_FALSE(PostKestroInternalScopeReadStatus(nullptr, 1, 2, 3.0, 4));
    EXPECT_FALSE(PostKestroInternalScopeReadBlock(nullptr, 0x100, 2, 3));
}

TEST(OscilloscopeCommand, ConstructorsTakeOnlyTheMode) {
    KestroOscilloscopeCommand scope(1);
    EXPECT_EQ(scope.GetMode(), 1);
    EXPECT_EQ(scope.GetDurationMs(), 0u);
    EXPECT_EQ(scope.GetSamplePeriodMs(), 0u);
    EXPECT_FALSE(scope.IsRollMode() || scope.IsStopOnError() || scope.IsStopOnVirtualOutput());
    EXPECT_EQ(scope.GetReplyHandler(), nullptr);

    KestroInternalScopeCommand internal(4);
    EXPECT_EQ(internal.GetMode(), 4);
    // The OR is 0 only if each of the six values is 0, so one comparison covers them all.
    EXPECT_EQ(internal.GetControlWord() | internal.GetTriggerSource() | internal.GetPrescaler() |
                  internal.GetPageOffset() | internal.GetBlock() | internal.GetPage(),
              0u);
    EXPECT_EQ(internal.GetThreshold(), 0.0);
}

TEST(OscilloscopeCommand, WithoutAThreadNothingRunsAndNothingIsPosted) {
    KestroOscilloscopeCommand scope(0);
    EXPECT_EQ(scope.Execute(nullptr), 1);
    EXPECT_EQ(scope.GetResult(), 1);
    EXPECT_EQ(scope.DoExecute(nullptr), 4205);
    KestroInternalScopeCommand internal(0);
    EXPECT_EQ(internal.Execute(nullptr), 1);
    EXPECT_EQ(internal.DoExecute(nullptr), 4205);
}

// Runs the commands on a thread of its own with the recording itself
// replaced, so that what reaches it can be seen without a drive.
class FakeScopeThread : public KestroComThread {
public:
    // The result is deliberately not 0, so that the test can recognise it in the reply and see
    // that it is passed on unchanged.
    int32_t StartScope(uint32_t durationMs, uint32_t periodMs, bool roll, bool onError, bool onOutput) override {
        std::lock_guard<std::mutex> lock(mutex);
        started.push_back(StartArgs{durationMs, periodMs, roll, onError, onOutput});
        return 4201;
    }
    int32_t StopScope() override {
        std::lock_guard<std::mutex> lock(mutex);
        ++stops;
        return 0;
    }
    struct StartArgs {
        uint32_t duration, period;
        bool roll, onError, onOutput;
    };
    // Guards started and stops while the thread runs. The tests read both without the lock, which
    // is valid only after the thread has stopped or if it was not started.
    std::mutex mutex;
    std::vector<StartArgs> started;
    int stops = 0;
};

TEST(OscilloscopeCommand, StartAndStopReachTheThreadAndAnswerWithTheirState) {
    // Declared before the thread and so destroyed after it: the thread must not be left with a
    // reply handler that no longer exists.
    commtest::ReplySink sink;
    FakeScopeThread thread;
    thread.ExchangeDefaultReplyHandler(&sink);
    ASSERT_EQ(thread.Start(), 0);
    ASSERT_TRUE(PostKestroStartScope(&thread, 1500, 7, true, false, true));
    ASSERT_TRUE(PostKestroStopScope(&thread));
    // Both replies must be in before the stop is requested, otherwise a command could still be
    // waiting in the queue.
    ASSERT_TRUE(sink.WaitForCount(2, 10000));
    thread.RequestStop();
    ASSERT_TRUE(thread.WaitUntilStopped(50, 100));

    ASSERT_EQ(thread.started.size(), 1u);
    const FakeScopeThread::StartArgs& s = thread.started[0];
    EXPECT_EQ(s.duration, 1500u);
    EXPECT_EQ(s.period, 7u);
    EXPECT_TRUE(s.roll && !s.onError && s.onOutput);
    EXPECT_EQ(thread.stops, 1);
    const auto* started = static_cast<const KestroOscilloscopeWxEvent*>(sink.At(0));
    const auto* stopped = static_cast<const KestroOscilloscopeWxEvent*>(sink.At(1));
    ASSERT_EQ(started->GetEventType(), kestroEVT_OSCILLOSCOPE);
    EXPECT_EQ(started->GetState(), 1);
    EXPECT_EQ(started->GetResult(), 4201);
    EXPECT_EQ(stopped->GetState(), 2);
    EXPECT_EQ(stopped->GetResult(), 0);
}

TEST(OscilloscopeCommand, UnknownModesDoNothing) {
    commtest::ReplySink sink;
    FakeScopeThread thread;  // not started: nothing here talks to a drive
    thread.ExchangeDefaultReplyHandler(&sink);
    KestroOscilloscopeCommand scope(7);
    // Execute runs on the calling thread here, so the reply can be counted at once without
    // waiting.
    EXPECT_EQ(scope.Execute(&thread), 0);
    ASSERT_EQ(sink.Count(), 1u);
    const auto* reply = static_cast<const KestroOscilloscopeWxEvent*>(sink.At(0));
    EXPECT_EQ(reply->GetState(), 0);
    EXPECT_EQ(reply->GetResult(), 0);
    KestroInternalScopeCommand internal(5);
    EXPECT_EQ(internal.Execute(&thread), 0);
    EXPECT_EQ(sink.Count(), 1u) << "the internal recording posts no reply";
    EXPECT_TRUE(thread.started.empty());
    EXPECT_EQ(thread.stops, 0);
}

// Copies the bytes because reading a float through an integer pointer is undefined in C++. For
// example, -2.5f gives 0xC0200000.
uint32_t BitsOf(float f) {
    uint32_t w;
    std::memcpy(&w, &f, sizeof w);
    return w;
}

class InternalScopeTest : public commtest::ScopePeerTest {
protected:
    std::vector<drivepeer::Request> SetupsTo(uint8_t table) { return RequestsOf(kWriteTable, table); }
};

TEST_F(InternalScopeTest, SetUpSendsTheSettingsAndTellsStartOrStop) {
    SetChannels({0x90001, 0x9FFFF, 0x8000});
    StartConnected();
    ASSERT_TRUE(PostKestroInternalScopeSetup(thread.get(), 0x21, 3, -2.5, 9, 1));
    ASSERT_TRUE(PostKestroInternalScopeSetup(thread.get(), 0, 3, 1.0, 9, 0));
    ASSERT_TRUE(PostKestroInternalScopeStop(thread.get(), 0x21, 3, 1.0, 9));
    ASSERT_TRUE(observer.WaitForCount(3, kWaitMs));

    auto setups = SetupsTo(197);  // board type 1
    ASSERT_EQ(setups.size(), 3u);
    Bytes expected{197};
    // Nine words follow the table number, low byte first, so word k starts at byte 1 + 4 * k: the
    // start flag at 1, the control word at 5. Of each channel the low 16 bits are sent with their
    // sign extended: 0x90001 becomes 1, 0x9FFFF becomes 0xFFFFFFFF and 0x8000 becomes 0xFFFF8000.
    // The fourth channel is not set and goes out as 0.
    for (uint32_t w : {1u, 0x21u, 1u, 0xFFFFFFFFu, 0xFFFF8000u, 0u, 3u, BitsOf(-2.5f), 9u}) {
        Bytes b = WordBytes(w);
        expected.insert(expected.end(), b.begin(), b.end());
    }
    EXPECT_EQ(setups[0].data, expected);
    EXPECT_EQ(setups[1].data[1], 0) << "start flag";
    EXPECT_EQ(setups[2].data[1], 0) << "start flag";
    EXPECT_EQ(setups[2].data[5], 0x21) << "control word";
    // In these three setups the note goes with the control word and not with the start flag: 0x21
    // gives Started, even in the third with its flag at 0, and 0 gives Stopped.
    EXPECT_EQ(observer.Notes(), (std::vector<ScopeNote>{{ScopeNote::Started, 0},
                                                         {ScopeNote::Stopped, 0},
                                                         {ScopeNote::Started, 0}}));
    // Control word 0x21 together with start flag 0 occurs only in the third setup, so the store
    // holds the settings sent last.
    EXPECT_EQ(store.GetDeviceSettings()[1], 0x21u);
    EXPECT_EQ(store.GetDeviceSettings()[0], 0u);
}

TEST_F(InternalScopeTest, ATwoProcessorDriveKeepsItOnTheSecondProcessorInTable80) {
    StartConnected(drivepeer::TwoProcessorDrive());
    peer->ClearRequests();
    ASSERT_TRUE(PostKestroInternalScopeSetup(thread.get(), 1, 0, 0.0, 1, 1));
    ASSERT_TRUE(observer.WaitForCount(1, kWaitMs));
    auto setups = SetupsTo(80);
    ASSERT_EQ(setups.size(), 1u);
    // The braces make a single byte of value 2, the address of the second processor.
    EXPECT_EQ(setups[0].address, Bytes{2});
    EXPECT_TRUE(SetupsTo(197).empty());
    EXPECT_EQ(observer.Notes(), (std::vector<ScopeNote>{{ScopeNote::Started, 0}}));
}

TEST_F(InternalScopeTest, StatusGoesToTheStore) {
    // The first two words form one 64-bit state, low word first, the third is the extra word and
    // the other nine are the settings. The settings come from the drive and not from the arguments
    // of the call: the threshold is 0.75 here although 3.0 is passed below.
    std::vector<uint32_t> words{0x11223344, 0x55667788, 0x99, 1, 2, 3, 4, 5, 6, 7, BitsOf(0.75f), 8};
    Bytes table;
    for (uint32_t w : words) {
        Bytes b = WordBytes(w);
        table.insert(table.end(), b.begin(), b.end());
    }
    SetTable(197, table);
    StartConnected();
    ASSERT_TRUE(PostKestroInternalScopeReadStatus(thread.get(), 1, 2, 3.0, 4));
    ASSERT_TRUE(observer.WaitForCount(1, kWaitMs));
    auto state = store.GetDeviceState();
    EXPECT_EQ(state.word, 0x5566778811223344ull);
    EXPECT_EQ(state.extra, 0x99u);
    EXPECT_EQ(store.GetDeviceSettings(), (mv::ScopeRawData::SettingsBlock{1, 2, 3, 4, 5, 6, 7, BitsOf(0.75f), 8}));
    EXPECT_EQ(observer.Notes(), (std::vector<ScopeNote>{{ScopeNote::DeviceState, 0}}));
    // A short status leaves the missing words 0.
    SetTable(197, WordBytes(5));
    ASSERT_TRUE(PostKestroInternalScopeReadStatus(thread.get(), 1, 2, 3.0, 4));
    ASSERT_TRUE(observer.WaitForCount(2, kWaitMs));
    EXPECT_EQ(store.GetDeviceState().word, 5u);
    EXPECT_EQ(store.GetDeviceSettings(), mv::ScopeRawData::SettingsBlock{});
}

TEST_F(InternalScopeTest, PageReadTakesSixteenFloatsFromItsAddress) {
    // Page offset, block and page add up to 256 + 2 * 8000 + 3 * 64 = 16448 in the low half of the
    // address, with 0x40 in the high half. One page is 64 bytes, which makes sixteen floats.
    const uint64_t base = (uint64_t{0x40} << 32) | (0x100 + 2 * 8000 + 3 * 64);
    peer->WithState([&](drivepeer::DriveState& s) {
        for (uint32_t i = 0; i < 16; ++i) {
            Bytes b = FloatBytes(0.5f * static_cast<float>(i));
            for (uint32_t k = 0; k < 4; ++k)
                s.memory[base + 4 * i + k] = b[k];
        }
    });
    StartConnected();
    ASSERT_TRUE(PostKestroInternalScopeReadBlock(thread.get(), 0x100, 2, 3));
    ASSERT_TRUE(observer.WaitForCount(1, kWaitMs));
    auto info = store.GetDeviceInfo();
    for (uint32_t i = 0; i < 16; ++i)
        EXPECT_EQ(info[i], BitsOf(0.5f * static_cast<float>(i))) << i;
    EXPECT_EQ(observer.Notes(), (std::vector<ScopeNote>{{ScopeNote::DeviceData, 0}}));

    // A failed read changes nothing and tells its error (no page follows
    // that a reader could wait for); the status read behind it shows that
    // it ran.
    peer->On(4, {}, drivepeer::ErrorAnswer(0x01));
    ASSERT_TRUE(PostKestroInternalScopeReadBlock(thread.get(), 0x200, 0, 0));
    ASSERT_TRUE(PostKestroInternalScopeReadStatus(thread.get(), 0, 0, 0.0, 0));
    ASSERT_TRUE(observer.WaitForCount(3, kWaitMs));
    EXPECT_EQ(store.GetDeviceInfo(), info);
    EXPECT_EQ(observer.Notes(), (std::vector<ScopeNote>{{ScopeNote::DeviceData, 0},
                                                         {ScopeNote::Error, SPF::ErrAddressNotAccessible},
                                                         {ScopeNote::DeviceState, 0}}));
    EXPECT_EQ(RequestsOf(4, 0x02).size(), 1u) << "the page at 0x200 was asked for";
}

TEST_F(InternalScopeTest, WithoutASampleStoreNothingIsSent) {
    StartConnected(drivepeer::SmallestDrive(), false);
    ASSERT_TRUE(PostKestroInternalScopeSetup(thread.get(), 1, 0, 0.0, 1, 1));
    // The setup posts no reply of its own. The start is queued behind it, so once the reply to the
    // start has arrived the setup has been handled too, and the checks for missing requests below
    // are meaningful.
    size_t from = sink.Count();
    ASSERT_TRUE(PostKestroStartScope(thread.get(), 1000, 5, false, false, false));
    const auto* reply = WaitForScopeReply(from);
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->GetResult(), 4201);
    EXPECT_EQ(reply->GetState(), 1);
    EXPECT_TRUE(SetupsTo(197).empty());
    EXPECT_TRUE(SetupsTo(1).empty());
    EXPECT_TRUE(observer.Notes().empty());
}

}  // namespace
