#pragma once

// The scope observer that a document hands to its communication thread:
// every notification becomes a command event of its own type, posted to
// the document, so that the document handles it on the GUI thread. The
// event's id tells the notification, its integer carries the argument.

#include "comm/scopeeventnotifier.h"

#include <wx/event.h>

#include <cstdint>

wxDECLARE_EVENT(EVT_SCOPE_NOTIFICATION, wxCommandEvent);

class OszilliscopeEventNotifier : public InverterScopeEventNotifier {
public:
    enum EventId : int {
        kStartedId = 6049,
        kStoppedId = 6050,
        kErrorId = 6051,
        kStatusId = 6052,
        kDeviceStatusId = 6054,
        kDeviceDataId = 6055,
    };

    // The target outlives the notifier: the document owns both.
    explicit OszilliscopeEventNotifier(wxEvtHandler* target) : m_target(target) {}

    void OnScopeStarted(int32_t result) override { Post(kStartedId, result); }
    void OnScopeStopped(int32_t result) override { Post(kStoppedId, result); }
    void OnScopeError(int32_t result) override { Post(kErrorId, result); }
    // The flag is not carried: the document reads the state from the link.
    void OnConnectionStateChanged(int32_t) override { Post(kStatusId, 0); }
    void OnScopeSettingsRead() override { Post(kDeviceStatusId, 0); }
    void OnScopeInfoRead() override { Post(kDeviceDataId, 0); }

private:
    void Post(int id, int32_t value);

    wxEvtHandler* m_target;
};
