#include "documents/readparametersdialog.h"

#include "comm/comthread.h"
#include "comm/comthreadposting.h"
#include "comm/readvaluecommand.h"
#include "comm/replyevents.h"
#include "texts/reporterror.h"
#include "comm/spfdatatypes.h"
#include "comm/spfnativeid.h"
#include "documents/documentdialogs.h"
#include "documents/inverterdocument.h"
#include "documents/inverterparameterobjectvector.h"
#include "documents/kestrodocument.h"
#include "files/restext.h"
#include "gui/windowhelpers.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/weakref.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <memory>
#include <vector>

namespace {

// A failing value is asked this often again before the read gives up.
constexpr int kRetries = 3;
// While the drive answers, many requests stay queued, so that the thread
// goes on reading while the GUI thread wakes up for the replies. A failure
// takes the queued ones back and reads one at a time, the retry first, so
// that a link that is gone costs one answer time-out per attempt, not one
// per queued request.
constexpr size_t kRequestsInFlight = 32;
// Showing the dialog keeps the GUI thread from refilling for 5 to 70 ms
// (the window manager takes its part), longer than a fast link needs for
// the whole list: every request is queued before it shows. A failure takes
// them back as well.
constexpr int32_t kLoginRequired = 40;
constexpr int32_t kUnknownToDrive = 1;
constexpr int32_t kAddressNotAccessible = 30;
constexpr unsigned kStopTries = 100;
constexpr unsigned kStopIntervalMs = 50;
// Some 25 steps a second: smooth to the eye.
constexpr int kGaugeIntervalMs = 40;

mvx::ResText ReadingText(L"ReadParametersDlg", L"reading", L"Reading parameters");
mvx::ResText ReadFailedText(L"ReadParametersDlg", L"errormsg", L"Reading parameter failed!\n$1");

// One read key per value, in list order: a block read answers every id of
// its block at once.
std::vector<uint32_t> ReadKeysOf(const mvx::IdList& ids) {
    std::vector<uint32_t> keys;
    keys.reserve(ids.size());
    for (uint32_t id : ids) {
        const uint32_t key = SPF::GetReadKey(id);
        if (std::find(keys.begin(), keys.end(), key) == keys.end())
            keys.push_back(key);
    }
    return keys;
}

class ReadProgressDialog : public wxDialog {
public:
    // The window comes with Build: the requests can go out before it.
    ReadProgressDialog(InverterDocument* document, KestroComThread* thread, std::vector<uint32_t> keys)
        : m_document(document), m_thread(thread), m_keys(std::move(keys)), m_failures(m_keys.size(), 0) {
        Bind(kestroEVT_VALUE, &ReadProgressDialog::OnValue, this);
        // The thread's reports of the link are the document's business.
        Bind(kestroEVT_CONNECT_INFO, [](KestroConnectInfoWxEvent&) {});
    }

    void Build(wxWindow* parent) {
        Create(parent, wxID_ANY, ReadingText.GetText());
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        m_status = new wxStaticText(this, wxID_ANY, ReadingText.GetText());
        m_gauge = new wxGauge(this, wxID_ANY, static_cast<int>(std::max<size_t>(m_keys.size(), 1)), wxDefaultPosition,
                              wxSize(320, -1));
        sizer->Add(m_status, 0, wxALL | wxEXPAND, 10);
        sizer->Add(m_gauge, 0, wxLEFT | wxRIGHT | wxEXPAND, 10);
        sizer->Add(new wxButton(this, wxID_CANCEL), 0, wxALL | wxALIGN_RIGHT, 10);
        SetSizerAndFit(sizer);
        CentreOnParent();
        mvx::PlaceInWorkArea(this, true);
    }

    // Queues the requests at once, so that the thread reads while the
    // dialog is still being built and shown; the modal loop takes the
    // answers.
    void Start() {
        uint32_t refusedKey = 0;
        Fill(m_keys.size(), refusedKey);  // a refusal is met again, and shown, from the loop
        CallAfter(&ReadProgressDialog::BeginModalWork);
    }

private:
    enum class Source { Retry, TakenBack, Next, None };

    // Where the next request comes from: the retry first, then those taken
    // back, then the ones never asked.
    Source Peek(size_t& index) const {
        if (!m_retry.empty()) {
            index = m_retry.front();
            return Source::Retry;
        }
        if (!m_takenBack.empty()) {
            index = m_takenBack.front();
            return Source::TakenBack;
        }
        if (m_next < m_keys.size()) {
            index = m_next;
            return Source::Next;
        }
        return Source::None;
    }

    void Take(Source source) {
        switch (source) {
        case Source::Retry: m_retry.pop_front(); break;
        case Source::TakenBack: m_takenBack.pop_front(); break;
        case Source::Next: ++m_next; break;
        case Source::None: break;
        }
    }

    // Queues requests until the window is full; false when the thread
    // refused one, which then stays first in line.
    bool Fill(size_t window, uint32_t& refusedKey) {
        size_t index = 0;
        while (m_inFlight.size() < window) {
            const Source source = Peek(index);
            if (source == Source::None)
                break;
            if (!RequestValueUrgent(m_thread, m_keys[index])) {
                refusedKey = m_keys[index];
                return false;
            }
            Take(source);
            m_inFlight.push_back(index);
        }
        return true;
    }

    // The first moment of the modal loop: answers that came before it are
    // handled now, in their order.
    void BeginModalWork() {
        m_modalWork = true;
        std::vector<std::unique_ptr<KestroValueWxEvent>> early;
        early.swap(m_early);
        for (auto& event : early)
            OnValue(*event);
        RequestMore();
    }

    void RequestMore() {
        if (!IsModal() || !m_modalWork)
            return;
        uint32_t refusedKey = 0;
        if (!Fill(m_retry.empty() ? kRequestsInFlight : 1, refusedKey)) {
            Fail(SPF::ErrNoComThread, refusedKey);
            return;
        }
        if (m_inFlight.empty()) {
            EndModal(wxID_OK);
        }
    }

    void OnValue(KestroValueWxEvent& event) {
        if (!m_modalWork) {
            // Before the modal loop a failure could not end the dialog.
            m_early.emplace_back(static_cast<KestroValueWxEvent*>(event.Clone()));
            return;
        }
        if (!IsModal() || m_inFlight.empty())
            return;
        if (!m_document) {
            EndModal(wxID_CANCEL);
            return;
        }
        const size_t index = m_inFlight.front();
        const uint32_t expected = KestroReadValueCommand::ReplyIdOf(m_keys[index]);
        // Every answer names the id it reads. One naming another id belongs
        // to a request taken back after a failure (still under way or
        // already posted then); that request is asked again, so the answer
        // is dropped and does not count against the one expected now.
        if (event.GetNativeId() != expected)
            return;
        m_inFlight.pop_front();
        const int32_t result = event.GetResult();
        if (result == 0) {
            m_document->ProcessEvent(event);
            Advance();
        } else if (result == kLoginRequired) {
            Advance();
        } else if ((result == kUnknownToDrive || result == kAddressNotAccessible) &&
                   !m_document->HasParameter(expected)) {
            Advance();
        } else if (++m_failures[index] <= kRetries) {
            m_retry.push_front(index);
            TakeBackQueued();
        } else {
            Fail(result, expected);
            return;
        }
        RequestMore();
    }

    // The requests not answered yet go back in front of the others; the one
    // the thread may be running still answers, and that answer is dropped.
    void TakeBackQueued() {
        if (m_inFlight.empty())
            return;
        m_thread->ClearQueues();
        m_takenBack.insert(m_takenBack.begin(), m_inFlight.begin(), m_inFlight.end());
        m_inFlight.clear();
    }

    void Advance() {
        ++m_done;
        // The bar moves at most every kGaugeIntervalMs and at the end:
        // redrawing it for every value would cost the GUI thread and the
        // display more than the value itself, and a fast link answers
        // hundreds of values in that time.
        const auto now = std::chrono::steady_clock::now();
        if (m_gauge && (now - m_gaugeDrawn >= std::chrono::milliseconds(kGaugeIntervalMs) || m_done >= m_keys.size())) {
            m_gaugeDrawn = now;
            m_gauge->SetValue(static_cast<int>(std::min<size_t>(m_done, m_keys.size())));
        }
    }

    void Fail(int32_t result, uint32_t id) {
        wxString reason;
        if (m_document)
            InverterDocument::GetParameterErrorText(reason, InverterDocument::ToParameterError(result),
                                                    m_document->GetParameterVector()->GetParameterCaption(id));
        EndModal(wxID_CANCEL);
        ReportError(GetParent(), ReadFailedText.GetText(reason));
    }

    wxWeakRef<InverterDocument> m_document;
    KestroComThread* m_thread;
    std::vector<uint32_t> m_keys;
    std::vector<int> m_failures;
    std::deque<size_t> m_inFlight;
    std::deque<size_t> m_retry;
    std::deque<size_t> m_takenBack;
    std::vector<std::unique_ptr<KestroValueWxEvent>> m_early;
    bool m_modalWork = false;
    size_t m_next = 0;
    size_t m_done = 0;
    wxStaticText* m_status = nullptr;
    wxGauge* m_gauge = nullptr;
    std::chrono::steady_clock::time_point m_gaugeDrawn;
};

// A thread whose document went while the dialog had it.
void StopOrphanedThread(KestroComThread* thread) {
    thread->ExchangeDefaultReplyHandler(nullptr);
    thread->RequestStop();
    if (thread->WaitUntilStopped(kStopTries, kStopIntervalMs))
        delete thread;
}

}  // namespace

namespace {
int (*g_secondFamilyRead)(wxWindow*, InverterDocument*) = nullptr;
}  // namespace

void InstallSecondFamilyReadDialog(int (*run)(wxWindow*, InverterDocument*)) { g_secondFamilyRead = run; }

int RunReadParametersDialog(wxWindow* parent, InverterDocument* document) {
    if (!document)
        return wxID_ABORT;
    if (document->IsPendaroFamily())
        return g_secondFamilyRead ? g_secondFamilyRead(parent, document) : wxID_CANCEL;
    // The program's own dialog, when the layer above has installed it.
    if (const auto read = GetTransferDialogs().readParameters)
        return read(parent, document);
    mvx::IdList ids;
    if (document->IsKestroFamily())
        ids.push_back(SPF::Id::kDeviceDefaultName);
    document->GetIdsToRead(ids);
    if (!document->IsCommunicationActive())
        return wxID_CANCEL;
    InverterComThread* borrowed = document->ReleaseComThread();
    auto* thread = dynamic_cast<KestroComThread*>(borrowed);
    if (!thread) {
        document->AttachComThread(borrowed);
        return wxID_CANCEL;
    }
    wxWeakRef<InverterDocument> owner(document);
    int result;
    {
        ReadProgressDialog dialog(document, thread, ReadKeysOf(ids));
        thread->ExchangeDefaultReplyHandler(&dialog);
        dialog.Start();
        dialog.Build(parent);
        result = dialog.ShowModal();
        thread->ExchangeDefaultReplyHandler(nullptr);
    }
    if (!owner) {
        StopOrphanedThread(thread);
        return wxID_CANCEL;
    }
    if (result == wxID_OK) {
        // Every value is in the document already; the marker is handled
        // once the read command has returned, as the main window expects.
        KestroValueWxEvent endMarker;
        endMarker.SetNativeId(SPF::Id::kEndMarker);
        endMarker.SetResult(0);
        wxPostEvent(owner.get(), endMarker);
    }
    owner->AttachComThread(thread);
    return result;
}

void RunDeviceReadCommand(wxWindow* parent, InverterDocument* document) {
    if (!document || !document->HasDevicePort())
        return;
    wxWeakRef<InverterDocument> owner(document);
    // The second family's drive tells first which of its parameters it
    // has; without that list its values are not read.
    if (document->IsPendaroFamily() && RunReadParameterListDialog(parent, document) != wxID_OK) {
        if (owner && owner->GetState() == InverterDocument::StateReading)
            owner->SetConnectState(InverterDocument::StateNotConnected);
        return;
    }
    if (!owner)
        return;
    const int result = RunReadParametersDialog(parent, document);
    if (!owner)
        return;
    // After OK the end marker that the dialog posted starts the reading of
    // the MMI data; a second start here would run two reading chains side
    // by side, each record asked twice and the end read past.
    if (result != wxID_OK && owner->GetState() == InverterDocument::StateReading)
        owner->SetConnectState(InverterDocument::StateNotConnected);
}

int RunReadParametersDialogForNewDocument(wxWindow* parent, InverterDocument* document) {
    if (!document)
        return wxID_ABORT;
    if (const auto read = GetTransferDialogs().readParametersForNewDocument)
        return read(parent, document);
    return RunReadParametersDialog(parent, document);
}

int RunReadParameterListDialog(wxWindow* parent, InverterDocument* document) {
    if (!document)
        return wxID_ABORT;
    const auto read = GetTransferDialogs().readParameterList;
    return read ? read(parent, document) : wxID_CANCEL;
}

int RunResetParameterSetDialog(wxWindow* parent, InverterDocument* document) {
    if (!document)
        return wxID_ABORT;
    const auto reset = GetTransferDialogs().resetParameterSet;
    return reset ? reset(parent, document) : wxID_CANCEL;
}
