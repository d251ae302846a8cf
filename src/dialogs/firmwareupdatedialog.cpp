/*
 * Runs the firmware update as a state machine on the GUI thread. A step posts a command to the
 * communication thread, notes in m_state what it waits for and returns; the reply event or the
 * one-shot m_timer then picks the next step from m_state. Once the thread runs, an outcome goes
 * through EndWithResult, which sees to the drive and the link before Finish closes the dialog.
 * m_result carries the outcome through those steps and starts as wxID_CANCEL. The dialog owns the
 * thread object and deletes it only after it has stopped.
 */
#include "dialogs/firmwareupdatedialog.h"

#include "comm/comthread.h"
#include "comm/comthreadposting.h"
#include "comm/connectcommand.h"
#include "comm/devicecommand.h"
#include "comm/deviceport.h"
#include "comm/replyevents.h"
#include "comm/setparametercommand.h"
#include "comm/spfdatatypes.h"
#include "documents/inverterdocument.h"
#include "documents/shellservices.h"
#include "files/guiservices.h"
#include "files/restext.h"
#include "gui/consolelog.h"
#include "texts/apptexts.h"
#include "texts/reporterror.h"

#include <wx/button.h>
#include <wx/gauge.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int kTimerId = 100;
constexpr int kAbortId = wxID_ABORT;  // 5115
// Together with kStopIntervalMs these limit the wait for the thread: 50 x 50 ms = 2.5 s when the
// dialog finishes, 100 x 50 ms = 5 s in the destructor.
constexpr unsigned kFinishTries = 50;
constexpr unsigned kDestroyTries = 100;
constexpr unsigned kStopIntervalMs = 50;
// Records handed to the thread in one command: enough that the GUI thread
// is not woken for each, few enough that Abort after an error comes soon.
constexpr size_t kRecordsPerBatch = 64;

mvx::ResText TitleText(L"FirmwareUpdateDlg", L"title", L"Firmware update");
mvx::ResText ConnectText(L"FirmwareUpdateDlg", L"connect", L"Connect to Device");
mvx::ResText ProgrammingText(L"FirmwareUpdateDlg", L"programming", L"Firmware update in progress");
mvx::ResText ResettingText(L"FirmwareUpdateDlg", L"resetting", L"Reset in progress");
mvx::ResText AbortingText(L"FirmwareUpdateDlg", L"aborting", L"Aborting");
mvx::ResText StartProgText(L"FirmwareUpdateDlg", L"startprog", L"Starting firmware update");
mvx::ResText NormalModeText(L"FirmwareUpdateDlg", L"normalmode", L"Resetting normal mode");
mvx::ResText DisconnectText(L"FirmwareUpdateDlg", L"disconnect", L"Disconnecting");
mvx::ResText NoThreadText(L"FirmwareUpdateDlg", L"NoThread.msg", L"Unable to start communication thread");
mvx::ResText NoThreadTitle(L"FirmwareUpdateDlg", L"NoThread.title", L"Error");
mvx::ResText WriteErrorTitle(L"FirmwareUpdateDlg", L"error.title", L"Write error");
// $1 takes the address as eight hex digits: a record at 0x8000 reads "Programming at #00008000
// failed."
mvx::ResText RecordFailedText(L"FirmwareUpdateDlg", L"errormsg", L"Programming at #$1 failed.");
mvx::ResText CommandFailedText(L"FirmwareUpdateDlg", L"errorcmd", L"Programming failed.");
mvx::ResText FileFormatText(L"FirmwareUpdateDlg", L"error.fileformat", L"Syntax error in file.");
mvx::ResText ReadingVersionText(L"FirmwareUpdateDlg", L"readversion", L"Reading the firmware version");
mvx::ResText DoneText(L"FirmwareUpdateDlg", L"done", L"Firmware update completed.\nThe drive now runs firmware $1.");
mvx::ResText DoneNoVersionText(L"FirmwareUpdateDlg", L"done.noversion",
                               L"Firmware update completed.\nThe drive did not report its firmware version after "
                               L"its restart.");

// The drive needs a moment to start its new firmware: the version is asked
// twice, the second time after the same wait as after the disconnect.
constexpr int kVersionTries = 2;

// The major number is in the upper 16 bits and the minor in the lower, both shown in decimal:
// 0x00030015 gives 3 and 21, so "03.21". The mask after the shift drops the sign bits that a
// negative value would bring in.
wxString FormatVersion(int32_t version) {
    return wxString::Format(L"%02d.%02d", (version >> 16) & 0xFFFF, version & 0xFFFF);
}

}  // namespace

// Creates the thread object but leaves starting it to Start, which also handles a null m_thread.
// The handlers are bound before anything is posted, so no reply can come in without one.
FirmwareUpdateDialog::FirmwareUpdateDialog(wxWindow* parent, const wxString& portText, const wxString& filePath,
                                           bool verify, const FirmwareUpdateWaits& waits)
    : wxDialog(parent, wxID_ANY, TitleText.GetText(), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, L"dialog"),
      m_thread(CreateKestroComThread()),
      m_filePath(filePath),
      m_portText(portText),
      m_verify(verify),
      m_timer(this, kTimerId),
      m_waits(waits) {
    m_statusText = ConnectText.GetText();
    m_progress.Build(this, m_statusText, kAbortId);

    Bind(kestroEVT_COMMAND_REPLY, &FirmwareUpdateDialog::OnCommandReply, this);
    Bind(kestroEVT_WRITE_FLASH_RECORD_REPLY, &FirmwareUpdateDialog::OnWriteFlashRecordReply, this);
    Bind(KestroDisconnectInfoWxEventType, &FirmwareUpdateDialog::OnDisconnectInfo, this);
    // Link changes the thread reports to its default handler (this dialog).
    Bind(kestroEVT_CONNECT_INFO, [](KestroConnectInfoWxEvent&) {});
    m_connectReplies.Bind(kestroEVT_CONNECT_INFO, &FirmwareUpdateDialog::OnConnectInfo, this);
    m_versionReplies.Bind(kestroEVT_CONNECT_INFO, &FirmwareUpdateDialog::OnVersionConnectInfo, this);
    Bind(wxEVT_TIMER, &FirmwareUpdateDialog::OnTimer, this, kTimerId);
    Bind(wxEVT_BUTTON, &FirmwareUpdateDialog::OnAbortButton, this, kAbortId);
}

// Covers a dialog that goes away before Finish has stopped the thread. A thread that does not stop
// within the tries keeps its object undeleted, because it may still be using it.
FirmwareUpdateDialog::~FirmwareUpdateDialog() {
    m_timer.Stop();
    if (m_thread && StopThread(kDestroyTries))
        delete m_thread;
    m_thread = nullptr;
}

// Takes the dialog out as default reply handler first, so that a thread still at work does not
// report to a window about to close. On false the thread has not stopped and the caller must not
// delete it. m_thread must not be null.
bool FirmwareUpdateDialog::StopThread(unsigned tries) {
    m_thread->ExchangeDefaultReplyHandler(nullptr);
    m_thread->RequestStop();
    return m_thread->WaitUntilStopped(tries, kStopIntervalMs);
}

// Starting from the first idle call means that the modal loop is already running, so Finish can
// end it even when the first check fails. The flag is cleared before Start because Start may show
// a message box, whose own event loop goes idle and would otherwise start the update again.
void FirmwareUpdateDialog::OnInternalIdle() {
    if (!m_firstShow)
        return;
    m_firstShow = false;
    Start();
}

// Checks the thread, the file and its content in turn, then starts the thread. A failure at one of
// these points calls Finish directly, with m_result still at its initial wxID_CANCEL and nothing
// sent to the drive.
void FirmwareUpdateDialog::Start() {
    if (!m_thread) {
        // The box writes the error line itself.
        if (!KESTROpc::IsBatchMode() && !KESTROpc::IsQuietMode())
            mvx::ShowMessage(NoThreadText.GetText(), this, NoThreadTitle.GetText(),
                             mvx::mvxMD_ICON_WARNING | mvx::mvxMD_OK);
        else
            ConsoleLog::WriteError(NoThreadText.GetText());
        Finish();
        return;
    }
    // The whole file is read and checked before the drive hears of it.
    m_image = srec::LoadFile(m_filePath);
    if (m_image.error == srec::Error::CannotOpen) {
        ReportError(this, apptext::ErrorE1003.GetText(m_filePath));
        Finish();
        return;
    }
    // A file without syntax errors but also without data records is refused too.
    // OnWriteFlashRecordReply divides by the number of records and relies on this check. The
    // console gets the exact reason, the message box the general one.
    if (!m_image.IsValid() || m_image.records.empty()) {
        ConsoleLog::WriteError(m_filePath + L": " +
                               (m_image.IsValid() ? wxString(L"no data records") : srec::DescribeError(m_image)));
        ReportError(this, FileFormatText.GetText());
        Finish();
        return;
    }
    if (m_totalLines <= 0)
        m_totalLines = m_image.lines;
    // Both settings are made before the thread starts, so they hold from its first command on.
    m_thread->DisableIdentification();
    m_thread->ExchangeDefaultReplyHandler(this);
    if (m_thread->Start() != 0) {
        ReportError(this, NoThreadText.GetText());
        Finish();
        return;
    }
    ConnectAtSpeed(StateConnectNormal1, kNormalSpeed);
}

// The state names the attempt, so that OnConnectInfo knows which one to try next. It is set before
// posting, together with m_connectPending, so the reply finds both in place. A failed post brings
// no reply: the flag is taken back and the update ends here.
void FirmwareUpdateDialog::ConnectAtSpeed(int32_t state, int32_t speed) {
    SetStatusText(ConnectText.GetText());
    m_state = state;
    DevicePort port = DevicePort::FromString(m_portText);
    port.SetSpeed(speed);
    m_connectPending = true;
    if (!PostKestroConnect(m_thread, port.ToString(), &m_connectReplies)) {
        m_connectPending = false;
        ShowProgrammingError(CommandFailedText.GetText(), SPF::ErrNoComThread);
        EndWithResult(wxID_CANCEL);
    }
}

void FirmwareUpdateDialog::OnConnectInfo(KestroConnectInfoWxEvent& event) {
    // Only the first connect info after a post counts as its answer; later ones are dropped.
    if (!m_connectPending)
        return;
    m_connectPending = false;
    const int32_t result = event.GetResult();
    // An abort asked for during the connect or the restart wait takes effect here, whatever the
    // result. If the link did come up, EndWithResult closes it again.
    if (m_abortRequested) {
        m_state = StateAborted;
        EndWithResult(wxID_CANCEL);
        return;
    }
    if (result == 0) {
        // Connected at the boot loader's speed, the update goes straight to programming. If no
        // restart was accepted, the speed alone proves nothing, so m_inBootLoader stays false
        // until the drive accepts the start command.
        if (m_state == StateConnectBoot1 || m_state == StateConnectBoot2) {
            // Back after an accepted restart: the boot loader answers.
            m_inBootLoader = m_restartAccepted;
            StartProgramming();
        } else {
            ResetToBootLoader();
        }
        return;
    }
    // A failed attempt leads to the next: two at 38400, then two at 115200 for a drive that is
    // already in its boot loader. After a restart the chain is entered at StateConnectBoot1, which
    // leaves two attempts. Only the failure of the last one is reported.
    switch (m_state) {
    case StateConnectNormal1: ConnectAtSpeed(StateConnectNormal2, kNormalSpeed); return;
    case StateConnectNormal2: ConnectAtSpeed(StateConnectBoot1, kBootLoaderSpeed); return;
    case StateConnectBoot1: ConnectAtSpeed(StateConnectBoot2, kBootLoaderSpeed); return;
    default: break;
    }
    // The message box of ShowProgrammingError is still open; the method that opened it ends the
    // update once the box is closed.
    if (m_errorShown)
        return;
    SPF::ReportConnectionError(this, result, m_portText);
    EndWithResult(wxID_CANCEL);
}

void FirmwareUpdateDialog::ResetToBootLoader() {
    SetStatusText(ResettingText.GetText());
    m_state = StateRestartPosted;
    if (!PostKestroSendCommand(m_thread, kCommandRestart, StateRestartPosted)) {
        ShowProgrammingError(CommandFailedText.GetText(), SPF::ErrNoComThread);
        EndWithResult(wxID_CANCEL);
    }
}

void FirmwareUpdateDialog::StartProgramming() {
    SetStatusText(StartProgText.GetText());
    // The button is not enabled again, so from here on the update ends only with its last record
    // or with an error.
    m_progress.GetAbortButton()->Disable();
    m_state = StateStartPosted;
    if (!PostKestroSendCommand(m_thread, kCommandStartProgramming, StateStartPosted)) {
        ShowProgrammingError(CommandFailedText.GetText(), SPF::ErrNoComThread);
        EndWithResult(wxID_CANCEL);
    }
}

// m_state, not the event, tells which command is being answered. This works because the sequence
// posts one command and waits for its reply before it posts another, so a new step must not
// overlap two commands.
void FirmwareUpdateDialog::OnCommandReply(KestroCommandReplyWxEvent& event) {
    const int32_t result = event.GetResult();
    switch (m_state) {
    case StateRestartPosted:
        // The drive drops the link as it restarts; its answer may be lost
        // with it, so the boot loader is looked for either way.
        m_restartAccepted = result == 0;
        m_state = StateWaitRestart;
        m_timer.StartOnce(static_cast<int>(m_waits.afterRestartMs));
        return;
    case StateStartPosted:
        if (result != 0) {
            // A drive in normal operation refuses to be programmed.
            ShowProgrammingError(CommandFailedText.GetText(), result);
            // What follows depends on m_inBootLoader: a drive that had accepted the restart is
            // restarted again, one that was never seen to enter its boot loader is only
            // disconnected.
            EndWithResult(wxID_CANCEL);
            return;
        }
        m_inBootLoader = true;
        m_state = StateProgramming;
        m_timer.StartOnce(static_cast<int>(m_waits.afterStartMs));
        return;
    case StateNormalPosted:
        if (result != 0) {
            // The records are in, but the drive did not go back to work:
            // that is no success.
            ShowProgrammingError(CommandFailedText.GetText(), result);
            m_result = wxID_CANCEL;
        } else {
            // Also reached after a failed update, where the command was a restart. m_result is
            // then wxID_CANCEL already and stays so.
            m_inBootLoader = false;
        }
        StartDisconnect();
        return;
    default:
        // A reply that no state waits for ends the update even if its result is 0; the code 1 then
        // stands in, so that the message is still built from an error code.
        ShowProgrammingError(CommandFailedText.GetText(), result != 0 ? result : 1);
        EndWithResult(wxID_CANCEL);
        return;
    }
}

// One timer serves all the waits and m_state tells which one has run out, so the state has to be
// set along with the wait and two waits cannot run side by side.
void FirmwareUpdateDialog::OnTimer(wxTimerEvent&) {
    switch (m_state) {
    case StateWaitRestart: ConnectAtSpeed(StateConnectBoot1, kBootLoaderSpeed); return;
    case StateProgramming: BeginRecords(); return;
    case StateClosing:
        // A successful update passes through the version read once before the dialog ends;
        // m_versionAsked prevents a second round. A failed one finishes at once.
        if (m_result == wxID_OK && !m_versionAsked)
            StartVersionRead();
        else
            Finish();
        return;
    case StateReadingVersion: PostVersionConnect(); return;
    default:
        m_state = StateAborted;
        EndWithResult(wxID_CANCEL);
        return;
    }
}

void FirmwareUpdateDialog::BeginRecords() {
    SetStatusText(ProgrammingText.GetText());
    m_timer.Stop();
    ContinueRecords();
}

// Either posts the next batch or leaves a state for ContinueRecords to act on. With 150 records
// the batches are 0 to 63, 64 to 127 and 128 to 149; the call after that finds m_nextRecord at 150
// and sets StateEndOfFile.
void FirmwareUpdateDialog::SendNextRecord() {
    if (m_state != StateProgramming) {
        m_state = StateRecordOutsideProgramming;
        return;
    }
    if (m_nextRecord >= m_image.records.size()) {
        SetGaugeValue(100);
        m_state = StateEndOfFile;
        return;
    }
    // A batch goes to the thread at once; its command stops at the first
    // record the drive refuses, so nothing is flashed behind it.
    const size_t end = std::min(m_image.records.size(), m_nextRecord + kRecordsPerBatch);
    std::vector<KestroWriteFlashRecordsCommand::Record> batch;
    batch.reserve(end - m_nextRecord);
    for (size_t i = m_nextRecord; i < end; ++i)
        batch.push_back({m_image.records[i].address, m_image.records[i].data});
    // Read before m_nextRecord moves on, since the error message names the first record of the
    // batch that could not be posted.
    const uint32_t first = m_image.records[m_nextRecord].address;
    // m_nextRecord counts the records handed to the thread, m_recordsWritten those confirmed by
    // the drive. They are equal again only when the whole batch has been answered.
    m_nextRecord = end;
    if (!PostKestroWriteFlashRecords(m_thread, std::move(batch), m_verify ? 1 : 0)) {
        ShowProgrammingError(RecordFailedText.GetText(wxString::Format(L"%08X", first)), SPF::ErrNoComThread);
        EndWithResult(wxID_CANCEL);
    }
}

// Turns the state left by SendNextRecord into a result. If posting failed, SendNextRecord has
// called EndWithResult itself and the state has moved on to one that matches neither branch, so
// the update is not ended twice.
void FirmwareUpdateDialog::ContinueRecords() {
    SendNextRecord();
    if (m_state == StateEndOfFile) {
        EndWithResult(wxID_OK);
    } else if (m_state == StateRecordOutsideProgramming) {
        ReportError(this, FileFormatText.GetText());
        EndWithResult(wxID_CANCEL);
    }
}

void FirmwareUpdateDialog::OnWriteFlashRecordReply(KestroWriteFlashRecordReplyWxEvent& event) {
    // Replies that arrive after an error has moved the state on are dropped, so they neither move
    // the gauge nor send another batch.
    if (m_state != StateProgramming)
        return;
    if (event.GetResult() == 0) {
        // The share of the records the drive has taken: the lines around
        // them (headers, comments, the end record) take no time.
        ++m_recordsWritten;
        // Rounded down by the integer division: 64 of 150 records give 6400 / 150 = 42.
        SetGaugeValue(static_cast<int>(m_recordsWritten * 100 / m_image.records.size()));
        // The last reply of a batch sends the next one. After the final batch the same call finds
        // no records left and ends the update with wxID_OK.
        if (m_recordsWritten == m_nextRecord)
            ContinueRecords();
        return;
    }
    ShowProgrammingError(RecordFailedText.GetText(wxString::Format(L"%08X", event.GetAddress())), event.GetResult());
    EndWithResult(wxID_CANCEL);
}

// Chooses the way out by what the drive is doing: without a link only a short wait is left, in the
// boot loader the drive is first sent back to its firmware, otherwise the link is closed. The
// result is stored first because these steps finish later, and a failure in ResetToNormal or in
// its reply can still turn wxID_OK into wxID_CANCEL.
void FirmwareUpdateDialog::EndWithResult(int32_t result) {
    m_result = result;
    if (!m_thread) {
        Finish();
        return;
    }
    if (!m_thread->GetConnection().connected) {
        m_state = StateClosing;
        m_timer.StartOnce(static_cast<int>(m_waits.notConnectedMs));
        return;
    }
    if (m_inBootLoader)
        ResetToNormal(result == wxID_OK);
    else
        StartDisconnect();
}

// After a success the drive gets the normal operation command, after a failure a restart. Both use
// StateNormalPosted, so OnCommandReply goes on to the disconnect in either case.
void FirmwareUpdateDialog::ResetToNormal(bool success) {
    SetStatusText(NormalModeText.GetText());
    m_state = StateNormalPosted;
    if (!PostKestroSendCommand(m_thread, success ? kCommandNormalOperation : kCommandRestart, StateNormalPosted)) {
        ShowProgrammingError(CommandFailedText.GetText(), SPF::ErrNoComThread);
        m_result = wxID_CANCEL;
        StartDisconnect();
    }
}

// Normally OnDisconnectInfo continues from here. When nothing was posted that event will not
// follow, so this path itself asks the thread to stop and starts the wait that leads to the end of
// the dialog.
void FirmwareUpdateDialog::StartDisconnect() {
    SetStatusText(DisconnectText.GetText());
    m_state = StateDisconnectPosted;
    // A restart has closed the link already: nothing to disconnect.
    if (!m_thread->GetConnection().connected || !PostKestroDisconnect(m_thread)) {
        m_thread->RequestStop();
        m_state = StateClosing;
        m_timer.StartOnce(static_cast<int>(m_waits.notConnectedMs));
    }
}

// A failed disconnect is reported but leaves m_result as it is: records that were written stay a
// success. The timer is started after the message, because ShowProgrammingError stops it.
void FirmwareUpdateDialog::OnDisconnectInfo(KestroDisconnectInfoWxEvent& event) {
    if (event.GetResult() != 0)
        ShowProgrammingError(CommandFailedText.GetText(), event.GetResult());
    m_thread->RequestStop();
    m_state = StateClosing;
    m_timer.StartOnce(static_cast<int>(m_waits.afterDisconnectMs));
}

// The drive has taken every record and gone back to its firmware: a
// connection of its own, which identifies the drive as every connect does,
// asks it which firmware it now runs.
void FirmwareUpdateDialog::StartVersionRead() {
    // Set before the steps that can fail, so that OnTimer cannot lead here a second time.
    m_versionAsked = true;
    SetStatusText(ReadingVersionText.GetText());
    m_state = StateReadingVersion;
    // The update's thread holds a copy of the protocol library and was
    // told not to identify: it makes way for a fresh one.
    if (m_thread && StopThread(kFinishTries)) {
        delete m_thread;
        m_thread = nullptr;
    }
    // The old thread did not stop in time, so no second one is started beside it. The dialog ends
    // without a version, and the update still counts as successful.
    if (m_thread) {
        Finish();
        return;
    }
    m_thread = CreateKestroComThread();
    if (!m_thread || m_thread->Start() != 0) {
        Finish();
        return;
    }
    PostVersionConnect();
}

// Serves both tries: m_state stays StateReadingVersion, so after the wait OnTimer calls this
// again. The speed is the normal one because the drive is back in its firmware.
void FirmwareUpdateDialog::PostVersionConnect() {
    DevicePort port = DevicePort::FromString(m_portText);
    port.SetSpeed(kNormalSpeed);
    m_versionPending = true;
    if (!PostKestroConnect(m_thread, port.ToString(), &m_versionReplies)) {
        m_versionPending = false;
        Finish();
    }
}

void FirmwareUpdateDialog::OnVersionConnectInfo(KestroConnectInfoWxEvent& event) {
    if (!m_versionPending)
        return;
    m_versionPending = false;
    if (event.GetResult() == 0 && m_thread) {
        // A negative version becomes 0, which ReportSuccess treats as no version read.
        m_driveVersion = std::max(m_thread->GetFirmwareVersion(), 0);
        Finish();
        return;
    }
    // The first failure raises the count to 1, and 1 < 2 starts the wait for another try; the
    // second raises it to 2 and ends the dialog with the version still 0.
    if (++m_versionTries < kVersionTries) {
        m_timer.StartOnce(static_cast<int>(m_waits.afterDisconnectMs));
        return;
    }
    Finish();
}

// The console gets the text in every mode; the message box is left out in batch and quiet mode,
// where it would wait for a user.
void FirmwareUpdateDialog::ReportSuccess() {
    const wxString text = m_driveVersion > 0 ? DoneText.GetText(FormatVersion(m_driveVersion)) : DoneNoVersionText.GetText();
    ConsoleLog::Write(text);
    if (!KESTROpc::IsBatchMode() && !KESTROpc::IsQuietMode())
        mvx::ShowMessage(text, this, TitleText.GetText(), mvx::mvxMD_ICON_INFORMATION | mvx::mvxMD_OK);
}

// A thread that does not stop keeps m_thread set, so the destructor tries once more. The success
// message comes before EndModal, while the dialog can still be its parent.
void FirmwareUpdateDialog::Finish() {
    m_timer.Stop();
    if (m_thread && StopThread(kFinishTries)) {
        delete m_thread;
        m_thread = nullptr;
    }
    if (m_result == wxID_OK)
        ReportSuccess();
    if (IsModal()) {
        EndModal(m_result);
    } else {
        SetReturnCode(m_result);
        Hide();
    }
}

// Only notes the wish. The command under way is not cut off; OnConnectInfo acts on the flag at the
// next connect reply.
void FirmwareUpdateDialog::OnAbortButton(wxCommandEvent&) {
    SetStatusText(AbortingText.GetText());
    m_abortRequested = true;
}

// The message box may run its own event loop, in which replies still arrive. The timer is stopped
// so that no wait moves the sequence on beneath the box, and m_errorShown keeps a second error
// from opening another one. Callers set the next state or timer only after this returns.
void FirmwareUpdateDialog::ShowProgrammingError(const wxString& text, int32_t code) {
    if (m_errorShown)
        return;
    m_errorShown = true;
    m_timer.Stop();
    wxString message;
    InverterDocument::GetParameterErrorText(message, InverterDocument::ToParameterError(code), text);
    ReportError(this, message);
    m_errorShown = false;
}

int FirmwareUpdateDialog::GetGaugeValue() const {
    return m_progress.GetGauge() ? m_progress.GetGauge()->GetValue() : 0;
}

// The text is kept because SetGaugeValue passes it to the listener along with each new gauge
// value.
void FirmwareUpdateDialog::SetStatusText(const wxString& text) {
    m_statusText = text;
    if (m_progressListener)
        m_progressListener(m_statusText, GetGaugeValue());
    m_progress.SetStatusText(text);
}

void FirmwareUpdateDialog::SetGaugeValue(int value) {
    // On false the bar is not redrawn and the listener not told. The line below uses the gauge
    // without a null check, so true must imply that there is one.
    if (!m_progress.SetGaugeValue(value))
        return;
    // A fast link answers the records in one burst: the bar is drawn with
    // each of them, not only once the burst is over.
    m_progress.GetGauge()->Update();
    if (m_progressListener)
        m_progressListener(m_statusText, GetGaugeValue());
}

int32_t RunFirmwareUpdateDialog(wxWindow* parent, const wxString& portText, const wxString& filePath, bool verify,
                                int32_t lines) {
    // The dialog lives on the stack, so its destructor has dealt with the thread before the modal
    // result reaches the caller.
    FirmwareUpdateDialog dialog(parent, portText, filePath, verify);
    dialog.SetTotalLines(lines);
    return dialog.ShowModal();
}
