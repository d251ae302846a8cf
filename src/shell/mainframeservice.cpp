// The main frame's service commands: reset, factory settings, the access
// level, the device name and confirmation dialogs, the device-text check
// and the about box. The dialogs live in a layer above; the frame reaches
// them through the maker registry.

#include "shell/mainframe.h"

#include "documents/inverterdocument.h"
#include "documents/kestrofileformats.h"
#include "documents/kestroparameterobjectvector.h"
#include "documents/kestroparametertemplates.h"
#include "documents/readparametersdialog.h"
#include "documents/shellservices.h"
#include "documents/writeparametersdialog.h"
#include "files/encodedxmlfile.h"
#include "files/guiservices.h"
#include "files/libtexts.h"
#include "files/restext.h"
#include "gui/consolelog.h"
#include "gui/menuhelpers.h"
#include "gui/messagedialog.h"
#include "shell/kestropc.h"
#include "shell/makerregistry.h"
#include "texts/apptexts.h"

#include <wx/app.h>

#include <memory>

namespace {

mvx::ResText FactoryName(L"FactorySettingsDialog", L"Name", L"Factory Settings");
mvx::ResText FactoryQuestion(L"FactorySettingsDialog", L"Factory Settings",
                             L"You really want the device to factory settings? \nAll settings will be deleted!");
mvx::ResText FactorySaveFirst(L"FactorySettingsDialog", L"Factory Settings Save",
                              L"It is recommended to save the settings first!");
mvx::ResTextButton FactoryReset(L"FactorySettingsDialog", L"Reset Factory Settings");
mvx::ResText FactoryDone(L"FactorySettingsDialog", L"done", L"The factory settings have been written to the device.");
mvx::ResText FactoryNotDone(L"FactorySettingsDialog", L"not done",
                            L"The factory settings have not been written completely to the device.");

constexpr uint32_t kQuestionStyle = mvx::mvxMD_ICON_QUESTION;

int32_t RunService(MakerRegistry::ServiceDialog dialog, InverterDocument* document, wxWindow* parent) {
    const MakerRegistry::ServiceDialogRunner run = MakerRegistry::GetServiceDialogRunner(dialog);
    return run ? run(document, parent) : wxID_CANCEL;
}

wxString FactoryCaption() {
    return FactoryName.GetText() + " : " + (wxTheApp ? wxTheApp->GetAppDisplayName() : wxString());
}

// The transfer dialogs close by themselves at the end: without a word the
// user cannot tell a finished reset from one that stopped. Why one stopped
// was said by the dialog.
void ReportFactoryResult(wxWindow* parent, bool done) {
    const wxString text = (done ? FactoryDone : FactoryNotDone).GetText();
    if (KESTROpc::IsBatchMode() || KESTROpc::IsQuietMode()) {
        ConsoleLog::Write(text);
        return;
    }
    mvx::ShowMessage(text, parent, FactoryCaption(),
                     (done ? mvx::mvxMD_ICON_INFORMATION : mvx::mvxMD_ICON_WARNING) | mvx::mvxMD_OK);
}

}  // namespace

void MainFrame::OnResetDevice(wxCommandEvent&) {
    InverterDocument* document = GetInverterDocument();
    if (!document)
        return;
    document->Reboot(0, nullptr);
    document->ResetManualControl(nullptr, -1);
}

void MainFrame::OnFactorySettings(wxCommandEvent&) {
    InverterDocument* document = GetInverterDocument();
    if (!document)
        return;
    bool confirmed = false;
    // Values read from a drive and saved nowhere are no change of the
    // user's, yet the reset deletes them: saving first is offered for them
    // too. The simulated drive starts from its file.
    if (document->IsModified() || (!document->IsSimulator() && !document->GetDocumentSaved())) {
        const int answer = mvx::ShowMessageSaveAbort(
            this, FactoryQuestion.GetText() + "\n\n" + FactorySaveFirst.GetText(), FactoryCaption(),
            kQuestionStyle | mvx::mvxMD_ESCAPE_BUTTON3, mvx::libtext::ButtonSave.GetText(), wxID_OK,
            FactoryReset.GetText(), mvx::libtext::ButtonAbort.GetText());
        if (answer == wxID_ABORT || answer == wxID_CANCEL)
            return;
        if (answer == wxID_SAVE && !document->Save())
            return;
        confirmed = answer == wxID_OK;
    }
    if (!confirmed &&
        mvx::ShowMessageOkAbort(this, FactoryQuestion.GetText(), FactoryCaption(),
                                kQuestionStyle | mvx::mvxMD_ESCAPE_BUTTON2, FactoryReset.GetText(),
                                mvx::libtext::ButtonAbort.GetText()) != wxID_OK)
        return;
    if (!GetInverterDocument())
        return;
    if (document->IsKestroFamily())
        ResetKestroFactorySettings();
    else
        ResetPendaroFactorySettings();
}

void MainFrame::ResetKestroFactorySettings() {
    InverterDocument* document = GetInverterDocument();
    if (!document)
        return;
    const wxString path = document->GetFactorySettingsFile();
    auto vector = std::make_unique<KestroParameterObjectVector>();
    auto templates = std::make_unique<KestroParameterTemplates>();
    vector->SetTemplates(templates.get());
    mvxEncodedXMLFile file(MakeKestroFileFormat());
    const mvxEncodedFile::Result loaded = file.Load(path);
    if (!loaded.IsOk()) {
        mvx::ShowError(this, mvxEncodedXMLFile::GetErrorText(path, loaded));
        return;
    }
    if (!vector->ReadXML(file.root)) {
        mvx::ShowError(this, apptext::ErrorE1401.GetText());
        return;
    }
    const int32_t level = KESTROpc::GetAccessLevel();
    mvx::IdList ids;
    vector->CollectIds(ids, level, 2, 0);
    const int32_t result = RunWriteParametersDialog(this, document, vector.get(), ids, level, 0, nullptr, 0, wxString());
    // The vector holds the catalogue's address: it goes first.
    vector->SetTemplates(nullptr);
    ReportFactoryResult(this, result == wxID_OK);
}

// The second family's drive restores its own defaults; the values are read
// back afterwards.
void MainFrame::ResetPendaroFactorySettings() {
    InverterDocument* document = GetInverterDocument();
    if (!document || !document->HasDevicePort())
        return;
    wxWeakRef<InverterDocument> owner(document);
    const bool reset = RunResetParameterSetDialog(this, document) == wxID_OK;
    const bool read = owner && RunReadParametersDialog(this, owner.get()) == wxID_OK;
    ReportFactoryResult(this, reset && read);
}

void MainFrame::OnAccessLevel(wxCommandEvent&) {
    const int32_t before = KESTROpc::GetAccessLevel();
    RunService(MakerRegistry::ServiceDialog::AccessLevel, GetInverterDocument(), this);
    if (KESTROpc::GetAccessLevel() == before)
        return;
    // Copied: re-creating a frame changes the list.
    const std::vector<mvx::DocFrame*> frames = mvx::DocFrame::GetFrameList();
    for (mvx::DocFrame* frame : frames)
        if (auto* other = dynamic_cast<MainFrame*>(frame); other && other != this)
            other->RecreateFrame(false);
    RecreateFrame(true);
}

void MainFrame::OnProfinetName(wxCommandEvent&) {
    RunService(MakerRegistry::ServiceDialog::ProfinetName, GetInverterDocument(), this);
}

void MainFrame::OnBluetoothName(wxCommandEvent&) {
    RunService(MakerRegistry::ServiceDialog::BluetoothName, GetInverterDocument(), this);
}

void MainFrame::OnDeleteErrorHistory(wxCommandEvent&) {
    RunService(MakerRegistry::ServiceDialog::DeleteErrorHistory, GetInverterDocument(), this);
}

void MainFrame::OnResetEthernetip(wxCommandEvent&) {
    RunService(MakerRegistry::ServiceDialog::ResetEthernetip, GetInverterDocument(), this);
}

void MainFrame::OnCheckDeviceText(wxCommandEvent&) {
    InverterDocument* document = GetInverterDocument();
    if (!document)
        return;
    wxArrayString missing;
    document->CheckParameterLanguageData(missing);
    if (!missing.empty())
        mvx::ShowError(this, apptext::ErrorE540.GetText(), &missing);
}

void MainFrame::OnAbout(wxCommandEvent&) { RunService(MakerRegistry::ServiceDialog::About, nullptr, this); }

// The wizard's result is not used: the document has the measured values.
void MainFrame::OnSelfCommissioning(wxCommandEvent&) {
    if (InverterDocument* document = GetInverterDocument())
        RunService(MakerRegistry::ServiceDialog::SelfCommissioning, document, this);
}
