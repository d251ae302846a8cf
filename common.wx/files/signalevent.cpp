/*
 * Builds an event with manual or automatic reset from a mutex and a condition variable, and adds a
 * count of waiting threads. Waits sleep until the event is signalled, closed or timed out.
 * SignalEvent wraps each wait in CountWaiter, so that WaitForWaiter can block until some thread
 * has come to wait.
 */
#include "files/signalevent.h"

#include <chrono>

namespace mvx {

bool Win32Event::Create(bool manualReset) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_created = true;
    m_manualReset = manualReset;
    m_signalled = false;
    return true;
}

// Wakes all waiters, and their waits return false, just as after a time-out.
void Win32Event::Close() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_created = false;
        m_signalled = false;
    }
    m_changed.notify_all();
}

bool Win32Event::IsOk() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_created;
}

// The signal stays if nobody waits: the next wait then returns at once. With automatic reset one
// waiter is enough to wake, since it uses the signal up.
void Win32Event::Set() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_created)
            return;
        m_signalled = true;
    }
    if (m_manualReset)
        m_changed.notify_all();
    else
        m_changed.notify_one();
}

void Win32Event::Reset() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_signalled = false;
}

bool Win32Event::Wait(uint32_t ms) { return WaitFor(std::chrono::milliseconds(ms)); }

bool Win32Event::WaitFor(std::chrono::nanoseconds timeout) {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_created)
        return false;
    // A steady clock, so that a change of the system time neither cuts a
    // wait short nor stretches it.
    const auto until = std::chrono::steady_clock::now() + timeout;
    // The condition is tested before sleeping and after each wake-up, so a time-out of 0 just
    // polls and a spurious wake-up goes unnoticed.
    if (!m_changed.wait_until(lock, until, [this] { return m_signalled || !m_created; }))
        return false;
    if (!m_created)
        return false;
    // Cleared under the same lock that saw it, so one Set lets a single waiter through.
    if (!m_manualReset)
        m_signalled = false;
    return true;
}

bool Win32Event::Wait() {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_created)
        return false;
    m_changed.wait(lock, [this] { return m_signalled || !m_created; });
    if (!m_created)
        return false;
    if (!m_manualReset)
        m_signalled = false;
    return true;
}

void SignalEvent::CountWaiter(int32_t step) {
    // Sequentially consistent with the watchers' count: a watcher that
    // counted itself after this load sees the new waiter count itself.
    m_waiters.fetch_add(step);
    if (step > 0 && m_watchers.load() != 0) {
        // The watcher holds this mutex from its test until it sleeps, so the notification cannot
        // fall in between and be lost.
        std::lock_guard<std::mutex> lock(m_watchMutex);
        m_waiterCame.notify_all();
    }
}

bool SignalEvent::Wait(uint32_t ms) { return WaitFor(std::chrono::milliseconds(ms)); }

bool SignalEvent::WaitFor(std::chrono::nanoseconds timeout) {
    // The count rises before the event's own wait begins, so a counted thread may not be asleep
    // yet.
    CountWaiter(1);
    const bool signalled = m_event.WaitFor(timeout);
    CountWaiter(-1);
    return signalled;
}

bool SignalEvent::Wait() {
    CountWaiter(1);
    const bool signalled = m_event.Wait();
    CountWaiter(-1);
    return signalled;
}

bool SignalEvent::WaitForWaiter(uint32_t ms) const {
    std::unique_lock<std::mutex> lock(m_watchMutex);
    m_watchers.fetch_add(1);
    const bool came = m_waiterCame.wait_for(lock, std::chrono::milliseconds(ms), [this] { return HasWaiters(); });
    m_watchers.fetch_sub(1);
    return came;
}

}  // namespace mvx
