#pragma once

// Loads the system's font configuration on a thread of its own while the
// start does other work. The toolkit's text layout loads it on the first
// text it measures, which the main window does while it is built, and
// waits for it there: reading the configuration and the font caches takes
// about 10 ms, and longer on a busy machine. Loaded once, the font library
// hands the same configuration to every later user, so the toolkit finds
// it ready.
//
// The font library reads the environment while it loads, and nothing may
// add a variable meanwhile (setenv then moves the table that it reads) or
// remove one before the last (the ones after it move up, and a variable
// being looked up can be passed over). The toolkit's start changes two:
// it sets G_FILENAME_ENCODING when that is not set, and GDK removes
// DESKTOP_STARTUP_ID. The constructor prepares both before the thread
// starts, so that the toolkit may start while the load runs: the first is
// then only replaced in place, the second is the last. Anything else that
// sets or removes a variable waits first (Wait), and so does the first
// text layout.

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
    // at once when it is, when none did, or when the thread could not start
    // (the toolkit then loads it as before). From the thread that started
    // the load.
    static void Wait();

    // What the constructor does to the environment before the load starts.
    static void PrepareEnvironment();

private:
    std::thread m_thread;
};

}  // namespace mvx
