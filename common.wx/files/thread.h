#pragma once

// Worker threads. A Thread object runs its ThreadMain once on a detached
// POSIX thread. Owners stop it with RequestStop, then WaitUntilStopped,
// and destroy it only when that returned true.

#include <atomic>
#include <chrono>
#include <cstdint>

#include <wx/thread.h>

#include "files/signalevent.h"

namespace mvx {

class Thread;

// The detached thread that serves one Thread object. A plain detached
// POSIX thread rather than a toolkit thread: its end is then fully visible
// to the thread checker, and it keeps nothing after ThreadMain returns.
class mvxLonelyThread {
public:
    // Start codes as the toolkit gives them.
    static constexpr int kNoError = 0;
    static constexpr int kNoResource = 1;
    static constexpr int kRunning = 2;

    // Starts the thread that calls owner->ThreadMain once.
    static int Launch(Thread* owner, unsigned stackSize);

private:
    static void* Entry(void* owner);
};

class Thread {
public:
    Thread() = default;
    // Stops and waits. A thread must be stopped by its owner before it is
    // destroyed; should one still run, the destructor waits for its end
    // rather than free memory the worker still uses.
    virtual ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    virtual void Signal() {}
    virtual void Run();
    virtual void OnStart() {}
    virtual void OnExit() {}
    virtual void ThreadMain();

    // 0 when started, 2 when Start had been called before (the object runs
    // once in its life), 1 when no thread could be created.
    int Start();
    void RequestStop();
    bool IsRunning() const { return m_running.load(std::memory_order_acquire); }
    bool IsStopRequested() const { return m_stopRequested.load(std::memory_order_acquire); }
    uint32_t GetThreadId() const { return m_threadId.load(std::memory_order_acquire); }
    void SetStackSize(unsigned size) { m_stackSize = size; }

    // Test, then sleep ms, up to tries times; false after the last sleep.
    bool WaitUntilRunning(unsigned tries, unsigned ms) const;
    // True once no worker uses the object any more: never started, start
    // failed, or ThreadMain has returned. A thread that was started but has
    // not yet entered ThreadMain counts as running.
    bool WaitUntilStopped(unsigned tries, unsigned ms) const;

    static void Sleep(unsigned ms);
    static void Yield();

protected:
    // For destructors of subclasses whose loop uses their own members:
    // stop and wait before those members go away.
    void StopAndWaitForDestruction();

private:
    bool IsStopped() const { return !m_active.load(std::memory_order_acquire); }

    wxCriticalSection m_startLock;
    bool m_started = false;
    std::atomic<bool> m_stopRequested{false};
    std::atomic<bool> m_running{false};
    // Set by Start before the toolkit thread exists, cleared as the worker's
    // very last access to this object.
    std::atomic<bool> m_active{false};
    std::atomic<uint32_t> m_threadId{0};
    unsigned m_stackSize = 0;
};

// A thread that sleeps on an auto-reset event, so that others wake it at
// once: one Signal releases one wait, signals given while nobody waits stay
// pending (several count as one).
class SignalableThread : public Thread {
public:
    SignalableThread() = default;
    ~SignalableThread() override;

    void Signal() override { m_event.Set(); }
    void Run() override;

    void SetSignal() { m_event.Set(); }
    void ResetSignal() { m_event.Reset(); }
    bool WaitForSignal(uint32_t ms);
    bool WaitForSignalFor(std::chrono::nanoseconds timeout);
    bool WaitForSignal();
    // True while some thread waits on the event: a snapshot.
    bool IsWaiting() const { return m_event.HasWaiters(); }
    // Up to 20 tries 50 ms apart for the worker to sleep on its event.
    bool WaitUntilIdle() const;

private:
    SignalEvent m_event;
};

}  // namespace mvx
