#pragma once

#include <functional>
#include <string>
#include <vector>

class wxWindow;

namespace guitest {

// Looks at `done` until it answers true or `timeoutMs` passes; returns its
// last answer. Every test waits for a condition this way instead of
// sleeping a fixed time. In the GUI tests the event loop runs between the
// looks; the other tests have no loop of their own and only poll.
bool WaitFor(const std::function<bool()>& done, int timeoutMs = 3000);

// Lets pending events (paint, size, posted events) run once.
void Yield();

// Collects the warnings and criticals logged through GLib (GTK's, GDK's,
// GLib's own) while it lives, instead of their lines on the error output:
// a program that works as it should gives the toolkit no reason to
// complain. One at a time.
class ToolkitComplaints {
public:
    ToolkitComplaints();
    ~ToolkitComplaints();
    ToolkitComplaints(const ToolkitComplaints&) = delete;
    ToolkitComplaints& operator=(const ToolkitComplaints&) = delete;

    const std::vector<std::string>& List() const { return m_list; }
    // One line each, for a failure message.
    std::string Text() const;
    void Add(const std::string& line) { m_list.push_back(line); }

private:
    std::vector<std::string> m_list;
};

}  // namespace guitest
