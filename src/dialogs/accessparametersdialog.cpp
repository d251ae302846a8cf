#include "dialogs/accessparametersdialog.h"

#include "comm/comthread.h"
#include "comm/comthreadposting.h"
#include "comm/connectcommand.h"
#include "comm/replyevents.h"
#include "comm/spfdatatypes.h"
#include "comm/spfnativeid.h"
#include "documents/inverterdocument.h"
#include "documents/inverterparameterobjectvector.h"
#include "documents/shellservices.h"
#include "files/guiservices.h"
#include "files/restext.h"
#include "gui/consolelog.h"
#include "gui/messagedialog.h"
#include "gui/windowhelpers.h"
#include "texts/reporterror.h"

#include <wx/button.h>

namespace {

constexpr unsigned kCloseDelayMs = 200;
constexpr unsigned kFinishTries = 50;
constexpr unsigned kDestroyTries = 100;
constexpr unsigned kStopIntervalMs = 50;
// Replies of an ended thread other than its items' (a disconnect, a lost
// link) that are handled before the dialog ends.
constexpr size_t kOtherRepliesAtEnd = 8;
// The items a report names one by one; a lost link leaves hundreds, and a
// box taller than the screen hides its own buttons.
constexpr size_t kListedItems = 15;

mvx::ResText TitleText(L"AccessParametersDlg", L"title", L"Data Transfer");
mvx::ResText AbortingText(L"AccessParametersDlg", L"aborting", L"Aborting");
mvx::ResText ConnectText(L"AccessParametersDlg", L"connect", L"Connect to Device");
mvx::ResText ConnectedText(L"AccessParametersDlg", L"connected", L"$1: Connected to Device $2");
mvx::ResText DisconnectText(L"AccessParametersDlg", L"disconnect", L"Disconnecting");
mvx::ResText NoThreadText(L"AccessParametersDlg", L"NoThread.msg", L"Unable to start communication thread");
mvx::ResText NoThreadTitle(L"AccessParametersDlg", L"NoThread.title", L"Error");
mvx::ResText MoreItemsText(L"AccessParametersDlg", L"more", L"... and $1 more");

// A port as the connection error texts name it: a TCP link by its IP
// address (its address is only a COM name of the protocol), any other by
// its address.
wxString LinkName(const DevicePort& port) {
    return port.GetTransport() == DevicePort::TransportTcp ? port.GetIpAddress() : port.GetAddress();
}

}  // namespace

AccessParametersDialog::AccessParametersDialog(wxWindow* parent, const wxString& portText)
    : wxDialog(parent, wxID_ANY, TitleText.GetText(), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, L"dialog"),
      m_closeTimer(this, ID_ACCESS_CLOSE_TIMER),
      m_abortTimer(this, ID_ACCESS_ABORT_TIMER),
      m_stopTimer(this, ID_ACCESS_STOP_TIMER),
      m_port(DevicePort::FromString(portText)) {
    Build();
}

AccessParametersDialog::AccessParametersDialog(wxWindow* parent, InverterComThread* thread)
    : wxDialog(parent, wxID_ANY, TitleText.GetText(), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, L"dialog"),
      m_thread(thread),
      m_closeTimer(this, ID_ACCESS_CLOSE_TIMER),
      m_abortTimer(this, ID_ACCESS_ABORT_TIMER),
      m_stopTimer(this, ID_ACCESS_STOP_TIMER) {
    Build();
    if (m_thread)
        m_thread->ExchangeDefaultReplyHandler(this);
}

AccessParametersDialog::~AccessParametersDialog() {
    m_closeTimer.Stop();
    m_abortTimer.Stop();
    m_stopTimer.Stop();
    if (OwnsConnection()) {
        StopOwnThread(kDestroyTries);
    } else if (m_thread) {
        // A borrowed thread goes back to its document; no reply of it may
        // reach this dialog once it is gone.
        m_thread->ExchangeDefaultReplyHandler(nullptr);
    }
}

void AccessParametersDialog::Build() {
    m_progress.Build(this, wxString(L' ', 66), wxID_ABORT);

    m_connectReplies.Bind(kestroEVT_CONNECT_INFO, &AccessParametersDialog::OnConnectInfo, this);
    Bind(kestroEVT_CONNECT_INFO, [](KestroConnectInfoWxEvent&) {});
    Bind(KestroDisconnectInfoWxEventType, &AccessParametersDialog::OnDisconnectInfo, this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Finish(); }, ID_ACCESS_CLOSE_TIMER);
    Bind(wxEVT_TIMER,
         [this](wxTimerEvent&) {
             m_result = wxID_ABORT;
             Finish();
         },
         ID_ACCESS_ABORT_TIMER);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { WaitForOwnThread(); }, ID_ACCESS_STOP_TIMER);
    Bind(wxEVT_BUTTON, &AccessParametersDialog::OnAbortButton, this, wxID_ABORT);
    Bind(wxEVT_CLOSE_WINDOW, &AccessParametersDialog::OnClose, this);
}

// A checked cast: the thread may be the second family's.
KestroComThread* AccessParametersDialog::GetKestroThread() const { return dynamic_cast<KestroComThread*>(m_thread); }

void AccessParametersDialog::OnInternalIdle() {
    if (!m_firstShow || !IsShownOnScreen())
        return;
    m_firstShow = false;
    if (m_ids.empty()) {
        SetGaugeValue(100);
        EndTransfer(wxID_OK);
        return;
    }
    m_index = 0;
    if (m_thread) {
        m_thread->ExchangeDefaultReplyHandler(this);
        BeginTransfer();
        return;
    }
    // A drive-support port gets the second family's thread.
    m_thread = m_port.IsDriveSupport() ? CreateComThread(m_port.ToString()) : CreateKestroComThread();
    if (!m_thread) {
        ReportError(this, NoThreadText.GetText());
        EndTransfer(wxID_CANCEL);
        return;
    }
    m_thread->ExchangeDefaultReplyHandler(this);
    bool posted = false;
    if (m_thread->Start() == 0) {
        m_connecting = true;
        posted = GetKestroThread() ? PostKestroConnect(GetKestroThread(), m_port.ToString(), &m_connectReplies)
                                   : PostConnectCommand(m_thread, m_port.ToString());
        m_connecting = posted;
    }
    // Drawn while the thread connects: the reply waits for this handler.
    SetStatusText(ConnectText.GetText());
    SetGaugeValue(0);
    if (!posted) {
        ReportError(this, NoThreadText.GetText());
        EndTransfer(wxID_CANCEL);
    }
}

void AccessParametersDialog::OnConnectInfo(KestroConnectInfoWxEvent& event) { OnConnectResult(event.GetResult()); }

void AccessParametersDialog::OnConnectResult(int32_t code) {
    if (!m_connecting)
        return;
    m_connecting = false;
    if (m_cancelRequested) {
        EndTransfer(wxID_CANCEL);
    } else if (code != 0) {
        SPF::ReportConnectionError(this, code, m_port.ToString());
        EndTransfer(wxID_CANCEL);
    } else if (!CheckPreconditions()) {
        EndTransfer(wxID_CANCEL);
    } else {
        BeginTransfer();
    }
}

void AccessParametersDialog::BeginTransfer() {
    m_connecting = false;
    wxString serial;
    m_thread->GetSerialNumber(serial);
    // The port of the link the thread holds, whether the dialog opened it
    // or borrows it from a document.
    ConsoleLog::Write(ConnectedText.GetText(LinkName(m_thread->GetConnection().GetPort()), serial));
    // The first requests go before the status is drawn, so that the drive
    // works meanwhile; a transfer that ended at once keeps its own status.
    if (!StartTransfer())
        EndTransfer(wxID_OK);
    if (!m_ending)
        SetStatusText(GetOperationText());
}

void AccessParametersDialog::ItemStep(Outcome outcome, int32_t code, uint32_t id, const wxString& failureText,
                                      const wxEvent* reply, wxEvtHandler* forward) {
    // What the drive took counts, also when its reply comes after the end:
    // nothing more is asked or sent then.
    if (m_finished && outcome != Outcome::Success)
        return;
    if (outcome == Outcome::Success) {
        m_retryCounter = 0;
        SPF::AddUniqueId(m_received, id);
        if (forward && reply)
            wxQueueEvent(forward, reply->Clone());
        ++m_index;
    }
    // A reply still under way when the transfer ended (after Abort): what
    // it wrote counts, nothing more is asked or sent.
    if (m_ending || m_finished)
        return;
    if (outcome == Outcome::Skip) {
        ++m_index;
        m_retryCounter = 0;
    } else if (outcome == Outcome::Failure && ++m_retryCounter > kRetries) {
        wxString reason;
        InverterParameterObjectVector* vector = GetParameterVector();
        InverterDocument::GetParameterErrorText(reason, InverterDocument::ToParameterError(code),
                                                vector ? vector->GetParameterCaption(id) : wxString());
        wxString message = failureText;
        message.Replace(L"$1", reason);
        // No question holds up a batch or quiet run.
        if (KESTROpc::IsBatchMode() || KESTROpc::IsQuietMode()) {
            ConsoleLog::WriteError(message);
            EndTransfer(wxID_CANCEL);
            return;
        }
        const int answer = ShowTransferError(message, true);
        if (m_finished)
            return;
        if (answer != wxID_RETRY && answer != wxID_IGNORE) {
            EndTransfer(wxID_CANCEL);
            return;
        }
        if (answer == wxID_IGNORE) {
            SPF::AddUniqueId(m_ignored, id);
            ++m_index;
            // On a link the thread knows lost every item left would fail and
            // ask again: the one answer stands for them all.
            if (IsLinkLost()) {
                EndOnLostLink();
                return;
            }
        }
    }
    if (m_cancelRequested) {
        EndTransfer(wxID_CANCEL);
        return;
    }
    if (!StartTransfer())
        EndTransfer(wxID_OK);
}

bool AccessParametersDialog::IsLinkLost() const { return m_thread && !m_thread->GetConnection().connected; }

void AccessParametersDialog::EndOnLostLink() {
    for (; m_index < m_ids.size(); ++m_index)
        if (SPF::IsRecordGroupId(m_ids[m_index]))
            SPF::AddUniqueId(m_ignored, m_ids[m_index]);
    ReportLeftOut();
    EndTransfer(wxID_CANCEL);
}

void AccessParametersDialog::UpdateProgress() {
    SetGaugeValue(m_ids.empty() ? 100 : static_cast<int>(static_cast<double>(m_index) * 100.0 / m_ids.size()));
}

bool AccessParametersDialog::NextRecordItem() {
    while (m_index < m_ids.size() && !SPF::IsRecordGroupId(m_ids[m_index]))
        ++m_index;
    UpdateProgress();
    return m_index < m_ids.size();
}

int AccessParametersDialog::ShowTransferError(const wxString& text, bool allowRetry) {
    long style = mvx::mvxMD_ICON_WARNING | mvx::mvxMD_ABORT | mvx::mvxMD_IGNORE;
    if (allowRetry)
        style |= mvx::mvxMD_RETRY;
    return mvx::ShowMessage(text, this, mvx::GetErrorCaption(), style);
}

void AccessParametersDialog::EndTransfer(int32_t result) {
    // The first end decides: replies still under way after an Abort end
    // nothing twice.
    if (m_finished || m_ending)
        return;
    m_ending = true;
    if (result == wxID_OK)
        ReportLeftOut();
    m_result = result;
    if (!OwnsConnection()) {
        Finish();
        return;
    }
    // Posted before the status is drawn: the drive is let go meanwhile.
    const bool posted = m_thread->GetConnection().connected && PostDisconnectCommand(m_thread);
    SetStatusText(DisconnectText.GetText());
    if (!posted)
        ScheduleClose();
}

void AccessParametersDialog::ReportLeftOut() {
    if (m_ignored.empty() || !m_leftOutText)
        return;
    InverterParameterObjectVector* vector = GetParameterVector();
    wxString items;
    for (size_t i = 0; i < m_ignored.size() && i < kListedItems; ++i)
        items << (items.empty() ? L"" : L"\n")
              << (vector ? vector->GetParameterCaption(m_ignored[i]) : wxString::Format(L"#%08X", m_ignored[i]));
    if (m_ignored.size() > kListedItems)
        items << L"\n" << MoreItemsText.GetText(wxString::Format(L"%zu", m_ignored.size() - kListedItems));
    m_ignored.clear();
    wxString message = m_leftOutText->GetText();
    message.Replace(L"$1", items);
    ReportError(this, message);
}

void AccessParametersDialog::OnDisconnectInfo(KestroDisconnectInfoWxEvent&) { ScheduleClose(); }

void AccessParametersDialog::ScheduleClose() {
    // The own thread keeps its way to the dialog until it has ended: the
    // replies of what it sent before still count.
    if (m_thread)
        m_thread->RequestStop();
    m_closeTimer.StartOnce(kCloseDelayMs);
}

void AccessParametersDialog::StopOwnThread(unsigned tries) {
    m_thread->ExchangeDefaultReplyHandler(nullptr);
    m_thread->RequestStop();
    if (m_thread->WaitUntilStopped(tries, kStopIntervalMs)) {
        delete m_thread;
        m_thread = nullptr;
    }
}

void AccessParametersDialog::Finish() {
    if (m_finished)
        return;
    m_finished = true;
    m_closeTimer.Stop();
    m_abortTimer.Stop();
    if (OwnsConnection()) {
        m_thread->RequestStop();
        m_stopTries = 0;
        WaitForOwnThread();
        return;
    }
    if (m_thread)
        m_thread->ExchangeDefaultReplyHandler(nullptr);
    EndDialog();
}

void AccessParametersDialog::WaitForOwnThread() {
    if (!m_thread || m_thread->WaitUntilStopped(1, 0)) {
        // The replies the thread queued before it ended are counted before
        // the dialog reports what it transferred.
        if (m_thread)
            m_thread->ExchangeDefaultReplyHandler(nullptr);
        // One reply at most per item, and a few of the thread's own ends.
        const auto pending = [this] {
            wxCriticalSectionLocker lock(m_pendingEventsLock);
            return m_pendingEvents && !m_pendingEvents->IsEmpty();
        };
        for (size_t left = m_ids.size() + kOtherRepliesAtEnd; left > 0 && pending(); --left)
            ProcessPendingEvents();
        delete m_thread;
        m_thread = nullptr;
        EndDialog();
        return;
    }
    // A thread that does not end in time is left to the destructor.
    if (++m_stopTries >= kFinishTries) {
        m_thread->ExchangeDefaultReplyHandler(nullptr);
        EndDialog();
        return;
    }
    m_stopTimer.StartOnce(kStopIntervalMs);
}

void AccessParametersDialog::EndDialog() {
    if (IsModal()) {
        EndModal(m_result);
    } else {
        SetReturnCode(m_result);
        Hide();
    }
}

void AccessParametersDialog::OnClose(wxCloseEvent& event) {
    // While the own thread ends, the result is decided: the close box
    // would turn a finished write into a cancelled one.
    if (m_finished && m_stopTimer.IsRunning() && event.CanVeto()) {
        event.Veto();
        return;
    }
    event.Skip();
}

void AccessParametersDialog::OnAbortButton(wxCommandEvent&) {
    if (m_finished)
        return;
    SetStatusText(AbortingText.GetText());
    m_cancelRequested = true;
    m_progress.GetAbortButton()->Disable();
    m_abortTimer.StartOnce(kAbortWaitMs);
}

void AccessParametersDialog::SetStatusText(const wxString& text) { m_progress.SetStatusText(text); }

void AccessParametersDialog::PulseGauge() { m_progress.PulseGauge(); }

void AccessParametersDialog::SetGaugeValue(int percent) { m_progress.SetGaugeValue(percent); }
