#pragma once

#include <functional>

class wxWindow;

namespace guitest {

// Runs the event loop until `done` returns true or `timeoutMs` passes;
// returns the last answer of `done`. Tests wait for a condition this way
// instead of sleeping a fixed time.
bool WaitFor(const std::function<bool()>& done, int timeoutMs = 3000);

// Lets pending events (paint, size, posted events) run once.
void Yield();

}  // namespace guitest
