/*
 * Exercises the commands that the program posts to the communication thread, from the posting call
 * through the drive library to the reply event. A test normally connects, notes how many events
 * have arrived, posts a command and waits for a reply from that position on. Replies go to the
 * handler given with the command, while scope state arrives at the general sink. The library's
 * call counts then show whether a command really reached the drive, which a reply alone cannot
 * tell.
 */
#include "pendaro/pendarocommands.h"

#include "comm/pendaronativeid.h"
#include "threadfixture.h"

#include <cmath>
#include <limits>

namespace {

using pendarotest::kWaitMs;
using pendarotest::ThreadTest;

// Values beyond the int32_t range are held at its limits and NaN becomes 0. A bare cast of such
// doubles would be undefined behaviour in C++.
TEST(PendaroCommands, SetpointsReachTheDriveTruncatedTowardZero) {
    const std::pair<double, int32_t> table[] = {
        {1499.9, 1499}, {-2.7, -2}, {0.0, 0}, {1e12, std::numeric_limits<int32_t>::max()},
        {-1e12, std::numeric_limits<int32_t>::min()}, {std::nan(""), 0},
    };
    for (const auto& [setpoint, speed] : table)
        EXPECT_EQ(PendaroSendSetpointCommand::SpeedReferenceOf(setpoint), speed) << setpoint;
}

// A null thread is a permitted argument: running a command reports an error and posting returns
// false, so callers need no check of their own beforehand.
TEST(PendaroCommands, WithoutAThreadNothingRunsOrIsPosted) {
    PendaroReadValueCommand read(0x70058);
    EXPECT_EQ(read.Execute(nullptr), 1);
    EXPECT_EQ(read.DoExecute(nullptr), SPF::ErrNoComThread);
    EXPECT_FALSE(PostPendaroConnect(nullptr, "serial.drivesupport:COM1"));
    EXPECT_FALSE(RequestPendaroValue(nullptr, 0x20001));
    EXPECT_FALSE(PostPendaroSendSetpoint(nullptr, nullptr, 1.0));
    EXPECT_FALSE(PostPendaroStopScope(nullptr));
}

class PendaroCommandThread : public ThreadTest {};

TEST_F(PendaroCommandThread, ValueReadsAnswerByTheGroupOfTheirKey) {
    // The upper 16 bits of a key choose the group and the lower 16 the item in it. Drive info,
    // status and variables are read as whole blocks, so the reply carries the id of the block:
    // asking for 0x70101 is answered as 0x70058. In group 6 the item combines instance and
    // variable, 0x3F5 being 1013, which is instance 1 times 1000 plus variable 13.
    ASSERT_EQ(StartAndConnect(), 0);
    struct Case {
        uint32_t key;
        uint32_t replyId;
        int32_t result;
    } cases[] = {
        {0x10003, 0x10003, 0},        // group 1 other than the drive id: no call
        {0x10002, 0x10002, 0},        // the drive id
        {0x180000, 0x180000, 8},      // no such read
        {0x30001, 0x30001, 8},        // flags are read with the status
        {0x50037, 0x50000, 0},        // drive info
        {0x70101, 0x70058, 0},        // drive status
        {0x170003, 0x170000, 0},      // drive variables
        {0x20003, 0x20003, 0},        // parameter 3 of a variant-A drive
        {0x603F5, 0x603F5, 0},        // variable 13, instance 1
        {0x2004D, 0x2004D, 524},      // parameter 77 does not exist
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.key);
        const PendaroValueWxEvent* reply = Read(c.key);
        ASSERT_NE(reply, nullptr);
        EXPECT_EQ(reply->Record().id, c.replyId);
        EXPECT_EQ(reply->Record().result, c.result);
    }
    const PendaroValueWxEvent* info = Read(0x50000);
    ASSERT_NE(info, nullptr);
    // The data arrives as bytes with the low one first: 0xE9 | 0x03 << 8 is 1001.
    EXPECT_EQ(info->Record().data[0] | info->Record().data[1] << 8, 1001) << "drive info word 0";
}

TEST_F(PendaroCommandThread, WritesNeedAnIdentifiedDriveAndPersist) {
    // Without identification at connect the drive type stays unknown, which is the state in which
    // a write has to be refused.
    thread->SetIdentifyOnConnect(false);
    ASSERT_EQ(StartAndConnect("serial.drivesupport:COM3[2]"), 0);
    // The position is taken before posting, because the thread may answer before the wait begins.
    size_t from = replies.Count();
    ASSERT_TRUE(PostPendaroSetParameter(thread.get(), 0x20065, 17, &replies));
    auto* set = replies.WaitForType<PendaroParameterSetWxEvent>(EVT_PENDARO_PARAMETER_SET, kWaitMs, from);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->GetResult(), SPF::ErrSecondFamilyCommand1);
    // The refusal comes from the program itself, before any library call, so nothing was written
    // to the drive.
    EXPECT_EQ(CountCalls("WriteSingleParameterToDrive"), 0u);

    // Reading the drive id is what teaches the thread the drive type, and the same write succeeds
    // afterwards.
    const PendaroValueWxEvent* id = Read(0x10002);
    ASSERT_NE(id, nullptr);
    ASSERT_EQ(id->GetResult(), 0);
    EXPECT_TRUE(Pendaro::IsDriveTypeB(thread->GetDriveType()));
    // Parameter 101 of variant B: menu 1, number 1.
    from = replies.Count();
    ASSERT_TRUE(PostPendaroSetParameter(thread.get(), 0x20065, 17, &replies));
    set = replies.WaitForType<PendaroParameterSetWxEvent>(EVT_PENDARO_PARAMETER_SET, kWaitMs, from);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->GetResult(), 0);
    EXPECT_EQ(set->GetId32(), 0x20065u);
    // Reading back through the drive shows that the value was stored; the reply to the write only
    // says that it was accepted.
    const PendaroValueWxEvent* value = Read(0x20065);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(Word(value->Record(), 0), 17);

    from = replies.Count();
    ASSERT_TRUE(PostPendaroReadParameterList(thread.get(), &replies));
    auto* list = replies.WaitForType<PendaroValueListWxEvent>(EVT_PENDARO_VALUE_LIST, kWaitMs, from);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetResult(), 0);
    ASSERT_EQ(list->GetValues().size(), 248u);
    // The written parameter 101 sits at index 1 of the list, so the list read has to show the 17
    // as well.
    EXPECT_EQ(list->GetValues()[1], 17);
}

TEST_F(PendaroCommandThread, ARestoreIsFollowedByAResetOnlyWhenItSucceeded) {
    ASSERT_EQ(StartAndConnect(), 0);
    // The refused case must come first: calls are not cleared between the rounds, so the count of
    // resets goes from 0 to 1.
    for (bool refused : {true, false}) {
        SCOPED_TRACE(refused);
        SetFaults(refused ? "refuse-restore" : "");
        const size_t from = replies.Count();
        ASSERT_TRUE(PostPendaroRestoreDefaultParamSet(thread.get(), &replies));
        auto* reply = replies.WaitForType<PendaroRestoreDefaultParamSetReplyWxEvent>(
            EVT_PENDARO_RESTORE_DEFAULT_PARAM_SET_REPLY, kWaitMs, from);
        ASSERT_NE(reply, nullptr);
        EXPECT_EQ(reply->GetResult(), refused ? 596 : 0);
        // Counted as soon as the reply is in, so the reset has to be carried out before the
        // restore is answered.
        EXPECT_EQ(CountCalls("ResetDrive"), refused ? 0u : 1u);
    }
}

TEST_F(PendaroCommandThread, RunsTheDriveAtItsSetpointAndResetsIt) {
    ASSERT_EQ(StartAndConnect(), 0);
    size_t from = replies.Count();
    ASSERT_TRUE(PostPendaroSendSetpoint(thread.get(), &replies, 1234.9));
    ASSERT_TRUE(PostPendaroSendRemoteOnOff(thread.get(), true, &replies));
    ASSERT_NE(replies.WaitForType<PendaroSendRemoteOnOffReplyWxEvent>(EVT_PENDARO_SEND_REMOTE_ON_OFF_REPLY, kWaitMs,
                                                                       from),
              nullptr);
    // The setpoint was posted before the remote-on, whose reply is already here, so this one must
    // have arrived too and a wait of 0 is enough.
    auto* setpoint =
        replies.WaitForType<PendaroSendSetpointReplyWxEvent>(EVT_PENDARO_SEND_SETPOINT_REPLY, 0, from);
    ASSERT_NE(setpoint, nullptr);
    EXPECT_EQ(setpoint->GetResult(), 0);
    const PendaroValueWxEvent* status = Read(0x70058);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(Word(status->Record(), 0), 3) << "running";
    // The fraction of 1234.9 is cut off, not rounded, on the way to the drive.
    EXPECT_EQ(Word(status->Record(), 8), 1234);
    const PendaroValueWxEvent* variables = Read(0x170000);
    ASSERT_NE(variables, nullptr);
    EXPECT_EQ(Word(variables->Record(), 0), 206) << "the speed in tenths of hertz: 1234 / 6, rounded";

    from = replies.Count();
    ASSERT_TRUE(PostPendaroResetDrive(thread.get(), &replies));
    auto* reset = replies.WaitForType<PendaroResetDriveReplyWxEvent>(EVT_PENDARO_RESET_DRIVE_REPLY, kWaitMs, from);
    ASSERT_NE(reset, nullptr);
    EXPECT_EQ(reset->GetResult(), 0);
    status = Read(0x70058);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(Word(status->Record(), 0), 0) << "stopped";
}

// A newer setpoint takes the place of one still waiting, and the replaced command neither reaches
// the drive nor sends a reply. A caller must therefore not expect one reply for each setpoint it
// posts.
TEST_F(PendaroCommandThread, ASetpointStillQueuedIsReplacedByTheNextOne) {
    // Queued before the thread runs, so both wait together.
    ASSERT_TRUE(PostPendaroConnect(thread.get(), "serial.drivesupport:COM3[1]"));
    ASSERT_TRUE(PostPendaroSendSetpoint(thread.get(), &replies, 100.0));
    ASSERT_TRUE(PostPendaroSendSetpoint(thread.get(), &replies, 200.0));
    // The reset serves as an end mark: once it is answered, the commands queued before it are done
    // and the counts below are final.
    ASSERT_TRUE(PostPendaroResetDrive(thread.get(), &replies));
    ASSERT_EQ(thread->Start(), 0);
    ASSERT_NE(replies.WaitForType<PendaroResetDriveReplyWxEvent>(EVT_PENDARO_RESET_DRIVE_REPLY, kWaitMs), nullptr);
    EXPECT_EQ(CountCalls("SetDriveSpeedRef"), 1u);
    size_t setpoints = 0;
    for (size_t i = 0; i < replies.Count(); ++i)
        setpoints += replies.At(i)->GetEventType() == EVT_PENDARO_SEND_SETPOINT_REPLY;
    EXPECT_EQ(setpoints, 1u);
}

TEST_F(PendaroCommandThread, DisconnectAndUnknownScopeModeReply) {
    ASSERT_EQ(StartAndConnect(), 0);
    size_t from = sink.Count();
    // A mode the command does not know is still answered, with state 0 and result 0, so that
    // whoever waits for the event is not left hanging.
    ASSERT_TRUE(thread->AddCommand(new PendaroOscilloscopeCommand(2), 50));
    auto* scope = WaitFor<PendaroOscilloscopeWxEvent>(EVT_PENDARO_OSCILLOSCOPE, from);
    ASSERT_NE(scope, nullptr);
    EXPECT_EQ(scope->GetState(), 0);
    EXPECT_EQ(scope->GetResult(), 0);

    from = replies.Count();
    ASSERT_TRUE(PostPendaroDisconnect(thread.get(), &replies));
    auto* disconnect =
        replies.WaitForType<PendaroDisconnectInfoWxEvent>(EVT_PENDARO_DISCONNECT_INFO, kWaitMs, from);
    ASSERT_NE(disconnect, nullptr);
    EXPECT_EQ(disconnect->GetResult(), 0);
    // Disconnecting closes the link but leaves the thread object in place, so the state can still
    // be queried, and communication is disabled exactly once.
    EXPECT_FALSE(thread->GetConnection().connected);
    EXPECT_EQ(CountCalls("DisableCommunication"), 1u);
}

}  // namespace
