#include "pendaro/pendarocomthread.h"

#include "comm/scopeeventnotifier.h"
#include "core/scoperawdata.h"
#include "threadfixture.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using pendarotest::kWaitMs;
using pendarotest::ThreadTest;

constexpr uint64_t kMs = 10000;  // 100 ns units

TEST(PendaroThreadIdle, WaitsFiftyMillisecondsOrUntilTheNextPollButNeverSpins) {
    const uint64_t now = 1000 * kMs;
    struct Case {
        bool polling;
        uint64_t nextPoll;
        uint32_t waitMs;
    } cases[] = {
        {false, now, 50},
        {true, InverterComThread::kNever, 50},
        {true, now + 200 * kMs, 50},
        {true, now + 20 * kMs, 20},
        {true, now + 5 * kMs + 1, 6},
        {true, now, 1},
        {true, now - 3 * kMs, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PendaroComThread::IdleWaitMs(c.polling, now, c.nextPoll), c.waitMs) << c.nextPoll - now;
}

class ScopeNotes : public InverterScopeEventNotifier {
public:
    enum Kind { Started, Stopped, Error, Connection };
    void OnScopeStarted(int32_t result) override { Note(Started, result); }
    void OnScopeStopped(int32_t result) override { Note(Stopped, result); }
    void OnScopeError(int32_t result) override { Note(Error, result); }
    void OnConnectionStateChanged(int32_t connected) override { Note(Connection, connected); }
    void OnScopeSettingsRead() override {}
    void OnScopeInfoRead() override {}

    // The value of the first note of the kind; false after the time-out.
    bool WaitFor(Kind kind, int32_t& value) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::milliseconds(kWaitMs), [&] {
            for (const auto& [k, v] : m_notes)
                if (k == kind) {
                    value = v;
                    return true;
                }
            return false;
        });
    }
    size_t Count(Kind kind) {
        std::lock_guard<std::mutex> lock(m_mutex);
        size_t n = 0;
        for (const auto& note : m_notes)
            n += note.first == kind;
        return n;
    }

private:
    void Note(Kind kind, int32_t value) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_notes.emplace_back(kind, value);
        m_changed.notify_all();
    }
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::pair<Kind, int32_t>> m_notes;
};

class PendaroThread : public ThreadTest {
protected:
    void TearDown() override {
        // The store and the observer go after the thread has let go of them.
        InverterComThread::ForgetScopeTargets(store.get(), notes.get());
        ThreadTest::TearDown();
    }
    // A store with the channels, handed to the thread.
    void UseChannels(std::initializer_list<int32_t> ids) {
        store = std::make_unique<mv::ScopeRawData>(10000, static_cast<uint32_t>(ids.size()), true);
        uint32_t i = 0;
        for (int32_t id : ids)
            store->SetChannelID(i++, id);
        notes = std::make_unique<ScopeNotes>();
        thread->SetScopeTargets(store.get(), notes.get());
    }
    uint32_t Rows() {
        store->Transfer(false);
        return store->GetRecordedCount();
    }
    // Waits until the recording holds that many rows.
    bool WaitForRows(uint32_t rows) {
        for (int i = 0; i < kWaitMs / 10; ++i) {
            if (Rows() >= rows)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    std::unique_ptr<mv::ScopeRawData> store;
    std::unique_ptr<ScopeNotes> notes;
};

TEST_F(PendaroThread, ALostLinkIsReportedAndSoIsItsReturn) {
    ASSERT_EQ(StartAndConnect(), 0);
    SetFaults("link");
    size_t from = sink.Count();
    const PendaroValueWxEvent* failed = Read(0x70058);
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->GetResult(), 2);
    auto* lost = WaitFor<PendaroConnectInfoWxEvent>(EVT_PENDARO_CONNECT_INFO, from);
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(lost->GetResult(), 3);

    SetFaults("");
    from = sink.Count();
    const PendaroValueWxEvent* read = Read(0x70058);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetResult(), 0);
    auto* back = WaitFor<PendaroConnectInfoWxEvent>(EVT_PENDARO_CONNECT_INFO, from);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetResult(), 0);
}

// The GUI thread's progress query never waits for the library call under
// way: it answers values from inside the call, which only the call's own
// publishing can give.
TEST_F(PendaroThread, ProgressIsReadWhileASlowListReadRuns) {
    ASSERT_EQ(StartAndConnect("serial.drivesupport:COM3[2]"), 0);
    SetFaults("pace=10");
    const size_t from = replies.Count();
    ASSERT_TRUE(PostPendaroReadParameterList(thread.get(), &replies));
    bool seenWithin = false;
    for (int i = 0; i < kWaitMs && !seenWithin; ++i) {
        const int32_t progress = thread->GetConnection().GetProgress();
        seenWithin = progress > 0 && progress < 100;
        if (replies.Count() > from && !seenWithin)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(seenWithin) << "no progress seen during the read";
    auto* list = replies.WaitForType<PendaroValueListWxEvent>(EVT_PENDARO_VALUE_LIST, kWaitMs, from);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetValues().size(), 248u);
    EXPECT_EQ(thread->GetConnection().GetProgress(), 100);
}

TEST_F(PendaroThread, ASlowDriveNeverHoldsThePostingThread) {
    ASSERT_EQ(StartAndConnect(), 0);
    SetFaults("slow=300");
    const size_t from = sink.Count();
    ASSERT_TRUE(PostPendaroReadValues(thread.get(), {0x70058, 0x50000, 0x170000}));
    // Posting goes on while the thread sits in the library.
    ASSERT_TRUE(PostPendaroReadValues(thread.get(), {0x20001}));
    ASSERT_TRUE(RequestPendaroValueUrgent(thread.get(), 0x20002));
    ASSERT_TRUE(sink.WaitForCount(from + 5, kWaitMs)) << "not every read was answered";
}

TEST_F(PendaroThread, AQueuedRemoteOffIsSentBeforeTheLinkCloses) {
    ASSERT_EQ(StartAndConnect(), 0);
    size_t from = replies.Count();
    ASSERT_TRUE(PostPendaroSendRemoteOnOff(thread.get(), true, &replies));
    ASSERT_NE(replies.WaitForType<PendaroSendRemoteOnOffReplyWxEvent>(EVT_PENDARO_SEND_REMOTE_ON_OFF_REPLY, kWaitMs,
                                                                       from),
              nullptr);
    // A long command keeps the thread busy while the document closes: it
    // posts the remote-off and asks the thread to stop.
    SetFaults("pace=10");
    ASSERT_TRUE(PostPendaroReadParameterList(thread.get(), &replies));
    // Best when the stop comes while the read runs; should the read be over
    // first, the remote-off runs the ordinary way, and still before the close.
    for (int i = 0; i < kWaitMs; ++i) {
        const int32_t progress = thread->GetConnection().GetProgress();
        if (progress > 0 && progress < 50)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(PostPendaroSendRemoteOnOff(thread.get(), false, nullptr));
    ASSERT_TRUE(PostPendaroResetDrive(thread.get(), nullptr));
    thread->RequestStop();
    ASSERT_TRUE(thread->WaitUntilStopped(100, 100));
    const std::vector<std::string> calls = Calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(CountCalls("StopDrive"), 1u);
    EXPECT_EQ(calls.back(), "DisableCommunication 0") << "the link closes after the remote-off";
}

TEST_F(PendaroThread, AScopeStartNeedsAStoreAndADriveOfAKnownType) {
    thread->SetIdentifyOnConnect(false);
    ASSERT_EQ(StartAndConnect(), 0);
    size_t from = sink.Count();
    ASSERT_TRUE(PostPendaroStartScope(thread.get(), 1000, 20, false, false, false));
    auto* reply = WaitFor<PendaroOscilloscopeWxEvent>(EVT_PENDARO_OSCILLOSCOPE, from);
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->GetResult(), SPF::ErrNoScopeStore);
    EXPECT_EQ(reply->GetState(), 1);

    UseChannels({0x60015});
    from = sink.Count();
    ASSERT_TRUE(PostPendaroStartScope(thread.get(), 1000, 20, false, false, false));
    reply = WaitFor<PendaroOscilloscopeWxEvent>(EVT_PENDARO_OSCILLOSCOPE, from);
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->GetResult(), SPF::ErrSecondFamilyCommand1);
    EXPECT_FALSE(thread->IsScopePolling());
    EXPECT_EQ(notes->Count(ScopeNotes::Started), 0u);
}

TEST_F(PendaroThread, ARecordingPollsItsChannelsAndStopsAtItsEnd) {
    ASSERT_EQ(StartAndConnect(), 0);
    // Variable 21 (one read for its instances), the status speed, another
    // status value (read with it, recorded as 0) and the variables speed.
    UseChannels({0x60015, 0x70101, 0x70077, 0x70102});
    size_t from = replies.Count();
    ASSERT_TRUE(PostPendaroSendSetpoint(thread.get(), &replies, 750));
    ASSERT_TRUE(PostPendaroSendRemoteOnOff(thread.get(), true, &replies));
    ASSERT_TRUE(replies.WaitForCount(from + 2, kWaitMs));
    ClearCalls();
    ASSERT_TRUE(PostPendaroStartScope(thread.get(), 300, 20, false, false, false));
    int32_t value = -1;
    ASSERT_TRUE(notes->WaitFor(ScopeNotes::Started, value));
    EXPECT_EQ(value, 0);
    ASSERT_TRUE(notes->WaitFor(ScopeNotes::Stopped, value)) << "no stop at the end";
    EXPECT_FALSE(thread->IsScopePolling());
    const uint32_t rows = Rows();
    EXPECT_GE(rows, 1u);
    EXPECT_LE(rows, 300u / 20u + 2u) << "never more often than the interval";
    EXPECT_EQ(store->GetValue(0, store->GetFirstIndex(), -1), 3.0)
        << "variable 21 of instance 0: the first status word of a healthy drive that runs";
    EXPECT_EQ(store->GetValue(1, store->GetFirstIndex(), -1), 750.0);
    EXPECT_EQ(store->GetValue(2, store->GetFirstIndex(), -1), 0.0);
    EXPECT_EQ(store->GetValue(3, store->GetFirstIndex(), -1), 125.0) << "the variables speed in 0.1 Hz: 750 / 6";
    EXPECT_EQ(CountCalls("ReadDriveStatus"), CountCalls("ReadDriveVariables")) << "each block once a poll";
    EXPECT_EQ(notes->Count(ScopeNotes::Error), 0u);
}

TEST_F(PendaroThread, ARollingRecordingRunsUntilStoppedAndAParameterChannelStopsIt) {
    ASSERT_EQ(StartAndConnect(), 0);
    UseChannels({0x70101});
    ASSERT_TRUE(PostPendaroStartScope(thread.get(), 10, 5, true, false, false));
    ASSERT_TRUE(WaitForRows(10)) << "a rolling recording went on past its duration";
    EXPECT_TRUE(thread->IsScopePolling());
    ASSERT_TRUE(PostPendaroStopScope(thread.get()));
    int32_t value = -1;
    ASSERT_TRUE(notes->WaitFor(ScopeNotes::Stopped, value));

    UseChannels({0x20003});
    ASSERT_TRUE(PostPendaroStartScope(thread.get(), 1000, 5, false, false, false));
    ASSERT_TRUE(notes->WaitFor(ScopeNotes::Error, value));
    EXPECT_EQ(value, Pendaro::kUnsupportedRead);
    ASSERT_TRUE(notes->WaitFor(ScopeNotes::Stopped, value));
    EXPECT_EQ(Rows(), 0u);
}

TEST_F(PendaroThread, AnErrorStateShortensTheRecordingOnce) {
    ASSERT_EQ(StartAndConnect(), 0);
    UseChannels({0x70101});
    SetFaults("trip=1");
    // Ten minutes unless the error ends it: then a tenth of that is still
    // a minute, so the shortening is seen by the end time, not by a stop.
    ASSERT_TRUE(PostPendaroStartScope(thread.get(), 600000, 20, false, true, false));
    ASSERT_TRUE(WaitForRows(3));
    EXPECT_TRUE(thread->IsScopePolling());
    ASSERT_TRUE(PostPendaroStopScope(thread.get()));
    int32_t value = -1;
    ASSERT_TRUE(notes->WaitFor(ScopeNotes::Stopped, value));

    ASSERT_TRUE(PostPendaroStartScope(thread.get(), 200, 10, false, true, false));
    ASSERT_TRUE(notes->WaitFor(ScopeNotes::Started, value));
    // The error leaves 20 of the 200 ms: a few rows, not twenty.
    for (int i = 0; i < kWaitMs / 10 && notes->Count(ScopeNotes::Stopped) < 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(notes->Count(ScopeNotes::Stopped), 2u);
    EXPECT_LE(Rows(), 10u) << "the error ended the recording early";
}

// A document that gives up on a thread which does not stop frees its
// store and observer; the thread, still polling a slow drive, must no
// longer touch them once ForgetScopeTargets has returned.
TEST_F(PendaroThread, ForgottenScopeTargetsAreNeverTouchedAgain) {
    ASSERT_EQ(StartAndConnect(), 0);
    UseChannels({0x70101, 0x60015});
    SetFaults("slow=20");
    ASSERT_TRUE(PostPendaroStartScope(thread.get(), 0, 1, true, false, false));
    ASSERT_TRUE(WaitForRows(2));
    InverterComThread::ForgetScopeTargets(store.get(), notes.get());
    store.reset();
    notes.reset();
    // The next poll finds no store and ends the recording.
    for (int i = 0; i < kWaitMs / 10 && thread->IsScopePolling(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(thread->IsScopePolling());
    SetFaults("");
    const PendaroValueWxEvent* read = Read(0x70058);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetResult(), 0);
}

}  // namespace
