/*
 * Tests the drive commands against a peer that records the table writes it receives and can be
 * told to refuse one. A test posts a command, waits for its reply event in a sink and only then
 * compares the recorded writes, since the reply comes after them. Commands made of one write share
 * a single case table, while the self-com start code, the reboot and the I/O stimulation have
 * cases of their own. A refusal with error byte 2 arrives as result 31. The own sink already holds
 * the fixture's connect reply, so a wait for any event type would have to start behind it.
 */
#include "comm/devicecommand.h"

#include "comm/comthread.h"
#include "commandpeerfixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>

namespace {

using commtest::kReplyWaitMs;
using drivepeer::Bytes;

// The cast is unchecked, so the event must already have been matched by its type. The tests do
// that by waiting for the replyType that REPLY_OF pairs with this function.
template <typename Event>
int32_t ResultOf(const wxEvent& event) {
    return static_cast<const Event&>(event).GetResult();
}

// Event types are assigned during static initialisation, in another file:
// a case table made at the same time can only name them.
#define REPLY_OF(Event) [] { return wxEventType(Event##Type); }, ResultOf<Event>

// The lowest byte goes first whatever the host's byte order: 1120 is 0x460 and becomes 60 04 00 00
// in hex.
Bytes LittleEndian(uint32_t word) {
    return {static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word >> 16),
            static_cast<uint8_t>(word >> 24)};
}

// Copies the bit pattern instead of converting the number: 33.3f is 0x42053333 and becomes 33 33
// 05 42.
Bytes FloatBytes(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return LittleEndian(bits);
}

// The commands that are one table write answered by one reply.
struct OneWriteCase {
    const char* name;
    std::function<bool(KestroComThread*, wxEvtHandler*)> post;
    uint16_t table;
    Bytes payload;
    // This and result are both filled by one REPLY_OF, which keeps the event type and the cast in
    // step.
    wxEventType (*replyType)();
    int32_t (*result)(const wxEvent&);
};

// Without this, googletest would print a failing case as raw bytes.
void PrintTo(const OneWriteCase& c, std::ostream* os) { *os << c.name; }

// Modes 0 and 2 of the history deletion give the same write, 1 to table 196, while mode 1 sends
// code 10 to table 83. Table 83 is shared by four cases that differ only in their 32-bit code: 10,
// 12, 13 and 14. The 0xAA of StartSelfCom holds for the drive the fixture describes; other drives
// get another code, as SelfComStartTest shows.
const OneWriteCase kOneWriteCases[] = {
    {"ErrorAck", [](KestroComThread* t, wxEvtHandler* h) { return PostKestroErrorAck(t, h); }, 133, {1},
     REPLY_OF(KestroErrorAckReplyWxEvent)},
    {"DeleteHistoryMode1", [](KestroComThread* t, wxEvtHandler* h) { return PostKestroDeleteErrorHistory(t, h, 1); },
     83, {10, 0, 0, 0}, REPLY_OF(KestroDeleteErrorHistoryReplyWxEvent)},
    {"DeleteHistoryMode0", [](KestroComThread* t, wxEvtHandler* h) { return PostKestroDeleteErrorHistory(t, h, 0); },
     196, {1}, REPLY_OF(KestroDeleteErrorHistoryReplyWxEvent)},
    {"DeleteHistoryMode2", [](KestroComThread* t, wxEvtHandler* h) { return PostKestroDeleteErrorHistory(t, h, 2); },
     196, {1}, REPLY_OF(KestroDeleteErrorHistoryReplyWxEvent)},
    {"ResetEthernetip", [](KestroComThread* t, wxEvtHandler* h) { return PostKestroResetEthernetipParameter(t, h); },
     211, {1}, REPLY_OF(KestroResetEthernetipParameterReplyWxEvent)},
    {"Setpoint", [](KestroComThread* t, wxEvtHandler* h) { return PostKestroSendSetpoint(t, h, 33.3); }, 108,
     FloatBytes(33.3f), REPLY_OF(KestroSendSetpointReplyWxEvent)},
    {"RemoteOn", [](KestroComThread* t, wxEvtHandler* h) { return PostKestroSendRemoteOnOff(t, 2, 1, h); }, 186,
     LittleEndian(1120), REPLY_OF(KestroSendRemoteOnOffReplyWxEvent)},
    {"RemoteOff", [](KestroComThread* t, wxEvtHandler* h) { return PostKestroSendRemoteOnOff(t, 7, 0, h); }, 186,
     LittleEndian(0), REPLY_OF(KestroSendRemoteOnOffReplyWxEvent)},
    {"StartSelfCom", [](KestroComThread* t, wxEvtHandler* h) { return PostKestroStartSelfCom(t, h); }, 121, {0xAA},
     REPLY_OF(KestroStartSelfComReplyWxEvent)},
    {"StopSelfCom", [](KestroComThread* t, wxEvtHandler* h) { return PostKestroStopSelfCom(t, h); }, 83,
     {12, 0, 0, 0}, REPLY_OF(KestroStopSelfComReplyWxEvent)},
    {"ContinueSelfCom", [](KestroComThread* t, wxEvtHandler* h) { return PostKestroContinueSelfCom(t, h); }, 83,
     {13, 0, 0, 0}, REPLY_OF(KestroContinueSelfComReplyWxEvent)},
    {"AckMultipump", [](KestroComThread* t, wxEvtHandler* h) { return PostKestroAckMultipumpErrors(t, h); }, 83,
     {14, 0, 0, 0}, REPLY_OF(KestroAckMultipumpErrorsReplyWxEvent)},
};

class OneWriteCommandTest : public commtest::CommandPeerTest, public ::testing::WithParamInterface<OneWriteCase> {};

TEST_P(OneWriteCommandTest, WritesItsPayloadAndAnswersItsHandlerAlsoWithTheDrivesRefusal) {
    const OneWriteCase& c = GetParam();
    EXPECT_FALSE(c.post(nullptr, &own));

    ASSERT_TRUE(c.post(thread.get(), &own));
    const wxEvent* done = own.WaitForType<wxEvent>(c.replyType(), kReplyWaitMs, 1);
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(c.result(*done), 0);
    EXPECT_EQ(done->GetId(), 0);
    EXPECT_EQ(TableWrites(c.table), std::vector<Bytes>{c.payload});
    // Together with the line before, this rules out a further write to some other table.
    EXPECT_EQ(TableWriteCount(), 1u);

    // An error answer of the drive (error byte 2) comes back as its code.
    peer->On(3, {static_cast<uint8_t>(c.table)}, drivepeer::ErrorAnswer(0x02));
    // Marks the end of the first round, so that its successful reply cannot be taken for the
    // answer to the second post.
    size_t from = own.Count();
    ASSERT_TRUE(c.post(thread.get(), &own));
    const wxEvent* refused = own.WaitForType<wxEvent>(c.replyType(), kReplyWaitMs, from);
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(c.result(*refused), 31);
    // A handler given with the command takes the refusal as well; nothing leaks to the default
    // handler.
    EXPECT_EQ(defaults.Count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Commands, OneWriteCommandTest, ::testing::ValuesIn(kOneWriteCases),
                         [](const ::testing::TestParamInfo<OneWriteCase>& info) { return info.param.name; });

TEST(DeviceCommand, WithoutThreadNothingIsRunOrPosted) {
    commtest::ReplySink own;
    KestroErrorAckCommand ack(&own);
    EXPECT_EQ(ack.Execute(nullptr), 1);
    EXPECT_EQ(ack.DoExecute(nullptr), 4205);
    KestroRebootCommand reboot(1, &own);
    EXPECT_EQ(reboot.DoExecute(nullptr), 4205);
    KestroWriteIOStimulationCommand stimulation(1, {}, {}, &own);
    EXPECT_EQ(stimulation.DoExecute(nullptr), 4205);
    KestroStartSelfComCommand start(&own);
    EXPECT_EQ(start.DoExecute(nullptr), 4205);
    EXPECT_EQ(own.Count(), 0u);
    EXPECT_FALSE(PostKestroSendCommand(nullptr, 1, 2));
    EXPECT_FALSE(PostKestroReboot(nullptr, 1, &own));
    EXPECT_FALSE(PostKestroWriteIOStimulation(nullptr, 1, {}, {}, &own));
}

// The start code depends on the drive that was identified at connect.
struct SelfComCase {
    uint8_t board;
    uint8_t major;  // BCD
    uint8_t minor;  // BCD
    uint8_t code;
};

class SelfComStartTest : public commtest::CommandPeerTest, public ::testing::WithParamInterface<SelfComCase> {
protected:
    // Left empty on purpose of the cases: the drive must be described before the peer starts, so
    // each test calls StartWith itself.
    void SetUp() override {}
};

TEST_P(SelfComStartTest, SendsTheCodeOfTheBoardAndFirmware) {
    const SelfComCase& c = GetParam();
    drivepeer::DriveDescription drive = drivepeer::SmallestDrive();
    drive.boardType = c.board;
    drive.firmwareMajor = c.major;
    drive.firmwareMinor = c.minor;
    StartWith(drive);
    // A skip or fatal failure inside StartWith only leaves that helper, so the test has to stop
    // itself before it uses the thread.
    if (IsSkipped() || HasFatalFailure())
        return;
    ASSERT_TRUE(PostKestroStartSelfCom(thread.get(), &own));
    const auto* done =
        own.WaitForType<KestroStartSelfComReplyWxEvent>(KestroStartSelfComReplyWxEventType, kReplyWaitMs);
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->GetResult(), 0);
    EXPECT_EQ(TableWrites(121), std::vector<Bytes>{{c.code}});
}

// The version is compared in BCD: board 2 changes from 0xAA at 1.29 to 0xAB at 1.30. Board 1 stays
// at 0xAA with the same 1.30, so the firmware alone does not decide.
INSTANTIATE_TEST_SUITE_P(Drives, SelfComStartTest,
                         ::testing::Values(SelfComCase{2, 0x01, 0x29, 0xAA}, SelfComCase{2, 0x01, 0x30, 0xAB},
                                           SelfComCase{3, 0x03, 0x04, 0xAB}, SelfComCase{1, 0x01, 0x30, 0xAA},
                                           SelfComCase{255, 0x02, 0x00, 0xAA}));

using DeviceCommandPeerTest = commtest::CommandPeerTest;

TEST_F(DeviceCommandPeerTest, DeviceCommandAnswersTheDefaultHandlerWithTagAndCode) {
    ASSERT_TRUE(PostKestroSendCommand(thread.get(), 0x05, 77));
    const auto* done = defaults.WaitForType<KestroCommandReplyWxEvent>(kestroEVT_COMMAND_REPLY, kReplyWaitMs);
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->GetResult(), 0);
    // The tag comes back unchanged, which lets a caller match the reply to its command.
    EXPECT_EQ(done->GetTag(), 77);
    EXPECT_EQ(done->GetCode(), 0x05);
    EXPECT_EQ(TableWrites(3), std::vector<Bytes>{{0x05}});
    EXPECT_TRUE(thread->GetConnection().connected);
}

TEST_F(DeviceCommandPeerTest, AcceptedRebootCodeClosesTheLinkARefusedOneKeepsIt) {
    // Matches command 3, a table write, whose first data byte is table 3, the one that takes the
    // device commands.
    peer->On(3, {3}, drivepeer::ErrorAnswer(0x02));
    ASSERT_TRUE(PostKestroSendCommand(thread.get(), 0x80, 1));
    const auto* refused = defaults.WaitForType<KestroCommandReplyWxEvent>(kestroEVT_COMMAND_REPLY, kReplyWaitMs);
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->GetResult(), 31);
    EXPECT_EQ(refused->GetCode(), 0x80);
    EXPECT_TRUE(thread->GetConnection().connected);

    // Replaces the refusal set above for the same request.
    peer->On(3, {3}, drivepeer::Answer({}));
    size_t from = defaults.Count();
    ASSERT_TRUE(PostKestroSendCommand(thread.get(), 0x80, 2));
    const auto* accepted =
        defaults.WaitForType<KestroCommandReplyWxEvent>(kestroEVT_COMMAND_REPLY, kReplyWaitMs, from);
    ASSERT_NE(accepted, nullptr);
    EXPECT_EQ(accepted->GetResult(), 0);
    EXPECT_EQ(accepted->GetTag(), 2);
    // The link must already be down by the time the reply is seen.
    EXPECT_FALSE(thread->GetConnection().connected);
}

// A reboot whose wait is short, and which tells its result when it goes.
class TestReboot : public KestroRebootCommand {
public:
    TestReboot(int32_t tag, wxEvtHandler* handler, int32_t steps, std::atomic<int32_t>& resultOut)
        : KestroRebootCommand(tag, handler), m_resultOut(resultOut) {
        m_waitSteps = steps;
    }
    // The thread owns the posted command and deletes it, so the destructor is the last place where
    // the result can still be read.
    ~TestReboot() override { m_resultOut = GetResult(); }

private:
    std::atomic<int32_t>& m_resultOut;
};

struct RebootCase {
    const char* name;
    bool refused;
    int32_t result;
};

class RebootTest : public commtest::CommandPeerTest, public ::testing::WithParamInterface<RebootCase> {};

// Runs with three wait steps instead of the full number. The refused case goes through the same
// sequence as the accepted one and differs only in its result and in the state of the link.
TEST_P(RebootTest, ReportsTheLostLinkFirstAndAnswersAfterTheWait) {
    const RebootCase& c = GetParam();
    if (c.refused)
        peer->On(3, {3}, drivepeer::ErrorAnswer(0x02));
    std::atomic<int32_t> result{-1};
    ASSERT_TRUE(thread->AddCommand(new TestReboot(9, &own, 3, result), 50));
    const auto* lost = defaults.WaitForType<KestroConnectInfoWxEvent>(kestroEVT_CONNECT_INFO, kReplyWaitMs);
    ASSERT_NE(lost, nullptr);
    // Result 3 in a connect event announces the lost link. It is expected in both cases, before
    // the answer to the command itself.
    EXPECT_EQ(lost->GetResult(), 3);
    const auto* done = own.WaitForType<KestroCommandReplyWxEvent>(kestroEVT_COMMAND_REPLY, kReplyWaitMs);
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->GetResult(), c.result);
    EXPECT_EQ(done->GetTag(), 9);
    EXPECT_EQ(done->GetCode(), 0x80);
    EXPECT_EQ(TableWrites(3), std::vector<Bytes>{{0x80}});
    // An accepted reboot leaves the link closed and a refused one leaves it open, so the flag
    // equals c.refused.
    EXPECT_EQ(thread->GetConnection().connected, c.refused);
}

INSTANTIATE_TEST_SUITE_P(Answers, RebootTest,
                         ::testing::Values(RebootCase{"Accepted", false, 0}, RebootCase{"Refused", true, 31}),
                         [](const ::testing::TestParamInfo<RebootCase>& info) { return info.param.name; });

TEST_F(DeviceCommandPeerTest, StopDuringTheRebootWaitAnswers4205AndPostsNoReply) {
    std::atomic<int32_t> result{-1};
    // Uses the full number of wait steps, so the command cannot finish by itself before the stop
    // arrives.
    ASSERT_TRUE(thread->AddCommand(new TestReboot(9, &own, KestroRebootCommand::kWaitSteps, result), 50));
    // Waiting for this event first makes sure that the command is under way when the stop is
    // requested.
    const auto* lost = defaults.WaitForType<KestroConnectInfoWxEvent>(kestroEVT_CONNECT_INFO, kReplyWaitMs);
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(lost->GetResult(), 3);
    thread->RequestStop();
    // Far less than the 12 s of the whole wait.
    EXPECT_TRUE(thread->WaitUntilStopped(50, 100));
    // The initial -1 would still stand here if the command had not been destroyed with the
    // thread's end.
    EXPECT_EQ(result.load(), 4205);
    EXPECT_EQ(own.Count(), 1u);  // the connect reply only
}

struct StimulationCase {
    const char* name;
    // The number of the table whose write the peer refuses.
    uint16_t failing;  // 0: none
    // Includes the refused table, because the peer records a request even when it answers with an
    // error.
    std::vector<uint16_t> written;
    int32_t result;
};

class StimulationTest : public commtest::CommandPeerTest, public ::testing::WithParamInterface<StimulationCase> {};

TEST_P(StimulationTest, WritesBothBlocksThenTheOutputWordAndStopsAtTheFirstFailure) {
    const StimulationCase& c = GetParam();
    if (c.failing)
        peer->On(3, {static_cast<uint8_t>(c.failing)}, drivepeer::ErrorAnswer(0x02));
    KestroWriteIOStimulationCommand::Block24 block24;
    KestroWriteIOStimulationCommand::Block12 block12;
    // The two blocks start at different values and count upwards, so swapped blocks or shifted
    // bytes would show in the comparison.
    for (size_t i = 0; i < block24.size(); ++i)
        block24[i] = static_cast<uint8_t>(0xA0 + i);
    for (size_t i = 0; i < block12.size(); ++i)
        block12[i] = static_cast<uint8_t>(0x10 + i);
    ASSERT_TRUE(PostKestroWriteIOStimulation(thread.get(), 0x01020304, block24, block12, &own));
    const auto* done = own.WaitForType<KestroParameterSetWxEvent>(kestroEVT_PARAMETER_SET, kReplyWaitMs);
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->GetResult(), c.result);
    EXPECT_EQ(done->GetKind(), 0);
    // The command has no reply event of its own: it answers as a parameter set, with this fixed
    // id.
    EXPECT_EQ(done->GetNativeId(), 0xD0000u);

    // TableWrites looks at one table at a time, so the order across tables has to be collected
    // from the raw requests, where the first data byte is the table number.
    std::vector<uint16_t> tables;
    for (const drivepeer::Request& r : peer->Requests())
        if (r.command == 3 && !r.data.empty())
            tables.push_back(r.data[0]);
    EXPECT_EQ(tables, c.written);
    if (!c.failing) {
        EXPECT_EQ(TableWrites(154), std::vector<Bytes>{Bytes(block24.begin(), block24.end())});
        EXPECT_EQ(TableWrites(155), std::vector<Bytes>{Bytes(block12.begin(), block12.end())});
        // The word travels with its lowest byte first, as 04 03 02 01.
        EXPECT_EQ(TableWrites(153), std::vector<Bytes>{LittleEndian(0x01020304)});
    }
}

// Table 153 comes last in spite of its lower number. A refusal at 154 leaves one write and a
// refusal at 155 leaves two, so the output word is sent only after both blocks were accepted.
INSTANTIATE_TEST_SUITE_P(Sequences, StimulationTest,
                         ::testing::Values(StimulationCase{"AllWritten", 0, {154, 155, 153}, 0},
                                           StimulationCase{"FirstFails", 154, {154}, 31},
                                           StimulationCase{"SecondFails", 155, {154, 155}, 31},
                                           StimulationCase{"WordFails", 153, {154, 155, 153}, 31}),
                         [](const ::testing::TestParamInfo<StimulationCase>& info) { return info.param.name; });

}  // namespace
