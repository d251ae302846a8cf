/*
 * Finds the frame's status bar anew on each call and passes states and texts on to it, so nothing
 * is cached here and a frame without the library's bar is tolerated.
 */
#include "shell/mainstatusbar.h"

#include "texts/apptexts.h"

#include <wx/frame.h>
#include <wx/textctrl.h>

namespace mainstatus {

mvx::StatusBar* Create(wxFrame* frame) {
    auto* bar = new mvx::StatusBar(frame);
    frame->SetStatusBar(bar);
    bar->SetConnectionState(NoDevice);
    return bar;
}

mvx::StatusBar* Get(const wxFrame* frame) {
    // A null frame, a frame without a bar and a bar of another class all give null, which the
    // functions below rely on.
    return frame ? dynamic_cast<mvx::StatusBar*>(frame->GetStatusBar()) : nullptr;
}

void SetConnectionState(wxFrame* frame, int state) {
    if (mvx::StatusBar* bar = Get(frame))
        bar->SetConnectionState(state);
}

int GetConnectionState(const wxFrame* frame) {
    const mvx::StatusBar* bar = Get(frame);
    // Without the library's bar the state reads as NoDevice, the same state Create starts with.
    return bar ? bar->GetConnectionState() : NoDevice;
}

void SignalActivity(wxFrame* frame) {
    if (mvx::StatusBar* bar = Get(frame))
        bar->SignalActivity();
}

wxWindow* GetDriveStateField(wxFrame* frame) {
    mvx::StatusBar* bar = Get(frame);
    return bar ? bar->GetTextField(ID_STATUS_DRIVE_STATE) : nullptr;
}

void SetDriveStateText(wxFrame* frame, const wxString& text) {
    mvx::StatusBar* bar = Get(frame);
    // ChangeValue, unlike SetValue, sends no text event, so handlers do not take this for typing
    // by the user.
    if (wxTextCtrl* field = bar ? bar->GetTextField(ID_STATUS_DRIVE_STATE) : nullptr)
        field->ChangeValue(text);
}

void RemoveField(wxFrame* frame, int id) {
    if (mvx::StatusBar* bar = Get(frame))
        bar->RemoveField(id);
}

wxWindow* SetAccessLevelText(wxFrame* frame, const wxString& text) {
    mvx::StatusBar* bar = Get(frame);
    wxTextCtrl* field = bar ? bar->GetTextField(ID_STATUS_ACCESS_LEVEL) : nullptr;
    // Without a bar the field is null as well, so past this check the bar can be used without a
    // test of its own.
    if (!field)
        return nullptr;
    field->SetToolTip(apptext::AccessLevelCurrent.GetText());
    field->SetBackgroundColour(bar->GetBackgroundColour());
    field->ChangeValue(text);
    return field;
}

}  // namespace mainstatus
