#include "shell/kestropc.h"

#include "texts/reporterror.h"
#include "comm/deviceport.h"
#include "documents/inverterdocument.h"
#include "files/comportenum.h"
#include "files/guiservices.h"
#include "files/languagecatalogloader.h"
#include "files/languagetexts.h"
#include "files/libtexts.h"
#include "gui/consolelog.h"
#include "gui/docmanager.h"
#include "gui/fontconfigstart.h"
#include "gui/menuhelpers.h"
#include "gui/windowhelpers.h"
#include "gui/messagedialog.h"
#include "gui/modaldialogstacking.h"
#include "gui/themestyle.h"
#include "shell/lastrun.h"
#include "shell/mainframe.h"
#include "shell/makerregistry.h"
#include "shell/setuptexts.h"
#include "shell/shelltexts.h"
#include "texts/apptexts.h"

#include <wx/cmdline.h>
#include <wx/config.h>
#include <wx/filehistory.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/stdpaths.h>
#include <wx/stockitem.h>

#include <cstdio>

namespace {

using ErrorBox = int (*)(wxWindow* parent, const wxString& message, const wxArrayString* details, long style);
using MessageBox = int (*)(const wxString& message, wxWindow* parent, const wxString& caption, long style);

// The boxes of the GUI library, which the program answers itself in an
// unattended run.
ErrorBox g_plainErrorBox = nullptr;
MessageBox g_plainMessageBox = nullptr;

// An unattended run (-b -q) has nobody to close a box or answer a
// question: the run would hang until a person came.
bool IsUnattended() { return KESTROpc::IsBatchMode() && KESTROpc::IsQuietMode(); }

// A box writes its error line itself when it is shown; one that is
// answered here instead writes it here.
int ShowErrorOrAnswer(wxWindow* parent, const wxString& message, const wxArrayString* details, long style) {
    if (!IsUnattended())
        return g_plainErrorBox ? g_plainErrorBox(parent, message, details, style) : wxID_CLOSE;
    mvx::WriteErrorBoxText(message, details);
    return UnattendedAnswer(style);
}

// Unattended, a question takes the answer that changes nothing, and both
// stay in the log for whoever reads the run's output later; an error box
// leaves its error line.
int ShowMessageOrAnswer(const wxString& message, wxWindow* parent, const wxString& caption, long style) {
    if (!IsUnattended())
        return g_plainMessageBox ? g_plainMessageBox(message, parent, caption, style) : wxID_CANCEL;
    const int answer = UnattendedAnswer(style);
    if (mvx::IsErrorBox(caption, static_cast<uint32_t>(style))) {
        mvx::WriteErrorBoxText(message);
        return answer;
    }
    ConsoleLog::Write(message);
    ConsoleLog::Write("-> " + wxGetStockLabel(answer, wxSTOCK_NOFLAGS));
    return answer;
}

void ReportErrorOfApp(wxWindow* parent, const wxString& text) {
    const KESTROpc::App* app = KESTROpc::GetApp();
    ReportErrorTo(parent, text, app && app->IsQuietMode());
}

void DeleteConfig() { delete wxConfigBase::Set(nullptr); }

void ReportAssertion(const wxString& file, int line, const wxString& function, const wxString& condition,
                     const wxString& message) {
    wxString text = wxString::Format("%s(%d): assert \"%s\" failed", file, line, condition);
    if (!function.empty())
        text << " in " << function << "()";
    if (!message.empty())
        text << ": " << message;
    std::fprintf(stderr, "%s\n", text.utf8_string().c_str());
    std::fflush(stderr);
#ifndef NDEBUG
    wxTrap();
#endif
}

}  // namespace

namespace KESTROpc {

App::App() = default;

// The locale goes first, with the members declared after it.
App::~App() = default;

App* GetApp() { return dynamic_cast<App*>(wxApp::GetInstance()); }

void InstallAssertionReport() { wxSetAssertHandler(ReportAssertion); }

bool App::Initialize(int& argc, wxChar** argv) {
    // The toolkit's command-line handling reads these; its start sets them
    // only after this function.
    this->argc = argc;
    this->argv.Init(argc, argv);
    // Beside the console part and the toolkit's start, which need no
    // fonts; the main window waits for it before its first text.
    mvx::FontConfigStart fontConfig;
    if (!StartConsole())
        return false;
    m_consoleStarted = true;
    // "[ComPorts]" of the configuration numbers serial devices of the
    // user's choice, for this program and the protocol library alike. It
    // adds variables to the environment, which the load reads.
    if (wxConfigBase* config = wxConfigBase::Get(false); config && config->HasGroup("/ComPorts")) {
        mvx::FontConfigStart::Wait();
        mvx::ApplyComPortSettings(*config);
    }
    if (!wxApp::Initialize(argc, argv)) {
        ConsoleLog::WriteError(shelltext::NoDisplay.GetText());
        DeleteConfig();
        return false;
    }
    return true;
}

bool App::StartConsole() {
    // The toolkit's own messages (locale, document manager) are not the
    // user's business; they stay off for the whole run.
    wxLog::EnableLogging(false);
    m_exitCode = 0;
    ConsoleLog::AttachParentConsole();
    MakerRegistry::ServeWindowsFromConsole();
    MakerRegistry::RegisterErrorReporter(ReportErrorOfApp);
    setuptext::Register();

    m_locale = std::make_unique<wxLocale>();
    m_locale->Init(wxLANGUAGE_DEFAULT, wxLOCALE_DONT_LOAD_DEFAULT);
    // The toolkit's own texts, as the locale's start would load them, without
    // its scan of every translation folder of the system.
    if (wxTranslations* translations = wxTranslations::Get()) {
        translations->SetLoader(new mvx::LanguageCatalogLoader(m_locale->GetCanonicalName()));
        translations->AddStdCatalog();
    }
    // The brand table is loaded twice and three tables are looked up: the
    // folder is listed, and each table read, once.
    const mvx::TableFileReads tableReads;
    mvx::LoadDefaultBrandTexts();

    wxStandardPaths::Get().SetFileLayout(wxStandardPaths::FileLayout_XDG);
    // The configuration file writes into its folder but does not make it,
    // and a fresh account has no ~/.config yet: every setting would be lost.
    wxFileName::Mkdir(wxStandardPaths::Get().GetUserConfigDir(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    auto* config = new wxFileConfig(apptext::BrandName.GetText(), apptext::BrandVendor.GetText(), wxString(),
                                    wxString(), wxCONFIG_USE_LOCAL_FILE);
    delete wxConfigBase::Set(config);

    mvx::InitLanguage(nullptr);

    // Arguments the toolkit's parser would trip over end the start as any
    // mistyped option does.
    {
        wxArrayString args = this->argv.GetArguments();
        if (!args.empty())
            args.RemoveAt(0);
        wxCmdLineParser parser(this->argc, this->argv);
        cmdline::Declare(parser);
        if (cmdline::RefuseMalformedLongOption(args, parser)) {
            DeleteConfig();
            return false;
        }
    }
    if (!wxAppConsoleBase::OnInit()) {
        DeleteConfig();
        return false;
    }
    if (!m_arguments.language.empty()) {
        // A language without a text table would be stored and then fall back
        // at every start: it is refused (and named) now instead.
        if (mvx::FindLanguage(m_arguments.language, L"text.csv", false).empty()) {
            DeleteConfig();
            return false;
        }
        mvx::SaveLanguageId(m_arguments.language);
        ConsoleLog::Write(apptext::BrandName.GetText() + ": " + m_arguments.language);
        DeleteConfig();
        return false;
    }
    return true;
}

void App::OnInitCmdLine(wxCmdLineParser& parser) { cmdline::Declare(parser); }

bool App::OnCmdLineParsed(wxCmdLineParser& parser) { return cmdline::Store(parser, m_arguments); }

bool App::OnInit() {
    MakerRegistry::ServeWindowsFromGuiLibrary();
    InstallUnattendedAnswers();
    mvx::SendUpdateUiOnlyWhereAsked();
    mvx::SendIdleEventsOnlyWhereAsked();
    mvx::SwitchOffThemeFades();
    mvx::KeepModalDialogsInFront();
    wxInitAllImageHandlers();
    m_docManager = std::make_unique<mvx::DocManager>();
    m_templates.Create(m_docManager.get());
    KESTROpc::SetAccessLevel(AccessUser);
    LoadLastRun();
    UpdateTexts();

    MainFrame* frame = MainFrame::GetUnusedFrame(m_docManager.get());
    if (!m_arguments.batchSettings.IsEmpty())
        frame->SetBatchSettings(&m_arguments.batchSettings);
    frame->Show();

    OpenParameters();
    return true;
}

int App::OnRun() {
    wxApp::OnRun();
    return m_exitCode;
}

bool App::ProcessIdle() { return mvx::ProcessIdleOnce(*this); }

int App::OnExit() {
    SaveLastRun();
    for (mvx::DocFrame* frame : mvx::DocFrame::GetFrameList())
        frame->DetachDocManager();
    m_templates.PutBackDownloadTemplate();
    m_docManager.reset();
    wxApp::OnExit();
    return 0;
}

void App::SetAccessLevel(int32_t level) { ApplyAccessLevel(level, m_templates, m_docManager.get()); }

void App::LoadLastRun() { LoadLastRunSettings(m_templates, m_docManager.get()); }

void App::SaveLastRun() { SaveLastRunSettings(m_docManager.get()); }

void App::UpdateTexts() { ApplyTexts(this, m_templates, m_docManager.get()); }

void App::OpenParameters() { OpenParameterList(m_arguments.openList, m_docManager.get(), IsPendaroEnabled()); }

}  // namespace KESTROpc

mvx::DocManager* GetDocManager() {
    KESTROpc::App* app = KESTROpc::GetApp();
    return app ? app->GetDocManager() : nullptr;
}

void InstallUnattendedAnswers() {
    const mvx::GuiServices& current = mvx::GetGuiServices();
    mvx::GuiServices services{};
    if (current.showError != ShowErrorOrAnswer) {
        g_plainErrorBox = current.showError;
        services.showError = ShowErrorOrAnswer;
    }
    if (current.showMessage != ShowMessageOrAnswer) {
        g_plainMessageBox = current.showMessage;
        services.showMessage = ShowMessageOrAnswer;
    }
    MakerRegistry::ServeWindowsWith(services);
}

int UnattendedAnswer(long style) {
    // The first that the box offers, from the most careful on.
    const struct {
        long button;
        int answer;
    } order[] = {
        {mvx::mvxMD_NO, wxID_NO},         {mvx::mvxMD_NO_TO_ALL, wxID_NO}, {mvx::mvxMD_ABORT, wxID_ABORT},
        {mvx::mvxMD_CANCEL, wxID_CANCEL}, {mvx::mvxMD_CLOSE, wxID_CLOSE},
    };
    for (const auto& o : order)
        if (style & o.button)
            return o.answer;
    return wxID_OK;
}

void ReportErrorTo(wxWindow* parent, const wxString& text, bool quiet) {
    // The box writes the error line itself.
    if (quiet)
        ConsoleLog::WriteError(text);
    else
        mvx::ShowError(parent, text, nullptr, mvx::kErrorBoxStyle);
}

bool IsPendaroEnabled() {
    KESTROpc::App* app = KESTROpc::GetApp();
    return app && app->GetProduct2Template() != nullptr;
}

bool HasAccessLevel(int32_t level) { return KESTROpc::GetAccessLevel() >= level; }

namespace {

wxArrayString* g_heldErrors = nullptr;

int HoldError(wxWindow*, const wxString& message, const wxArrayString* details, long style) {
    g_heldErrors->Add(message);
    if (details)
        for (const wxString& detail : *details)
            g_heldErrors->Add(detail);
    return UnattendedAnswer(style);
}

// While it lives, error boxes are not shown but their texts kept.
class HeldErrors {
public:
    HeldErrors() : m_saved(mvx::GetGuiServices()) {
        g_heldErrors = &m_lines;
        mvx::GuiServices holding = m_saved;
        holding.showError = HoldError;
        MakerRegistry::ServeWindowsWith(holding);
    }
    ~HeldErrors() { Release(); }
    HeldErrors(const HeldErrors&) = delete;
    HeldErrors& operator=(const HeldErrors&) = delete;
    // The boxes are shown again from now on; the texts kept.
    wxArrayString Release() {
        if (g_heldErrors == &m_lines) {
            MakerRegistry::ServeWindowsWith(m_saved);
            g_heldErrors = nullptr;
        }
        return m_lines;
    }

private:
    mvx::GuiServices m_saved;
    wxArrayString m_lines;
};

}  // namespace

void OpenParameterList(const wxArrayString& entries, wxDocManager* manager, bool secondFamilyOffered) {
    if (!manager)
        return;
    // What the files cannot open with is told in one box at the end, not in
    // one box (and one click) each.
    HeldErrors held;
    for (const wxString& entry : entries) {
        if (entry.empty())
            continue;
        wxString unmapped;
        const wxString text = cmdline::ResolveOpenEntry(entry, secondFamilyOffered, &unmapped);
        if (text.empty()) {
            ReportError(nullptr, apptext::ErrorE102.GetText(unmapped));
            continue;
        }
        // The same port twice opens one connection.
        if (FindPortDocument(manager, text))
            continue;
        manager->CreateDocument(text, wxDOC_SILENT);
        // A parameter that became a connection text names no file to offer
        // again.
        if (text != entry)
            RemoveSchemeFromFileHistory(manager, text);
    }
    const wxArrayString lines = held.Release();
    ShowErrorsTogether(lines);
}

void ShowErrorsTogether(const wxArrayString& lines) {
    if (lines.empty())
        return;
    // A few in the message; beyond that the first of them, and every one in
    // the details list.
    constexpr size_t kNamed = 5;
    wxString message;
    for (size_t i = 0; i < lines.size() && i < kNamed; ++i)
        message << (i ? "\n" : "") << lines[i];
    if (lines.size() <= kNamed) {
        mvx::ShowError(nullptr, message);
        return;
    }
    message << "\n...";
    mvx::ShowError(nullptr, message, &lines);
}

InverterDocument* FindPortDocument(wxDocManager* manager, const wxString& portText) {
    if (!manager)
        return nullptr;
    for (wxDocument* document : manager->GetDocumentsVector()) {
        auto* inverter = dynamic_cast<InverterDocument*>(document);
        if (inverter && inverter->HasDevicePort() && inverter->GetDevicePort().ToString() == portText)
            return inverter;
    }
    return nullptr;
}

void RemoveSchemeFromFileHistory(wxDocManager* manager, const wxString& portText) {
    wxFileHistory* history = manager ? manager->GetFileHistory() : nullptr;
    if (!history)
        return;
    const wxString scheme = portText.BeforeFirst(':');
    for (size_t i = history->GetCount(); i-- > 0;)
        if (history->GetHistoryFile(i).StartsWith(scheme))
            history->RemoveFileFromHistory(i);
}
