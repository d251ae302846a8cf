/*
 * Keeps the functions that other parts of the program hand in to make frames, pages, panels, menus
 * and dialogs, so that the shell can open them without naming their classes. Many registrations
 * are stored in one record shared by the whole process and read back through getters, which give
 * null where nothing is registered, so callers must check. Others are passed straight on to the
 * install functions of the layers below. The transfer dialogs of the two drive families are stored
 * separately and merged again at each registration, so either family may register first.
 */
#include "shell/makerregistry.h"

#include "comm/spfconnection.h"
#include "documents/readparametersdialog.h"
#include "files/guiservices.h"
#include "gui/consolelog.h"
#include "gui/guilibrary.h"
#include "shell/doctemplates.h"
#include "shell/inverterview.h"

#include <wx/defs.h>

#include <map>
#include <utility>

namespace {

// One slot for each kind of maker, where null or a missing map entry means that nothing is
// registered. Registering again replaces the slot's former content.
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
    TransferDialogs mainFamilyTransfers;
    MakerRegistry::SecondFamilyTransfers secondFamilyTransfers;
    SecondFamilyPortLists secondFamilyPorts;
    wxEventType secondFamilyStartReplyType = wxEVT_NULL;
    MakerRegistry::StartReplyResult secondFamilyStartReplyResult = nullptr;
};

// The record is built on the first call, so a registration made while other static objects are
// still being initialised already finds it ready.
Makers& TheMakers() {
    static Makers makers;
    return makers;
}

// Guards the toolFrames array: a type outside 0 to kFrameTypeCount - 1 is ignored when registering
// and gives null when asked for.
bool IsFrameType(int32_t type) { return type >= 0 && type < InverterView::kFrameTypeCount; }

// Returns a reference so that registering and reading share one choice of slot. A menu value other
// than Oscilloscope lands in the parameter menu's slot.
MakerRegistry::MenuMaker& MenuSlot(MakerRegistry::DocumentMenu menu) {
    return menu == MakerRegistry::DocumentMenu::Oscilloscope ? TheMakers().oscilloscopeMenu
                                                             : TheMakers().parameterMenu;
}

// Before the toolkit's GUI exists an error box cannot be shown: the text
// layer's errors (a broken text table, say) go to the console then.
int ShowErrorOnConsole(wxWindow*, const wxString& message, const wxArrayString* details, long) {
    // The details belong to the error: they go to the error output with it.
    wxString text = message;
    // The details may be null. A message "A" with the details "b" and "c" goes out as three lines
    // in a single WriteError call, which keeps them together.
    if (details)
        for (const wxString& line : *details)
            text << "\n" << line;
    ConsoleLog::WriteError(text);
    return wxID_CLOSE;
}

// The parent, the caption and the style have no meaning on a console and are dropped. Nobody can
// answer, so the caller gets wxID_OK at once.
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
    // A null maker withdraws the pane's entry instead of storing null.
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
    // Looks up with find because operator[] would add an empty entry for each unknown name asked
    // for.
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
    // InstallDocumentDialogs takes the whole set, so the set is kept here and filled one field at
    // a time: each registration hands on the dialogs registered before it as well.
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

namespace {

// The parameter write while both families have registered theirs.
int32_t WriteEitherFamily(wxWindow* parent, InverterDocument* document, InverterParameterObjectVector* vector,
                          const mvx::IdList& ids, int32_t accessLevel, int32_t writeLevel, wxObject* extra,
                          int32_t reserved, const wxString& portText) {
    const MakerRegistry::SecondFamilyTransfers& second = TheMakers().secondFamilyTransfers;
    // ownsVector is called without a null test because this function is installed only while
    // ownsVector and writeParameters are both set. A vector the second family does not own goes to
    // the main family's write, and if that is null the result is wxID_CANCEL.
    const auto write = second.ownsVector(vector) ? second.writeParameters
                                                 : TheMakers().mainFamilyTransfers.writeParameters;
    return write ? write(parent, document, vector, ids, accessLevel, writeLevel, extra, reserved, portText)
                 : wxID_CANCEL;
}

// The main family's transfers with the second family's joined in.
void InstallBothFamiliesTransfers() {
    // Works on a copy, so the main family's set stays as it was registered. When the second family
    // later registers null for an entry, the next merge brings the main family's function back.
    TransferDialogs dialogs = TheMakers().mainFamilyTransfers;
    const MakerRegistry::SecondFamilyTransfers& second = TheMakers().secondFamilyTransfers;
    if (second.readParameterList)
        dialogs.readParameterList = second.readParameterList;
    if (second.resetParameterSet)
        dialogs.resetParameterSet = second.resetParameterSet;
    if (second.downloadSecondFamilyFile)
        dialogs.downloadSecondFamilyFile = second.downloadSecondFamilyFile;
    // Both are needed: without ownsVector there is no way to tell whose vector it is, and the main
    // family's write stays in place.
    if (second.ownsVector && second.writeParameters)
        dialogs.writeParameters = &WriteEitherFamily;
    InstallTransferDialogs(dialogs);
}

}  // namespace

void MakerRegistry::RegisterTransferDialogs(const TransferDialogs& dialogs) {
    // The installed set handed back keeps the main family's own write.
    const auto mainWrite = TheMakers().mainFamilyTransfers.writeParameters;
    // This overwrites the stored write function, which is why it was saved above.
    TheMakers().mainFamilyTransfers = dialogs;
    // A caller may take the installed set, change one entry and register it again; its write is
    // then WriteEitherFamily. Stored as the main family's write, that function would call itself
    // without end for a vector the second family does not own, so the saved one is put back.
    if (dialogs.writeParameters == &WriteEitherFamily)
        TheMakers().mainFamilyTransfers.writeParameters = mainWrite;
    InstallBothFamiliesTransfers();
}

void MakerRegistry::RegisterSecondFamilyTransfers(const SecondFamilyTransfers& transfers) {
    TheMakers().secondFamilyTransfers = transfers;
    InstallBothFamiliesTransfers();
}

void MakerRegistry::RegisterSecondFamily(const SecondFamilyServices& services) { InstallSecondFamily(services); }

void MakerRegistry::RegisterSecondFamilyPorts(const SecondFamilyPortLists& lists) {
    TheMakers().secondFamilyPorts = lists;
}

const SecondFamilyPortLists& MakerRegistry::GetSecondFamilyPorts() { return TheMakers().secondFamilyPorts; }

void MakerRegistry::RegisterSecondFamilyDocumentClass(wxClassInfo* classInfo) {
    SetPendaroDeviceDocumentClass(classInfo);
}

void MakerRegistry::RegisterSecondFamilyReadDialog(int (*run)(wxWindow* parent, InverterDocument* document)) {
    InstallSecondFamilyReadDialog(run);
}

// The event type and the function belong together and are replaced as a pair. Until then the type
// reads as wxEVT_NULL and the function as null.
void MakerRegistry::RegisterSecondFamilyStartReply(wxEventType type, StartReplyResult result) {
    TheMakers().secondFamilyStartReplyType = type;
    TheMakers().secondFamilyStartReplyResult = result;
}

wxEventType MakerRegistry::GetSecondFamilyStartReplyType() { return TheMakers().secondFamilyStartReplyType; }

MakerRegistry::StartReplyResult MakerRegistry::GetSecondFamilyStartReplyResult() {
    return TheMakers().secondFamilyStartReplyResult;
}

void MakerRegistry::ServeWindowsFromConsole() {
    // The braces initialise the entries that are not set below, so none holds a random pointer.
    mvx::GuiServices services{};
    services.showError = ShowErrorOnConsole;
    services.showMessage = ShowMessageOnConsole;
    mvx::InstallGuiServices(services);
}

void MakerRegistry::ServeWindowsFromGuiLibrary() { mvx::InstallGuiServices(mvx::GuiLibraryServices()); }

void MakerRegistry::ServeWindowsWith(const mvx::GuiServices& services) { mvx::InstallGuiServices(services); }

void MakerRegistry::RegisterErrorReporter(ErrorReporter reporter) { InstallErrorReporter(reporter); }

void MakerRegistry::RegisterSimulationDriverFactory(SPF::SPF_QD* (*factory)()) {
    SPF::SetSimulationDriverFactory(factory);
}

void MakerRegistry::RegisterFileDialogAnswer(mvx::FileDialogAnswer answer) {
    mvx::SetFileDialogAnswer(std::move(answer));
}

namespace {
// Kept in a static of its own rather than in Makers, with the same rule: null until a dialog is
// registered.
MakerRegistry::CustomToolDialog& CustomToolSlot() {
    static MakerRegistry::CustomToolDialog dialog = nullptr;
    return dialog;
}
}  // namespace

void MakerRegistry::RegisterCustomToolDialog(CustomToolDialog dialog) { CustomToolSlot() = dialog; }

MakerRegistry::CustomToolDialog MakerRegistry::GetCustomToolDialog() { return CustomToolSlot(); }
