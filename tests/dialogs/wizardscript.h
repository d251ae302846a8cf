#pragma once

// The self-commissioning wizard driven from inside its modal loop, as the
// tests of both families run it: a script of steps, and the wizard's
// buttons clicked and read.

#include "dialogs/selfcommissioning.h"

#include <gtest/gtest.h>

#include <wx/timer.h>
#include <wx/window.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace selfcomtest {

// Runs steps inside the wizard's modal loop: each waits for its condition,
// then acts. A step that waits too long fails the test and cancels the
// wizard, so that no run hangs.
class WizardScript : public wxTimer {
public:
    struct Step {
        std::string what;
        std::function<bool(SelfCommissioning&)> ready;
        std::function<void(SelfCommissioning&)> act;
        int timeoutMs = 20000;
    };

    explicit WizardScript(std::vector<Step> steps) : m_steps(std::move(steps)) {
        Bind(wxEVT_TIMER, &WizardScript::OnTick, this);
        Start(50);
    }
    bool Finished() const { return m_index >= m_steps.size(); }
    std::string Pending() const { return Finished() ? std::string() : m_steps[m_index].what; }

    static SelfCommissioning* Wizard() {
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* wizard = dynamic_cast<SelfCommissioning*>(w); wizard && wizard->IsModal())
                return wizard;
        return nullptr;
    }

private:
    void OnTick(wxTimerEvent&) {
        if (Finished() || m_busy)
            return;
        SelfCommissioning* wizard = Wizard();
        if (!wizard)
            return;
        if (m_waitedMs == 0)
            m_since = wxGetLocalTimeMillis();
        m_waitedMs = static_cast<int>((wxGetLocalTimeMillis() - m_since).GetValue()) + 1;
        Step& step = m_steps[m_index];
        if (step.ready && !step.ready(*wizard)) {
            if (m_waitedMs > step.timeoutMs) {
                ADD_FAILURE() << "the wizard did not reach: " << step.what;
                m_index = m_steps.size();
                wizard->EndModal(wxID_CANCEL);
            }
            return;
        }
        m_busy = true;
        if (getenv("SELFCOM_TRACE"))
            fprintf(stderr, "step: %s\n", step.what.c_str());
        ++m_index;
        m_waitedMs = 0;
        if (step.act)
            step.act(*wizard);
        m_busy = false;
    }

    std::vector<Step> m_steps;
    size_t m_index = 0;
    int m_waitedMs = 0;
    wxLongLong m_since;
    bool m_busy = false;
};

inline bool Enabled(SelfCommissioning& w, int id) {
    wxWindow* button = w.FindWindow(id);
    return button && button->IsEnabled();
}

// A click as the button gives it.
inline void Click(SelfCommissioning& w, int id) {
    wxWindow* button = w.FindWindow(id);
    ASSERT_TRUE(button) << "no button " << id;
    ASSERT_TRUE(button->IsEnabled()) << "button " << id << " is disabled";
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(button);
    button->ProcessWindowEvent(event);
}

inline wxString Label(SelfCommissioning& w, int id) {
    wxWindow* button = w.FindWindow(id);
    return button ? button->GetLabel() : wxString();
}

}  // namespace selfcomtest
