#pragma once
// A reply handler for tests: keeps every event posted to it and lets the
// test wait for them with a time-out.
#include <wx/event.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace commtest {

class ReplySink : public wxEvtHandler {
public:
    void QueueEvent(wxEvent* event) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.emplace_back(event);
        m_changed.notify_all();
    }
    bool WaitForCount(size_t count, int timeoutMs) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                  [&] { return m_events.size() >= count; });
    }
    // Waits for an event of the type past index from, and answers its index.
    template <typename T>
    const T* WaitForType(wxEventType type, int timeoutMs, size_t from = 0) {
        std::unique_lock<std::mutex> lock(m_mutex);
        const T* found = nullptr;
        m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
            for (size_t i = from; i < m_events.size(); ++i)
                if (m_events[i]->GetEventType() == type) {
                    found = static_cast<const T*>(m_events[i].get());
                    return true;
                }
            return false;
        });
        return found;
    }
    size_t Count() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events.size();
    }
    const wxEvent* At(size_t i) {
        std::lock_guard<std::mutex> lock(m_mutex);
        return i < m_events.size() ? m_events[i].get() : nullptr;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::unique_ptr<wxEvent>> m_events;
};

}  // namespace commtest
