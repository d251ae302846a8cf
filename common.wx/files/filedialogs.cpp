#include "files/filedialogs.h"

#include "files/filedialogwildcard.h"
#include "files/guiservices.h"
#include "files/libtexts.h"

#include <wx/filedlg.h>
#include <wx/filename.h>

namespace mvx {

namespace {

const wxString kLoadKey = wxS("PathDebugDecodeFileLoad");
const wxString kSaveKey = wxS("PathDebugDecodeFileSave");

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
    folder.clear();
    if (parent && !key.empty())
        ReadWindowSetting(parent, key, folder);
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

wxString ShowSaveAsFileDialog(wxWindow* parent, const wxString& message, const wxString& defaultPath,
                              const wxString& wildcard, const wxString& windowName) {
    return ShowSaveFileDialog(parent, message.empty() ? libtext::PromptSaveAs.GetText() : message, defaultPath,
                              wildcard, windowName);
}

}  // namespace mvx
