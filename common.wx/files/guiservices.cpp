/*
 * Routes messages, window icons, placement and stored window settings through a table of
 * functions, so that library code needs no knowledge of the program's own dialogs. Services holds
 * the table, which starts with the plain versions here; InstallGuiServices replaces entries, and
 * the public functions at the end forward to whatever is current. The plain message functions also
 * work without a GUI, where they print to stderr.
 */
#include "files/guiservices.h"

#include <wx/app.h>
#include <wx/config.h>
#include <wx/msgdlg.h>
#include <wx/window.h>

namespace mvx {
namespace {

// wxTheApp casts to wxApp, which a console program's application object is
// not; ask the console base instead.
wxAppConsole* App() { return wxAppConsole::GetInstance(); }
bool HaveGui() { return App() && App()->IsGUI(); }
wxString DisplayName() { return App() ? App()->GetAppDisplayName() : wxString("kestro"); }

// The style is ignored: details are always appended, one per line, and the answer is wxID_CLOSE
// whether a box or stderr was used.
int PlainShowError(wxWindow* parent, const wxString& message, const wxArrayString* details, long) {
    wxString text = message;
    if (details)
        for (const wxString& d : *details)
            text << "\n" << d;
    if (!HaveGui()) {
        fprintf(stderr, "%s\n", static_cast<const char*>(text.utf8_str()));
        return wxID_CLOSE;
    }
    wxMessageBox(text, "Error - " + DisplayName(), wxOK | wxICON_ERROR, parent);
    return wxID_CLOSE;
}

// Answers wxID_OK whatever buttons the style asks for, so a caller with a real question needs an
// installed service.
int PlainShowMessage(const wxString& message, wxWindow* parent, const wxString& caption, long) {
    if (!HaveGui()) {
        fprintf(stderr, "%s\n", static_cast<const char*>(message.utf8_str()));
        return wxID_OK;
    }
    wxMessageBox(message, caption, wxOK | wxICON_WARNING, parent);
    return wxID_OK;
}

void PlainSetAppIcon(wxTopLevelWindow*) {}
void PlainPlaceNearParent(wxWindow*) {}

// "frame" and "dialog" are the toolkit's default names and would make unrelated windows share
// settings, so the class name is used instead. A window named "Editor" gets "/LastRun/WndEditor";
// windows with equal names share one group.
wxString WindowPath(wxWindow* window) {
    wxString name = window ? window->GetName() : wxString();
    if (window && (name.empty() || name == "frame" || name == "dialog"))
        name = window->GetClassInfo()->GetClassName();
    return "/LastRun/Wnd" + name;
}

bool PlainReadWindowSetting(wxWindow* window, const wxString& key, wxString& value) {
    wxConfigBase* config = wxConfigBase::Get(true);
    if (!config)
        return false;
    // This moves the current path of the shared configuration object and leaves it there, so other
    // code must set its own path before using relative keys.
    config->SetPath(WindowPath(window));
    return config->Read(key, &value);
}

bool PlainWriteWindowSetting(wxWindow* window, const wxString& key, const wxString& value) {
    wxConfigBase* config = wxConfigBase::Get(true);
    if (!config)
        return false;
    config->SetPath(WindowPath(window));
    return config->Write(key, value);
}

GuiServices& Services() {
    // The order must follow the members of GuiServices. Being a local static, the table is built
    // on first use and is ready even for calls made during start-up.
    static GuiServices services{PlainShowError,       PlainShowMessage,       PlainSetAppIcon,
                                PlainPlaceNearParent, PlainReadWindowSetting, PlainWriteWindowSetting};
    return services;
}

}  // namespace

// A null entry keeps the current function, so a caller may install only some of them, and the
// forwarding functions can call without a null check. To go back, install a copy of GetGuiServices
// taken beforehand.
void InstallGuiServices(const GuiServices& s) {
    GuiServices& cur = Services();
    if (s.showError) cur.showError = s.showError;
    if (s.showMessage) cur.showMessage = s.showMessage;
    if (s.setAppIcon) cur.setAppIcon = s.setAppIcon;
    if (s.placeNearParent) cur.placeNearParent = s.placeNearParent;
    if (s.readWindowSetting) cur.readWindowSetting = s.readWindowSetting;
    if (s.writeWindowSetting) cur.writeWindowSetting = s.writeWindowSetting;
}

const GuiServices& GetGuiServices() { return Services(); }

int ShowError(wxWindow* parent, const wxString& message, const wxArrayString* details, long style) {
    // Tells an installed service through the style that details are present, so callers need not
    // set the flag themselves.
    if (details)
        style |= mvxMD_DETAILS;
    return Services().showError(parent, message, details, style);
}

int ShowMessage(const wxString& message, wxWindow* parent, const wxString& caption, long style) {
    return Services().showMessage(message, parent, caption, style);
}

void SetAppIcon(wxTopLevelWindow* window) { Services().setAppIcon(window); }
void PlaceNearParent(wxWindow* dialog) { Services().placeNearParent(dialog); }

bool ReadWindowSetting(wxWindow* window, const wxString& key, wxString& value) {
    return Services().readWindowSetting(window, key, value);
}

bool WriteWindowSetting(wxWindow* window, const wxString& key, const wxString& value) {
    return Services().writeWindowSetting(window, key, value);
}

}  // namespace mvx
