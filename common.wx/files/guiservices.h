#pragma once

// The few window services that the file and text layer needs from the GUI
// library above it. The GUI library installs its real message dialog and
// window helpers with InstallGuiServices at start-up; until then (and in
// programs without it) the plain forms below serve.

#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstdint>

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

// The style word of the program's message dialog: buttons, icon, escape
// button, details list.
enum : uint32_t {
    mvxMD_OK = 0x00000001,
    mvxMD_CANCEL = 0x00000002,
    mvxMD_YES = 0x00000008,
    mvxMD_NO = 0x00000010,
    mvxMD_YES_TO_ALL = 0x00000020,
    mvxMD_NO_TO_ALL = 0x00000040,
    mvxMD_ABORT = 0x00000080,
    mvxMD_RETRY = 0x00000100,
    mvxMD_IGNORE = 0x00000200,
    mvxMD_CLOSE = 0x00000400,
    mvxMD_ICON_WARNING = 0x00010000,
    mvxMD_ICON_ERROR = 0x00020000,
    mvxMD_ICON_QUESTION = 0x00040000,
    mvxMD_ICON_INFORMATION = 0x00080000,
    mvxMD_ESCAPE_BUTTON1 = 0x00100000,
    mvxMD_ESCAPE_BUTTON2 = 0x00200000,
    mvxMD_ESCAPE_BUTTON3 = 0x00400000,
    mvxMD_ESCAPE_BUTTON4 = 0x00800000,
    mvxMD_FOCUS_NO = 0x02000000,
    mvxMD_DETAILS = 0x10000000,
};

constexpr long kErrorBoxStyle = mvxMD_ICON_ERROR | mvxMD_CLOSE;
constexpr long kWarningOkStyle = mvxMD_ICON_WARNING | mvxMD_OK;

int ShowError(wxWindow* parent, const wxString& message, const wxArrayString* details = nullptr,
              long style = kErrorBoxStyle);
int ShowMessage(const wxString& message, wxWindow* parent, const wxString& caption, long style);
void SetAppIcon(wxTopLevelWindow* window);
void PlaceNearParent(wxWindow* dialog);
bool ReadWindowSetting(wxWindow* window, const wxString& key, wxString& value);
bool WriteWindowSetting(wxWindow* window, const wxString& key, const wxString& value);

}  // namespace mvx
