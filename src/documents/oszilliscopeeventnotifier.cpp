#include "documents/oszilliscopeeventnotifier.h"

wxDEFINE_EVENT(kestroEVT_SCOPE_NOTIFY, wxCommandEvent);

void OszilliscopeEventNotifier::Post(int id, int32_t value) {
    if (!m_target)
        return;
    wxCommandEvent event(kestroEVT_SCOPE_NOTIFY, id);
    event.SetInt(value);
    // Called on the communication thread: the event is queued, never run here.
    wxPostEvent(m_target, event);
}
