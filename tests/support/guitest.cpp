#include "support/guitest.h"

#include <wx/app.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

namespace guitest {

bool WaitFor(const std::function<bool()>& done, int timeoutMs) {
    wxStopWatch watch;
    while (!done()) {
        if (watch.Time() > timeoutMs)
            return done();
        Yield();
        wxMilliSleep(5);
    }
    return true;
}

void Yield() {
    if (wxTheApp)
        wxTheApp->Yield(true);
}

}  // namespace guitest
