#include "files/timedlock.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "threadtest.h"

TEST(TimedMutex, NotReentrantAndAWaitEndsAtItsTimeOut) {
    mvx::TimedMutex guard;
    mvx::TimedLock first(&guard, 0);
    ASSERT_TRUE(first.IsLocked());
    const auto start = std::chrono::steady_clock::now();
    mvx::TimedLock second(&guard, 30);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(second.IsLocked());
    EXPECT_GE(waited, std::chrono::milliseconds(30));
    EXPECT_FALSE(second.TryLock(0));
    first.Unlock();
    EXPECT_TRUE(second.TryLock(0));
    EXPECT_TRUE(second.TryLock(0));  // held already: no second wait
    EXPECT_FALSE(first.TryLock(0));
}

TEST(TimedMutex, NoGuardIsNeverLocked) {
    mvx::TimedMutex* none = nullptr;
    mvx::TimedLock lock(none, 10);
    EXPECT_FALSE(lock.IsLocked());
    EXPECT_FALSE(lock.TryLock(10));
    EXPECT_FALSE(lock.Lock());
    lock.Unlock();
}

// A waiter that found the guard taken gets it as soon as the holder lets
// go, not at the end of its time-out.
TEST(TimedMutex, ReleaseWakesAWaiter) {
    mvx::TimedMutex guard;
    threadtest::Latch waiting;
    std::atomic<bool> got{false};
    ASSERT_TRUE(guard.TryLock());
    std::thread waiter([&] {
        waiting.Open();
        mvx::TimedLock lock(&guard, 20000);
        got = lock.IsLocked();
    });
    ASSERT_TRUE(waiting.Wait());
    const auto start = std::chrono::steady_clock::now();
    guard.Unlock();
    waiter.join();
    EXPECT_TRUE(got);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

// Threads that take the guard in turn never hold it together, and none
// misses a release (each would otherwise wait out its long time-out and
// fail).
TEST(TimedMutex, ExcludesAndHandsOverUnderContention) {
    mvx::TimedMutex guard;
    constexpr int kThreads = 4;
    constexpr int kRounds = 20000;
    int inside = 0;
    long total = 0;
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < kRounds; ++i) {
                mvx::TimedLock lock(&guard, 20000);
                if (!lock.IsLocked()) {
                    ++failures;
                    continue;
                }
                if (++inside != 1)
                    ++failures;
                ++total;
                --inside;
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(total, long{kThreads} * kRounds);
}
