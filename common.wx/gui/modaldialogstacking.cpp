#include "gui/modaldialogstacking.h"

#include <wx/dialog.h>
#include <wx/eventfilter.h>
#include <wx/modalhook.h>
#include <wx/weakref.h>

#include <algorithm>
#include <vector>

namespace mvx {

namespace {

class ModalDialogStacking : public wxModalDialogHook, public wxEventFilter {
public:
    ModalDialogStacking() {
        Register();
        wxEvtHandler::AddFilter(this);
    }
    ~ModalDialogStacking() override {
        wxEvtHandler::RemoveFilter(this);
        Unregister();
    }

protected:
    int Enter(wxDialog* dialog) override {
        m_running.push_back(dialog);
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override {
        const auto found = std::find(m_running.rbegin(), m_running.rend(), dialog);
        if (found != m_running.rend())
            m_running.erase(std::next(found).base());
    }

    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() != wxEVT_ACTIVATE || m_running.empty())
            return Event_Skip;
        if (!static_cast<wxActivateEvent&>(event).GetActive())
            return Event_Skip;
        m_running.erase(
            std::remove_if(m_running.begin(), m_running.end(), [](const wxWeakRef<wxDialog>& d) { return !d; }),
            m_running.end());
        // The innermost one on screen: a dialog another hook answered
        // without showing it never ran.
        const auto shown = std::find_if(m_running.rbegin(), m_running.rend(),
                                        [](const wxWeakRef<wxDialog>& d) { return d->IsShown(); });
        if (shown == m_running.rend())
            return Event_Skip;
        wxDialog* dialog = shown->get();
        auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
        // Windows the dialog opened itself may stand in front of it.
        for (wxWindow* w = window; w; w = w->GetParent())
            if (w == dialog)
                return Event_Skip;
        if (!window)
            return Event_Skip;
        // After the toolkit has finished the activation, or it would
        // stack the activated window above the dialog again.
        wxWeakRef<wxDialog> front(dialog);
        dialog->CallAfter([front] {
            if (front && front->IsShown())
                front->Raise();
        });
        return Event_Skip;
    }

private:
    std::vector<wxWeakRef<wxDialog>> m_running;
};

}  // namespace

bool KeepModalDialogsInFront() {
    // Lives as long as the program: dialogs may run until its last moment.
    static ModalDialogStacking* stacking = new ModalDialogStacking;
    return stacking != nullptr;
}

}  // namespace mvx
