#include "dialogs/readingdialogs.h"

#include "comm/comthread.h"
#include "comm/comthreadposting.h"
#include "comm/driveids.h"
#include "comm/readvaluecommand.h"
#include "comm/replyevents.h"
#include "comm/spfdatatypes.h"
#include "comm/spfnativeid.h"
#include "documents/documentconnectionlock.h"
#include "documents/inverterdocument.h"
#include "documents/inverterparameterobjectvector.h"
#include "documents/kestrodocument.h"
#include "documents/shellservices.h"
#include "files/restext.h"
#include "gui/consolelog.h"
#include "texts/reporterror.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <unordered_set>

namespace {

// A parameter the drive may not give now: passed over.
constexpr int32_t kLoginRequired = 40;
// The drive does not know the parameter, or the address is not readable.
constexpr int32_t kUnknownToDrive = 1;
constexpr int32_t kAddressNotAccessible = 30;
// A reply naming another item than the one read.
constexpr int32_t kWrongReply = 8;
constexpr double kMmiGaugeStep = 0.4;
constexpr uint32_t kMmiIdCount = 1024;

mvx::ResText ReadingText(L"ReadParametersDlg", L"reading", L"Reading parameters");
mvx::ResText ReadFailedText(L"ReadParametersDlg", L"errormsg", L"Reading parameter failed!\n$1");
mvx::ResText UnreadText(L"ReadParametersDlg", L"unread", L"These parameters were not read:\n$1");
mvx::ResText ReadingMmiText(L"ReadMMIDataDlg", L"reading", L"Reading MMI data");
mvx::ResText UnreadMmiText(L"ReadMMIDataDlg", L"unread", L"These MMI data were not read:\n$1");
mvx::ResText ReadMmiFailedText(L"ReadMMIDataDlg", L"errormsg", L"Reading MMI data failed.\n$1");

// The item descriptions of MMI records need no properties.
InverterParameterObjectVector& EmptyVector() {
    static InverterParameterObjectVector vector;
    return vector;
}

// One read key per value, in list order: a block read answers every id of
// its block at once, and an alias reads its parameter.
mvx::IdList ReadKeysOf(const mvx::IdList& ids) {
    mvx::IdList keys;
    keys.reserve(ids.size());
    for (uint32_t id : ids)
        SPF::AddUniqueId(keys, SPF::GetReadKey(id));
    return keys;
}

// Tells why the request for the item could not go out; the caller's
// transfer then ends as failed.
void FailRequest(wxWindow* parent, InverterParameterObjectVector* vector, uint32_t id, const wxString& failureText) {
    wxString reason;
    InverterDocument::GetParameterErrorText(reason, InverterDocument::ParamComThreadError,
                                            vector ? vector->GetParameterCaption(id) : wxString());
    wxString message = failureText;
    message.Replace(L"$1", reason);
    if (KESTROpc::IsBatchMode())
        ConsoleLog::WriteError(message);
    else
        ReportError(parent, message);
}

// The failed reads the dialog passes over without asking again (as
// HandleValue judges them), for the parameters the document holds now:
// after those the thread need not wait for the dialog.
InverterComThread::ReadPasses PassesOf(const mvx::IdList& keys, InverterDocument* document) {
    auto known = std::make_shared<std::unordered_set<uint32_t>>();
    if (document)
        for (uint32_t key : keys)
            if (const uint32_t id = KestroReadValueCommand::ReplyIdOf(key); document->HasParameter(id))
                known->insert(id);
    return [known](int32_t key, int32_t code) {
        if (code == kLoginRequired)
            return true;
        return (code == kUnknownToDrive || code == kAddressNotAccessible) &&
               known->count(KestroReadValueCommand::ReplyIdOf(static_cast<uint32_t>(key))) == 0;
    };
}

// Queues the reads of keys[from...] as urgent reads; the end of what was
// queued (short of the list's end when the queue was not got in time).
size_t QueueUrgentReads(KestroComThread* thread, const mvx::IdList& keys, size_t from) {
    for (; from < keys.size(); ++from)
        if (!RequestKestroValueUrgent(thread, keys[from]))
            break;
    return from;
}

// Takes the replies of the reads queued before the dialog is built, in
// their order, straight from the communication thread.
class EarlyReplies : public wxEvtHandler {
public:
    void QueueEvent(wxEvent* event) override {
        std::lock_guard<std::mutex> lock(m_lock);
        m_events.emplace_back(event);
    }
    std::deque<std::unique_ptr<wxEvent>> Take() {
        std::lock_guard<std::mutex> lock(m_lock);
        return std::move(m_events);
    }

private:
    std::mutex m_lock;
    std::deque<std::unique_ptr<wxEvent>> m_events;
};

void PostEndMarker(InverterDocument* document) {
    if (!document || !document->IsKestroFamily())
        return;
    KestroValueWxEvent marker;
    marker.SetNativeId(SPF::Id::kEndMarker);
    marker.SetResult(0);
    wxPostEvent(document, marker);
}

int32_t RunParameterRead(wxWindow* parent, InverterDocument* document, const mvx::IdList& ids) {
    wxWeakRef<InverterDocument> owner(document);
    DocumentConnectionLock lock;
    lock.AttachWithThread(document);
    // The main family's reads only: another family's thread is given back.
    if (!wxDynamicCast(lock.GetThread(), KestroComThread))
        return wxID_CANCEL;
    auto* thread = wxDynamicCast(lock.GetThread(), KestroComThread);
    const mvx::IdList keys = ReadKeysOf(ids);
    // The thread reads while the dialog is built and shown, which keeps the
    // GUI thread busy for some milliseconds; the replies wait for it.
    EarlyReplies early;
    thread->ExchangeDefaultReplyHandler(&early);
    InverterComThread::ReadPasses passes = PassesOf(keys, document);
    thread->SetHoldUrgentReadsAfterFailure(true, passes);
    const size_t queued = QueueUrgentReads(thread, keys, 0);
    int32_t result;
    {
        ReadParametersDialog dialog(parent, document, thread);
        dialog.SetIds(keys);
        dialog.TakeOverReads(queued, std::move(passes), early.Take());
        // What could not be queued before is asked for again once the
        // dialog runs.
        dialog.QueueReads();
        result = dialog.ShowModal();
        // Once, and only for a whole read: the document takes it as the
        // end of the read after the dialog has gone.
        if (result == wxID_OK)
            PostEndMarker(owner.get());
    }
    return result;
}

}  // namespace

ReadParametersDialog::ReadParametersDialog(wxWindow* parent, InverterDocument* document, InverterComThread* thread)
    : AccessParametersDialog(parent, thread), m_document(document) {
    SetLeftOutText(UnreadText);
    Bind(kestroEVT_VALUE, &ReadParametersDialog::OnValue, this);
    Bind(wxEVT_BUTTON, &ReadParametersDialog::OnAbort, this, wxID_ABORT);
}

ReadParametersDialog::~ReadParametersDialog() { TakeBackReads(); }

InverterParameterObjectVector* ReadParametersDialog::GetParameterVector() {
    return m_document ? m_document->GetParameterVector() : nullptr;
}

wxString ReadParametersDialog::GetOperationText() { return ReadingText.GetText(); }

bool ReadParametersDialog::StartTransfer() {
    if (m_index >= m_ids.size())
        return false;
    UpdateProgress();
    if (!m_started) {
        m_started = true;
        // Replies that came while the dialog was shown, after this call.
        if (!m_early.empty())
            CallAfter(&ReadParametersDialog::HandleEarlyValues);
    }
    KestroComThread* thread = GetKestroThread();
    if (m_retryIndex == m_index && thread) {
        // The thread holds the others back: the failed item goes first.
        thread->ClearRequests(mvx::DeviceComThread::kPriorityList);
        m_queuedEnd = m_index;
    }
    m_retryIndex = ~size_t{0};
    m_queuedEnd = std::max(m_queuedEnd, m_index);
    // A read that could not be asked is no finished read. After Abort only
    // what is on its way still comes.
    const bool queued = m_cancelRequested || QueueReads();
    if (m_held && thread)
        thread->ReleaseUrgentReads();
    m_held = false;
    if (!queued) {
        FailRequest(this, GetParameterVector(), m_ids[m_index], ReadFailedText.GetText());
        EndTransfer(wxID_CANCEL);
    }
    return true;
}

bool ReadParametersDialog::QueueReads() {
    KestroComThread* thread = GetKestroThread();
    if (!thread)
        return false;
    if (m_queuedEnd < m_ids.size()) {
        if (!m_passes)
            m_passes = PassesOf(m_ids, m_document.get());
        thread->SetHoldUrgentReadsAfterFailure(true, m_passes);
    }
    m_queuedEnd = QueueUrgentReads(thread, m_ids, m_queuedEnd);
    return m_queuedEnd == m_ids.size();
}

void ReadParametersDialog::TakeOverReads(size_t queued, InverterComThread::ReadPasses passes,
                                         std::deque<std::unique_ptr<wxEvent>> replies) {
    m_queuedEnd = std::min(queued, m_ids.size());
    m_passes = std::move(passes);
    for (std::unique_ptr<wxEvent>& reply : replies) {
        if (reply->GetEventType() == kestroEVT_VALUE)
            m_early.emplace_back(static_cast<KestroValueWxEvent*>(reply.release()));
        else
            wxQueueEvent(this, reply.release());
    }
}

void ReadParametersDialog::TakeBackReads() {
    KestroComThread* thread = GetKestroThread();
    if (!thread)
        return;
    if (m_index < m_queuedEnd)
        thread->ClearRequests(mvx::DeviceComThread::kPriorityList);
    thread->SetHoldUrgentReadsAfterFailure(false);
    m_queuedEnd = m_index;
}

void ReadParametersDialog::OnAbort(wxCommandEvent& event) {
    // As with one read at a time: only what is on its way still comes.
    if (KestroComThread* thread = GetKestroThread(); thread && m_index < m_queuedEnd) {
        const size_t taken = thread->ClearRequests(mvx::DeviceComThread::kPriorityList);
        m_queuedEnd -= std::min(taken, m_queuedEnd);
        // None of the current item: it goes alone, and its reply ends it.
        if (m_queuedEnd <= m_index && m_index < m_ids.size()) {
            m_queuedEnd = m_index;
            if (RequestKestroValueUrgent(thread, m_ids[m_index]))
                m_queuedEnd = m_index + 1;
        }
    }
    event.Skip();
}

void ReadParametersDialog::OnValue(KestroValueWxEvent& event) {
    // Before the transfer has started, and while those are handled,
    // replies wait their turn.
    if (!m_started || m_handlingEarly || !m_early.empty()) {
        m_early.emplace_back(static_cast<KestroValueWxEvent*>(event.Clone()));
        return;
    }
    HandleValue(event);
}

void ReadParametersDialog::HandleEarlyValues() {
    m_handlingEarly = true;
    while (!m_early.empty()) {
        const std::unique_ptr<KestroValueWxEvent> event = std::move(m_early.front());
        m_early.pop_front();
        HandleValue(*event);
    }
    m_handlingEarly = false;
}

void ReadParametersDialog::HandleValue(const KestroValueWxEvent& event) {
    if (m_index >= m_ids.size())
        return;
    JudgeValue(KestroReadValueCommand::ReplyIdOf(m_ids[m_index]), event.GetNativeId(), event.GetResult(), true,
               event);
}

void ReadParametersDialog::JudgeValue(uint32_t expected, uint32_t replyId, int32_t code, bool loginSkips,
                                      const wxEvent& event) {
    if (m_index >= m_ids.size())
        return;
    const uint32_t current = m_ids[m_index];
    const int32_t result = code;
    Outcome outcome = Outcome::Failure;
    if (replyId != expected)
        code = kWrongReply;
    else if (code == 0)
        outcome = Outcome::Success;
    else if (code == kLoginRequired && loginSkips)
        outcome = Outcome::Skip;
    // What the document does not hold and the drive does not know is no
    // failure.
    if (outcome == Outcome::Failure && (code == kUnknownToDrive || code == kAddressNotAccessible) &&
        !(m_document && m_document->HasParameter(expected)))
        outcome = Outcome::Skip;
    // The thread holds back the reads after a failed one until the next
    // request is made.
    m_held = result != 0 && !(m_passes && m_passes(static_cast<int32_t>(current), result));
    if (outcome == Outcome::Failure)
        m_retryIndex = m_index;
    ItemStep(outcome, code, current, ReadFailedText.GetText(), &event, m_document.get());
}

ReadMMIDataDialog::ReadMMIDataDialog(wxWindow* parent, InverterDocument* document, const wxString& portText)
    : AccessParametersDialog(parent, portText), m_document(document) {
    // Not empty, so that the read starts; the records are counted by index.
    SetIds(mvx::IdList{SPF::MmiIdFromIndex(0)});
    SetLeftOutText(UnreadMmiText);
    Bind(kestroEVT_VALUE, &ReadMMIDataDialog::OnValue, this);
}

InverterParameterObjectVector* ReadMMIDataDialog::GetParameterVector() { return &EmptyVector(); }

wxString ReadMMIDataDialog::GetOperationText() { return ReadingMmiText.GetText(); }

bool ReadMMIDataDialog::StartTransfer() {
    SetGaugeValue(static_cast<int>(static_cast<double>(m_index) * kMmiGaugeStep));
    // Past the last record there is nothing more to read: the end.
    if (m_index >= kMmiIdCount)
        return false;
    const uint32_t id = SPF::MmiIdFromIndex(static_cast<uint32_t>(m_index));
    if (!RequestKestroValue(GetKestroThread(), id)) {
        FailRequest(this, GetParameterVector(), id, ReadMmiFailedText.GetText());
        EndTransfer(wxID_CANCEL);
    }
    return true;
}

void ReadMMIDataDialog::OnValue(KestroValueWxEvent& event) {
    const int32_t code = event.GetResult();
    if (code == SPF::ErrMmiRecordEmpty) {
        EndTransfer(wxID_OK);
        return;
    }
    const Outcome outcome = code == 0 ? Outcome::Success : code == SPF::ErrMmiReservedIndex ? Outcome::Skip : Outcome::Failure;
    ItemStep(outcome, code, event.GetNativeId(), ReadMmiFailedText.GetText(), &event, m_document.get());
}

int32_t RunReadParametersDialogOnDrive(wxWindow* parent, InverterDocument* document) {
    if (!document)
        return wxID_ABORT;
    mvx::IdList ids;
    if (document->IsKestroFamily())
        ids.push_back(SPF::Id::kDeviceDefaultName);
    document->GetIdsToRead(ids);
    return RunParameterRead(parent, document, ids);
}

int32_t RunReadParametersDialogForNewDocumentOnDrive(wxWindow* parent, InverterDocument* document) {
    if (!document)
        return wxID_ABORT;
    mvx::IdList ids{SPF::Id::kDeviceDefaultName};
    document->RemoveKnownIds(ids);
    return RunParameterRead(parent, document, ids);
}

int32_t RunReadMMIDataDialogOnDrive(wxWindow* parent, InverterDocument* document) {
    if (!document)
        return wxID_ABORT;
    ReadMMIDataDialog dialog(parent, document, document->GetDevicePort().ToString());
    // The document lets go of the port while the dialog has its own
    // connection, and connects again afterwards.
    DocumentConnectionLock lock;
    lock.Attach(document);
    const int32_t result = dialog.ShowModal();
    lock.Restore();
    return result;
}
