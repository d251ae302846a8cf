/*
 * Builds command events from a text or from another event; both constructors store the text
 * through SetString.
 */
#include "files/commandevent.h"

wxDEFINE_EVENT(mvxEVT_COMMAND_STRING, mvxCommandEvent);

mvxCommandEvent::mvxCommandEvent(const wxString& text) : wxCommandEvent(mvxEVT_COMMAND_STRING, 0) { SetString(text); }

mvxCommandEvent::mvxCommandEvent(const wxCommandEvent& source)
    : wxCommandEvent(source.GetEventType(), source.GetId()) {
    SetString(source.GetString());
}
