#include "support/guitest.h"

#include <wx/app.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

namespace guitest {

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
    if (wxTheApp)
        wxTheApp->Yield(true);
}

}  // namespace guitest
