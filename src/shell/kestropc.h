#pragma once

// The program's application object. Start-up runs in two parts: what the
// command line may end early (-?, -l, a parse error) needs no display and
// runs before the GUI toolkit starts; the rest opens the windows. Afterwards
// the object holds the process-wide state: batch and quiet mode, the
// document manager with its templates, and the exit code. The working
// access level itself lives in the documents layer (KESTROpc::GetAccessLevel
// in documents/shellservices.h), where the documents read it too; this
// object is the one that changes it.

#include "documents/shellservices.h"
#include "shell/commandline.h"
#include "shell/doctemplates.h"

#include <wx/app.h>

#include <cstdint>
#include <memory>
#include <utility>

class InverterDocument;
class wxLocale;
namespace mvx {
class DocManager;
}

namespace KESTROpc {

constexpr int32_t kMaxAccessLevel = AccessDeveloper;

class App : public wxApp {
public:
    App();
    ~App() override;

    // The part of the start-up before the toolkit's GUI: locale, texts,
    // configuration and the command line. False ends the program with the
    // toolkit's failure code.
    bool Initialize(int& argc, wxChar** argv) override;
    bool OnInit() override;
    int OnRun() override;
    int OnExit() override;
    bool ProcessIdle() override;
    void OnInitCmdLine(wxCmdLineParser& parser) override;
    bool OnCmdLineParsed(wxCmdLineParser& parser) override;

    bool IsBatchMode() const { return m_arguments.batch; }
    bool IsQuietMode() const { return m_arguments.quiet; }
    void SetExitCodeError() { m_exitCode = 1; }
    int32_t GetExitCode() const { return m_exitCode; }
    const cmdline::Arguments& GetArguments() const { return m_arguments; }
    // True for the first caller only: the one frame that runs batch mode.
    bool ClaimBatchRun() { return !std::exchange(m_batchRunClaimed, true); }
    // "serial.spf:" and the serial port of -i: the connection of batch
    // downloads; empty without -i, so that a job asks for a port rather
    // than connecting to no address, and for an -i that names no serial
    // port (HasUnusableInterface).
    wxString GetInterfacePortText() const { return cmdline::InterfacePortText(m_arguments.interfacePort); }
    // An -i was given, but it names no serial port.
    bool HasUnusableInterface() const {
        return !m_arguments.interfacePort.empty() && GetInterfacePortText().empty();
    }

    mvx::DocManager* GetDocManager() const { return m_docManager.get(); }

    // Access levels and last-run settings.
    int32_t GetAccessLevel() const { return KESTROpc::GetAccessLevel(); }
    int32_t GetMaxAccessLevel() const { return kMaxAccessLevel; }
    // Levels below 2 or above the highest change nothing.
    void SetAccessLevel(int32_t level);
    bool HasAccessLevel(int32_t level) const { return GetAccessLevel() >= level; }
    void LoadLastRun();
    void SaveLastRun();
    wxString BuildFileFilter() const { return ::BuildFileFilter(GetAccessLevel()); }
    // The texts of the current language into the application and the
    // templates.
    void UpdateTexts();

    const DocumentTemplates& GetTemplates() const { return m_templates; }
    KestroDocTemplate* GetMainTemplate() const { return m_templates.GetMainTemplate(); }
    PendaroDocTemplate* GetProduct2Template() const { return m_templates.GetProduct2Template(); }
    PendaroDocTemplate* GetProduct3Template() const { return m_templates.GetProduct3Template(); }

    // Opens each parameter of the command line as a connection or a file.
    void OpenParameters();

private:
    // Steps of the console part; false ends the program.
    bool StartConsole();

    cmdline::Arguments m_arguments;
    std::unique_ptr<mvx::DocManager> m_docManager;
    int32_t m_exitCode = 0;
    DocumentTemplates m_templates;
    std::unique_ptr<wxLocale> m_locale;
    bool m_consoleStarted = false;
    bool m_batchRunClaimed = false;
};

// The running application object; null in a program that runs another one
// (the tests).
App* GetApp();
// The toolkit's assertions go to the error output (a debug build stops
// there): its own handler would open a dialog, even before there is a
// display to show it on.
void InstallAssertionReport();

}  // namespace KESTROpc

wxDECLARE_APP(KESTROpc::App);

mvx::DocManager* GetDocManager();
// The program's error report (installed behind ReportError of
// texts/reporterror.h): the console line always, the error box over the
// parent unless quiet (the box writes the line then).
void ReportErrorTo(wxWindow* parent, const wxString& text, bool quiet);
// In an unattended batch run (-b -q) no box is shown at all: an error box
// (mvx::ShowError, and an mvx::ShowMessage that mvx::IsErrorBox calls one)
// only writes its text and details to the error output, as a shown box
// does, and every question is written to the console with
// UnattendedAnswer as its answer. Installed by the start-up after the GUI
// library's services; a second call changes nothing.
void InstallUnattendedAnswers();
// The answer of a box with these style bits that nobody can answer: No,
// else Abort, Cancel, Close, and OK when the box offers nothing else.
int UnattendedAnswer(long style);
// The second drive family is offered when its brand texts name its files.
bool IsPendaroEnabled();
bool HasAccessLevel(int32_t level);
// Opens each entry as a connection (a COM name or a serial device path) or
// hands it to the manager unchanged; empty entries are skipped, and so is a
// port that a document already has open. The errors of the entries (a
// missing file, say) are told together, in one box at the end.
void OpenParameterList(const wxArrayString& entries, wxDocManager* manager, bool secondFamilyOffered);
// One error box for these lines: the first few in its message, all of them
// in its details list; nothing for none.
void ShowErrorsTogether(const wxArrayString& lines);
// The manager's document connected through that port text, if any: a
// connection document keeps no file name, so the manager cannot find it.
InverterDocument* FindPortDocument(wxDocManager* manager, const wxString& portText);
// Takes every entry that begins with the port text's scheme (the text
// before its first ':') out of the manager's recent files: connections are
// no files to reopen.
void RemoveSchemeFromFileHistory(wxDocManager* manager, const wxString& portText);
