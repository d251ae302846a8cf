/*
 * Tests two guarded queues: one that owns heap-allocated commands and one that holds each number
 * at most once. The commands count their live instances and log their runs, which makes deletion,
 * order and ownership visible from outside. Draining helpers empty a queue to compare its whole
 * content in order. For the locking tests a second thread holds a queue's guard while the
 * operations run on the test thread, and each must give its failure result without changing the
 * queue.
 */
#include "files/commandqueue.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "files/timedlock.h"
#include "threadtest.h"

namespace {

// Tests compare this with a value read earlier, not with zero, so commands left alive elsewhere do
// not disturb them.
std::atomic<int> g_alive{0};

// Commands that say who they are and count their lives, so that the tests
// see which one was deleted.
class NamedCommand : public mvx::ThreadCommandProcessor {
public:
    // The log is not owned and may be null; it has to outlive a command that is still to be
    // executed.
    explicit NamedCommand(std::string name, std::vector<std::string>* ran = nullptr)
        : m_name(std::move(name)), m_ran(ran) {
        ++g_alive;
    }
    ~NamedCommand() override { --g_alive; }
    int32_t Execute(mvx::DeviceComThread*) override {
        if (m_ran)
            m_ran->push_back(m_name);
        return 0;
    }
    const std::string& Name() const { return m_name; }

private:
    std::string m_name;
    std::vector<std::string>* m_ran;
};
// Adds no behaviour: it and DerivedCommand exist only as distinct dynamic types for the
// ReplaceSameType test.
class OtherCommand : public NamedCommand {
public:
    using NamedCommand::NamedCommand;
};
class DerivedCommand : public NamedCommand {
public:
    using NamedCommand::NamedCommand;
};

// Queues whose guard a test can hold from another thread.
struct HeldCommandQueue : mvx::CommandQueue {
    mvx::TimedMutex& Guard() { return m_guard; }
};
struct HeldIdQueue : mvx::IdQueue {
    mvx::TimedMutex& Guard() { return m_guard; }
};

// A popped command belongs to the caller, so each one is deleted after its name is copied. The
// static_cast is valid only while every queued command is a NamedCommand. A null result ends the
// loop, whether the queue is empty or its guard could not be taken.
std::vector<std::string> Drain(mvx::CommandQueue& queue) {
    std::vector<std::string> names;
    while (mvx::ThreadCommandProcessor* command = queue.PopFront(10)) {
        names.push_back(static_cast<NamedCommand*>(command)->Name());
        delete command;
    }
    return names;
}

std::vector<int32_t> Drain(mvx::IdQueue& queue) {
    std::vector<int32_t> ids;
    // The bool result ends the loop, not the value, so 0 and negative ids are drained like others.
    for (int32_t id = 0; queue.PopFront(id);)
        ids.push_back(id);
    return ids;
}

// Holds `guard` on another thread while `probe` runs on this one, and
// tells whether `probe` came back while the guard was still held: an
// operation that blocked would only return after the release.
bool ReturnsWhileHeld(mvx::TimedMutex& guard, const std::function<void()>& probe) {
    threadtest::Latch held, release;
    std::atomic<bool> released{false};
    std::thread holder([&] {
        mvx::TimedLock lock(&guard, 1000);
        held.Open();
        release.Wait();
        // Set while the lock is still in scope: a probe that got the guard only after this thread
        // let go would find the flag true.
        released = true;
    });
    // Without this wait the probe could run before the holder has the guard and succeed for the
    // wrong reason.
    EXPECT_TRUE(held.Wait());
    probe();
    // Read before release.Open(); afterwards the holder could set the flag first and a prompt
    // probe would look late.
    const bool inTime = !released;
    release.Open();
    holder.join();
    return inTime;
}

}  // namespace

TEST(CommandQueue, FirstInFirstOutAndPushFrontJumpsTheQueue) {
    mvx::CommandQueue queue;
    EXPECT_TRUE(queue.IsEmpty(10));
    EXPECT_EQ(queue.PopFront(10), nullptr);
    ASSERT_TRUE(queue.PushBack(new NamedCommand("A"), 10));
    ASSERT_TRUE(queue.PushBack(new NamedCommand("B"), 10));
    ASSERT_TRUE(queue.PushFront(new NamedCommand("C"), 10));
    EXPECT_FALSE(queue.IsEmpty(10));
    EXPECT_EQ(Drain(queue), (std::vector<std::string>{"C", "A", "B"}));
    // A null command is refused and leaves nothing behind, so null from PopFront never stands for
    // a queued entry.
    EXPECT_FALSE(queue.PushBack(nullptr, 10));
    EXPECT_TRUE(queue.IsEmpty(10));
}

TEST(CommandQueue, ClearAndDestructionDeleteQueuedCommands) {
    const int before = g_alive;
    {
        mvx::CommandQueue queue;
        queue.PushBack(new NamedCommand("A"), 10);
        queue.PushBack(new NamedCommand("B"), 10);
        EXPECT_TRUE(queue.Clear(10));
        EXPECT_EQ(g_alive, before);
        // Left in the queue on purpose, so that the destructor has a command to delete at the end
        // of the block.
        queue.PushBack(new NamedCommand("C"), 10);
        EXPECT_EQ(g_alive, before + 1);
    }
    EXPECT_EQ(g_alive, before);
}

TEST(CommandQueue, ExecuteNextRunsAndDeletes) {
    // Declared before the queue and so destroyed after it, which keeps the log valid for queued
    // commands.
    std::vector<std::string> ran;
    mvx::CommandQueue queue;
    EXPECT_FALSE(queue.ExecuteNext(nullptr, 10));
    queue.PushBack(new NamedCommand("A", &ran), 10);
    // Counted with the command already queued; one less after the call shows that ExecuteNext
    // deleted it.
    const int alive = g_alive;
    EXPECT_TRUE(queue.ExecuteNext(nullptr, 10));
    EXPECT_EQ(ran, std::vector<std::string>{"A"});
    EXPECT_EQ(g_alive, alive - 1);
    EXPECT_TRUE(queue.IsEmpty(10));
}

TEST(CommandQueue, ReplaceSameTypeTakesTheOldestOfExactlyThatClass) {
    mvx::CommandQueue queue;
    // The queue takes ownership only when the replacement succeeds, so the unique_ptr keeps the
    // command during a call expected to fail.
    auto spare = std::make_unique<NamedCommand>("new");
    EXPECT_FALSE(queue.ReplaceSameType(spare.get()));  // empty: still ours

    // Stands in front of A1 and is a NamedCommand too: a match that accepted derived classes would
    // replace it instead.
    queue.PushBack(new DerivedCommand("derived"), 10);
    queue.PushBack(new NamedCommand("A1"), 10);
    queue.PushBack(new OtherCommand("other"), 10);
    queue.PushBack(new NamedCommand("A2"), 10);
    const int alive = g_alive;
    // The new command takes the place of A1 rather than going to the end, which gives derived,
    // new, other, A2.
    EXPECT_TRUE(queue.ReplaceSameType(spare.release()));
    EXPECT_EQ(g_alive, alive - 1);  // A1 deleted
    // A base-class command matches no derived one, and the other way round.
    mvx::CommandQueue onlyDerived;
    onlyDerived.PushBack(new DerivedCommand("d"), 10);
    auto plain = std::make_unique<NamedCommand>("plain");
    EXPECT_FALSE(onlyDerived.ReplaceSameType(plain.get()));
    EXPECT_EQ(Drain(queue), (std::vector<std::string>{"derived", "new", "other", "A2"}));
}

TEST(IdQueue, EachIdAtMostOnceInOrder) {
    mvx::IdQueue queue;
    EXPECT_TRUE(queue.PushBackUnique(3, 10));
    EXPECT_TRUE(queue.PushBackUnique(4, 10));
    EXPECT_TRUE(queue.PushBackUnique(3, 10));  // already there: true, unchanged
    EXPECT_TRUE(queue.PushFrontUnique(4, 10)); // keeps its place
    EXPECT_TRUE(queue.PushFrontUnique(1, 10));
    EXPECT_TRUE(queue.Contains(4, 10));
    EXPECT_FALSE(queue.Contains(2, 10));
    // The first 5 and the 6 are added; the second 5 and the 3 are already queued. The result
    // counts only additions, hence 2.
    EXPECT_EQ(queue.PushBackUniqueAll({5, 5, 6, 3}, 10), 2);
    EXPECT_EQ(Drain(queue), (std::vector<int32_t>{1, 3, 4, 5, 6}));
    int32_t id = 77;
    EXPECT_FALSE(queue.PopFront(id));
    // A failed pop leaves the caller's variable as it was.
    EXPECT_EQ(id, 77);
    queue.PushBackUnique(8, 10);
    EXPECT_TRUE(queue.Clear());
    EXPECT_TRUE(queue.IsEmpty(10));
    // What was taken out, one by one or all at once, may be queued again.
    queue.PushBackUnique(8, 10);
    queue.PushBackUnique(9, 10);
    ASSERT_TRUE(queue.PopFront(id));
    EXPECT_EQ(id, 8);
    EXPECT_FALSE(queue.Contains(8, 10));
    // 8 was popped and may return, while 9 is still queued: one addition, and 8 now stands behind
    // 9.
    EXPECT_EQ(queue.PushBackUniqueAll({8, 9}, 10), 1);
    EXPECT_EQ(Drain(queue), (std::vector<int32_t>{9, 8}));
    EXPECT_TRUE(queue.PushFrontUnique(8, 10));
    EXPECT_EQ(Drain(queue), std::vector<int32_t>{8});
}

TEST(IdQueue, EveryOperationFailsWhileAnotherThreadHoldsTheGuard) {
    HeldIdQueue queue;
    // With 9 queued, the failing PopFront and Contains below can only be due to the held guard,
    // not to an empty queue.
    ASSERT_TRUE(queue.PushBackUnique(9, 10));
    int32_t id = -5;
    const bool inTime = ReturnsWhileHeld(queue.Guard(), [&] {
        EXPECT_FALSE(queue.PushBackUnique(1, 20));
        EXPECT_FALSE(queue.PushFrontUnique(2, 20));
        // A count of 0 also results when all ids are already queued, so the return value alone
        // does not tell a caller that the guard was busy.
        EXPECT_EQ(queue.PushBackUniqueAll({3, 4}, 20), 0);
        EXPECT_FALSE(queue.PopFront(id));
        EXPECT_FALSE(queue.Contains(9, 20));
        EXPECT_TRUE(queue.IsEmpty(20));  // "empty" when it cannot look
        EXPECT_FALSE(queue.Clear());
    });
    EXPECT_TRUE(inTime);
    EXPECT_EQ(id, -5);
    EXPECT_EQ(Drain(queue), std::vector<int32_t>{9});
}

TEST(CommandQueue, EveryOperationFailsWhileAnotherThreadHoldsTheGuard) {
    HeldCommandQueue queue;
    ASSERT_TRUE(queue.PushBack(new NamedCommand("kept"), 10));
    auto mine = std::make_unique<NamedCommand>("mine");
    const bool inTime = ReturnsWhileHeld(queue.Guard(), [&] {
        // Passing get() is right only because the call fails: a refused command stays with the
        // caller, and the unique_ptr frees it.
        EXPECT_FALSE(queue.PushBack(mine.get(), 20));
        EXPECT_FALSE(queue.PushFront(mine.get(), 20));
        EXPECT_FALSE(queue.ReplaceSameType(mine.get()));
        EXPECT_EQ(queue.PopFront(20), nullptr);
        EXPECT_FALSE(queue.ExecuteNext(nullptr, 20));
        EXPECT_TRUE(queue.IsEmpty(20));
        EXPECT_FALSE(queue.Clear(20));
    });
    EXPECT_TRUE(inTime);
    EXPECT_EQ(Drain(queue), std::vector<std::string>{"kept"});
}
