#pragma once

// A latch a test thread can block on. Tests wait for a condition with
// guitest::WaitFor (support/guitest.h).

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace threadtest {

class Latch {
public:
    void Open() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_open = true;
        }
        m_changed.notify_all();
    }
    // True when opened within the time-out; the safety time-out only keeps
    // a broken test from hanging.
    bool Wait(int timeoutMs = 20000) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_open; });
    }
    bool IsOpen() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_open;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
};

}  // namespace threadtest
