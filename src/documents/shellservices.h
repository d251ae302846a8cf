#pragma once

// What the documents need of the application shell: the working access
// level, the quiet mode, whether the second family is offered, and the
// folders beside the program. The shell sets the level when it starts and
// whenever the user changes it; until then the default working level, no
// quiet mode and the main family alone hold.

#include <wx/string.h>

#include <cstdint>

namespace KESTROpc {

enum AccessLevel : int32_t {
    AccessMMI = 1,
    AccessUser = 2,
    AccessOEM = 3,
    AccessApplication = 4,
    AccessDeveloper = 5,
};

int32_t GetAccessLevel();
// Levels outside 1 to 5 are brought to the nearest one.
void SetAccessLevel(int32_t level);

// A batch job from the command line is running: nothing may wait for the
// user. The shell sets it while it runs one.
bool IsBatchMode();
void SetBatchMode(bool batch);
// Started with "-q": no message boxes. The shell sets it at start-up.
bool IsQuietMode();
void SetQuietMode(bool quiet);
// The second drive family is offered; the shell sets it at start-up.
bool IsPendaroEnabled();
void SetPendaroEnabled(bool enabled);

}  // namespace KESTROpc

// The file in the program's "resources" folder; whether it exists is not
// tested.
wxString GetResourceFilePath(const wxString& fileName);
// A file given relative to the program folder ("schematics/cockpit.xml",
// "files/01.19.default"); whether it exists is not tested.
wxString GetProgramFilePath(const wxString& relativeName);
// Points the program folder elsewhere (tests); empty restores the default.
void SetProgramDirOverride(const wxString& dir);
// The file in the program's "developer" folder.
wxString GetDeveloperFilePath(const wxString& fileName);
// Points the developer folder elsewhere (tests); empty restores the default.
void SetDeveloperDirOverride(const wxString& dir);
