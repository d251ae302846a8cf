#include "files/timedlock.h"

#include <chrono>

namespace mvx {

bool TimedMutex::TryLockFor(uint32_t ms) {
    if (TryLock())
        return true;
    if (ms == 0)
        return false;
    // A steady clock, so that a change of the system time neither cuts the
    // wait short nor stretches it.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    std::unique_lock<std::mutex> lock(m_mutex);
    // Counted before the lock is tried again: a holder releasing after that
    // try sees the count and wakes us (both are sequentially consistent).
    m_waiters.fetch_add(1);
    const bool got = m_released.wait_until(lock, until, [this] { return TryLock(); });
    m_waiters.fetch_sub(1);
    return got;
}

void TimedMutex::Lock() {
    if (TryLock())
        return;
    std::unique_lock<std::mutex> lock(m_mutex);
    m_waiters.fetch_add(1);
    m_released.wait(lock, [this] { return TryLock(); });
    m_waiters.fetch_sub(1);
}

void TimedMutex::Unlock() {
    m_locked.store(false);
    if (m_waiters.load() != 0) {
        // Taken so that a waiter between its try and its sleep does not
        // miss the notification.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_released.notify_one();
    }
}

bool TimedLock::TryLock(uint32_t ms) {
    if (m_locked)
        return true;
    if (m_mutex)
        m_locked = m_mutex->TryLockFor(ms);
    else if (m_semaphore)
        m_locked = m_semaphore->WaitTimeout(ms) == wxSEMA_NO_ERROR;
    return m_locked;
}

bool TimedLock::Lock() {
    if (m_locked)
        return true;
    if (m_mutex) {
        m_mutex->Lock();
        m_locked = true;
    } else if (m_semaphore) {
        m_locked = m_semaphore->Wait() == wxSEMA_NO_ERROR;
    }
    return m_locked;
}

void TimedLock::Unlock() {
    if (!m_locked)
        return;
    if (m_mutex)
        m_mutex->Unlock();
    else
        m_semaphore->Post();
    m_locked = false;
}

LockedValue<int32_t>& CommandIdCounter() {
    static LockedValue<int32_t> counter(0);
    return counter;
}

}  // namespace mvx
