/*
 * Builds command texts of the form "name(arguments)" and queues them as events; the public posting
 * functions differ just in how they format the text before PostText sends it.
 */
#include "texts/appcommandtext.h"

#include "files/commandevent.h"

namespace {
// wxPostEvent queues a copy of the event, so the local one may go out of scope here.
void PostText(wxEvtHandler* handler, const wxString& text) {
    if (!handler)
        return;
    mvxCommandEvent event(text);
    wxPostEvent(handler, event);
}
}  // namespace

wxString FormatCommandWithId(const wxString& name, int32_t id) {
    return name + L"(" + wxString::Format(L"%d", static_cast<int>(id)) + L")";
}

wxString FormatCommandWithText(const wxString& name, const wxString& text) { return name + L"(" + text + L")"; }

wxString MakeTextCommand(const wxString& name) { return name + L"()"; }

void PostTextCommand(wxEvtHandler* handler, const wxString& name) { PostText(handler, MakeTextCommand(name)); }

void PostAddToSidebarCommand(wxEvtHandler* handler, int32_t id) {
    PostText(handler, FormatCommandWithId(AppCommand::kAddToSidebar, id));
}

void PostTextCommandWithArg(wxEvtHandler* handler, const wxString& name, const wxString& text) {
    PostText(handler, FormatCommandWithText(name, text));
}
