#include "files/timedlock.h"

namespace mvx {

bool TimedLock::TryLock(uint32_t ms) {
    if (m_semaphore && !m_locked)
        m_locked = m_semaphore->WaitTimeout(ms) == wxSEMA_NO_ERROR;
    return m_locked;
}

bool TimedLock::Lock() {
    if (m_semaphore && !m_locked)
        m_locked = m_semaphore->Wait() == wxSEMA_NO_ERROR;
    return m_locked;
}

void TimedLock::Unlock() {
    if (m_locked) {
        m_semaphore->Post();
        m_locked = false;
    }
}

LockedValue<int32_t>& CommandIdCounter() {
    static LockedValue<int32_t> counter(0);
    return counter;
}

}  // namespace mvx
