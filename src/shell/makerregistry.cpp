#include "shell/makerregistry.h"

#include "files/guiservices.h"
#include "gui/consolelog.h"
#include "gui/guilibrary.h"
#include "shell/inverterview.h"

#include <wx/defs.h>

#include <map>

namespace {

struct Makers {
    MakerRegistry::ToolFrameMaker toolFrames[InverterView::kFrameTypeCount] = {};
    MakerRegistry::ParameterFrameMaker parameterFrame = nullptr;
    MakerRegistry::ParameterPageMaker parameterPage = nullptr;
    MakerRegistry::ParameterDialogMaker parameterDialog = nullptr;
    MakerRegistry::MenuMaker oscilloscopeMenu = nullptr;
    MakerRegistry::ScopeControlPanelMaker scopeControlPanel = nullptr;
    MakerRegistry::MenuMaker parameterMenu = nullptr;
    std::map<wxString, MakerRegistry::MainPanelMaker> mainPanels;
    std::map<MakerRegistry::ServiceDialog, MakerRegistry::ServiceDialogRunner> serviceDialogs;
    MakerRegistry::QuestionFunction deleteErrorHistoryQuestion = nullptr;
    DocumentDialogs dialogs;
};

Makers& TheMakers() {
    static Makers makers;
    return makers;
}

bool IsFrameType(int32_t type) { return type >= 0 && type < InverterView::kFrameTypeCount; }

MakerRegistry::MenuMaker& MenuSlot(MakerRegistry::DocumentMenu menu) {
    return menu == MakerRegistry::DocumentMenu::Oscilloscope ? TheMakers().oscilloscopeMenu
                                                             : TheMakers().parameterMenu;
}

// Before the toolkit's GUI exists an error box cannot be shown: the text
// layer's errors (a broken text table, say) go to the console then.
int ShowErrorOnConsole(wxWindow*, const wxString& message, const wxArrayString* details, long) {
    // The details belong to the error: they go to the error output with it.
    wxString text = message;
    if (details)
        for (const wxString& line : *details)
            text << "\n" << line;
    ConsoleLog::WriteError(text);
    return wxID_CLOSE;
}

int ShowMessageOnConsole(const wxString& message, wxWindow*, const wxString&, long) {
    ConsoleLog::Write(message);
    return wxID_OK;
}

}  // namespace

void MakerRegistry::RegisterToolFrame(int32_t frameType, ToolFrameMaker maker) {
    if (IsFrameType(frameType))
        TheMakers().toolFrames[frameType] = maker;
}

void MakerRegistry::RegisterParameterFrame(ParameterFrameMaker maker) { TheMakers().parameterFrame = maker; }

void MakerRegistry::RegisterParameterPage(ParameterPageMaker maker) { TheMakers().parameterPage = maker; }

void MakerRegistry::RegisterParameterDialog(ParameterDialogMaker maker) { TheMakers().parameterDialog = maker; }

MakerRegistry::ParameterDialogMaker MakerRegistry::GetParameterDialogMaker() { return TheMakers().parameterDialog; }

void MakerRegistry::RegisterMenu(DocumentMenu menu, MenuMaker maker) { MenuSlot(menu) = maker; }

void MakerRegistry::RegisterMainPanel(const wxString& paneName, MainPanelMaker maker) {
    if (maker)
        TheMakers().mainPanels[paneName] = maker;
    else
        TheMakers().mainPanels.erase(paneName);
}

void MakerRegistry::RegisterScopeControlPanel(ScopeControlPanelMaker maker) {
    TheMakers().scopeControlPanel = maker;
}

MakerRegistry::ScopeControlPanelMaker MakerRegistry::GetScopeControlPanelMaker() {
    return TheMakers().scopeControlPanel;
}

MakerRegistry::MainPanelMaker MakerRegistry::GetMainPanelMaker(const wxString& paneName) {
    const auto found = TheMakers().mainPanels.find(paneName);
    return found == TheMakers().mainPanels.end() ? nullptr : found->second;
}

MakerRegistry::ToolFrameMaker MakerRegistry::GetToolFrameMaker(int32_t frameType) {
    return IsFrameType(frameType) ? TheMakers().toolFrames[frameType] : nullptr;
}

MakerRegistry::ParameterFrameMaker MakerRegistry::GetParameterFrameMaker() { return TheMakers().parameterFrame; }

MakerRegistry::ParameterPageMaker MakerRegistry::GetParameterPageMaker() { return TheMakers().parameterPage; }

MakerRegistry::MenuMaker MakerRegistry::GetMenuMaker(DocumentMenu menu) { return MenuSlot(menu); }

void MakerRegistry::RegisterServiceDialog(ServiceDialog dialog, ServiceDialogRunner runner) {
    if (runner)
        TheMakers().serviceDialogs[dialog] = runner;
    else
        TheMakers().serviceDialogs.erase(dialog);
}

MakerRegistry::ServiceDialogRunner MakerRegistry::GetServiceDialogRunner(ServiceDialog dialog) {
    const auto found = TheMakers().serviceDialogs.find(dialog);
    return found == TheMakers().serviceDialogs.end() ? nullptr : found->second;
}

void MakerRegistry::RegisterDeleteErrorHistoryQuestion(QuestionFunction question) {
    TheMakers().deleteErrorHistoryQuestion = question;
}

MakerRegistry::QuestionFunction MakerRegistry::GetDeleteErrorHistoryQuestion() {
    return TheMakers().deleteErrorHistoryQuestion;
}

void MakerRegistry::RegisterSelectComPortDialog(SelectComPortDialogFunction dialog) {
    TheMakers().dialogs.selectComPort = dialog;
    InstallDocumentDialogs(TheMakers().dialogs);
}

void MakerRegistry::RegisterControlWarningDialog(ControlWarningDialogFunction dialog) {
    TheMakers().dialogs.controlWarning = dialog;
    InstallDocumentDialogs(TheMakers().dialogs);
}

void MakerRegistry::RegisterDifferentParameterValuesDialog(DifferentParameterValuesDialogFunction dialog) {
    TheMakers().dialogs.differentParameterValues = dialog;
    InstallDocumentDialogs(TheMakers().dialogs);
}

void MakerRegistry::RegisterTransferDialogs(const TransferDialogs& dialogs) { InstallTransferDialogs(dialogs); }

void MakerRegistry::RegisterSecondFamily(const SecondFamilyServices& services) { InstallSecondFamily(services); }

void MakerRegistry::ServeWindowsFromConsole() {
    mvx::GuiServices services{};
    services.showError = ShowErrorOnConsole;
    services.showMessage = ShowMessageOnConsole;
    mvx::InstallGuiServices(services);
}

void MakerRegistry::ServeWindowsFromGuiLibrary() { mvx::InstallGuiServices(mvx::GuiLibraryServices()); }

void MakerRegistry::RegisterErrorReporter(ErrorReporter reporter) { InstallErrorReporter(reporter); }

namespace {
MakerRegistry::CustomToolDialog& CustomToolSlot() {
    static MakerRegistry::CustomToolDialog dialog = nullptr;
    return dialog;
}
}  // namespace

void MakerRegistry::RegisterCustomToolDialog(CustomToolDialog dialog) { CustomToolSlot() = dialog; }

MakerRegistry::CustomToolDialog MakerRegistry::GetCustomToolDialog() { return CustomToolSlot(); }
