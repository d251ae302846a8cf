#include "shell/programfolders.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>

namespace {

wxString g_manualsDir;

}  // namespace

wxString GetManualsDir() {
    if (!g_manualsDir.empty())
        return g_manualsDir;
    wxFileName path(wxStandardPaths::Get().GetExecutablePath());
    path.AppendDir("manuals");
    return path.GetPath();
}

void GetManualFiles(wxArrayString& list) {
    const wxString dir = GetManualsDir();
    if (!wxDirExists(dir))
        return;
    wxArrayString found;
    wxDir::GetAllFiles(dir, &found, wxString(), wxDIR_FILES);
    // The directory order is the file system's; a menu wants a stable one.
    found.Sort();
    // "Manual.PDF" is a manual too, as it is where the pattern is matched
    // without regard to letter case.
    for (const wxString& file : found)
        if (wxFileName(file).GetExt().Lower() == "pdf")
            list.Add(file);
}

void SetManualsDirOverride(const wxString& dir) { g_manualsDir = dir; }
