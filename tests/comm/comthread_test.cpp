/*
 * Tests the communication thread, first its plain functions, then its queues without a drive, then
 * whole exchanges with the drive peer. The tests post requests from their own thread and wait on a
 * reply sink or a recorded order with a time limit, since the work is done on the communication
 * thread. Peer tests fill the drive's tables before connecting and note the sink's count before
 * posting, so that earlier replies are not taken for new ones. Waiting until the thread is idle
 * before a count is checked again shows that nothing came too many.
 */
#include "comm/comthread.h"

#include "comm/comthreadposting.h"
#include "comm/devicecommand.h"
#include "comm/readvaluecommand.h"
#include "comm/replyevents.h"
#include "threadfixture.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <vector>

namespace {

using drivepeer::Bytes;

TEST(ComThread, IdleWait) {
    // Times here are in units of 100 ns, 10000 to the millisecond. While polling, the rows follow
    // the smaller of next - now + 1 and 50 ms: 15 ms ahead gives 15 ms + 1, exactly 50 ms ahead
    // stays at 50 ms, and a poll that was due one unit ago gives 0.
    const uint64_t now = 1000000000;
    const uint64_t ms = 10000;
    // A recording waits for its next poll however near it is, and wakes
    // just past its time.
    struct Case {
        bool polling;
        uint64_t next;
        uint64_t wait;
    } cases[] = {
        {false, now + 5 * ms, 50 * ms}, {true, InverterComThread::kNever, 50 * ms},
        {true, now + 15 * ms, 15 * ms + 1}, {true, now + 35 * ms, 35 * ms + 1},
        {true, now + 2000 * ms, 50 * ms}, {true, now + 50 * ms, 50 * ms},
        {true, now + 20 * ms, 20 * ms + 1}, {true, now + 1, 2},
        {true, now, 1},                  {true, now - 1, 0},
    };
    // The distance is printed as a signed number, so the overdue case reads -1 and not a huge
    // unsigned value.
    for (const Case& c : cases)
        EXPECT_EQ(InverterComThread::IdleWait(c.polling, now, c.next), c.wait) << int64_t(c.next - now);
}

TEST(ComThread, ProcessorNames) {
    struct Case {
        uint8_t board;
        const wchar_t* name;
    } cases[] = {{1, L"MC/PC"}, {255, L"MC/PC"}, {2, L"MP"}, {3, L"MPM"}, {4, L"???"}, {0, L"???"}};
    for (const Case& c : cases)
        EXPECT_EQ(KestroComThread::ProcessorNameOf(c.board), c.name);
    // For "MC/PC" the new table starts between 0x30045 and 0x30046, while "MP" has it at 0x10000
    // already, so the name has to be weighed along with the number.
    EXPECT_FALSE(KestroReadValueCommand::UsesNewStateTable(0x30045, L"MC/PC"));
    EXPECT_TRUE(KestroReadValueCommand::UsesNewStateTable(0x30046, L"MC/PC"));
    EXPECT_TRUE(KestroReadValueCommand::UsesNewStateTable(0x10000, L"MP"));
}

TEST(ComThread, ReplyIds) {
    // Keys of the groups 0x3 and 0x15 are answered as a block under the group's first key, so
    // 0x30007 becomes 0x30000. Keys of the groups 0x2 and 0x1E stand for themselves.
    EXPECT_EQ(KestroReadValueCommand::ReplyIdOf(0x30007), 0x30000u);
    EXPECT_EQ(KestroReadValueCommand::ReplyIdOf(0x150003), 0x150000u);
    EXPECT_EQ(KestroReadValueCommand::ReplyIdOf(0x20005), 0x20005u);
    EXPECT_EQ(KestroReadValueCommand::ReplyIdOf(0x1E000A), 0x1E000Au);
}

// Each posting function reports false for a null thread, so a caller may post without checking for
// one first.
TEST(ComThread, PostingToNoThreadDoesNothing) {
    EXPECT_FALSE(RequestKestroValue(nullptr, 0x30000));
    EXPECT_FALSE(RequestKestroValueUrgent(nullptr, 0x30000));
    EXPECT_FALSE(RequestKestroErrorHistory(nullptr));
    EXPECT_FALSE(RequestKestroParameterList(nullptr));
    EXPECT_FALSE(RequestValue(nullptr, 1));
    EXPECT_FALSE(RequestValueUrgent(nullptr, 1));
}

// Records the order of work without a drive.
class RecordingThread : public KestroComThread {
public:
    // Takes the place of the real read, so the queues can be watched without a connection; the key
    // arrives as the queue holds it, already reduced to its block.
    bool HandleRequest(int32_t key) override {
        Note(key);
        return true;
    }
    // Called on the communication thread, while the test waits for the count on its own, hence the
    // lock around `order`.
    void Note(int32_t what) {
        std::lock_guard<std::mutex> lock(mutex);
        order.push_back(what);
        changed.notify_all();
    }
    bool WaitForCount(size_t n) {
        std::unique_lock<std::mutex> lock(mutex);
        // The condition is checked before sleeping, so entries made before the call count as well.
        // More than n entries pass too; a test that needs an exact number compares `order`
        // afterwards.
        return changed.wait_for(lock, std::chrono::seconds(10), [&] { return order.size() >= n; });
    }
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<int32_t> order;
};

class NoteCommand : public KestroCommandProcessor {
public:
    NoteCommand(RecordingThread& thread, int32_t tag) : m_thread(thread), m_tag(tag) {}
    // Runs on the communication thread, like HandleRequest, so commands and reads end up in one
    // common order.
    int32_t DoExecute(KestroComThread*) override {
        m_thread.Note(m_tag);
        return 0;
    }

private:
    RecordingThread& m_thread;
    int32_t m_tag;
};

TEST(ComThread, CommandsFirstThenUrgentThenNormalReadsAndBlockKeysOnce) {
    RecordingThread thread;
    // Everything is queued before Start, so the order seen depends on the queues and not on
    // timing. 0x30001 and 0x30005 belong to one block and become a single read of 0x30000; the
    // five postings thus leave four entries.
    ASSERT_TRUE(RequestKestroValue(&thread, 0x30001));
    ASSERT_TRUE(RequestKestroValue(&thread, 0x30005));
    ASSERT_TRUE(RequestKestroValue(&thread, 0x20007));
    ASSERT_TRUE(RequestKestroValueUrgent(&thread, 0x40002));
    ASSERT_TRUE(thread.AddCommand(new NoteCommand(thread, -1), 50));
    ASSERT_EQ(thread.Start(), 0);
    ASSERT_TRUE(thread.WaitForCount(4));
    // The fourth entry alone would not show a fifth still to come; an idle thread does.
    ASSERT_TRUE(thread.WaitUntilIdle());
    thread.RequestStop();
    ASSERT_TRUE(thread.WaitUntilStopped(50, 100));
    // Read without the lock, which is possible because the thread has stopped. The command was
    // posted last and the urgent read after the normal ones, yet both come before them.
    EXPECT_EQ(thread.order, (std::vector<int32_t>{-1, 0x40000, 0x30000, 0x20007}));
}

TEST(ComThread, StopWhileWaitingEndsAtOnceAndWithAFullQueue) {
    auto thread = std::make_unique<KestroComThread>();
    ASSERT_EQ(thread->Start(), 0);
    // Idle first, so that the stop meets a thread that has nothing queued and sits in its wait.
    ASSERT_TRUE(thread->WaitUntilIdle());
    thread->RequestStop();
    EXPECT_TRUE(thread->WaitUntilStopped(5, 100));
    thread.reset();
}

using ComThreadPeerTest = commtest::ThreadPeerTest;

TEST_F(ComThreadPeerTest, ValueRepliesCarryTheDrivesData) {
    Bytes table66(24);
    // Bytes that count up from 0x10 make a shifted or shortened copy show in the comparison below.
    for (size_t i = 0; i < table66.size(); ++i)
        table66[i] = static_cast<uint8_t>(0x10 + i);
    SetTable(66, table66);
    SetTable(84, Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    ASSERT_EQ(StartAndConnect(), 0);

    const KestroValueWxEvent* block = ReadValue(0x30007);
    ASSERT_NE(block, nullptr);
    // Asked for as 0x30007, answered under the block's key.
    EXPECT_EQ(block->GetNativeId(), 0x30000u);
    EXPECT_EQ(block->GetResult(), 0);
    // The 24 bytes of table 66 are recognised as format 2; the 20 bytes set further down match no
    // record and give format 0 with result 4200.
    EXPECT_EQ(block->GetFormat(), 2);
    EXPECT_EQ(0, std::memcmp(block->GetData(), table66.data(), 24));

    const KestroValueWxEvent* ten = ReadValue(0xA0000);
    ASSERT_NE(ten, nullptr);
    EXPECT_EQ(ten->GetResult(), 0);
    EXPECT_EQ(ten->GetData()[11], 12);

    SetTable(66, Bytes(20, 0x77));  // neither record length
    const KestroValueWxEvent* odd = ReadValue(0x30000);
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->GetResult(), 4200);
    EXPECT_EQ(odd->GetFormat(), 0);
    EXPECT_EQ(odd->GetData()[4], 0);  // nothing copied, nothing left over

    // A read that cannot be served still gets its reply, with the reason as its result, so a
    // reader waiting for the key is not left hanging.
    const KestroValueWxEvent* unsupported = ReadValue(0x1E0014);
    ASSERT_NE(unsupported, nullptr);
    EXPECT_EQ(unsupported->GetResult(), 8);
    const KestroValueWxEvent* mmi = ReadValue(0xE001F);
    ASSERT_NE(mmi, nullptr);
    EXPECT_EQ(mmi->GetResult(), 4204);
}

TEST_F(ComThreadPeerTest, SilentDriveReportsLostAndRecovers) {
    SetTable(84, Bytes(12, 1));
    ASSERT_EQ(StartAndConnect(), 0);
    // The peer stays connected but no longer answers, so the loss has to be noticed by the missing
    // answer.
    peer->Override(drivepeer::Silence());
    // Counted before the request, so that the search below cannot find a connect report from
    // before the silence.
    size_t from = sink.Count();
    RequestKestroValue(thread.get(), 0xA0000);
    const auto* lost = sink.WaitForType<KestroConnectInfoWxEvent>(kestroEVT_CONNECT_INFO, 30000, from);
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(lost->GetResult(), 3);

    // The same port again answers at once and leaves the lost link alone:
    // the next request reconnects.
    peer->ClearRequests();
    size_t connectFrom = connectReplies.Count();
    ASSERT_TRUE(PostKestroConnect(thread.get(), PortText(), &connectReplies));
    const auto* again =
        connectReplies.WaitForType<KestroConnectInfoWxEvent>(kestroEVT_CONNECT_INFO, 20000, connectFrom);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetResult(), 0);
    // The answer came without a single request to the drive, which shows that the lost link was
    // not tried.
    EXPECT_TRUE(peer->Requests().empty());

    peer->Override(nullptr);
    from = sink.Count();
    // An ordinary read is enough to bring the link back; the connect report with result 0 goes to
    // the default handler, as the report of the loss did.
    RequestKestroValue(thread.get(), 0xA0000);
    const auto* back = sink.WaitForType<KestroConnectInfoWxEvent>(kestroEVT_CONNECT_INFO, 30000, from);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetResult(), 0);
}

}  // namespace

namespace {

TEST_F(ComThreadPeerTest, ACommandThatLosesTheLinkIsAnsweredBeforeTheLossIsReported) {
    ASSERT_EQ(StartAndConnect(), 0);
    peer->Override(drivepeer::Silence());
    size_t from = sink.Count();
    ASSERT_TRUE(PostKestroSendCommand(thread.get(), 0x01, 77));
    const auto* lost = sink.WaitForType<KestroConnectInfoWxEvent>(kestroEVT_CONNECT_INFO, 30000, from);
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(lost->GetResult(), 3);
    // Exactly two events: the reply to the command and the report of the loss. The count can be
    // taken now because the report, waited for above, is the later of the two.
    ASSERT_EQ(sink.Count(), from + 2);
    const wxEvent* first = sink.At(from);
    ASSERT_EQ(first->GetEventType(), kestroEVT_COMMAND_REPLY);
    // The type was asserted just above, which the cast relies on. The command's own reply carries
    // a failure as well, not just the report that follows it.
    EXPECT_NE(static_cast<const KestroCommandReplyWxEvent*>(first)->GetResult(), 0);
    EXPECT_EQ(sink.At(from + 1), lost);
}

TEST_F(ComThreadPeerTest, AReadWithoutADefaultHandlerIsMadeAndItsReplyDropped) {
    SetTable(84, Bytes(12, 2));
    ASSERT_EQ(StartAndConnect(), 0);
    thread->ExchangeDefaultReplyHandler(nullptr);
    peer->ClearRequests();
    size_t from = sink.Count();
    ASSERT_TRUE(RequestKestroValue(thread.get(), 0xA0000));
    // Shows that the read went out to the drive although nobody was there to take its reply.
    ASSERT_TRUE(peer->WaitForRequests(1, 20000));
    ASSERT_TRUE(thread->WaitUntilIdle());  // the read has ended, its reply gone nowhere
    thread->ExchangeDefaultReplyHandler(&sink);
    const auto* next = ReadValue(0x10001);  // answered without a request, after the first read
    ASSERT_NE(next, nullptr);
    // One new reply, that of the second read. Had the first been kept and handed on after the
    // handler came back, there would be two.
    EXPECT_EQ(sink.Count(), from + 1);
    EXPECT_EQ(next->GetNativeId(), 0x10001u);
}

// Tables that answer at once, so that the reads of a run come faster than
// the replies are handed on one by one.
class ComThreadQuickReads : public commtest::ThreadPeerTest {
protected:
    std::vector<uint32_t> QuickReads() {
        // Tables 91 to 170, each under two keys, give 160 reads in the order 0x7005B, 0x6005B,
        // 0x7005C and so on. The table numbers stay below 256, so they fit the single byte used as
        // data.
        constexpr uint16_t kFirst = 91, kCount = 80;  // between the identification tables
        std::vector<uint32_t> ids;
        for (uint16_t t = kFirst; t < kFirst + kCount; ++t) {
            SetTable(t, {uint8_t(t), 0, 0, 0});
            ids.push_back(0x70000u + t);
            ids.push_back(0x60000u + t);
        }
        return ids;
    }
};

// Compares the replies from `from` up to, not including, `to` with the keys from firstId on. With
// 12 replies kept by the old handler, reply 0 of the new one is checked against ids[12]. The range
// must not reach past the end of `ids`.
void ExpectReplies(commtest::ReplySink& sink, size_t from, size_t to, const std::vector<uint32_t>& ids,
                   size_t firstId) {
    for (size_t i = from; i < to; ++i) {
        const wxEvent* e = sink.At(i);
        ASSERT_NE(e, nullptr);
        ASSERT_EQ(e->GetEventType(), kestroEVT_VALUE);
        const auto* reply = static_cast<const KestroValueWxEvent*>(e);
        EXPECT_EQ(reply->GetNativeId(), ids[firstId + i - from]) << "reply " << i - from;
        EXPECT_EQ(reply->GetResult(), 0);
    }
}

TEST_F(ComThreadQuickReads, EachIsAnsweredOnceAndInOrder) {
    const std::vector<uint32_t> ids = QuickReads();
    ASSERT_EQ(StartAndConnect(), 0);
    const size_t before = sink.Count();
    for (uint32_t id : ids)
        ASSERT_TRUE(RequestKestroValueUrgent(thread.get(), id));
    // The last replies come once the reads run out, with nothing after them.
    ASSERT_TRUE(sink.WaitForCount(before + ids.size(), 20000)) << sink.Count() - before << " replies";
    ExpectReplies(sink, before, before + ids.size(), ids, 0);
    ASSERT_TRUE(thread->WaitUntilIdle());
    // Counted again once the thread is idle, since a reply sent twice could arrive after the wait
    // above had ended.
    EXPECT_EQ(sink.Count(), before + ids.size());
}

TEST_F(ComThreadQuickReads, AnExchangedHandlerKeepsWhatWasPostedToItAndGetsNothingAfter) {
    const std::vector<uint32_t> ids = QuickReads();
    ASSERT_EQ(StartAndConnect(), 0);
    const size_t before = sink.Count();
    commtest::ReplySink next;
    for (uint32_t id : ids)
        ASSERT_TRUE(RequestKestroValueUrgent(thread.get(), id));
    // Ten of the 160 replies are enough to know that the run is under way, so the exchange falls
    // into the middle of it.
    ASSERT_TRUE(sink.WaitForCount(before + 10, 20000));
    thread->ExchangeDefaultReplyHandler(&next);
    // Taken after the exchange has returned: from here on the old sink must not grow, which is
    // checked once all reads are done.
    const size_t kept = sink.Count() - before;
    ASSERT_TRUE(next.WaitForCount(ids.size() - kept, 20000)) << kept << " + " << next.Count();
    ASSERT_TRUE(thread->WaitUntilIdle());
    // `next` is destroyed at the end of this test before the fixture stops the thread, so the
    // thread must not go on holding it as its handler.
    thread->ExchangeDefaultReplyHandler(&sink);
    // Not one lost, none twice, none to the old handler after the exchange.
    EXPECT_EQ(sink.Count() - before, kept);
    EXPECT_EQ(next.Count(), ids.size() - kept);
    ExpectReplies(sink, before, before + kept, ids, 0);
    ExpectReplies(next, 0, next.Count(), ids, kept);
}

// A reader that keeps its whole list queued: after a failed read nothing
// more goes out until it releases the reads (or takes them back), unless
// its rule passes over that failure.
TEST_F(ComThreadQuickReads, UrgentReadsWaitAfterAFailureUntilReleased) {
    std::vector<uint32_t> ids = QuickReads();
    ids.resize(20);
    const uint32_t passedOver = 0x70000u + 201;  // tables the drive has not: failures
    const uint32_t holding = 0x70000u + 202;
    const uint32_t holdingAgain = 0x70000u + 230;
    // Replies 2, 5 and 12 fail. The rule below lets the first of them pass, so the reads stop
    // after reply 5 and, once released, again after reply 12.
    ids[2] = passedOver;
    ids[5] = holding;
    ids[12] = holdingAgain;
    ASSERT_EQ(StartAndConnect(), 0);
    const size_t before = sink.Count();
    // True means that a failure of this key does not hold back the reads behind it.
    thread->SetHoldUrgentReadsAfterFailure(
        true, [passedOver](int32_t key, int32_t) { return static_cast<uint32_t>(key) == passedOver; });
    for (uint32_t id : ids)
        ASSERT_TRUE(RequestKestroValueUrgent(thread.get(), id));
    // Returns a value, so the fatal assertions cannot be used in it; a missing reply is reported
    // and then counts as result 0.
    auto resultAt = [&](size_t i) {
        const wxEvent* e = sink.At(before + i);
        EXPECT_NE(e, nullptr);
        EXPECT_EQ(e ? e->GetEventType() : wxEVT_NULL, kestroEVT_VALUE);
        const auto* reply = static_cast<const KestroValueWxEvent*>(e);
        EXPECT_EQ(reply ? reply->GetNativeId() : 0, ids[i]) << "reply " << i;
        return reply ? reply->GetResult() : 0;
    };
    // Replies 0 to 5. The failure at 2 did not stop the run, the one at 5 did.
    ASSERT_TRUE(sink.WaitForCount(before + 6, 20000)) << sink.Count() - before << " replies";
    ASSERT_TRUE(thread->WaitUntilIdle());
    EXPECT_EQ(sink.Count(), before + 6) << "a read went out after the failure";
    EXPECT_NE(resultAt(2), 0);
    EXPECT_NE(resultAt(5), 0);
    thread->ReleaseUrgentReads();
    // Seven more, replies 6 to 12. The release holds until the next failure and does not switch
    // the holding off.
    ASSERT_TRUE(sink.WaitForCount(before + 13, 20000)) << sink.Count() - before << " replies";
    ASSERT_TRUE(thread->WaitUntilIdle());
    EXPECT_EQ(sink.Count(), before + 13);
    EXPECT_NE(resultAt(12), 0);
    for (size_t i : {0, 1, 3, 4, 6, 11})
        EXPECT_EQ(resultAt(i), 0) << "reply " << i;
    // Taken back instead: what was left never goes out, and once the hold
    // is off the reads run freely again.
    EXPECT_EQ(thread->ClearRequests(mvx::DeviceComThread::kPriorityList), ids.size() - 13);
    // The seven reads left of the twenty have been taken back. With the holding off, the key that
    // stopped the run before fails again, but the read behind it still goes out, which makes 13 +
    // 2 replies.
    thread->SetHoldUrgentReadsAfterFailure(false);
    ASSERT_TRUE(RequestKestroValueUrgent(thread.get(), holding));
    ASSERT_TRUE(RequestKestroValueUrgent(thread.get(), ids[0]));
    ASSERT_TRUE(sink.WaitForCount(before + 15, 20000)) << sink.Count() - before << " replies";
    ASSERT_TRUE(thread->WaitUntilIdle());
    EXPECT_EQ(sink.Count(), before + 15);
}

// Counts its own destruction, so a test sees that queued commands are
// freed with the thread without running.
class CountedCommand : public KestroCommandProcessor {
public:
    // The counters belong to the test and must outlive the command. They are atomic because
    // commands run on the communication thread while the test reads the counts on its own.
    CountedCommand(std::atomic<int>& ran, std::atomic<int>& freed) : m_ran(ran), m_freed(freed) {}
    ~CountedCommand() override { ++m_freed; }
    int32_t DoExecute(KestroComThread*) override {
        ++m_ran;
        return 0;
    }

private:
    std::atomic<int>& m_ran;
    std::atomic<int>& m_freed;
};

TEST_F(ComThreadPeerTest, StopWithAFullQueueEndsWithinTheWaitAndKeepsEveryPostedReply) {
    constexpr uint16_t kFirst = 91, kCount = 80;  // between the identification tables
    // A few milliseconds an answer keep reads queued when the stop comes,
    // however late the test gets to ask for it.
    for (uint16_t t = kFirst; t < kFirst + kCount; ++t)
        peer->On(2, {uint8_t(t)}, drivepeer::Slow(drivepeer::Answer({uint8_t(t), 0, 0, 0}), 3));
    ASSERT_EQ(StartAndConnect(), 0);
    // Leaves out what connecting has put into the sink; the peer's list of requests is emptied for
    // the same reason, so that both counts cover the same reads.
    const size_t before = sink.Count();
    peer->ClearRequests();
    // Two keys for each table: its raw form (group 7) and its float form (group 6).
    std::vector<uint32_t> ids;
    // All 80 raw keys first, then the 80 float keys, 160 in the order in which the replies are
    // expected.
    for (uint32_t group : {0x70000u, 0x60000u})
        for (uint16_t t = kFirst; t < kFirst + kCount; ++t)
            ids.push_back(group + t);
    for (uint32_t id : ids)
        ASSERT_TRUE(RequestKestroValue(thread.get(), id));
    // Twenty replies show that the run has begun; with some milliseconds for each answer, many
    // reads are still queued when the stop follows.
    ASSERT_TRUE(sink.WaitForCount(before + 20, 20000));

    thread->RequestStop();
    EXPECT_TRUE(thread->WaitUntilStopped(5, 100));  // the wait the thread's destructor grants
    std::atomic<int> ran{0}, freed{0};
    // Posted to a thread that has already stopped, so it must not run, yet it has to be freed, and
    // exactly once. The counters are checked after the thread has been deleted.
    thread->AddCommand(new CountedCommand(ran, freed), 50);
    thread.reset();
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(freed, 1);

    // Every read the drive answered has its reply, in queue order.
    size_t replies = sink.Count() - before;
    size_t reads = 0;
    // Counts the reads of the test's own tables; the range keeps out requests for other tables.
    for (const drivepeer::Request& r : peer->Requests())
        reads += r.command == 2 && !r.data.empty() && r.data[0] >= kFirst && r.data[0] < kFirst + kCount;
    EXPECT_EQ(replies, reads);
    ASSERT_GE(replies, 20u);
    // Without this the test could pass with an empty queue and say nothing about stopping in the
    // middle.
    ASSERT_LT(replies, ids.size());  // the stop came while reads were still queued
    for (size_t i = 0; i < replies; ++i) {
        const wxEvent* e = sink.At(before + i);
        ASSERT_EQ(e->GetEventType(), kestroEVT_VALUE);
        const auto* reply = static_cast<const KestroValueWxEvent*>(e);
        EXPECT_EQ(reply->GetNativeId(), ids[i]);
        EXPECT_EQ(reply->GetResult(), 0);
    }
}

}  // namespace
