/*
 * Runs the open and save dialogs and decides where they start. The public Show functions choose
 * prompt, style and settings key, then meet in ShowDialog, which looks up the stored folder, calls
 * RunFileDialog and stores the folder of the chosen file. RunFileDialog is the one place where a
 * dialog opens, so an installed answer function replaces it for all of them. The remaining
 * functions help callers with start folders and extensions.
 */
#include "files/filedialogs.h"

#include "files/filedialogwildcard.h"
#include "files/guiservices.h"
#include "files/libtexts.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include <algorithm>
#include <filesystem>

namespace mvx {

namespace {

// Loading and saving remember their folders separately; changing a key loses the folder stored
// under it.
const wxString kLoadKey = wxS("PathDebugDecodeFileLoad");
const wxString kSaveKey = wxS("PathDebugDecodeFileSave");

// An empty function means that the real dialog is shown.
FileDialogAnswer& Answer() {
    static FileDialogAnswer answer;
    return answer;
}

wxString ShowDialog(wxWindow* parent, const wxString& message, const wxString& defaultPath, const wxString& wildcard,
                    const wxString& windowName, const wxString& key, long style) {
    FileDialogRequest request;
    request.parent = parent;
    request.message = message;
    GetLastDialogPath(parent, key, defaultPath, request.folder, request.fileName);
    request.wildcard = GetFileDialogWildcard(wildcard);
    request.style = style;
    request.windowName = windowName;
    const wxString path = RunFileDialog(request);
    // A cancelled dialog leaves before the write below, so the folder remembered earlier stays.
    if (path.empty())
        return wxString();
    if (parent && !key.empty())
        WriteWindowSetting(parent, key, wxFileName(path).GetPath());
    return path;
}

}  // namespace

wxString RunFileDialog(const FileDialogRequest& request) {
    if (Answer())
        return Answer()(request);
    wxFileDialog dialog(request.parent, request.message, request.folder, request.fileName, request.wildcard,
                        request.style, wxDefaultPosition, wxDefaultSize, request.windowName);
    if (dialog.ShowModal() != wxID_OK)
        return wxString();
    return dialog.GetPath();
}

void SetFileDialogAnswer(FileDialogAnswer answer) { Answer() = std::move(answer); }

wxString GetFileDialogWildcard(const wxString& wildcard) {
    if (!wildcard.empty())
        return wildcard;
    FileDialogWildcard all;
    all.AddAllFiles();
    return all.GetText();
}

void GetLastDialogPath(wxWindow* parent, const wxString& key, const wxString& defaultPath, wxString& folder,
                       wxString& fileName) {
    // Cleared first because the result of the read is ignored: a failed read then counts as no
    // stored folder.
    folder.clear();
    if (parent && !key.empty())
        ReadWindowSetting(parent, key, folder);
    // With "/data" stored, a default of "/home/u/a.xml" offers "a.xml" in "/data"; with nothing
    // stored, folder stays empty and the whole default path is offered.
    fileName = folder.empty() ? defaultPath : wxFileName(defaultPath).GetFullName();
}

wxString ShowLoadFileDialog(wxWindow* parent, const wxString& message, const wxString& defaultPath,
                            const wxString& wildcard, const wxString& windowName) {
    return ShowDialog(parent, message.empty() ? libtext::PromptOpen.GetText() : message, defaultPath, wildcard,
                      windowName, kLoadKey, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
}

wxString ShowSaveFileDialog(wxWindow* parent, const wxString& message, const wxString& defaultPath,
                            const wxString& wildcard, const wxString& windowName) {
    return ShowDialog(parent, message.empty() ? libtext::PromptSave.GetText() : message, defaultPath, wildcard,
                      windowName, kSaveKey, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
}

// Differs from ShowSaveFileDialog only in its default prompt; the remembered folder is the same
// one.
wxString ShowSaveAsFileDialog(wxWindow* parent, const wxString& message, const wxString& defaultPath,
                              const wxString& wildcard, const wxString& windowName) {
    return ShowSaveFileDialog(parent, message.empty() ? libtext::PromptSaveAs.GetText() : message, defaultPath,
                              wildcard, windowName);
}

wxString AddDefaultExtension(const wxString& path, const wxString& extension) {
    // Pass the extension without its dot: "report" with "csv" gives "report.csv", while "data.v2"
    // counts as having an extension and stays as it is.
    if (path.empty() || extension.empty() || wxFileName(path).HasExt())
        return path;
    return path + "." + extension;
}

namespace {

bool Within(const std::filesystem::path& folder, const std::filesystem::path& path) {
    // An empty folder has no components and would match every path. Empty paths do arrive here,
    // since weakly_canonical returns one when it fails.
    if (folder.empty() || path.empty())
        return false;
    // Compares whole components, not characters: "/opt/app" contains "/opt/app/demo" but not
    // "/opt/application". The folder must have no trailing separator, which would add an empty
    // last component.
    const auto end = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end()).first;
    return end == folder.end();
}

}  // namespace

bool IsInProgramFolder(const wxString& path) {
    namespace fs = std::filesystem;
    if (path.empty())
        return false;
    std::error_code error;
    const fs::path program =
        fs::absolute(fs::path(wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath().fn_str().data()), error)
            .lexically_normal();
    // A relative path is taken from the current working directory, and "." and ".." are resolved
    // in the text alone, without looking at links.
    const fs::path candidate = fs::absolute(fs::path(path.fn_str().data()), error).lexically_normal();
    if (error)
        return false;
    // As written, and with every link followed, so that no other spelling
    // of the folder passes.
    return Within(program, candidate) ||
           Within(fs::weakly_canonical(program, error), fs::weakly_canonical(candidate, error));
}

wxString GetSaveDialogFolder(const wxString& lastFolder) {
    // Folders below the program's folder are turned down as well, not just the folder itself.
    if (!lastFolder.empty() && wxFileName::DirExists(lastFolder) && !IsInProgramFolder(lastFolder))
        return lastFolder;
    return wxGetHomeDir();
}

}  // namespace mvx
