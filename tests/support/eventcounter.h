#pragma once

#include <wx/event.h>
#include <wx/eventfilter.h>

#include <functional>
#include <utility>

namespace guitest {

// Counts, while it lives, the events of one type that `counts` picks,
// whichever handler they go to.
class EventCounter : public wxEventFilter {
public:
    EventCounter(wxEventType type, std::function<bool(wxEvent&)> counts)
        : m_type(type), m_counts(std::move(counts)) {
        wxEvtHandler::AddFilter(this);
    }
    ~EventCounter() override { wxEvtHandler::RemoveFilter(this); }
    EventCounter(const EventCounter&) = delete;
    EventCounter& operator=(const EventCounter&) = delete;

    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() == m_type && m_counts(event))
            ++count;
        return Event_Skip;
    }
    int count = 0;

private:
    wxEventType m_type;
    std::function<bool(wxEvent&)> m_counts;
};

}  // namespace guitest
