#pragma once

// Locks that give up: the queues between the GUI thread and the device
// threads take their guard only through TimedLock, so that no queue
// operation ever blocks longer than its time-out.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <type_traits>

#include <wx/thread.h>

namespace mvx {

// The guard of the queues: a lock of count one that gives up after a
// time-out. Taking and releasing it while nobody else wants it costs one
// atomic exchange each, without a system call: the queues are passed
// through for every request and every reply. Not re-entrant: its holder
// trying again waits for its own release and fails after the time-out.
class TimedMutex {
public:
    TimedMutex() = default;
    TimedMutex(const TimedMutex&) = delete;
    TimedMutex& operator=(const TimedMutex&) = delete;

    bool TryLock() { return !m_locked.exchange(true); }
    bool TryLockFor(uint32_t ms);
    void Lock();
    void Unlock();

private:
    std::atomic<bool> m_locked{false};
    // Only those that found the lock taken meet here; the holder looks at
    // the count on release and wakes one of them.
    std::atomic<int32_t> m_waiters{0};
    std::mutex m_mutex;
    std::condition_variable m_released;
};

// Scoped lock over a TimedMutex, or over a semaphore of count one. Not
// re-entrant: a second TryLock on the same guard by its holder waits for
// its own release and fails after the time-out.
class TimedLock {
public:
    TimedLock(wxSemaphore* semaphore, uint32_t ms) : m_semaphore(semaphore) { TryLock(ms); }
    TimedLock(TimedMutex* mutex, uint32_t ms) : m_mutex(mutex) { TryLock(ms); }
    // No guard: never locked.
    TimedLock(std::nullptr_t, uint32_t) {}
    ~TimedLock() {
        Unlock();
        m_semaphore = nullptr;
        m_mutex = nullptr;
    }
    TimedLock(const TimedLock&) = delete;
    TimedLock& operator=(const TimedLock&) = delete;

    bool TryLock(uint32_t ms);
    bool Lock();
    void Unlock();
    bool IsLocked() const { return m_locked; }

private:
    bool m_locked = false;
    wxSemaphore* m_semaphore = nullptr;
    TimedMutex* m_mutex = nullptr;
};

// A 32-bit value guarded by a critical section. Each operation is atomic on
// its own; a Get followed by a store is not.
template <typename T>
class LockedValue {
    static_assert(std::is_integral_v<T> && sizeof(T) == 4, "a 32-bit integer");

public:
    explicit LockedValue(T value = T()) : m_value(value) {}
    LockedValue(const LockedValue& other) : m_value(other.Get()) {}
    LockedValue& operator=(const LockedValue& other) {
        if (this != &other) {
            const T value = other.Get();
            wxCriticalSectionLocker lock(m_guard);
            m_value = value;
        }
        return *this;
    }

    T Get() const {
        wxCriticalSectionLocker lock(m_guard);
        return m_value;
    }
    T Exchange(T value) {
        wxCriticalSectionLocker lock(m_guard);
        const T previous = m_value;
        m_value = value;
        return previous;
    }
    // Wraps around at the end of the range (computed unsigned, so that a
    // signed value wraps without undefined behaviour).
    T Increment() {
        wxCriticalSectionLocker lock(m_guard);
        m_value = static_cast<T>(static_cast<std::make_unsigned_t<T>>(m_value) + 1u);
        return m_value;
    }
    T Decrement() {
        wxCriticalSectionLocker lock(m_guard);
        m_value = static_cast<T>(static_cast<std::make_unsigned_t<T>>(m_value) - 1u);
        return m_value;
    }

private:
    mutable wxCriticalSection m_guard;
    T m_value;
};

// The process-wide counter from which commands draw their ids.
LockedValue<int32_t>& CommandIdCounter();

}  // namespace mvx
