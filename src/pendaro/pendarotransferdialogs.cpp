#include "pendaro/pendarotransferdialogs.h"

#include "documents/documentconnectionlock.h"
#include "documents/inverterdocument.h"
#include "documents/inverterparameterobjectvector.h"
#include "documents/shellservices.h"
#include "files/restext.h"
#include "gui/consolelog.h"
#include "pendaro/pendarocommands.h"
#include "pendaro/pendarocomthread.h"
#include "pendaro/pendaroreplyevents.h"
#include "texts/reporterror.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kProgressIntervalMs = 250;

mvx::ResText ReadFailedText(L"ReadParametersDlg", L"errormsg", L"Reading parameter failed!\n$1");
mvx::ResText ReadingListText(L"ReadParameterListDlg", L"reading", L"Reading parameter list");
mvx::ResText ReadListFailedText(L"ReadParameterListDlg", L"errormsg", L"Reading parameter list failed!\n$1");
mvx::ResText ResetText(L"ResetParameterSetDlg", L"reset", L"Reset parameter set");
mvx::ResText ResetFailedText(L"ResetParameterSetDlg", L"errormsg", L"Reset parameter set failed!\n$1");

// The failure text of a one-request job, whose item has no description.
wxString JobFailureText(const mvx::ResText& text, int32_t parameterError) {
    wxString reason;
    InverterDocument::GetParameterErrorText(reason, parameterError, wxString());
    wxString message = text.GetText();
    message.Replace(L"$1", reason);
    return message;
}

wxString JobFailure(const mvx::ResText& text, int32_t code) {
    return JobFailureText(text, InverterDocument::ToParameterError(code));
}

// Batch and quiet runs are never held up by a box: the text goes to the
// error console.
bool Unattended() { return KESTROpc::IsBatchMode() || KESTROpc::IsQuietMode(); }

// A job whose one request could not be posted has failed: told, and ended
// as such, never as finished.
void FailPosting(AccessParametersDialog* dialog, const mvx::ResText& text) {
    const wxString message = JobFailureText(text, InverterDocument::ParamComThreadError);
    if (Unattended())
        ConsoleLog::WriteError(message);
    else
        ReportError(dialog, message);
}

// The library's progress of the long request under way.
int ProgressOf(InverterComThread* thread) { return thread ? thread->GetConnection().GetProgress() : 0; }

}  // namespace

PendaroReadParametersDialog::PendaroReadParametersDialog(wxWindow* parent, InverterDocument* document,
                                                         InverterComThread* thread)
    : ReadParametersDialog(parent, document, thread) {
    Bind(EVT_PENDARO_VALUE, &PendaroReadParametersDialog::OnValue, this);
    // The link changes the borrowed thread reports are the document's
    // business once it has its thread back.
    Bind(EVT_PENDARO_CONNECT_INFO, [this](PendaroConnectInfoWxEvent& event) { OnConnectResult(event.GetResult()); });
    // Before the base's handlers, which skip it on.
    Bind(wxEVT_BUTTON, &PendaroReadParametersDialog::OnAbort, this, wxID_ABORT);
}

PendaroReadParametersDialog::~PendaroReadParametersDialog() {
    PendaroComThread* thread = GetPendaroThread();
    if (!thread)
        return;
    if (m_index < m_queuedEnd)
        thread->ClearRequests(mvx::DeviceComThread::kPriorityList);
    thread->SetHoldUrgentReadsAfterFailure(false);
}

PendaroComThread* PendaroReadParametersDialog::GetPendaroThread() const {
    return dynamic_cast<PendaroComThread*>(GetThread());
}

bool PendaroReadParametersDialog::StartTransfer() {
    if (m_index >= m_ids.size())
        return false;
    UpdateProgress();
    PendaroComThread* thread = GetPendaroThread();
    // Still the item just judged, whose read failed: it is asked again
    // before the ones queued after it, which the thread has held back. A
    // reply for another id was none of the queued reads, and the current
    // item's own is still to come.
    if (thread && m_held && m_index == m_judged && m_index < m_queuedEnd) {
        thread->ClearRequests(mvx::DeviceComThread::kPriorityList);
        m_queuedEnd = m_index;
    }
    m_judged = ~size_t{0};
    bool queued = thread != nullptr;
    // After Abort only what is on its way still comes.
    if (thread && m_queuedEnd < m_ids.size() && !m_cancelRequested) {
        thread->SetHoldUrgentReadsAfterFailure(true);
        const std::vector<uint32_t> rest(m_ids.begin() + static_cast<std::ptrdiff_t>(m_queuedEnd), m_ids.end());
        queued = RequestPendaroValuesUrgent(thread, rest);
        m_queuedEnd = m_ids.size();
    }
    if (m_held && thread)
        thread->ReleaseUrgentReads();
    m_held = false;
    // A read that could not be asked is no finished read.
    if (!queued) {
        wxString reason;
        InverterParameterObjectVector* vector = GetParameterVector();
        InverterDocument::GetParameterErrorText(reason, InverterDocument::ParamComThreadError,
                                                vector ? vector->GetParameterCaption(m_ids[m_index]) : wxString());
        wxString message = ReadFailedText.GetText();
        message.Replace(L"$1", reason);
        if (Unattended())
            ConsoleLog::WriteError(message);
        else
            ReportError(this, message);
        EndTransfer(wxID_CANCEL);
    }
    return true;
}

void PendaroReadParametersDialog::OnValue(PendaroValueWxEvent& event) {
    if (m_index >= m_ids.size())
        return;
    // The thread holds back after a failed read of the queued item until
    // it is judged.
    m_judged = m_index;
    m_held = event.GetResult() != 0 && event.GetId32() == m_ids[m_index];
    // The read key is the id its reply names; 40 is no login answer here.
    JudgeValue(m_ids[m_index], event.GetId32(), event.GetResult(), false, event);
}

void PendaroReadParametersDialog::OnAbort(wxCommandEvent& event) {
    // As with one read at a time: only what is on its way still comes.
    if (PendaroComThread* thread = GetPendaroThread(); thread && m_index < m_queuedEnd) {
        const size_t taken = thread->ClearRequests(mvx::DeviceComThread::kPriorityList);
        m_queuedEnd -= std::min(taken, m_queuedEnd);
        // None of the current item: it goes alone, and its reply ends it.
        if (m_queuedEnd <= m_index && m_index < m_ids.size()) {
            m_queuedEnd = m_index;
            if (RequestPendaroValueUrgent(thread, m_ids[m_index]))
                m_queuedEnd = m_index + 1;
        }
    }
    event.Skip();
}

ReadParameterListDialog::ReadParameterListDialog(wxWindow* parent, InverterDocument* document,
                                                 InverterComThread* thread)
    : AccessParametersDialog(parent, thread),
      m_document(document),
      m_windowIds{wxWindow::NewControlId()},
      m_progressTimer(this, m_windowIds.front()) {
    Bind(EVT_PENDARO_VALUE_LIST, &ReadParameterListDialog::OnList, this);
    Bind(EVT_PENDARO_CONNECT_INFO, [this](PendaroConnectInfoWxEvent& event) { OnConnectResult(event.GetResult()); });
    Bind(wxEVT_TIMER, &ReadParameterListDialog::OnProgress, this, m_windowIds.front());
    m_progressTimer.Start(kProgressIntervalMs);
}

ReadParameterListDialog::~ReadParameterListDialog() {
    m_progressTimer.Stop();
    wxWindow::UnreserveControlId(m_windowIds.front());
}

InverterParameterObjectVector* ReadParameterListDialog::GetParameterVector() {
    return m_document ? m_document->GetParameterVector() : nullptr;
}

wxString ReadParameterListDialog::GetOperationText() { return ReadingListText.GetText(); }

void ReadParameterListDialog::OnProgress(wxTimerEvent&) {
    if (!GetThread())
        return;
    SetGaugeValue(ProgressOf(GetThread()));
    Refresh();
}

bool ReadParameterListDialog::StartTransfer() {
    PulseGauge();
    // To the thread's default handler, which the dialog clears when it ends:
    // an answer that comes after the dialog has gone reaches nobody.
    if (!PostPendaroReadParameterList(dynamic_cast<PendaroComThread*>(GetThread()), nullptr)) {
        FailPosting(this, ReadListFailedText);
        EndTransfer(wxID_CANCEL);
    }
    return true;
}

void ReadParameterListDialog::OnList(PendaroValueListWxEvent& event) {
    if (event.GetResult() == 0) {
        m_retryCounter = 0;
        // The document takes the list even when the user aborted meanwhile.
        if (m_document)
            wxQueueEvent(m_document.get(), event.Clone());
        EndTransfer(m_cancelRequested ? wxID_CANCEL : wxID_OK);
        return;
    }
    const wxString message = JobFailure(ReadListFailedText, event.GetResult());
    if (Unattended())
        ConsoleLog::WriteError(message);
    else
        ShowTransferError(message, true);  // one request: whatever the answer, the job has ended
    EndTransfer(wxID_CANCEL);
}

ResetParameterSetDialog::ResetParameterSetDialog(wxWindow* parent, InverterDocument* document, const wxString& portText)
    : AccessParametersDialog(parent, portText),
      m_document(document),
      m_windowIds{wxWindow::NewControlId()},
      m_progressTimer(this, m_windowIds.front()) {
    Bind(EVT_PENDARO_RESTORE_DEFAULT_PARAM_SET_REPLY, &ResetParameterSetDialog::OnReply, this);
    Bind(EVT_PENDARO_CONNECT_INFO, [this](PendaroConnectInfoWxEvent& event) { OnConnectResult(event.GetResult()); });
    Bind(EVT_PENDARO_DISCONNECT_INFO, [this](PendaroDisconnectInfoWxEvent&) { OnDisconnected(); });
    Bind(wxEVT_TIMER, &ResetParameterSetDialog::OnProgress, this, m_windowIds.front());
    m_progressTimer.Start(kProgressIntervalMs);
}

ResetParameterSetDialog::~ResetParameterSetDialog() {
    m_progressTimer.Stop();
    wxWindow::UnreserveControlId(m_windowIds.front());
}

InverterParameterObjectVector* ResetParameterSetDialog::GetParameterVector() {
    return m_document ? m_document->GetParameterVector() : nullptr;
}

wxString ResetParameterSetDialog::GetOperationText() { return ResetText.GetText(); }

void ResetParameterSetDialog::OnProgress(wxTimerEvent&) {
    if (!GetThread())
        return;
    SetGaugeValue(ProgressOf(GetThread()));
    Refresh();
}

bool ResetParameterSetDialog::StartTransfer() {
    UpdateProgress();
    // To the default handler, as the list above.
    if (!PostPendaroRestoreDefaultParamSet(dynamic_cast<PendaroComThread*>(GetThread()), nullptr)) {
        FailPosting(this, ResetFailedText);
        EndTransfer(wxID_CANCEL);
    }
    return true;
}

void ResetParameterSetDialog::OnReply(PendaroRestoreDefaultParamSetReplyWxEvent& event) {
    m_progressTimer.Stop();
    if (event.GetResult() == 0) {
        EndTransfer(m_cancelRequested ? wxID_CANCEL : wxID_OK);
        return;
    }
    const wxString message = JobFailure(ResetFailedText, event.GetResult());
    if (Unattended())
        ConsoleLog::WriteError(message);
    else
        ShowTransferError(message, true);
    EndTransfer(wxID_CANCEL);
}

int32_t RunReadParameterListDialogOnDrive(wxWindow* parent, InverterDocument* document) {
    if (!document)
        return wxID_ABORT;
    DocumentConnectionLock lock;
    lock.AttachWithThread(document);
    // The list is read on the family's own thread only; without it nothing
    // is asked (an own connection would be the main family's).
    if (!dynamic_cast<PendaroComThread*>(lock.GetThread()))
        return wxID_CANCEL;
    ReadParameterListDialog dialog(parent, document, lock.GetThread());
    dialog.SetIds(mvx::IdList{0});
    return dialog.ShowModal();
}

int32_t RunResetParameterSetDialogOnDrive(wxWindow* parent, InverterDocument* document) {
    if (!document)
        return wxID_ABORT;
    const wxString port = document->GetDevicePort().ToString();
    // A drive-support port only: any other would be opened by the main
    // family's thread.
    if (!document->GetDevicePort().IsDriveSupport())
        return wxID_CANCEL;
    ResetParameterSetDialog dialog(parent, document, port);
    dialog.SetIds(mvx::IdList{0});
    // The document lets go of the port while the dialog has its own
    // connection, and connects again afterwards.
    DocumentConnectionLock lock;
    lock.Attach(document);
    const int32_t result = dialog.ShowModal();
    lock.Restore();
    return result;
}
