#include "shell/programfolders.h"

#include "documents/shellservices.h"
#include "files/languagetexts.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

wxString g_manualsDir;

fs::path FsPath(const wxString& path) { return fs::path(std::string(path.fn_str())); }

// Whether the path names something below the folder. The folder itself
// ("sub/..", ".") is not below it, and a path that ends in a separator
// names a folder, never a page.
bool IsBelow(const fs::path& file, const fs::path& folder) {
    if (file.filename().empty())
        return false;
    const fs::path relative = file.lexically_relative(folder);
    return !relative.empty() && relative != "." && *relative.begin() != "..";
}

// Whether the page lies below the folder both as written and with its
// links followed, and is a file there or nothing yet (which the reader
// reports as missing).
bool IsPageBelow(const fs::path& file, const fs::path& folder) {
    if (!IsBelow(file, folder))
        return false;
    std::error_code error;
    const fs::path realFolder = fs::weakly_canonical(folder, error);
    if (error)
        return false;
    const fs::path realFile = fs::weakly_canonical(file, error);
    if (error || !IsBelow(realFile, realFolder))
        return false;
    const fs::file_type type = fs::status(realFile, error).type();
    return type == fs::file_type::regular || type == fs::file_type::not_found;
}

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

wxString FindPageFile(const wxString& folder, const wxString& name) {
    const fs::path relative = FsPath(name);
    if (name.empty() || relative.has_root_path())
        return wxString();
    const fs::path pages = FsPath(GetProgramFilePath(L"schematics")).lexically_normal();
    fs::path file = (pages.parent_path() / FsPath(folder) / relative).lexically_normal();
    if (file.extension() == ".xml") {
        fs::path variant = file;
        variant.replace_filename(file.stem().string() + "." + std::string(mvx::GetLanguageCode().fn_str()) + ".xml");
        std::error_code error;
        if (fs::is_regular_file(variant, error))
            file = variant;
    }
    if (!IsPageBelow(file, pages))
        return wxString();
    return wxString(file.c_str(), wxConvFile);
}
