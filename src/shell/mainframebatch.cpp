// Batch mode: the jobs of the command line (firmware update, downloads,
// error reset, language texts, the drive's data and its end-of-line record)
// run one after the other in the first main frame, each with its progress
// line in the Log page. With -b the first failure ends the program with
// exit code 1 and the last job ends it with 0; without -b every job runs
// and the frame is then used as usual.

#include "shell/mainframe.h"

#include "comm/deviceport.h"
#include "comm/replyevents.h"
#include "comm/spfdatatypes.h"
#include "documents/inverterdocument.h"
#include "documents/kestrodocument.h"
#include "documents/kestrodocumentkinds.h"
#include "documents/portselection.h"
#include "documents/readmmidatadialog.h"
#include "documents/readparametersdialog.h"
#include "files/restext.h"
#include "gui/consolelog.h"
#include "shell/batchsettings.h"
#include "shell/connectreply.h"
#include "shell/kestropc.h"
#include "texts/apptexts.h"
#include "texts/reporterror.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

#include <memory>

namespace {

mvx::ResText BatchModeText(L"CommandLine", L"BatchMode", L"Switch to batch mode");
mvx::ResText FirmwareUpdateText(L"MainFrame", L"cmd.FirmwareUpdate", L"Firmware update: '$1'");
mvx::ResText FileDownloadText(L"MainFrame", L"cmd.FileDownload", L"File download: '$1'");
mvx::ResText ResetErrorText(L"MainFrame", L"cmd.ResetError", L"Reset error");
mvx::ResText LangTextDownloadText(L"MainFrame", L"cmd.LangTextDownload", L"Language text download: '$1'");
mvx::ResText FileSaveText(L"MainFrame", L"cmd.FileSave", L"Save file: '$1'");
mvx::ResText EOLFileSaveText(L"MainFrame", L"cmd.EOLFileSave", L"Save EOL file: '$1'");

// A temporary document asks this often, 100 ms apart, for the drive's
// version before the job goes on without it.
constexpr int kVersionPolls = 20;
constexpr int kVersionPollMs = 100;
// The drive takes this long to act on an acknowledge before its link may
// close.
constexpr int kResetSettleMs = 500;
// A link that has not answered the acknowledge by then has lost the drive.
constexpr int kAcknowledgeLimitMs = 20000;
// The longest a read of the MMI data may take before the saved file would
// miss them.
constexpr int kMmiReadLimitMs = 120000;

enum class BatchFileKind { Firmware, Download };

struct BatchFileType {
    BatchFileKind kind;
    const mvx::ResText* extension;  // null: "rec"
};

// In the order the files are worked through, whatever the command line's
// order.
const BatchFileType kBatchFileTypes[] = {
    {BatchFileKind::Firmware, nullptr},
    {BatchFileKind::Download, &apptext::BrandDownloadFileExtension},
    {BatchFileKind::Download, &apptext::BrandFileExtension},
    {BatchFileKind::Download, &apptext::BrandMotorFileExtension},
};

wxString ExtensionOf(const BatchFileType& type) { return type.extension ? type.extension->GetText() : L"rec"; }

// Replies from the communication threads and repaints; no user input, so
// that nobody starts a command between two jobs.
void ProcessPendingWork() {
    if (wxTheApp)
        wxTheApp->ProcessPendingEvents();
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
        loop->YieldFor(wxEVT_CATEGORY_ALL & ~wxEVT_CATEGORY_USER_INPUT);
}

// Waits that long while the replies go on arriving.
void WaitProcessing(int ms) {
    wxStopWatch watch;
    while (watch.Time() < ms) {
        ProcessPendingWork();
        wxMilliSleep(10);
    }
}

// Files compared as the file system names them: "./a.kstdownload" and an
// absolute path to it are one file.
wxString NormalPath(const wxString& file) {
    wxFileName name(file);
    name.MakeAbsolute();
    name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    return name.GetFullPath();
}

struct DocumentDeleter {
    void operator()(InverterDocument* document) const { delete document; }
};
using JobDocument = std::unique_ptr<InverterDocument, DocumentDeleter>;

// The connection of one job: a device document of its own on the port, or
// the user's choice when there is none. Null when no port was chosen or no
// drive answered there: the connection error (or the document's report of
// a link that hangs) has been reported then, and the job has nothing to
// read, write or acknowledge.
JobDocument OpenJobDocument(wxWindow* frame, const wxString& portText) {
    JobDocument document(new KestroDeviceDocument);
    document->SetReady();
    wxString port = portText;
    if (port.empty()) {
        if (ShowSelectComPortDialog(frame, apptext::TextConnectDlgTitle.GetText(),
                                    apptext::TextConnectDlgComPort.GetText(), port, 0, wxString(), false) != wxID_OK)
            return nullptr;
        if (DevicePort::FromString(port).GetAddress().empty())
            return nullptr;
    }
    document->SetDevicePort(DevicePort::FromString(port));
    if (!ConnectReply(*document).Connect(frame))
        return nullptr;
    // The job goes on after the last poll whether or not the version came:
    // its own steps report what the drive does not answer.
    for (int i = 0; i < kVersionPolls; ++i) {
        ProcessPendingWork();
        if (document->GetDeviceVersion() != 0)
            break;
        WaitProcessing(kVersionPollMs);
    }
    return document;
}

bool IsReadingMmiData(InverterDocument& document) {
    auto* kestro = dynamic_cast<KestroDocument*>(&document);
    return kestro && kestro->IsReadingMMIData();
}

// The MMI data are read in the background; a file saved before their end
// would miss them.
bool WaitForMmiData(InverterDocument& document) {
    wxStopWatch watch;
    while (IsReadingMmiData(document)) {
        if (watch.Time() > kMmiReadLimitMs)
            return false;
        WaitProcessing(20);
    }
    return true;
}

// Catches the reply of one error acknowledge.
class AcknowledgeReply : public wxEvtHandler {
public:
    AcknowledgeReply() { Bind(KestroErrorAckReplyWxEventType, &AcknowledgeReply::OnReply, this); }

    // True once the reply came; false when none came within the limit.
    bool Wait() {
        wxStopWatch watch;
        while (!m_replied && watch.Time() < kAcknowledgeLimitMs)
            WaitProcessing(10);
        return m_replied;
    }

    int32_t result = 1;

private:
    void OnReply(KestroErrorAckReplyWxEvent& event) {
        result = event.GetResult();
        m_replied = true;
    }

    bool m_replied = false;
};

}  // namespace

void MainFrame::RefreshBatchLog() {
    ProcessPendingWork();
    Refresh();
    Update();
}

void MainFrame::EndBatchRun() {
    Close(false);
    // An unattended run ends here whatever the close met: a vetoed close
    // or another window left open must not keep the program waiting for a
    // person. The exit code is the application's and stays as it is.
    if (wxTheApp)
        wxTheApp->ExitMainLoop();
}

void MainFrame::FailBatch() {
    if (KESTROpc::App* app = KESTROpc::GetApp())
        app->SetExitCodeError();
    EndBatchRun();
}

bool MainFrame::IsBatchDownloadFile(const wxString& file) const {
    if (!m_batchSettings)
        return false;
    const wxString wanted = NormalPath(file);
    for (const wxString& entry : m_batchSettings->downloadFiles)
        if (NormalPath(entry) == wanted)
            return true;
    return false;
}

void MainFrame::MarkBatchFileDownloaded(const wxString& file) { m_batchFilesDone.Add(NormalPath(file)); }

void MainFrame::ExecuteBatch() {
    KESTROpc::App* app = KESTROpc::GetApp();
    const bool batch = app && app->IsBatchMode();
    if (!m_batchSettings && !batch)
        return;
    // Once per program start: files opened beside the jobs bring frames of
    // their own, which must neither run the jobs again nor report that
    // they have none. A frame without the block runs only a bare -b.
    if (app && !m_batchSettings && !app->GetArguments().batchSettings.IsEmpty())
        return;
    if (app && !app->ClaimBatchRun())
        return;
    ShowLogPane();
    RefreshBatchLog();
    const wxString port = app ? app->GetInterfacePortText() : wxString();

    if (batch) {
        ConsoleLog::Write(BatchModeText.GetText());
        RefreshBatchLog();
    }
    // Refused before any job: put behind the serial scheme it would open
    // another port than the one meant. Without -b the jobs ask for the port.
    if (app && app->HasUnusableInterface()) {
        ReportError(this, apptext::ErrorE102.GetText(app->GetArguments().interfacePort));
        if (batch) {
            FailBatch();
            return;
        }
    } else if (batch && port.empty()) {
        ReportError(this, apptext::ErrorE130.GetText());
        FailBatch();
        return;
    }
    if (!m_batchSettings) {
        ReportError(this, apptext::ErrorE131.GetText());
        FailBatch();
        return;
    }
    const BatchSettings& settings = *m_batchSettings;

    if (!settings.updateFile.empty()) {
        // "version;file", or the file alone.
        wxString version;
        wxString file = settings.updateFile;
        if (settings.updateFile.Find(';') != wxNOT_FOUND) {
            version = settings.updateFile.BeforeFirst(';');
            file = settings.updateFile.AfterFirst(';');
        }
        ConsoleLog::Write(FirmwareUpdateText.GetText(settings.updateFile));
        RefreshBatchLog();
        if (UpdateFirmware(file, version, port) != wxID_OK && batch) {
            FailBatch();
            return;
        }
    }

    if (!RunBatchDownloads(port))
        return;

    if (settings.resetError) {
        ConsoleLog::Write(ResetErrorText.GetText());
        RefreshBatchLog();
        if (ResetDeviceError(port) != wxID_OK && batch) {
            FailBatch();
            return;
        }
    }
    if (!settings.mmiLanguage.empty()) {
        ConsoleLog::Write(LangTextDownloadText.GetText(settings.mmiLanguage));
        RefreshBatchLog();
        if (WriteLanguageTexts(settings.mmiLanguage, settings.mmiLanguage, port) != wxID_OK && batch) {
            FailBatch();
            return;
        }
    }
    if (!settings.exportFile.empty()) {
        ConsoleLog::Write(FileSaveText.GetText(settings.exportFile));
        RefreshBatchLog();
        if (SaveDeviceData(settings.exportFile, port) != wxID_OK && batch) {
            FailBatch();
            return;
        }
    }
    if (!settings.eolFile.empty()) {
        ConsoleLog::Write(EOLFileSaveText.GetText(settings.eolFile));
        RefreshBatchLog();
        if (WriteEOLData(settings.eolFile, port) != wxID_OK && batch) {
            FailBatch();
            return;
        }
    }

    if (batch) {
        EndBatchRun();
        return;
    }
    m_batchSettings = nullptr;
    m_batchFilesDone.clear();
    ClearCentrePane();
}

// The download files by kind, firmware first; false when the run has ended.
bool MainFrame::RunBatchDownloads(const wxString& portText) {
    const BatchSettings& settings = *m_batchSettings;
    const bool batch = KESTROpc::IsBatchMode();
    std::vector<bool> handled(settings.downloadFiles.size(), false);
    for (const BatchFileType& type : kBatchFileTypes) {
        const wxString extension = ExtensionOf(type).Lower();
        for (size_t i = 0; i < settings.downloadFiles.size(); ++i) {
            const wxString& file = settings.downloadFiles[i];
            if (handled[i] || wxFileName(file).GetExt().Lower() != extension)
                continue;
            handled[i] = true;
            // Written already, right after the firmware it belongs to.
            if (m_batchFilesDone.Index(NormalPath(file)) != wxNOT_FOUND)
                continue;
            int32_t result;
            if (type.kind == BatchFileKind::Firmware) {
                ConsoleLog::Write(FirmwareUpdateText.GetText(file));
                RefreshBatchLog();
                result = UpdateFirmware(file, wxString(), portText);
            } else {
                ConsoleLog::Write(FileDownloadText.GetText(file));
                RefreshBatchLog();
                result = DownloadFile(file, portText);
                if (result == wxID_OK)
                    MarkBatchFileDownloaded(file);
            }
            if (result != wxID_OK && batch) {
                FailBatch();
                return false;
            }
        }
    }
    bool unknown = false;
    for (size_t i = 0; i < settings.downloadFiles.size(); ++i) {
        if (handled[i])
            continue;
        ReportError(this, apptext::ErrorE132.GetText(settings.downloadFiles[i]));
        unknown = true;
    }
    if (unknown && batch) {
        FailBatch();
        return false;
    }
    return true;
}

int32_t MainFrame::ResetDeviceError(const wxString& portText) {
    // The drive's answer to the acknowledge: a reset that never reached a
    // drive must not pass for done. Declared before the document, so that
    // it outlives the link that answers to it.
    AcknowledgeReply reply;
    JobDocument document = OpenJobDocument(this, portText);
    if (!document)
        return wxID_CANCEL;
    if (!document->AcknowledgeError(&reply) || !reply.Wait() || reply.result != 0) {
        ReportError(this, apptext::ErrorE260.GetText());
        return wxID_CANCEL;
    }
    WaitProcessing(kResetSettleMs);
    return wxID_OK;
}

int32_t MainFrame::SaveDeviceData(const wxString& exportText, const wxString& portText) {
    JobDocument document = OpenJobDocument(this, portText);
    if (!document)
        return wxID_CANCEL;
    if (RunReadParametersDialog(this, document.get()) != wxID_OK)
        return wxID_CANCEL;
    // The read's end marker is queued to the document, which completes the
    // read with it and may start reading the MMI data itself: then that
    // read is awaited rather than started a second time.
    ProcessPendingWork();
    if (!IsReadingMmiData(*document) && RunReadMMIDataDialog(this, document.get()) != wxID_OK)
        return wxID_CANCEL;
    if (!WaitForMmiData(*document))
        return wxID_CANCEL;
    bool saved;
    if (exportText.StartsWith("::"))
        saved = document->ExportParameterXML(exportText.Mid(2), true);
    else if (exportText.StartsWith(":#:"))
        saved = document->ExportParameterXML(exportText.Mid(3), false);
    else if (exportText.StartsWith(":d:"))
        saved = document->SaveParameterUpdate(exportText.Mid(3));
    else
        saved = document->OnSaveDocument(exportText);
    return saved ? wxID_OK : wxID_CANCEL;
}

int32_t MainFrame::WriteEOLData(const wxString& file, const wxString& portText) {
    JobDocument document = OpenJobDocument(this, portText);
    if (!document)
        return wxID_CANCEL;
    if (RunReadParametersDialog(this, document.get()) != wxID_OK)
        return wxID_CANCEL;
    ProcessPendingWork();
    return document->ExportDeviceInfo(file) ? wxID_OK : wxID_CANCEL;
}
