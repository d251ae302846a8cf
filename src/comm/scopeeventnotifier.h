#pragma once
// The observer through which the communication thread reports the progress
// of an oscilloscope recording to the document. It is called on the
// communication thread; implementations only post events to the GUI thread.
#include <cstdint>

class InverterScopeEventNotifier {
public:
    virtual ~InverterScopeEventNotifier() = default;

    // A PC-side start was tried, or an internal set-up started the drive's
    // own recording.
    virtual void OnScopeStarted(int32_t result) = 0;
    // A PC-side recording ended (always 0), or an internal set-up stopped
    // the drive's recording.
    virtual void OnScopeStopped(int32_t result) = 0;
    // A scope poll failed or was refused.
    virtual void OnScopeError(int32_t result) = 0;
    // The link went down or came back during a scope poll.
    virtual void OnConnectionStateChanged(int32_t connected) = 0;
    // The drive's internal recording status was read into the sample store.
    virtual void OnScopeSettingsRead() = 0;
    // A page of the drive's internal recording was read into the sample store.
    virtual void OnScopeInfoRead() = 0;
};
