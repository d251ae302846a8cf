#pragma once

#include <functional>

class wxWindow;

namespace guitest {

// Looks at `done` until it answers true or `timeoutMs` passes; returns its
// last answer. Every test waits for a condition this way instead of
// sleeping a fixed time. In the GUI tests the event loop runs between the
// looks; the other tests have no loop of their own and only poll.
bool WaitFor(const std::function<bool()>& done, int timeoutMs = 3000);

// Lets pending events (paint, size, posted events) run once.
void Yield();

}  // namespace guitest
