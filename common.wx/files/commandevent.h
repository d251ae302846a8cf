#pragma once

// The event with which windows ask the main frame to carry out a command
// given as text, such as "Show(panel)".

#include <wx/event.h>

class mvxCommandEvent : public wxCommandEvent {
public:
    mvxCommandEvent(wxEventType type, int id) : wxCommandEvent(type, id) {}
    // Type mvxEVT_COMMAND_STRING, window id 0.
    explicit mvxCommandEvent(const wxString& text);
    // Takes type, id and text only; everything else starts fresh, so a
    // posted event arrives with exactly those three.
    mvxCommandEvent(const wxCommandEvent& source);
    mvxCommandEvent(const mvxCommandEvent& source) : mvxCommandEvent(static_cast<const wxCommandEvent&>(source)) {}
    ~mvxCommandEvent() override = default;

    wxEvent* Clone() const override { return new mvxCommandEvent(*this); }
};

// Obtained from the toolkit's counter during static initialisation.
wxDECLARE_EVENT(mvxEVT_COMMAND_STRING, mvxCommandEvent);
