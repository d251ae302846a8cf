#pragma once

// The program's own message box (the GUI library's), shown for real and
// answered as a person would: a while after it has come up, once the
// step's `before` has run (the drive back, say). The boxes are answered in
// turn from TheBoxes().steps, Abort when none is left; installed as the
// message service with AnswerBoxesInTurn().

#include "files/guiservices.h"
#include "gui/guilibrary.h"
#include "gui/messagedialog.h"

#include <wx/timer.h>
#include <wx/toplevel.h>

#include <deque>
#include <functional>
#include <vector>

namespace transfertest {

struct BoxStep {
    int answer;
    std::function<void()> before;
};

struct Boxes {
    std::vector<wxString> shown;
    std::deque<BoxStep> steps;
};

inline Boxes& TheBoxes() {
    static Boxes boxes;
    return boxes;
}

inline int ShowAndAnswer(const wxString& message, wxWindow* parent, const wxString& caption, long style) {
    // Ticks of 20 ms: the step comes while the box is up, the answer a
    // while later.
    constexpr int kBeforeTick = 5;
    constexpr int kAnswerTick = 15;
    TheBoxes().shown.push_back(message);
    BoxStep step{wxID_ABORT, nullptr};
    if (!TheBoxes().steps.empty()) {
        step = TheBoxes().steps.front();
        TheBoxes().steps.pop_front();
    }
    wxTimer timer;
    int ticks = 0;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        ++ticks;
        if (ticks == kBeforeTick && step.before)
            step.before();
        if (ticks < kAnswerTick)
            return;
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* box = dynamic_cast<mvx::MessageDialog*>(w); box && box->IsModal()) {
                timer.Stop();
                box->EndModal(step.answer);
                return;
            }
    });
    timer.Start(20);
    return mvx::GuiLibraryServices().showMessage(message, parent, caption, style);
}

inline void AnswerBoxesInTurn() {
    TheBoxes() = Boxes();
    mvx::GuiServices services = mvx::GetGuiServices();
    services.showMessage = &ShowAndAnswer;
    mvx::InstallGuiServices(services);
}

}  // namespace transfertest
