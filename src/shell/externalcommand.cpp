#include "shell/externalcommand.h"

#include "documents/shellservices.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/process.h>
#include <wx/utils.h>

#include <utility>
#include <vector>

namespace {

// Ends itself when its program has ended; the toolkit reports that as an
// event on the GUI thread.
class EndedProcess : public wxProcess {
public:
    explicit EndedProcess(std::function<void()> ended) : m_ended(std::move(ended)) {}
    void OnTerminate(int, int) override {
        std::function<void()> ended = std::move(m_ended);
        delete this;
        if (ended)
            ended();
    }

private:
    std::function<void()> m_ended;
};

// Runs the program of argv[0] in that folder; the process object belongs to
// the toolkit once the program runs.
bool Start(const std::vector<wxString>& arguments, const wxString& folder, std::function<void()> ended) {
    std::vector<const wchar_t*> argv;
    for (const wxString& argument : arguments)
        argv.push_back(argument.wc_str());
    argv.push_back(nullptr);
    wxExecuteEnv environment;
    environment.cwd = folder;
    wxGetEnvMap(&environment.env);
    auto* process = new EndedProcess(std::move(ended));
    if (wxExecute(argv.data(), wxEXEC_ASYNC, process, &environment) > 0)
        return true;
    // Not started: the toolkit has not taken the process.
    process->OnTerminate(0, -1);
    return false;
}

}  // namespace

wxString ResolveExternalCommand(const wxString& command) {
    wxFileName file(command);
    const wxString programFolder = wxFileName(GetProgramFilePath(wxString())).GetPath();
    file.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_TILDE | wxPATH_NORM_ABSOLUTE, programFolder);
    return file.GetFullPath();
}

bool RunExternalCommand(const wxString& command, std::function<void()> ended) {
    const wxString path = ResolveExternalCommand(command);
    return Start({path}, wxFileName(path).GetPath(), std::move(ended));
}

bool OpenWithDefaultApplication(const wxString& path) {
    wxString searchPath;
    wxString opener;
    if (!wxGetEnv("PATH", &searchPath) || !wxFindFileInPath(&opener, searchPath, "xdg-open"))
        return false;
    wxBusyCursor busy;
    return Start({opener, wxFileName(path).GetFullPath()}, wxGetCwd(), {});
}
