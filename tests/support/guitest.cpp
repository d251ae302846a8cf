#include "support/guitest.h"

#include <wx/app.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

#include <dlfcn.h>

namespace guitest {

namespace {

// How long one Yield may dispatch before it returns to its caller's clock.
constexpr long kYieldSliceMs = 200;

// The main loop of wxGTK is GLib's, loaded with the toolkit: looked up at
// run time, so that the tests without windows need no GLib at all.
struct MainContext {
    int (*pending)(void*) = nullptr;
    int (*iteration)(void*, int) = nullptr;
};

const MainContext& GetMainContext() {
    static const MainContext context = [] {
        MainContext c;
        c.pending = reinterpret_cast<int (*)(void*)>(dlsym(RTLD_DEFAULT, "g_main_context_pending"));
        c.iteration = reinterpret_cast<int (*)(void*, int)>(dlsym(RTLD_DEFAULT, "g_main_context_iteration"));
        return c;
    }();
    return context;
}

}  // namespace

bool WaitFor(const std::function<bool()>& done, int timeoutMs) {
    // The base library's stand-in application of the non-GUI tests is no
    // GUI: its pending events are the code's under test, not ours to run.
    const wxAppConsole* app = wxAppConsole::GetInstance();
    const bool gui = app && app->IsGUI();
    wxStopWatch watch;
    while (!done()) {
        if (watch.Time() > timeoutMs)
            return done();
        if (gui) {
            Yield();
            wxMilliSleep(5);
        } else {
            wxMilliSleep(1);
        }
    }
    return true;
}

void Yield() {
    if (!wxTheApp)
        return;
    // The toolkit's own yield returns only once nothing is pending, which
    // never comes while windows keep taking the activation from each other
    // (each answer of the window manager brings the next request): a wait
    // would never look at its clock again. This one dispatches for a
    // bounded slice, then runs the posted events and one idle pass as the
    // toolkit's yield does.
    const MainContext& context = GetMainContext();
    if (!context.pending || !context.iteration) {
        wxTheApp->Yield(true);
        return;
    }
    wxStopWatch watch;
    while (context.pending(nullptr) && watch.Time() < kYieldSliceMs)
        context.iteration(nullptr, 0);
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
}

}  // namespace guitest
