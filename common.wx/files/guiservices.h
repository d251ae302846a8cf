#pragma once

// The few window services that the file and text layer needs from the GUI
// library above it. The GUI library installs its real message dialog and
// window helpers with InstallGuiServices at start-up; until then (and in
// programs without it) the plain forms below serve.

#include <wx/arrstr.h>
#include <wx/string.h>

class wxWindow;
class wxTopLevelWindow;

namespace mvx {

struct GuiServices {
    // parent (may be null), message, details (may be null), style bits;
    // returns the id of the button that closed the box.
    int (*showError)(wxWindow* parent, const wxString& message, const wxArrayString* details, long style);
    // message, parent (may be null), caption, style bits; returns the button id.
    int (*showMessage)(const wxString& message, wxWindow* parent, const wxString& caption, long style);
    void (*setAppIcon)(wxTopLevelWindow* window);
    void (*placeNearParent)(wxWindow* dialog);
    bool (*readWindowSetting)(wxWindow* window, const wxString& key, wxString& value);
    bool (*writeWindowSetting)(wxWindow* window, const wxString& key, const wxString& value);
};

// Replaces the services; a null member keeps the current one.
void InstallGuiServices(const GuiServices& services);
const GuiServices& GetGuiServices();

// Style bits of the program's message dialog that the text layer passes.
constexpr long kErrorBoxStyle = 0x20400;    // error icon, one Close button
constexpr long kWarningOkStyle = 0x10001;   // warning icon, one OK button
constexpr long kDetailsStyleBit = 0x10000000;

int ShowError(wxWindow* parent, const wxString& message, const wxArrayString* details = nullptr,
              long style = kErrorBoxStyle);
int ShowMessage(const wxString& message, wxWindow* parent, const wxString& caption, long style);
void SetAppIcon(wxTopLevelWindow* window);
void PlaceNearParent(wxWindow* dialog);
bool ReadWindowSetting(wxWindow* window, const wxString& key, wxString& value);
bool WriteWindowSetting(wxWindow* window, const wxString& key, const wxString& value);

}  // namespace mvx
