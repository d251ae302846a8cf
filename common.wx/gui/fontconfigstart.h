#pragma once

// Loads the system's font configuration on a thread of its own while the
// start does other work. The toolkit's text layout loads it on the first
// text it measures, which the main window does while it is built, and
// waits for it there: reading the configuration and the font caches takes
// about 10 ms. Loaded once, the font library hands the same configuration
// to every later user, so the toolkit finds it ready.
//
// The font library reads the environment while it loads, and nothing may
// change the environment meanwhile (setenv may move the table that it
// reads): Wait() before anything sets or removes a variable, the toolkit's
// start among them.

#include <thread>

namespace mvx {

class FontConfigStart {
public:
    // Starts the load, unless another object of this process has started it
    // already: a program may start it among its first statics, and the
    // application's start then finds it running.
    FontConfigStart();
    // Waits, so that nothing of the load runs on while the program ends.
    ~FontConfigStart();

    FontConfigStart(const FontConfigStart&) = delete;
    FontConfigStart& operator=(const FontConfigStart&) = delete;

    // Until the configuration is loaded, whichever object started the load;
    // at once when it is, or when the thread could not start (the toolkit
    // then loads it as before).
    void Wait();

private:
    std::thread m_thread;
};

}  // namespace mvx
