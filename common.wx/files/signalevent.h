#pragma once

// Wake-up events for worker threads. Win32Event keeps the semantics of a
// Windows event object (auto- or manual-reset, pending until waited for)
// over a mutex, a condition variable and a pending flag.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace mvx {

class Win32Event {
public:
    Win32Event() = default;
    ~Win32Event() { Close(); }
    Win32Event(const Win32Event&) = delete;
    Win32Event& operator=(const Win32Event&) = delete;

    // A new, not signalled event; auto-reset unless manualReset. Always
    // succeeds here; kept as a step of its own so that an event can be
    // closed and every later wait fails at once, as with a closed handle.
    bool Create(bool manualReset);
    // Wakes every waiter; later waits fail until Create is called again.
    void Close();
    bool IsOk() const;

    void Set();
    void Reset();
    // True exactly when the wait ended because the event was signalled;
    // an auto-reset event is then reset by the wait.
    bool Wait(uint32_t ms);
    // The same with a finer time-out, for a wait that must end on time.
    bool WaitFor(std::chrono::nanoseconds timeout);
    bool Wait();
    bool TryWait() { return Wait(0); }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_created = false;
    bool m_manualReset = false;
    bool m_signalled = false;
};

// The auto-reset event of a signallable thread, with a count of the threads
// waiting on it, so that others can tell whether the worker sleeps.
class SignalEvent {
public:
    SignalEvent() { m_event.Create(false); }
    SignalEvent(const SignalEvent&) = delete;
    SignalEvent& operator=(const SignalEvent&) = delete;

    void Set() { m_event.Set(); }
    void Reset() { m_event.Reset(); }
    bool Wait(uint32_t ms);
    bool WaitFor(std::chrono::nanoseconds timeout);
    bool Wait();
    // A poll that does not count as waiting.
    bool TryWait() { return m_event.TryWait(); }
    bool HasWaiters() const { return m_waiters.load() != 0; }
    // Up to ms milliseconds for some thread to wait on the event; true as
    // soon as one does.
    bool WaitForWaiter(uint32_t ms) const;
    bool IsOk() const { return m_event.IsOk(); }
    void Close() { m_event.Close(); }

private:
    void CountWaiter(int32_t step);

    Win32Event m_event;
    std::atomic<int32_t> m_waiters{0};
    // Those in WaitForWaiter; a waiter tells them only when there are any,
    // so that the worker's wait stays as cheap as it was.
    mutable std::atomic<int32_t> m_watchers{0};
    mutable std::mutex m_watchMutex;
    mutable std::condition_variable m_waiterCame;
};

}  // namespace mvx
