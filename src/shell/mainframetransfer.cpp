// The main frame's commands that move data between its document and a
// drive: write, download, file download, language texts and the firmware
// update.

#include "shell/mainframe.h"

#include "comm/deviceport.h"
#include "comm/driveids.h"
#include "comm/spfdatatypes.h"
#include "comm/spfnativeid.h"
#include "documents/documentconnectionlock.h"
#include "documents/documentdialogs.h"
#include "documents/inverterdocument.h"
#include "documents/kestrodocument.h"
#include "documents/kestrodocumentkinds.h"
#include "documents/kestrofileformats.h"
#include "documents/kestroparameterobjectvector.h"
#include "documents/kestroparametertemplates.h"
#include "documents/portselection.h"
#include "documents/propertynames.h"
#include "documents/shellservices.h"
#include "documents/writeparametersdialog.h"
#include "files/encodedxmlfile.h"
#include "files/filedialogwildcard.h"
#include "files/guiservices.h"
#include "files/libtexts.h"
#include "files/restext.h"
#include "gui/consolelog.h"
#include "gui/messagedialog.h"
#include "shell/connectreply.h"
#include "shell/inverterviewmain.h"
#include "texts/apptexts.h"
#include "texts/reporterror.h"

#include <wx/app.h>
#include <wx/choicdlg.h>
#include <wx/docview.h>
#include <wx/evtloop.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <memory>

namespace {

// Family kinds of the port selection.
constexpr int32_t kMainFamilyPorts = 1;
// In this file only OnWriteToDevice asks with this kind, and only for a document of the Pendaro
// family; the other commands offer the main family's ports.
constexpr int32_t kSecondFamilyPorts = 2;
constexpr const wchar_t* kFirmwarePathSetting = L"FirmwarePath";
// Shared by OnWriteToDevice and OnDownloadData through AskForPort, so a port picked for one
// command is the preset of the other.
constexpr const wchar_t* kPortSetting = L"FilterSelect";

mvx::ResText FirmwareFileType(L"MainFrame", L"firmware.filetype", L"Firmware update file");
mvx::ResText SelectFirmwareTitle(L"MainFrame", L"title.firmwaredlg", L"Select firmware update file");
mvx::ResText AllDownloadFileType(L"MainFrame", L"AllDownload.filetype", L"All download files");
mvx::ResText SelectDownloadTitle(L"MainFrame", L"title.downloaddlg", L"Select download file");
mvx::ResText FirmwareVersionText(L"MainFrame", L"cmd.FirmwareUpdate.version", L"Firmware in device: '$1'");
mvx::ResText FirmwareSkippedText(L"MainFrame", L"cmd.FirmwareUpdate.skipped", L"Firmware update not necessary.");
// $1 is the drive's version as FormatVersion writes it, $2 the version text exactly as
// UpdateFirmware was given it.
mvx::ResText FirmwareNewerQuestion(L"MainFrame", L"cmd.FirmwareUpdate.question",
                                   L"Firmware in device ('$1') is newer than firmware file ('$2')!\nAre you sure you "
                                   L"want to overwrite the firmware?");
mvx::ResText FileDownloadText(L"MainFrame", L"cmd.FileDownload", L"File download: '$1'");
mvx::ResText AvailableLanguagesText(L"MainFrame", L"AvailableLanguages", L"Available languages:");
mvx::ResText SelectLanguageTitle(L"MainFrame", L"SelectLanguage", L"Select language");
// Said when a language brings no text at all: nothing written is no success.
mvx::ResText NoLanguageTexts(L"MainFrame", L"NoLanguageTexts", L"No language texts for '$1'!");
// Kept apart from the firmware folder, so that each of the two file dialogs opens where it was
// last used.
constexpr const wchar_t* kParameterPathSetting = L"PathParameter";

// The kinds of download file, by the kind tag of their container.
enum DownloadKind : int { kMotorFile = 0, kDeviceFile = 1, kUpdateFile = 2, kSecondFamilyFile = 3 };
// The drive's answer time for its version: 20 polls of 100 ms.
constexpr int kVersionPolls = 20;
constexpr int kVersionPollMs = 100;

// Reads a property as a number and gives def both when the property is missing and when its value
// does not convert, so a caller picks def as the meaning of "not stated".
int32_t PropertyAsInt(const InverterParameterObjectVector& vector, uint32_t id, const wchar_t* name, int32_t def) {
    const mv::Value value = vector.GetValue(id, name, mv::Value());
    int32_t out = def;
    if (value.GetType() == mv::TypeNull || !value.GetInto(out))
        return def;
    return out;
}

wxString FormatVersion(int32_t version) {
    return wxString::Format(L"%02d.%02d", (version >> 16) & 0xFFFF, version & 0xFFFF);
}

// Lets queued events and the active loop run in the middle of a command, for answers and log
// output to get through. User input is left out of the yield, so a click or key cannot start a
// second command while the first is still waiting.
void ProcessPending() {
    if (wxTheApp)
        wxTheApp->ProcessPendingEvents();
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
        loop->YieldFor(wxEVT_CATEGORY_ALL & ~wxEVT_CATEGORY_USER_INPUT);
}

// The version the drive on the port reports, through a document of its
// own that lives only for this question; 0 when none came in time, -1 when
// no drive answered the connect (which has been reported then).
int32_t ReadDriveVersion(wxWindow* frame, const wxString& portText) {
    // The probe is owned here and destroyed on every return, so its connection does not outlive
    // the question. The main frame's own document is not involved.
    auto probe = std::make_unique<KestroDeviceDocument>();
    probe->SetReady();
    probe->SetDevicePort(DevicePort::FromString(portText));
    if (!ConnectReply(*probe).Connect(frame))
        return -1;
    int32_t version = 0;
    // Events are processed before each look at the version, because the answer arrives through
    // them while this loop holds the thread. A version seen on the third poll has cost two sleeps,
    // 200 ms; a silent drive costs all 20, about two seconds.
    for (int poll = 0; poll < kVersionPolls; ++poll) {
        ProcessPending();
        version = probe->GetDeviceVersion();
        // -1 stands for a version the drive did not tell: not a version.
        if (version > 0)
            break;
        wxMilliSleep(kVersionPollMs);
    }
    // Runs what is still queued while the probe exists, since it is destroyed on return.
    ProcessPending();
    return version > 0 ? version : 0;
}

// The port the user picks for a file document, preset from and kept in the
// frame's setting; empty when cancelled.
wxString AskForPort(wxWindow* frame, int32_t familyKind) {
    // The text is both the preset shown by the dialog and the place where it leaves the choice.
    wxString portText;
    mvx::ReadWindowSetting(frame, kPortSetting, portText);
    if (ShowSelectComPortDialog(frame, apptext::TextConnectDlgTitle.GetText(), apptext::TextConnectDlgComPort.GetText(),
                                portText, familyKind, wxString(), false) != wxID_OK)
        return wxString();
    // Reached only after OK, so a cancelled dialog leaves the stored preset as it was.
    mvx::WriteWindowSetting(frame, kPortSetting, portText);
    return portText;
}

}  // namespace

// Writes the document's values to a drive. A document with a port writes to it directly; a file
// document is lent a port, writes everything writable and, on success, stays in the frame as the
// same document, now connected. OnDownloadData differs here: it replaces the file by a new device
// document.
void MainFrame::OnWriteToDevice(wxCommandEvent&) {
    InverterDocument* document = GetInverterDocument();
    if (!document)
        return;
    if (document->HasDevicePort()) {
        document->WriteToDevice(this, InverterDocument::WriteModifiedValuesOrAsk, nullptr);
        return;
    }
    // The document's family decides which ports are offered, as the file's values only suit drives
    // of that family.
    const wxString portText = AskForPort(this, document->IsPendaroFamily() ? kSecondFamilyPorts : kMainFamilyPorts);
    if (portText.empty())
        return;
    // The port has to be set before WriteToDevice, which is given none of its own. Until the write
    // succeeds this is provisional and is undone in the else branch.
    document->SetDevicePort(DevicePort::FromString(portText));
    if (document->WriteToDevice(this, InverterDocument::WriteAllWritable, nullptr) == wxID_OK) {
        // The order is: close the extra view frames, apply the rules again to the values, then
        // connect. Connect gets an empty text because the port is already set on the document.
        CloseViewFrames();
        document->ReapplyAllRules(nullptr);
        document->Connect(wxString());
    } else {
        // The file stays a file: no port, no connection.
        document->Disconnect();
        document->SetDevicePort(DevicePort());
    }
}

void MainFrame::OnDownloadData(wxCommandEvent&) {
    InverterDocument* document = GetInverterDocument();
    if (!document)
        return;
    // With a port there is no file to give way, so the values are written at the working level and
    // the document stays.
    if (document->HasDevicePort()) {
        document->WriteToDevice(this, InverterDocument::WriteAllAtWorkingLevel, nullptr);
        return;
    }
    // Asked before anything is sent: after a successful write the file document is closed without
    // a further question, so this is the last chance to save or to cancel.
    if (!document->OnSaveModified())
        return;
    const wxString portText = AskForPort(this, kMainFamilyPorts);
    if (portText.empty())
        return;
    document->SetDevicePort(DevicePort::FromString(portText));
    const int32_t written = document->WriteToDevice(this, InverterDocument::WriteAllAtWorkingLevel, nullptr);
    // Done on success as well as on failure: the file must have let go of the port before the new
    // device document connects to the same one.
    document->Disconnect();
    if (written != wxID_OK) {
        // The file stays a file: no port, no connection.
        document->SetDevicePort(DevicePort());
        return;
    }
    ExchangeForDeviceDocument(document, portText);
}

// The written file gives way to a device document of the drive, which
// starts with the file's values and connects to the port.
void MainFrame::ExchangeForDeviceDocument(InverterDocument* file, const wxString& portText) {
    // A file document without a manager finds no template either and takes the early return below,
    // so manager is not null in the rest of the method.
    wxDocManager* manager = file->GetDocumentManager();
    wxDocTemplate* main = nullptr;
    if (manager)
        for (wxList::compatibility_iterator node = manager->GetTemplates().GetFirst(); node; node = node->GetNext()) {
            auto* candidate = static_cast<wxDocTemplate*>(node->GetData());
            // Both classes must match, since a template with the same document class may belong to
            // another view. The first match wins.
            if (candidate->GetDocClassInfo() == wxCLASSINFO(KestroDeviceDocument) &&
                candidate->GetViewClassInfo() == wxCLASSINFO(InverterViewMain)) {
                main = candidate;
                break;
            }
        }
    if (!main) {
        // Without a template no device document can be made; the file stays open and goes back to
        // having no port.
        file->SetDevicePort(DevicePort());
        return;
    }
    // From here on the frame is detached from the file step by step: first its subscription, then
    // the extra frames, then the view. The file is still alive and still holds the values that are
    // copied below.
    file->Unsubscribe(this);
    CloseViewFrames();
    if (wxView* view = GetAttachedWindow()) {
        // The old view is deleted when the file closes. Cleared of its frame, it no longer points
        // at this window, which the new view takes over.
        view->SetFrame(nullptr);
        SetAttachedWindow(nullptr);
    }
    // The panes let go of the file before it closes.
    ShowWelcomePage();
    auto* device = new KestroDeviceDocument;
    auto* view = new InverterViewMain;
    // Must come before CloseDocument, which destroys the file and its values.
    device->TakeValuesFrom(file, nullptr);
    device->SetDocumentTemplate(main);
    // SetDocument also enters the view in the document's own list of views, so the document has
    // its view before the manager activates it.
    view->SetDocument(device);
    view->SetViewName(InverterViewMain::kViewName);
    manager->AddDocument(device);
    view->SetFrame(this);
    SetAttachedWindow(view);
    // The frame is the new document's now: the file closes without taking
    // the frame along.
    ForgetDocument();
    SetDocument(device);
    manager->ActivateView(view, true);
    // With the flag cleared the close does not ask about saving; OnDownloadData has already
    // offered that. After CloseDocument the file pointer must not be used.
    file->Modify(false);
    manager->CloseDocument(file, true);
    OnDocumentReady();
    // Connecting comes last, when the frame, its panes and the manager all know the new document.
    device->Connect(portText);
}

// The interactive way into UpdateFirmware. It passes no version, so nothing is compared with the
// drive, and no port, so the document's port is used or the user is asked for one.
void MainFrame::OnFirmwareUpdate(wxCommandEvent&) {
    FileDialogWildcard wildcard;
    wildcard.Add(FirmwareFileType.GetText(), L"rec", 0);
    wildcard.AddAllFiles();
    wxString folder;
    mvx::ReadWindowSetting(this, kFirmwarePathSetting, folder);
    wxFileDialog dialog(this, SelectFirmwareTitle.GetText(), folder, wxString(), wildcard.GetText(), wxFD_OPEN,
                        wxDefaultPosition, wxDefaultSize, L"filedlg");
    if (dialog.ShowModal() != wxID_OK)
        return;
    // Remembered once a file is chosen, whatever becomes of the update itself.
    mvx::WriteWindowSetting(this, kFirmwarePathSetting, dialog.GetDirectory());
    CloseViewFrames();
    UpdateFirmware(dialog.GetPath(), wxString(), wxString());
}

// Checks the file, borrows the port, compares versions if one is given, flashes, and in a batch
// run may go on to the matching parameter file. wxID_OK also means "nothing had to be done": equal
// versions and a newer firmware that was kept both return it, so a caller cannot take it as proof
// of flashing.
int32_t MainFrame::UpdateFirmware(const wxString& file, const wxString& version, const wxString& portText) {
    const TransferDialogs& dialogs = GetTransferDialogs();
    // Both functions come from a table that may be empty. They are checked together before any
    // work, so the update does not stop halfway for want of the second.
    if (!dialogs.checkFirmwareFile || !dialogs.updateFirmware)
        return wxID_CANCEL;
    // The check also counts the file's lines, and the count is handed to the update dialog further
    // down. A file that passes but has no lines is refused like a bad one.
    int32_t lines = 0;
    if (!dialogs.checkFirmwareFile(file, &lines) || lines <= 0) {
        ReportError(this, apptext::ErrorE121.GetText(file));
        return wxID_CANCEL;
    }
    InverterDocument* document = GetInverterDocument();
    // Left without a value on purpose: each path out of the block that does not reach
    // updateFirmware returns from the method.
    int32_t result;
    {
        // The dialog makes its own connection: the document lets go of the
        // port for that time.
        DocumentConnectionLock lock;
        // Taken before the version is read, because ReadDriveVersion opens a connection of its own
        // on the same port. The lock lasts to the end of the block, so all early returns inside it
        // release it too.
        lock.Attach(document);
        wxString port = portText;
        if (port.empty())
            port = lock.GetPortTextOrSelect(this, apptext::TextConnectDlgTitle.GetText(),
                                            apptext::TextConnectDlgComPort.GetText(), kMainFamilyPorts, false);
        if (port.empty())
            return wxID_CANCEL;
        // An empty version means the caller does not care what is in the drive, and the whole
        // comparison is left out.
        if (!version.empty()) {
            const int32_t wanted = SPF::ParseVersion(version);
            // The parser answers -1 for a text that is no version.
            if (wanted < 0) {
                ReportError(this, apptext::ErrorE133.GetText(version));
            } else {
                const int32_t inDrive = ReadDriveVersion(this, port);
                if (inDrive <= 0) {
                    // Only 0, no version in time, is reported here. For -1 the connect has already
                    // told the user, and a second message would repeat it. Both end the update
                    // before anything is flashed.
                    if (inDrive == 0)
                        ReportError(this, apptext::ErrorE122.GetText());
                    return wxID_CANCEL;
                }
                ConsoleLog::Write(FirmwareVersionText.GetText(FormatVersion(inDrive)));
                ProcessPending();
                // With "01.05" wanted, a drive at 01.05 is skipped here, one at 01.06 leads to the
                // question below, and one at 01.04 falls through to the update.
                if (inDrive == wanted) {
                    ConsoleLog::Write(FirmwareSkippedText.GetText());
                    return wxID_OK;
                }
                if (inDrive > wanted) {
                    const wxString question = FirmwareNewerQuestion.GetText(FormatVersion(inDrive), version);
                    // Nobody is there to answer: the newer firmware stays.
                    if (KESTROpc::IsQuietMode() || KESTROpc::IsBatchMode()) {
                        // The question goes to the log instead, so the reason for keeping the
                        // firmware can be read there afterwards.
                        ConsoleLog::Write(question);
                        return wxID_OK;
                    }
                    if (mvx::ShowMessage(question, this, wxTheApp->GetAppDisplayName(),
                                         mvx::mvxMD_ICON_QUESTION | mvx::mvxMD_YES | mvx::mvxMD_NO) != wxID_YES)
                        return wxID_OK;
                }
            }
        }
        // Developers may flash without the read-back.
        const bool verify = KESTROpc::GetAccessLevel() != KESTROpc::AccessDeveloper;
        // The main frame takes no input while the drive is being flashed, so no other command can
        // be started from it in that time.
        Disable();
        result = dialogs.updateFirmware(this, port, file, verify, lines);
        Enable();
    }
    // Stands after the block so that the lock has ended and the document is no longer held off its
    // port.
    if (document)
        document->ResetManualControl(nullptr, -1);
    // Only a batch run goes on to parameters. The early wxID_OK returns above do not get here, so
    // a skipped update does not write the parameter file from this place either.
    if (m_batchSettings && result == wxID_OK) {
        wxFileName download(file);
        // Same folder and base name as the firmware file, only the extension changes: "drive.rec"
        // leads to "drive" with the download extension.
        download.SetExt(apptext::BrandDownloadFileExtension.GetText());
        // The parameters that go with the new firmware, when the run names
        // them: a file that merely lies beside it is not written unasked.
        if (download.FileExists() && IsBatchDownloadFile(download.GetFullPath())) {
            ConsoleLog::Write(FileDownloadText.GetText(download.GetFullPath()));
            ProcessPending();
            wxMilliSleep(1000);
            // Marked before the write, so the file counts as downloaded whatever DownloadFile
            // returns. That result then replaces the one of the firmware update.
            MarkBatchFileDownloaded(download.GetFullPath());
            return DownloadFile(download.GetFullPath(), portText);
        }
    }
    return result;
}

// Lets the user pick a file and hands it to DownloadFile. The filters only narrow what the dialog
// lists; what a file really is gets decided there by the tag inside it, not by its extension.
void MainFrame::OnFileDownload(wxCommandEvent&) {
    InverterDocument* document = GetInverterDocument();
    const wxString kst = apptext::BrandFileExtension.GetText();
    const wxString motor = apptext::BrandMotorFileExtension.GetText();
    const wxString update = apptext::BrandDownloadFileExtension.GetText();
    const wxString ext2 = apptext::BrandFileExtension2.GetText();
    const wxString ext3 = apptext::BrandFileExtension3.GetText();
    FileDialogWildcard wildcard;
    wxArrayString all;
    // Also guards the pointer: with no document this is false, and the branches that use document
    // are not entered.
    const bool open = document && document->IsConnectionOpen();
    const bool second = KESTROpc::IsPendaroEnabled();
    if (open && document->IsKestroFamily()) {
        all.Add(kst);
        all.Add(motor);
        all.Add(update);
        wildcard.AddExtensionList(AllDownloadFileType.GetText(), all);
        wildcard.Add(apptext::BrandFiles.GetText(), kst, 0);
        wildcard.Add(apptext::BrandMotorfiles.GetText(), motor, 0);
        wildcard.Add(apptext::BrandDownloadFiles.GetText(), update, 0);
    } else if (open && second) {
        // An open second-family drive is offered only the files of its own variant. An extension
        // can be empty, and then it gets neither a place in the combined filter nor a filter of
        // its own.
        const bool a = document->IsPendaroVariantA();
        const bool b = document->IsPendaroVariantB();
        if (a && !ext2.empty())
            all.Add(ext2);
        if (b && !ext3.empty())
            all.Add(ext3);
        wildcard.AddExtensionList(AllDownloadFileType.GetText(), all);
        if (a && !ext2.empty())
            wildcard.Add(apptext::BrandFiles2.GetText(), ext2, 0);
        if (b && !ext3.empty())
            wildcard.Add(apptext::BrandFiles3.GetText(), ext3, 0);
    } else {
        // The connection does not narrow the choice here, so the main family's files are listed,
        // and the second family's too when that family is enabled.
        all.Add(kst);
        all.Add(motor);
        all.Add(update);
        if (second && !ext2.empty())
            all.Add(ext2);
        if (second && !ext3.empty())
            all.Add(ext3);
        wildcard.AddExtensionList(AllDownloadFileType.GetText(), all);
        wildcard.Add(apptext::BrandFiles.GetText(), kst, 0);
        wildcard.Add(apptext::BrandMotorfiles.GetText(), motor, 0);
        wildcard.Add(apptext::BrandDownloadFiles.GetText(), update, 0);
        if (second && !ext2.empty())
            wildcard.Add(apptext::BrandFiles2.GetText(), ext2, 0);
        if (second && !ext3.empty())
            wildcard.Add(apptext::BrandFiles3.GetText(), ext3, 0);
    }
    wxString folder;
    mvx::ReadWindowSetting(this, kParameterPathSetting, folder);
    wxFileDialog dialog(this, SelectDownloadTitle.GetText(), folder, wxString(), wildcard.GetText(), wxFD_OPEN,
                        wxDefaultPosition, wxDefaultSize, L"filedlg");
    if (dialog.ShowModal() != wxID_OK)
        return;
    mvx::WriteWindowSetting(this, kParameterPathSetting, dialog.GetDirectory());
    DownloadFile(dialog.GetPath(), wxString());
}

// Identifies the file by its tag, loads it into a vector of its own, chooses which parameters to
// write and at what level, and runs the write dialog. The frame's document is only handed on to
// that dialog; its values are not changed here.
int32_t MainFrame::DownloadFile(const wxString& file, const wxString& portText) {
    // The order must follow DownloadKind, because Identify answers with a position in this list: a
    // match on "*U2*" gives 2, which is kUpdateFile. A new tag needs its enum value at the same
    // place.
    wxArrayString tags;
    for (const wchar_t* tag : {L"*TM*", L"*TN*", L"*U2*", L"*TP*"})
        tags.Add(tag);
    int kind = -1;
    const mvxEncodedFile::Result identified = mvxEncodedFile::Identify(file, tags, kind);
    if (!identified.IsOk()) {
        ReportError(this, mvxEncodedFile::GetErrorText(file, identified));
        return wxID_CANCEL;
    }
    // The second family's files need its own vector, which the family
    // brings; without it they are refused like an unknown kind, before any
    // drive is touched.
    if (kind == kSecondFamilyFile) {
        if (const auto download = GetTransferDialogs().downloadSecondFamilyFile)
            return download(this, GetInverterDocument(), file, portText);
    }
    // Catches -1 for no match as well as a second-family file that found no download function. The
    // test relies on the three main-family kinds having neighbouring values.
    if (kind < kMotorFile || kind > kUpdateFile) {
        ReportError(this, mvx::libtext::ErrorFileType.GetText(file));
        return wxID_CANCEL;
    }
    mvxEncodedXMLFile container(kind == kMotorFile    ? MakeKestroMotorParameterFileFormat()
                                : kind == kDeviceFile ? MakeKestroFileFormat()
                                                      : MakeKestroParameterUpdateFileFormat());
    // The order of these three declarations matters. Locals are destroyed in reverse, so release
    // detaches the templates first, then the templates go, and the vector goes last.
    auto vector = std::make_unique<KestroParameterObjectVector>();
    auto templates = std::make_unique<KestroParameterTemplates>();
    vector->SetTemplates(templates.get());
    // The vector holds the catalogue's address: it lets go first.
    struct Release {
        KestroParameterObjectVector* vector;
        ~Release() { vector->SetTemplates(nullptr); }
    } release{vector.get()};
    const mvxEncodedFile::Result loaded = container.Load(file);
    if (!loaded.IsOk()) {
        ReportError(this, mvxEncodedXMLFile::GetErrorText(file, loaded));
        return wxID_CANCEL;
    }
    mvx::ParameterListFault fault;
    if (!vector->ReadXML(container.root, &fault)) {
        ReportError(this, InverterParameterObjectVector::WithFault(apptext::ErrorE1401.GetText(), fault));
        return wxID_CANCEL;
    }
    const int32_t level = KESTROpc::GetAccessLevel();
    mvx::IdList ids;
    int32_t dialogLevel = level;
    int32_t writeLevel = 0;
    // An update file brings its own level in its stamp: a missing pwl_user counts as 5, and 300
    // would be cut to 255. The level decides which parameters are collected and gives the write
    // level. For the other kinds the user's access level decides, and the write level stays 0.
    if (kind == kUpdateFile) {
        dialogLevel = std::min<int32_t>(PropertyAsInt(*vector, SPF::Id::kFileStamp, L"pwl_user", 5), 255);
        vector->CollectIds(ids, dialogLevel, SPF::Group::kParameter, InverterParameterObjectVector::CollectAll);
        vector->CollectIds(ids, dialogLevel, SPF::Group::kMmi, InverterParameterObjectVector::CollectAll);
        writeLevel = SPF::AccessLevelToWriteLevel(dialogLevel);
    } else {
        vector->CollectIds(ids, level, SPF::Group::kParameter, InverterParameterObjectVector::CollectAll);
        // The two tables are written only by a user whose level reaches pwl_wr of the motor type
        // selection: 3 is enough for a value of 3. If the property is missing, 255 is required. A
        // table the file does not contain is left out.
        if (level >= PropertyAsInt(*vector, SPF::Id::kMotorTypeSelection, L"pwl_wr", 255)) {
            for (uint32_t id : {SPF::Id::kLutTableNumber, SPF::Id::kPulseMapTable})
                if (vector->Contains(id))
                    ids.push_back(id);
        }
    }
    // The dialog gets a bare pointer to the vector, which remains owned here and is destroyed when
    // this method returns.
    return RunWriteParametersDialog(this, GetInverterDocument(), vector.get(), ids, dialogLevel, writeLevel, nullptr,
                                    kMainFamilyPorts, portText);
}

void MainFrame::OnLanguageTextDownload(wxCommandEvent&) {
    wxArrayString languages;
    KestroParameterTemplates::GetDeviceTextLanguages(languages);
    for (size_t i = 0; i < languages.size(); ++i) {
        // An entry reads name, bar, code, with possibly more after a second bar: "German|de|x"
        // gives "de". English is taken off the list offered to the user.
        if (languages[i].AfterFirst(L'|').BeforeFirst(L'|') == L"en") {
            languages.RemoveAt(i);
            break;
        }
    }
    // Built after the removal so that both arrays have the same order, and the dialog's selection
    // serves as index into either.
    wxArrayString names;
    for (const wxString& entry : languages)
        names.Add(entry.BeforeFirst(L'|'));
    wxSingleChoiceDialog dialog(this, AvailableLanguagesText.GetText(), SelectLanguageTitle.GetText(), names);
    mvx::SetAppIcon(&dialog);
    mvx::PlaceNearParent(&dialog);
    if (dialog.ShowModal() != wxID_OK)
        return;
    const int chosen = dialog.GetSelection();
    // The selection is negative when nothing is chosen, for instance when the list is empty.
    if (chosen < 0 || static_cast<size_t>(chosen) >= languages.size())
        return;
    WriteLanguageTexts(languages[chosen].AfterFirst(L'|').BeforeFirst(L'|'), names[chosen], wxString());
}

// Loads one language's texts into a fresh vector, collects the ids that have a label and passes
// them to the writer. With an empty portText, as from the menu command, no port is prescribed by
// the caller.
int32_t MainFrame::WriteLanguageTexts(const wxString& code, const wxString& name, const wxString& portText) {
    auto vector = std::make_unique<InverterParameterObjectVector>();
    KestroParameterTemplates templates(nullptr);
    if (!templates.ReloadDeviceTexts(nullptr, *vector, code))
        return wxID_CANCEL;
    InverterDocument* document = GetInverterDocument();
    // The texts are checked against the document only when it has a port; a plain file or no
    // document at all goes straight on.
    if (document && document->HasDevicePort() && document->CheckLanguageTexts(*vector, name) != wxID_OK)
        return wxID_CANCEL;
    mvx::IdList ids;
    // Only parameters and MMI entries count, and only those with a label that is not empty, so an
    // entry without a text in this language is not sent to the drive.
    for (size_t i = 0; i < vector->GetCount(); ++i) {
        const uint32_t id = vector->GetIdAt(i);
        const uint32_t group = SPF::GroupOf(id);
        if ((group == SPF::Group::kParameter || group == SPF::Group::kMmi) &&
            !vector->GetValue(id, prop::kLabel, mv::Value()).ToString(wxString()).empty())
            ids.push_back(id);
    }
    if (ids.empty()) {
        ReportError(this, NoLanguageTexts.GetText(name));
        return wxID_CANCEL;
    }
    // Like the firmware functions, the writer may not be registered; then nothing is sent and the
    // command counts as cancelled.
    const auto write = GetTransferDialogs().writeLanguageTexts;
    if (!write)
        return wxID_CANCEL;
    return write(this, document, vector.get(), ids, static_cast<uint8_t>(KESTROpc::GetAccessLevel()), 0, portText);
}
