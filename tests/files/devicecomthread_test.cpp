/*
 * Drives a DeviceComThread through a derived class that logs what it serves. Most tests do not
 * start the thread: they fill the queues and take the steps themselves with ProcessNext, which
 * makes the order predictable. Waiting commands go before ids, and ids of list 1 go before those
 * of other lists. A command handed over belongs to the thread even if adding it fails, and the
 * tests prove this by counting live command objects. The last two tests start the thread and check
 * serving, idling and stopping.
 */
#include "files/devicecomthread.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/guitest.h"
#include "threadtest.h"

namespace {

// Counts LogCommand objects, derived ones included. It is atomic because producers create commands
// while the device thread deletes them. The tests compare it with a value taken earlier, not with
// zero, as it is shared by the whole program.
std::atomic<int> g_alive{0};
std::atomic<int> g_executed{0};

// A device thread that writes down what it served, in order.
class RecordingThread : public mvx::DeviceComThread {
public:
    // The thread has to end here and not in the base destructor: by then m_log and m_mutex are
    // destroyed and HandleRequest no longer reaches this class. The call also has to work for a
    // thread that was not started.
    ~RecordingThread() override { StopAndWaitForDestruction(); }
    // Runs on the thread that takes the step: the test itself when it calls ProcessNext, the
    // device thread after Start.
    bool HandleRequest(int32_t id) override {
        Record("id " + std::to_string(id));
        return false;  // still counts as work done
    }
    void Record(const std::string& what) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_log.push_back(what);
    }
    // Returns a copy made under the lock, so a test can poll and compare it while the device
    // thread goes on appending.
    std::vector<std::string> Log() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_log;
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_log;
};

// Logs its name when executed. An empty name leaves the log alone, for tests that look only at
// signals or at the number of live objects.
class LogCommand : public mvx::ThreadCommandProcessor {
public:
    explicit LogCommand(std::string name) : m_name(std::move(name)) { ++g_alive; }
    ~LogCommand() override { --g_alive; }
    int32_t Execute(mvx::DeviceComThread* thread) override {
        ++g_executed;
        // The cast relies on these commands being queued to a RecordingThread and to no other kind
        // of DeviceComThread.
        if (!m_name.empty())
            static_cast<RecordingThread*>(thread)->Record(m_name);
        return 0;
    }

private:
    std::string m_name;
};
// Adds nothing but a class of its own, because AddCommandReplacingSameType goes by the class of
// the command.
class SetpointCommand : public LogCommand {
public:
    using LogCommand::LogCommand;
};
// Derived from SetpointCommand to show that the class must match exactly: being a SetpointCommand
// by inheritance is not enough to replace one.
class FineSetpointCommand : public SetpointCommand {
public:
    using SetpointCommand::SetpointCommand;
};

// Its destruction holds the command queue's guard (a clear deletes under
// the lock) until the test lets it go.
class BlockingCommand : public mvx::ThreadCommandProcessor {
public:
    BlockingCommand(threadtest::Latch& entered, threadtest::Latch& release) : m_entered(entered), m_release(release) {}
    // Reports first, then blocks. The latches are held by reference, so they must outlive the
    // command.
    ~BlockingCommand() override {
        m_entered.Open();
        m_release.Wait();
    }
    int32_t Execute(mvx::DeviceComThread*) override { return 0; }

private:
    threadtest::Latch& m_entered;
    threadtest::Latch& m_release;
};

// Steps until nothing is left and returns the whole log, with entries of earlier steps. It depends
// on ProcessNext giving true for a served id even though HandleRequest gives false; otherwise the
// loop would end at the first id.
std::vector<std::string> StepAll(RecordingThread& thread) {
    while (thread.ProcessNext()) {
    }
    return thread.Log();
}

using Log = std::vector<std::string>;

}  // namespace

// Id 9 is queued before id 7, but 7 is on list 1 and so comes out first. The second 9 merges with
// the one still waiting.
TEST(DeviceComThread, CommandsFirstThenPriorityThenNormalIds) {
    RecordingThread thread;  // not started: the test takes the steps
    ASSERT_TRUE(thread.AddCommand(new LogCommand("A"), 50));
    ASSERT_TRUE(thread.AddCommand(new LogCommand("B"), 50));
    ASSERT_TRUE(thread.AddRequest(9, 0, 50));
    ASSERT_TRUE(thread.AddRequest(7, 1, 50));
    ASSERT_TRUE(thread.AddRequest(9, 0, 50));  // asked again while waiting: once
    EXPECT_EQ(StepAll(thread), (Log{"A", "B", "id 7", "id 9"}));
    EXPECT_FALSE(thread.ProcessNext());
}

// The command queue is looked at again before the next id, so C, added after id 1 was served,
// overtakes 2 and 3.
TEST(DeviceComThread, CommandQueuedBetweenIdsRunsBeforeTheNextId) {
    RecordingThread thread;
    ASSERT_TRUE(thread.AddRequests({1, 2, 3}, 2, 50));
    ASSERT_TRUE(thread.ProcessNext());
    ASSERT_TRUE(thread.AddCommand(new LogCommand("C"), 50));
    EXPECT_EQ(StepAll(thread), (Log{"id 1", "C", "id 2", "id 3"}));
}

TEST(DeviceComThread, OnlyListOneIsThePriorityList) {
    struct Case {
        int32_t list;
        bool priority;
    };
    for (const Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        RecordingThread thread;
        ASSERT_TRUE(thread.AddRequest(42, c.list, 50));
        // The priority step comes first and must leave an id of the normal queue in place, for the
        // next line to find it there.
        EXPECT_EQ(thread.ProcessNextPriorityRequest(), c.priority) << c.list;
        EXPECT_EQ(thread.ProcessNextRequest(), !c.priority) << c.list;
    }
}

TEST(DeviceComThread, AddOperationsSetTheEvent) {
    RecordingThread thread;
    // An empty list of ids queues nothing but still sets the event.
    EXPECT_TRUE(thread.AddRequests({}, 0, 50));
    EXPECT_TRUE(thread.WaitForSignal(0));
    // A successful wait uses up the signal, so a second one with time-out 0 fails at once.
    EXPECT_FALSE(thread.WaitForSignal(0));
    thread.AddRequest(1, 1, 50);
    EXPECT_TRUE(thread.WaitForSignal(0));
    thread.AddCommand(new LogCommand(""), 50);
    EXPECT_TRUE(thread.WaitForSignal(0));
    EXPECT_FALSE(thread.ExecuteCommand(nullptr));
}

// "set 2" takes the place of "set 1" in the queue, ahead of "second", instead of going to the end.
TEST(DeviceComThread, ReplacingKeepsOnlyTheLatestCommandOfItsClass) {
    RecordingThread thread;
    thread.AddCommand(new LogCommand("first"), 50);
    ASSERT_TRUE(thread.AddCommandReplacingSameType(new SetpointCommand("set 1")));
    thread.AddCommand(new LogCommand("second"), 50);
    // One command is created and one deleted by the replacement, so the count has to come out the
    // same.
    const int alive = g_alive;
    ASSERT_TRUE(thread.AddCommandReplacingSameType(new SetpointCommand("set 2")));
    EXPECT_EQ(g_alive, alive);  // "set 1" deleted, "set 2" queued
    // A derived class is another class: appended.
    ASSERT_TRUE(thread.AddCommandReplacingSameType(new FineSetpointCommand("fine")));
    EXPECT_EQ(StepAll(thread), (Log{"first", "set 2", "second", "fine"}));
}

TEST(DeviceComThread, AddFailsInItsTimeOutAndDeletesTheCommand) {
    RecordingThread thread;
    threadtest::Latch entered, release;
    thread.AddCommand(new BlockingCommand(entered, release), 50);
    thread.AddRequest(5, 0, 50);
    // The clear needs its own thread, since it stays blocked in the destructor of BlockingCommand
    // until the test opens the latch.
    std::thread clearer([&] { thread.ClearQueues(); });
    ASSERT_TRUE(entered.Wait());  // the clear now holds the command guard
    const int alive = g_alive;
    EXPECT_FALSE(thread.AddCommand(new LogCommand("late"), 20));
    EXPECT_FALSE(thread.AddCommandReplacingSameType(new LogCommand("late too")));
    EXPECT_EQ(g_alive, alive);
    // Id 6 is added while the clear is still stuck at the commands, so the clear removes it as
    // well once it goes on.
    EXPECT_TRUE(thread.AddRequest(6, 0, 50));  // other queues are free
    // Shows that the two adds above failed with the guard still held, not after it had been
    // released.
    EXPECT_FALSE(release.IsOpen());
    release.Open();
    clearer.join();
    EXPECT_FALSE(thread.ProcessNext());  // all three emptied
}

TEST(DeviceComThread, RunningThreadServesInOrderAndIdlesAfterClear) {
    // The queues are filled before Start, so the order of the log does not depend on how the two
    // threads are scheduled.
    RecordingThread thread;
    thread.AddCommand(new LogCommand("A"), 50);
    thread.AddCommand(new LogCommand("B"), 50);
    thread.AddRequest(7, 1, 50);
    thread.AddRequest(9, 0, 50);
    ASSERT_EQ(thread.Start(), 0);
    ASSERT_TRUE(guitest::WaitFor([&] { return thread.Log().size() == 4; }, 10000));
    EXPECT_EQ(thread.Log(), (Log{"A", "B", "id 7", "id 9"}));
    thread.ClearQueues();
    EXPECT_TRUE(thread.WaitUntilIdle());
    thread.RequestStop();
    EXPECT_TRUE(thread.WaitUntilStopped(200, 50));
}

TEST(DeviceComThread, StopAndWaitUnderLoadLosesNoCommand) {
    const int aliveBefore = g_alive;
    auto thread = std::make_unique<RecordingThread>();
    ASSERT_EQ(thread->Start(), 0);
    // Holds the producers back until all three exist, so that they really run against each other.
    std::atomic<bool> go{false};
    std::vector<std::thread> producers;
    for (int p = 0; p < 3; ++p)
        producers.emplace_back([&, p] {
            while (!go) std::this_thread::yield();
            for (int i = 0; i < 300; ++i) {
                thread->AddCommand(new LogCommand(""), 50);
                // The ids repeat after 50 rounds and alternate between normal and priority list,
                // so merging of waiting ids is exercised too.
                thread->AddRequest(p * 1000 + i % 50, i % 2, 50);
                if (i % 3 == 0)
                    thread->AddCommandReplacingSameType(new SetpointCommand(""));
                // Producer 0 clears at rounds 0, 100 and 200, while the others may be adding.
                if (p == 0 && i % 100 == 0)
                    thread->ClearQueues();
            }
        });
    go = true;
    for (auto& producer : producers)
        producer.join();
    thread->RequestStop();
    ASSERT_TRUE(thread->WaitUntilStopped(100, 50));
    EXPECT_FALSE(thread->IsRunning());
    // Commands can still be queued when the thread stops. Destroying it has to delete them, so the
    // count is compared after this line.
    thread.reset();
    // Every command was run or cleared, and every one of them deleted.
    EXPECT_EQ(g_alive, aliveBefore);
}
