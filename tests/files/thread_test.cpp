/*
 * Checks the worker thread classes and the locks, events and counters used around them. A thread
 * goes from Start through OnStart, Run and OnExit to stopped, once in its life; RequestStop only
 * asks, and WaitUntilStopped tells the owner when the object may be freed. SignalableThread adds
 * an event that Run waits on, which is also how it is seen to be idle. Tests that depend on timing
 * wait for a state with a generous limit instead of sleeping a fixed time.
 */
#include "files/thread.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "files/commandqueue.h"
#include "files/timedlock.h"
#include "support/guitest.h"
#include "threadtest.h"

namespace {

constexpr unsigned kTries = 200;  // 200 x 50 ms: generous, ends early
constexpr unsigned kStepMs = 50;

// Counts how often the worker enters each hook. The counters are atomic because the test thread
// reads them while the worker may write, and Run hands on to the base class, whose loop ends on a
// stop request.
class CountingThread : public mvx::Thread {
public:
    std::atomic<int> starts{0};
    std::atomic<int> runs{0};
    std::atomic<int> exits{0};
    void OnStart() override { ++starts; }
    void Run() override {
        ++runs;
        mvx::Thread::Run();
    }
    void OnExit() override { ++exits; }
};

// A failed ASSERT leaves just this helper; the calling test is marked as failed but goes on.
void StopAndWait(mvx::Thread& thread) {
    thread.RequestStop();
    ASSERT_TRUE(thread.WaitUntilStopped(kTries, kStepMs));
}

// Execute is not called here; the tests need only the ID a command gets on construction.
class DummyCommand : public mvx::ThreadCommandProcessor {
public:
    int32_t Execute(mvx::DeviceComThread*) override { return 0; }
};

}  // namespace

TEST(Thread, StartsOnceInItsLife) {
    CountingThread thread;
    thread.SetStackSize(512 * 1024);
    EXPECT_EQ(thread.Start(), 0);
    // Start returns 0 on success and 2 for a thread that was started before, even when it has
    // ended by then.
    EXPECT_EQ(thread.Start(), 2);
    ASSERT_TRUE(thread.WaitUntilRunning(kTries, kStepMs));
    EXPECT_NE(thread.GetThreadId(), 0u);
    EXPECT_NE(thread.GetThreadId(), static_cast<uint32_t>(syscall(SYS_gettid)));
    StopAndWait(thread);
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(thread.Start(), 2);
    EXPECT_EQ(thread.starts, 1);
    EXPECT_EQ(thread.exits, 1);
    EXPECT_NE(thread.GetThreadId(), 0u);  // kept after the end
}

TEST(Thread, WaitsWithoutAThread) {
    CountingThread thread;
    // A thread that was never started counts as stopped at once, so an owner can wait for it
    // without a special case.
    EXPECT_TRUE(thread.WaitUntilStopped(1, 0));
    EXPECT_FALSE(thread.WaitUntilRunning(0, 0));
    EXPECT_FALSE(thread.WaitUntilRunning(2, 1));
    EXPECT_FALSE(thread.IsStopRequested());
}

TEST(Thread, StopBeforeStartRunsOnStartAndOnExitOnly) {
    CountingThread thread;
    // The request survives Start. Run is still entered once, but the base class loop sees the
    // request and returns, so all three counters end at 1.
    thread.RequestStop();
    EXPECT_TRUE(thread.IsStopRequested());
    ASSERT_EQ(thread.Start(), 0);
    ASSERT_TRUE(thread.WaitUntilStopped(kTries, kStepMs));
    EXPECT_EQ(thread.starts, 1);
    EXPECT_EQ(thread.runs, 1);
    EXPECT_EQ(thread.exits, 1);
}

// A stop right after Start, before the worker has entered ThreadMain: the
// wait must not report "stopped" while the worker is still to come, or the
// owner would free an object the worker then uses.
TEST(Thread, StoppedOnlyAfterTheWorkerHasLeft) {
    struct Counting : mvx::SignalableThread {
        std::atomic<int> exits{0};
        void OnExit() override { ++exits; }
    };
    // Whether the stop overtakes the worker depends on scheduling, so one round proves little.
    // Polling every 1 ms and freeing the object right after the wait leave a late worker hardly
    // any margin.
    for (int i = 0; i < 50; ++i) {
        auto thread = std::make_unique<Counting>();
        ASSERT_EQ(thread->Start(), 0);
        thread->RequestStop();
        ASSERT_TRUE(thread->WaitUntilStopped(10000, 1));
        EXPECT_EQ(thread->exits, 1) << i;
        thread.reset();
    }
}

TEST(Thread, DestructorWaitsForAWorkerThatOutlivesItsWait) {
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "breaks the stop protocol on purpose; the vtable race that implies is real";
#else
    // The worker keeps working 700 ms after the stop, longer than the
    // destructor's own five waits of 100 ms; it must not be freed before.
    // It touches nothing of its own class then: that part is destroyed.
    static std::atomic<bool> finished{false};
    struct Lingering : mvx::Thread {
        void Run() override {
            while (!IsStopRequested())
                Sleep(1);
            Sleep(700);
            finished.store(true);
        }
    };
    auto* thread = new Lingering;
    ASSERT_EQ(thread->Start(), 0);
    ASSERT_TRUE(thread->WaitUntilRunning(kTries, kStepMs));
    // Nothing has requested a stop, so the destructor must do it, or Run would never leave its
    // loop. Run then takes 700 ms against the 500 ms of the five waits, so the flag is set only if
    // the destructor waits on.
    delete thread;
    EXPECT_TRUE(finished.load());
#endif
}

TEST(SignalableThread, SignalsArePendingAndCountAsOne) {
    mvx::SignalableThread thread;  // never started: the test waits itself
    EXPECT_FALSE(thread.WaitForSignal(0));
    // Two signals before a wait leave one pending: the first wait consumes it and the second finds
    // nothing.
    thread.SetSignal();
    thread.Signal();
    EXPECT_TRUE(thread.WaitForSignal(0));
    EXPECT_FALSE(thread.WaitForSignal(0));
    thread.SetSignal();
    thread.ResetSignal();
    EXPECT_FALSE(thread.WaitForSignal(0));
}

TEST(SignalableThread, SignalWakesTheWorkerAndStopEndsIt) {
    struct Waker : mvx::SignalableThread {
        std::atomic<int> wakes{0};
        // The stop ends the wait as well, so the request is checked again after it and a stop is
        // not counted as a wake.
        void Run() override {
            // A long wait, so that only a signal can end it in time.
            while (!IsStopRequested())
                if (WaitForSignal(60000) && !IsStopRequested())
                    ++wakes;
        }
    } thread;
    ASSERT_EQ(thread.Start(), 0);
    ASSERT_TRUE(thread.WaitUntilIdle());
    thread.SetSignal();
    // The limit of 10 s is well below the worker's 60 s wait, so only the signal can bring the
    // count to 1 in time.
    EXPECT_TRUE(guitest::WaitFor([&] { return thread.wakes == 1; }, 10000));
    StopAndWait(thread);
}

TEST(SignalableThread, IdleOnlyWhileWaitingOnItsEvent) {
    mvx::SignalableThread sleeper;
    ASSERT_EQ(sleeper.Start(), 0);
    EXPECT_TRUE(sleeper.WaitUntilIdle());
    StopAndWait(sleeper);

    // This worker sleeps nearly all the time but never waits on its event, so the idle wait must
    // give up and return false.
    struct Busy : mvx::SignalableThread {
        void Run() override {
            while (!IsStopRequested())
                Sleep(5);
        }
    } busy;
    ASSERT_EQ(busy.Start(), 0);
    EXPECT_FALSE(busy.WaitUntilIdle());
    StopAndWait(busy);
}

TEST(SignalEvent, ResetModesAndClosedEvents) {
    mvx::Win32Event autoReset;
    EXPECT_FALSE(autoReset.TryWait());  // never created
    // Setting an event that was never created has no effect, not even a remembered one: the next
    // wait still fails.
    autoReset.Set();
    EXPECT_FALSE(autoReset.Wait(0));
    ASSERT_TRUE(autoReset.Create(false));
    autoReset.Set();
    // With automatic reset a successful wait uses the signal up; the manual event below stays set
    // through two waits until Reset.
    EXPECT_TRUE(autoReset.TryWait());
    EXPECT_FALSE(autoReset.TryWait());

    mvx::Win32Event manual;
    ASSERT_TRUE(manual.Create(true));
    manual.Set();
    EXPECT_TRUE(manual.Wait(0));
    EXPECT_TRUE(manual.Wait());
    manual.Reset();
    EXPECT_FALSE(manual.TryWait());
    manual.Set();
    manual.Close();
    EXPECT_FALSE(manual.IsOk());
    // A wait without time-out on a closed event must return false at once instead of blocking,
    // even though the event was set before Close.
    EXPECT_FALSE(manual.Wait());
}

TEST(SignalEvent, CountsItsWaiters) {
    mvx::SignalEvent event;
    EXPECT_FALSE(event.HasWaiters());
    std::atomic<bool> woken{false};
    std::thread waiter([&] { woken = event.Wait(); });
    // Waiting for the waiter first makes sure that Set meets a thread already blocked.
    EXPECT_TRUE(guitest::WaitFor([&] { return event.HasWaiters(); }, 10000));
    event.Set();
    waiter.join();
    EXPECT_TRUE(woken);
    EXPECT_FALSE(event.HasWaiters());
    // A poll is no waiter, and closing releases a wait without time-out.
    std::thread closed([&] { woken = event.Wait(); });
    EXPECT_TRUE(guitest::WaitFor([&] { return event.HasWaiters(); }, 10000));
    event.Close();
    closed.join();
    // The flag was still true from the first waiter, so false shows that the closed wait did
    // return and reported failure.
    EXPECT_FALSE(woken);
}

// Without a semaphore each attempt fails at once, and Unlock does nothing.
TEST(TimedLock, NullSemaphoreIsNeverLocked) {
    mvx::TimedLock lock(nullptr, 10);
    EXPECT_FALSE(lock.IsLocked());
    EXPECT_FALSE(lock.TryLock(10));
    EXPECT_FALSE(lock.Lock());
    lock.Unlock();
}

TEST(TimedLock, NotReentrantAndReleasedByItsScope) {
    wxSemaphore guard(1, 1);
    {
        mvx::TimedLock first(&guard, 0);
        ASSERT_TRUE(first.IsLocked());
        // A semaphore has no owning thread, so a second lock in the same thread waits its 20 ms
        // and fails like any other.
        mvx::TimedLock second(&guard, 20);
        EXPECT_FALSE(second.IsLocked());
        first.Unlock();
        EXPECT_FALSE(first.IsLocked());
        EXPECT_TRUE(second.TryLock(0));
        EXPECT_TRUE(second.TryLock(0));  // held already: no second wait
    }
    // The second lock was tried twice but held once. Its scope must post exactly once, and the
    // first lock, already unlocked, not at all, so that the count is back at 1 here.
    mvx::TimedLock again(&guard, 0);
    EXPECT_TRUE(again.IsLocked());
}

TEST(LockedValue, OperationsAndWrapAround) {
    mvx::LockedValue<int32_t> value(5);
    // Increment and Decrement return the new value, Exchange the old one.
    EXPECT_EQ(value.Increment(), 6);
    EXPECT_EQ(value.Decrement(), 5);
    EXPECT_EQ(value.Exchange(9), 5);
    mvx::LockedValue<int32_t> copy(value);
    EXPECT_EQ(copy.Get(), 9);
    copy = copy;
    EXPECT_EQ(copy.Get(), 9);
    mvx::LockedValue<int32_t> top(INT32_MAX);
    EXPECT_EQ(top.Increment(), INT32_MIN);
    EXPECT_EQ(top.Decrement(), INT32_MAX);
    mvx::LockedValue<uint32_t> unsignedTop(0xFFFFFFFFu);
    EXPECT_EQ(unsignedTop.Increment(), 0u);
}

TEST(CommandId, StartsAtOneAndSkipsZeroWhenWrapping) {
    // The counter is shared by the whole process, so it is set first to make the expected IDs
    // independent of earlier tests.
    mvx::CommandIdCounter().Exchange(0);
    DummyCommand first, second;
    EXPECT_EQ(first.GetId(), 1);
    EXPECT_EQ(second.GetId(), 2);
    // From -1 the next count would be 0, which is skipped, so the command gets 1.
    mvx::CommandIdCounter().Exchange(-1);
    DummyCommand wrapped;
    EXPECT_EQ(wrapped.GetId(), 1);
}

TEST(CommandId, UniqueAcrossThreads) {
    constexpr int kThreads = 4, kEach = 2000;
    // Sized before the threads start and not resized after, so each thread can append to its own
    // list without a lock.
    std::vector<std::vector<int32_t>> ids(kThreads);
    std::vector<std::thread> makers;
    for (int t = 0; t < kThreads; ++t)
        makers.emplace_back([&ids, t] {
            for (int i = 0; i < kEach; ++i)
                ids[t].push_back(DummyCommand().GetId());
        });
    for (auto& m : makers)
        m.join();
    std::set<int32_t> all;
    for (const auto& list : ids)
        all.insert(list.begin(), list.end());
    // The set drops duplicates, so 4 x 2000 = 8000 entries mean that no ID was handed out twice.
    EXPECT_EQ(all.size(), static_cast<size_t>(kThreads * kEach));
    EXPECT_EQ(all.count(0), 0u);
}
