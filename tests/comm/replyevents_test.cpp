/*
 * Tests the reply events and the way a command posts them, without a drive. Events must survive
 * Clone with their fields intact, because wxWidgets queues a copy when an event is posted by
 * reference. The command tests call Execute directly with a communication thread that is never
 * started, so replies are in the sink by the time Execute returns and no wait is needed.
 */
#include "comm/replyevents.h"

#include "comm/commandprocessor.h"
#include "comm/comthread.h"
#include "replysink.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(ReplyEvents, ValueEventCloneCarriesTheWholeRecord) {
    KestroValueWxEvent event;
    // A new event already holds result 1, while a good read gives 0, so an event nobody filled in
    // does not look like a success.
    EXPECT_EQ(event.GetResult(), 1);
    EXPECT_EQ(event.GetId(), 0);
    // As 7 is odd, the low bytes of i * 7 run through all 256 values before they repeat, so a
    // shifted or cut copy is noticed.
    for (size_t i = 0; i < KestroValueRecord::kDataSize; ++i)
        event.GetData()[i] = static_cast<uint8_t>(i * 7);
    event.SetNativeId(0x30000);
    event.SetResult(4200);
    *event.GetFormatPtr() = 2;
    std::unique_ptr<wxEvent> clone(event.Clone());
    auto* copy = dynamic_cast<KestroValueWxEvent*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetEventType(), kestroEVT_VALUE);
    EXPECT_EQ(0, std::memcmp(copy->GetData(), event.GetData(), KestroValueRecord::kDataSize));
    EXPECT_EQ(copy->GetNativeId(), 0x30000u);
    EXPECT_EQ(copy->GetResult(), 4200);
    EXPECT_EQ(copy->GetFormat(), 2);
}

TEST(ReplyEvents, RecordClearKeepsTheDataButClearWholeDoesNot) {
    KestroValueRecord record;
    std::memset(record.data, 0xAB, sizeof record.data);
    record.nativeId = 5;
    record.result = 0;
    record.format = 2;
    // Clear zeroes only the first four data bytes, as byte 4 still holding 0xAB shows, and puts
    // the result back to 1. Code that reuses a record and needs the rest empty has to call
    // ClearWhole.
    record.Clear();
    EXPECT_EQ(record.data[0], 0);
    EXPECT_EQ(record.data[3], 0);
    EXPECT_EQ(record.data[4], 0xAB);
    EXPECT_EQ(record.nativeId, 0u);
    EXPECT_EQ(record.result, 1);
    EXPECT_EQ(record.format, 0);
    record.ClearWhole();
    EXPECT_EQ(record.data[KestroValueRecord::kDataSize - 1], 0);
}

TEST(ReplyEvents, ParameterSetConstructors) {
    KestroParameterSetWxEvent typed(3, kestroEVT_PARAMETER_SET, 7);
    EXPECT_EQ(typed.GetResult(), 1);
    EXPECT_EQ(typed.GetNativeId(), 0u);
    EXPECT_EQ(typed.GetKind(), 3);
    EXPECT_EQ(typed.GetId(), 7);
    // The constructor with one argument takes it as the result and sets the native id to 0xD0000
    // itself; the typed one above leaves the id at 0 and the result at 1.
    KestroParameterSetWxEvent stimulation(42);
    EXPECT_EQ(stimulation.GetResult(), 42);
    EXPECT_EQ(stimulation.GetNativeId(), 0xD0000u);
    EXPECT_EQ(stimulation.GetKind(), 0);
    std::unique_ptr<wxEvent> clone(stimulation.Clone());
    EXPECT_EQ(static_cast<KestroParameterSetWxEvent*>(clone.get())->GetNativeId(), 0xD0000u);
}

TEST(ReplyEvents, ResultEventsHaveTheirOwnTypesAndResultOneWhenTyped) {
    KestroErrorAckReplyWxEvent ack(5);
    KestroStopSelfComReplyWxEvent stop(6);
    // The types must differ, or a handler bound to one reply would also receive the other.
    EXPECT_NE(ack.GetEventType(), stop.GetEventType());
    EXPECT_EQ(ack.GetResult(), 5);
    KestroErrorAckReplyWxEvent typed(KestroErrorAckReplyWxEventType, 3);
    // The 3 passed after the type does not become the result, unlike the single argument of the
    // constructor used for ack.
    EXPECT_EQ(typed.GetResult(), 1);
    KestroOscilloscopeWxEvent scope(kestroEVT_OSCILLOSCOPE, 0);
    EXPECT_EQ(scope.GetState(), 0);
    KestroCommandReplyWxEvent reply(0, 17, 0x80);
    std::unique_ptr<wxEvent> clone(reply.Clone());
    auto* copy = static_cast<KestroCommandReplyWxEvent*>(clone.get());
    EXPECT_EQ(copy->GetTag(), 17);
    EXPECT_EQ(copy->GetCode(), 0x80);
}

TEST(ReplyEvents, ConnectInfoHasItsClassName) {
    KestroConnectInfoWxEvent event(3);
    // Without class information of its own the event would report the name of its base class.
    EXPECT_STREQ(event.GetClassInfo()->GetClassName(), L"KestroConnectInfoWxEvent");
    EXPECT_TRUE(event.IsKindOf(wxCLASSINFO(wxCommandEvent)));
    std::unique_ptr<wxEvent> clone(event.Clone());
    EXPECT_EQ(static_cast<KestroConnectInfoWxEvent*>(clone.get())->GetResult(), 3);
}

class EchoCommand : public KestroCommandProcessor {
public:
    using KestroCommandProcessor::KestroCommandProcessor;
    int32_t DoExecute(KestroComThread* thread) override {
        if (!thread)
            return SPF::ErrNoComThread;
        // The event lives on the stack while the sink deletes what it is given, so what reaches
        // the sink has to be a heap copy.
        KestroErrorAckReplyWxEvent event(0);
        PostReply(thread, event);
        return 0;
    }
};

TEST(Commands, WithoutAThreadNothingIsDoneOrPosted) {
    commtest::ReplySink sink;
    EchoCommand command(&sink);
    EXPECT_EQ(command.Execute(nullptr), 1);
    EXPECT_EQ(command.GetResult(), 1);
    // DoExecute is also called directly, as the null check in it is separate from the one that
    // makes Execute answer 1.
    EXPECT_EQ(command.DoExecute(nullptr), SPF::ErrNoComThread);
    KestroCommandProcessor plain;
    EXPECT_EQ(plain.Execute(nullptr), 1);
    EXPECT_EQ(sink.Count(), 0u);
    EXPECT_NE(command.GetId(), plain.GetId());
}

TEST(Commands, ReplyGoesToOwnHandlerElseTheDefaultElseIsDropped) {
    commtest::ReplySink own;
    commtest::ReplySink fallback;
    KestroComThread thread;
    EchoCommand withHandler(&own);
    EchoCommand withoutHandler;
    EXPECT_EQ(withoutHandler.Execute(&thread), 0);  // no default handler: dropped
    thread.ExchangeDefaultReplyHandler(&fallback);
    EXPECT_EQ(withHandler.Execute(&thread), 0);
    EXPECT_EQ(withoutHandler.Execute(&thread), 0);
    EXPECT_EQ(own.Count(), 1u);
    // One and not two: the reply dropped before the default handler was set is not kept and
    // delivered later.
    EXPECT_EQ(fallback.Count(), 1u);
    // Takes the default handler back before the sinks go. They are declared ahead of the thread
    // and so outlive it as well.
    thread.ExchangeDefaultReplyHandler(nullptr);
}

}  // namespace
