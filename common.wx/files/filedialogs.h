#pragma once

// Open and save dialogs of the developer tools; they remember the folder
// of the last chosen file in the parent window's settings.

#include <wx/string.h>

class wxWindow;

namespace mvx {

// The wildcard, or the all-files wildcard when it is empty.
wxString GetFileDialogWildcard(const wxString& wildcard);

// The stored folder under `key` of the parent's settings (empty when none)
// and the file name to offer: the whole default path when no folder is
// stored, else only its name and extension.
void GetLastDialogPath(wxWindow* parent, const wxString& key, const wxString& defaultPath, wxString& folder,
                       wxString& fileName);

// The chosen path, or empty when the user cancelled.
wxString ShowLoadFileDialog(wxWindow* parent, const wxString& message, const wxString& defaultPath,
                            const wxString& wildcard, const wxString& windowName);
wxString ShowSaveFileDialog(wxWindow* parent, const wxString& message, const wxString& defaultPath,
                            const wxString& wildcard, const wxString& windowName);
wxString ShowSaveAsFileDialog(wxWindow* parent, const wxString& message, const wxString& defaultPath,
                              const wxString& wildcard, const wxString& windowName);

}  // namespace mvx
