#include "documents/oszilliscopeeventnotifier.h"

wxDEFINE_EVENT(EVT_SCOPE_NOTIFICATION, wxCommandEvent);

void OszilliscopeEventNotifier::Post(int id, int32_t value) {
    if (!m_target)
        return;
    wxCommandEvent event(EVT_SCOPE_NOTIFICATION, id);
    event.SetInt(value);
    // Called on the communication thread: the event is queued, never run here.
    wxPostEvent(m_target, event);
}
