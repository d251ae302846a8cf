/*
 * Holds the shell's settings in file-level variables and builds the paths of files that lie beside
 * the program. The variables are plain and unlocked, and a setter's value stays until the next
 * set. The two folder overrides are looked up on each path call, so a change counts from the next
 * call on.
 */
#include "documents/shellservices.h"

#include "files/filehelpers.h"
#include "files/languagetexts.h"

#include <wx/filename.h>
#include <wx/stdpaths.h>

#include <algorithm>

namespace {

int32_t g_accessLevel = KESTROpc::AccessUser;
bool g_batchMode = false;
bool g_quietMode = false;
bool g_pendaroEnabled = false;
wxString g_developerDir;
wxString g_programDir;

}  // namespace

namespace KESTROpc {

int32_t GetAccessLevel() { return g_accessLevel; }

// Clamping keeps the level comparable with the enum: 0 becomes 1, 9 becomes 5.
void SetAccessLevel(int32_t level) { g_accessLevel = std::clamp<int32_t>(level, AccessMMI, AccessDeveloper); }

bool IsBatchMode() { return g_batchMode; }

void SetBatchMode(bool batch) { g_batchMode = batch; }
bool IsQuietMode() { return g_quietMode; }
void SetQuietMode(bool quiet) { g_quietMode = quiet; }
bool IsPendaroEnabled() { return g_pendaroEnabled; }
void SetPendaroEnabled(bool enabled) { g_pendaroEnabled = enabled; }

}  // namespace KESTROpc

wxString GetResourceFilePath(const wxString& fileName) { return mvx::GetResourcePath(fileName); }

wxString GetProgramFilePath(const wxString& relativeName) {
    wxFileName folder;
    if (!g_programDir.empty())
        folder.AssignDir(g_programDir);
    else
        folder.Assign(wxStandardPaths::Get().GetExecutablePath());
    // Drops the executable's name, leaving just its folder to combine with.
    folder.SetFullName(wxString());
    // Parsed as a Unix path so that "schematics/cockpit.xml" splits at the slash on every
    // platform.
    return mvx::CombineFileNames(folder, wxFileName(relativeName, wxPATH_UNIX)).GetFullPath();
}

void SetProgramDirOverride(const wxString& dir) { g_programDir = dir; }

wxString GetDeveloperFilePath(const wxString& fileName) {
    // The override is the folder itself; "developer" is appended to the executable's folder alone.
    if (!g_developerDir.empty())
        return wxFileName(g_developerDir, fileName).GetFullPath();
    wxFileName path(wxStandardPaths::Get().GetExecutablePath());
    path.AppendDir("developer");
    path.SetFullName(fileName);
    return path.GetFullPath();
}

void SetDeveloperDirOverride(const wxString& dir) { g_developerDir = dir; }
