#pragma once

// The scope observer that a document hands to its communication thread:
// every notification becomes a command event of its own type, posted to
// the document, so that the document handles it on the GUI thread. The
// event's id tells the notification, its integer carries the argument.

#include "comm/scopeeventnotifier.h"
#include "documents/commandids.h"

#include <wx/event.h>

#include <cstdint>

wxDECLARE_EVENT(EVT_SCOPE_NOTIFICATION, wxCommandEvent);

class OszilliscopeEventNotifier : public InverterScopeEventNotifier {
public:
    // The target outlives the notifier: the document owns both.
    explicit OszilliscopeEventNotifier(wxEvtHandler* target) : m_target(target) {}

    void OnScopeStarted(int32_t result) override { Post(ID_SCOPE_STARTED, result); }
    void OnScopeStopped(int32_t result) override { Post(ID_SCOPE_STOPPED, result); }
    void OnScopeError(int32_t result) override { Post(ID_SCOPE_ERROR, result); }
    // The flag is not carried: the document reads the state from the link.
    void OnConnectionStateChanged(int32_t) override { Post(ID_SCOPE_STATUS, 0); }
    void OnScopeSettingsRead() override { Post(ID_SCOPE_DEVICE_STATUS, 0); }
    void OnScopeInfoRead() override { Post(ID_SCOPE_DEVICE_DATA, 0); }

private:
    void Post(int id, int32_t value);

    wxEvtHandler* m_target;
};
