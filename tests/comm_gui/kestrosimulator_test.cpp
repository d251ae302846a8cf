// The simulated drive as the program meets it: its timer ticks in the
// event loop of the GUI thread while a communication thread, connected to
// a simulator port, reads and writes it.
#include "comm/kestrosimulator.h"

#include "comm/comthread.h"
#include "comm/comthreadposting.h"
#include "comm/connectcommand.h"
#include "comm/devicecommand.h"
#include "comm/oscilloscopecommand.h"
#include "comm/replyevents.h"
#include "comm/replysink.h"
#include "comm/scopefixture.h"
#include "comm/simulatortest.h"
#include "core/scoperawdata.h"
#include "support/guitest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>

namespace {

using Model = KestroDriveModel;
using simtest::FloatAt;
using simtest::SimulatorUser;
using simtest::WordAt;

// The simulator is one object for the whole process, so its user count outlives a test. The test
// therefore insists on a count of 0 before it starts and gives back each user it adds. No event
// loop runs here, so every state checked follows from a call and none from a timer tick.
TEST(KestroSimulator, FirstUserStartsTheTimerAndTheLastStopsIt) {
    KestroSimulator& simulator = KestroSimulator::Instance();
    EXPECT_EQ(&simulator, &KestroSimulator::Instance());
    ASSERT_EQ(simulator.GetUserCount(), 0);
    EXPECT_FALSE(simulator.IsTimerRunning());
    simulator.RemoveUser();  // without a user: nothing to release
    // A count of -1 would let the next AddUser bring it only to 0, and the first user would not
    // count as one.
    EXPECT_EQ(simulator.GetUserCount(), 0);

    simulator.AddUser();
    EXPECT_TRUE(simulator.IsTimerRunning());
    EXPECT_EQ(simulator.GetState(), SPF::StateStarting);
    simulator.SetRelease(true);
    // The state moves at once with the release. Being different from StateStarting, it also serves
    // as the mark by which a reset through the second AddUser would show.
    EXPECT_EQ(simulator.GetState(), SPF::StateReady);
    // A second document neither resets the model nor restarts the timer.
    simulator.AddUser();
    EXPECT_EQ(simulator.GetUserCount(), 2);
    EXPECT_EQ(simulator.GetState(), SPF::StateReady);
    simulator.RemoveUser();
    EXPECT_TRUE(simulator.IsTimerRunning());
    simulator.RemoveUser();
    EXPECT_FALSE(simulator.IsTimerRunning());
    EXPECT_EQ(simulator.GetUserCount(), 0);

    // The next first user starts from the beginning again.
    simulator.AddUser();
    // The release set above was never taken back, so StateStarting here shows that it does not
    // survive the last user.
    EXPECT_EQ(simulator.GetState(), SPF::StateStarting);
    simulator.RemoveUser();
}

// Connects a communication thread to the simulator port for each test. A test posts commands to
// the thread, the answers land in `sink`, and the GUI thread waits for them in WaitForEvent. Tests
// should wait through these helpers, because a blocked GUI thread would also stop the simulator's
// ticks.
class SimulatorThreadTest : public ::testing::Test {
protected:
    // An upper limit, not a delay: a wait ends as soon as its condition holds.
    static constexpr int kWaitMs = 10000;

    void SetUp() override {
        // The reply handler, the scope targets and the connect are all in place before Start, so
        // the thread finds them with its first command.
        thread = std::make_unique<KestroComThread>();
        thread->ExchangeDefaultReplyHandler(&sink);
        thread->SetScopeTargets(&store, &observer);
        // The connect answers into a sink of its own. A connect info that turns up in `sink` later
        // is therefore never the answer to this command.
        ASSERT_TRUE(PostKestroConnect(thread.get(), L"simulator.spf:", &connectReplies));
        ASSERT_EQ(thread->Start(), 0);
        const auto* reply = WaitForEvent<KestroConnectInfoWxEvent>(connectReplies, kestroEVT_CONNECT_INFO, 0);
        // A fatal failure here skips the test body, but TearDown still runs and stops the thread.
        ASSERT_NE(reply, nullptr);
        ASSERT_EQ(reply->GetResult(), 0);
    }
    void TearDown() override {
        if (thread) {
            thread->RequestStop();
            EXPECT_TRUE(thread->WaitUntilStopped(50, 100));
        }
    }

    // Waits with the event loop running, so that the simulator's timer
    // ticks meanwhile.
    template <typename T>
    const T* WaitForEvent(commtest::ReplySink& replies, wxEventType type, size_t from) {
        const T* found = nullptr;
        // The sink is asked with a wait of 0 ms, so it only looks, and the waiting is left to
        // WaitFor. A timeout returns null, which callers have to check before they use the event.
        guitest::WaitFor([&] { return (found = replies.WaitForType<T>(type, 0, from)) != nullptr; }, kWaitMs);
        return found;
    }
    const KestroValueWxEvent* ReadValue(uint32_t id) {
        // The count is taken before the request, so that a fast answer is not missed and an older
        // one is not taken for it. The answer is matched by type and position, not by id, so only
        // one read may be under way at a time.
        size_t from = sink.Count();
        EXPECT_TRUE(RequestKestroValue(thread.get(), id));
        return WaitForEvent<KestroValueWxEvent>(sink, kestroEVT_VALUE, from);
    }
    // Answers of group 6 carry the drive's float as a double.
    static double DoubleOf(const KestroValueWxEvent& e) {
        // Copied rather than cast, since the data need not be aligned for a double.
        double d;
        std::memcpy(&d, e.GetData(), sizeof d);
        return d;
    }
    // Reads the value again and again until it passes the test.
    bool WaitForReading(uint32_t id, const std::function<bool(const KestroValueWxEvent&)>& test) {
        // Keeps the latest answer for the failure message. The test function sees only answers
        // with result 0; a missing or failed one just leads to another read.
        const KestroValueWxEvent* last = nullptr;
        bool met = guitest::WaitFor(
            [&] {
                last = ReadValue(id);
                return last && last->GetResult() == 0 && test(*last);
            },
            kWaitMs);
        if (!met && last)
            ADD_FAILURE() << std::hex << id << " last read: result " << std::dec << last->GetResult() << ", word "
                          << WordAt(last->GetData()) << ", value " << DoubleOf(*last);
        return met;
    }
    bool WaitForState(int32_t state) {
        // The state is polled, so one that ends between two reads can be missed. Use this for
        // states that last longer than a read.
        return WaitForReading(0x70058, [&](const KestroValueWxEvent& e) { return WordAt(e.GetData()) == state; });
    }
    bool WaitForFrequency(double hz) {
        // The value began as a float and the ramp ends near its target, hence a tolerance of 0.001
        // instead of equality.
        return WaitForReading(0x60049, [&](const KestroValueWxEvent& e) { return std::fabs(DoubleOf(e) - hz) < 1e-3; });
    }

    // Members are destroyed in reverse order, so keep this one first and the thread last. The
    // thread then goes before the sinks, the observer and the store whose addresses it holds, and
    // the simulator user goes after all of them.
    SimulatorUser simulator;
    commtest::ReplySink sink;
    commtest::ReplySink connectReplies;
    commtest::RecordingScopeObserver observer;
    mv::ScopeRawData store{4096, 4, true};
    std::unique_ptr<KestroComThread> thread;
};

TEST_F(SimulatorThreadTest, AnswersTheValueTables) {
    // Each row gives an id, the result expected and a check of the data; a null check leaves only
    // the result to compare. Measured values have a range: 581.5 with 0.76 accepts 580.74 to
    // 582.26. The rows that expect 0 hold only while the drive stands, so they must be read before
    // the timer takes it on to running.
    struct Case {
        uint32_t id;
        int32_t result;
        std::function<void(const KestroValueWxEvent&)> check;
    } cases[] = {
        {0x6004D, 0, [](const KestroValueWxEvent& e) { EXPECT_NEAR(DoubleOf(e), 581.5, 0.76); }},
        {0x6004C, 0, [](const KestroValueWxEvent& e) { EXPECT_NEAR(DoubleOf(e), 22.7, 0.11); }},
        {0x60060, 0, [](const KestroValueWxEvent& e) { EXPECT_NEAR(DoubleOf(e), 413.5, 0.76); }},
        {0x60066, 0, [](const KestroValueWxEvent& e) { EXPECT_NEAR(DoubleOf(e), 32.5, 0.11); }},
        {0x60049, 0, [](const KestroValueWxEvent& e) { EXPECT_EQ(DoubleOf(e), 0.0); }},
        {0x6004A, 0, [](const KestroValueWxEvent& e) { EXPECT_EQ(DoubleOf(e), 0.0); }},  // not running
        {0x6006B, 0, [](const KestroValueWxEvent& e) { EXPECT_EQ(DoubleOf(e), 0.0); }},
        {0x70058, 0, [](const KestroValueWxEvent& e) { EXPECT_EQ(WordAt(e.GetData()), 0); }},
        {0x10002, 0, [](const KestroValueWxEvent& e) { EXPECT_EQ(WordAt(e.GetData()), 0); }},
        {0x7008D, 0, [](const KestroValueWxEvent& e) { EXPECT_EQ(WordAt(e.GetData()), 0); }},
        {0x70075, 0, [](const KestroValueWxEvent& e) { EXPECT_EQ(WordAt(e.GetData()), 0); }},
        {0x40003, 0,
         [](const KestroValueWxEvent& e) {
             // The answer names the table and not the entry asked for: 0x40003 comes back as
             // 0x40000.
             EXPECT_EQ(e.GetNativeId(), 0x40000u);
             EXPECT_EQ(e.GetFormat(), 2);
         }},
        {0x90000, 0,
         [](const KestroValueWxEvent& e) {
             EXPECT_EQ(e.GetFormat(), 2);
             // One answer holds both inputs as floats, four bytes apart.
             EXPECT_NEAR(FloatAt(e.GetData()), 2.15f, 0.026f);
             EXPECT_NEAR(FloatAt(e.GetData() + 4), 4.75f, 0.026f);
         }},
        // The error history holds the simulated drive's past errors.
        {0xB0000, 0,
         [](const KestroValueWxEvent& e) {
             const auto entry = KestroSimulator::Instance().GetRecords().GetHistoryEntry(0);
             // Without this check two empty entries would agree as 0 and 0, and the comparison
             // below would prove nothing.
             EXPECT_NE(WordAt(e.GetData()), 0);
             EXPECT_EQ(WordAt(e.GetData()), WordAt(entry.data()));
         }},
        // What the simulated drive neither models nor keeps is an address
        // it has not, as on a drive.
        {0x600C8, 30, nullptr},
        {0x60087, 30, nullptr},  // the analog inputs are scope channels only
        {0x50000, 30, nullptr},
        // The simulated drive keeps a lookup table: row 0 counts up by a half.
        {0x190000, 0, [](const KestroValueWxEvent& e) { EXPECT_EQ(FloatAt(e.GetData() + 12), 0.5f); }},
    };
    for (const Case& c : cases) {
        const KestroValueWxEvent* reply = ReadValue(c.id);
        // A missing answer ends the test because it is used below, while a wrong result only marks
        // its row and lets the others run.
        ASSERT_NE(reply, nullptr) << std::hex << c.id;
        EXPECT_EQ(reply->GetResult(), c.result) << std::hex << c.id;
        if (c.check)
            c.check(*reply);
    }
}

// The records the simulated drive was given read back through a thread of
// the program, and the link stays; a record it lacks is an address it has
// not.
TEST_F(SimulatorThreadTest, ParameterRecordsReadBackAndTheLinkStays) {
    SPF::ParameterRecord given;
    // The shift binds before the or: 2 << 10 is 2048, so the word is 2049 or 0x0801. It is stored
    // low byte first, as 0x01 and 0x08. Its low part, 1, matches the 1 in the id 0x20001 that is
    // read below.
    const uint16_t word = 1 | 2 << 10;
    given.bytes[0] = static_cast<uint8_t>(word);
    given.bytes[1] = static_cast<uint8_t>(word >> 8);
    // Fifteen letters without the terminating zero, in bytes 4 to 18.
    std::memcpy(given.bytes + 4, "Maximalfrequenz", 15);
    const float value = 50.0f;
    std::memcpy(given.bytes + 56, &value, sizeof value);
    simulator->SetParameterRecords({given});
    // Taken before both reads, so that the last check covers the time of each of them.
    size_t from = sink.Count();
    const KestroValueWxEvent* record = ReadValue(0x20001);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetResult(), 0);
    EXPECT_EQ(std::memcmp(record->GetData(), given.bytes, given.kSize), 0);
    const KestroValueWxEvent* missing = ReadValue(0x20002);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->GetResult(), 30);
    // A lost link is reported before the answers that follow it.
    EXPECT_EQ(sink.WaitForType<KestroConnectInfoWxEvent>(kestroEVT_CONNECT_INFO, 0, from), nullptr)
        << "the link was lost";
    simulator->SetParameterRecords({});
}

// Nothing is released or started here, so the timer alone has to carry the drive through the three
// states. The first read has to be answered before the drive leaves StateStarting.
TEST_F(SimulatorThreadTest, ReachesItsStatesOnTheTimer) {
    const KestroValueWxEvent* first = ReadValue(0x70058);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(WordAt(first->GetData()), SPF::StateStarting);
    ASSERT_TRUE(WaitForState(SPF::StateReady));
    ASSERT_TRUE(WaitForState(SPF::StateRunning));
}

TEST_F(SimulatorThreadTest, FollowsSetpointAndRunInReleaseMode) {
    simulator->SetRelease(true);
    ASSERT_TRUE(WaitForState(SPF::StateReady));
    // Once released by hand the drive waits in StateReady, and only this call lets it run.
    simulator->SetRun(true);
    size_t from = sink.Count();
    ASSERT_TRUE(PostKestroSendSetpoint(thread.get(), nullptr, 40.0));
    const auto* reply = WaitForEvent<KestroSendSetpointReplyWxEvent>(sink, KestroSendSetpointReplyWxEventType, from);
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->GetResult(), 0);

    const KestroValueWxEvent* target = ReadValue(0x6004E);
    ASSERT_NE(target, nullptr);
    // A setpoint of 40 gives 20, half its number; in the same way the scope test below sets 100
    // and stays within 50. The cast undoes the widening of the drive's float, so that floats are
    // compared.
    EXPECT_FLOAT_EQ(static_cast<float>(DoubleOf(*target)), 20.0f);
    // Wait out the ramp before state and voltage are read, since the voltage is 0 while the drive
    // is not running.
    ASSERT_TRUE(WaitForFrequency(20));
    const KestroValueWxEvent* state = ReadValue(0x70058);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(WordAt(state->GetData()), SPF::StateRunning);
    const KestroValueWxEvent* voltage = ReadValue(0x6004A);
    ASSERT_NE(voltage, nullptr);
    EXPECT_GT(DoubleOf(*voltage), 0.0);

    simulator->SetRun(false);
    ASSERT_TRUE(WaitForState(SPF::StateReady));
    ASSERT_TRUE(WaitForFrequency(0));
}

TEST_F(SimulatorThreadTest, IoStimulationReachesTheAnalogInputs) {
    // Both blocks start as zeros, so the float at byte 8 is the only input that carries a value.
    KestroWriteIOStimulationCommand::Block24 block24{};
    KestroWriteIOStimulationCommand::Block12 block12{};
    float input = 1.5f;
    std::memcpy(block24.data() + 8, &input, 4);
    size_t from = sink.Count();
    ASSERT_TRUE(PostKestroWriteIOStimulation(thread.get(), Model::kStimulateAnalogInput1, block24, block12, nullptr));
    const auto* reply = WaitForEvent<KestroParameterSetWxEvent>(sink, kestroEVT_PARAMETER_SET, from);
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->GetResult(), 0);
    const KestroValueWxEvent* inputs = ReadValue(0x90000);
    ASSERT_NE(inputs, nullptr);
    // The 1.5 sent reads back as 4.0. Added to the idle 2.15 it would give 3.65, so the
    // stimulation replaces the idle value.
    EXPECT_FLOAT_EQ(FloatAt(inputs->GetData()), 4.0f);
    simulator->SetIoStimulationFlags(0);
}

TEST_F(SimulatorThreadTest, OscilloscopeRecordsTheSimulatedValues) {
    simulator->SetRelease(true);
    // Set before the run, so that the ramp heads for its final target from the start.
    simulator->SetSetpoint(100);
    simulator->SetRun(true);
    store.SetChannelID(0, 0x60049);
    store.SetChannelID(1, 0x90001);
    for (uint32_t i = 2; i < store.GetChannelCount(); ++i)
        store.SetChannelID(i, store.GetInvalidID());
    ASSERT_TRUE(PostKestroStartScope(thread.get(), 300, 10, false, false, false));
    // Rows are read only after the scope has reported its stop.
    ASSERT_TRUE(guitest::WaitFor([&] { return observer.Count(commtest::ScopeNote::Stopped) > 0; }, kWaitMs));
    EXPECT_EQ(observer.Count(commtest::ScopeNote::Error), 0u);
    store.Transfer(false);
    // With no rows the loop below would pass without checking anything.
    ASSERT_GT(store.GetRecordedCount(), 0u);
    double previous = 0;
    for (uint32_t row = 0; row < store.GetRecordedCount(); ++row) {
        // The fallback of -1.0 lies below the starting value of `previous`, so a first row without
        // a value fails too.
        double f = store.GetValue(0, store.GetFirstIndex() + row, -1.0);
        EXPECT_GE(f, previous) << row;  // ramping up
        EXPECT_LE(f, 50.0) << row;
        previous = f;
        EXPECT_NEAR(store.GetValue(1, store.GetFirstIndex() + row, -1.0), 2.15, 0.026) << row;
    }
}

}  // namespace

namespace {

// The start code through the communication thread: a drive held at rest
// measures (state 4), a stop ends it; one that is not released refuses.
TEST_F(SimulatorThreadTest, TheStartCommandMeasuresAndTheStopEndsIt) {
    // The fixture does not release the drive, so this first start has to be answered with an
    // error.
    size_t from = sink.Count();
    ASSERT_TRUE(PostKestroStartSelfCom(thread.get(), nullptr));
    const auto* refused =
        WaitForEvent<KestroStartSelfComReplyWxEvent>(sink, KestroStartSelfComReplyWxEventType, from);
    ASSERT_NE(refused, nullptr);
    EXPECT_NE(refused->GetResult(), 0) << "a drive that is not released measured";

    simulator->SetRelease(true);
    // Setpoint 0 comes before the run, so the drive reaches StateRunning without turning.
    simulator->SetSetpoint(0);
    simulator->SetRun(true);
    ASSERT_TRUE(WaitForState(SPF::StateRunning));
    // Counted anew, or the refusal from above would be found as the answer to the second start.
    from = sink.Count();
    ASSERT_TRUE(PostKestroStartSelfCom(thread.get(), nullptr));
    const auto* started =
        WaitForEvent<KestroStartSelfComReplyWxEvent>(sink, KestroStartSelfComReplyWxEventType, from);
    ASSERT_NE(started, nullptr);
    EXPECT_EQ(started->GetResult(), 0);
    // The stop must not be posted earlier: the drive was in StateRunning before it measured, and
    // the wait after the stop could then be met by that old state.
    ASSERT_TRUE(WaitForState(KestroDriveModel::kStateMeasuring));
    ASSERT_TRUE(PostKestroStopSelfCom(thread.get(), nullptr));
    ASSERT_TRUE(WaitForState(SPF::StateRunning));
    simulator->SetRun(false);
    simulator->SetRelease(false);
}

}  // namespace
