#pragma once

// Open and save dialogs of the developer tools; they remember the folder
// of the last chosen file in the parent window's settings.

#include <wx/string.h>

#include <functional>

class wxWindow;

namespace mvx {

// How a file dialog is asked for.
struct FileDialogRequest {
    wxWindow* parent = nullptr;
    wxString message;
    wxString folder;
    wxString fileName;
    wxString wildcard;
    long style = 0;
    wxString windowName;
};
// The chosen path, empty when the user cancelled.
using FileDialogAnswer = std::function<wxString(const FileDialogRequest&)>;

// Shows the toolkit's file dialog, modal over the parent; the chosen path,
// empty on cancel.
wxString RunFileDialog(const FileDialogRequest& request);
// Answers every file dialog in place of the user (tests, where the
// toolkit's dialog tells no path unless it was shown); empty restores the
// dialog.
void SetFileDialogAnswer(FileDialogAnswer answer);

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

// The chosen path with ".extension" appended when its name has no
// extension: a name typed without one would give a file that no open
// dialog of its kind lists. Unchanged when the extension is empty.
wxString AddDefaultExtension(const wxString& path, const wxString& extension);
// Whether the path is the program's folder or lies below it (the shipped
// demonstration files, the pages, the texts).
bool IsInProgramFolder(const wxString& path);
// Where a save dialog starts: the folder given (the last one the user
// chose) when it is set, exists and is not the program's folder, else the
// user's home folder.
wxString GetSaveDialogFolder(const wxString& lastFolder);

}  // namespace mvx
