// The initial read of a second-family drive: the dialog borrows the
// document's thread, queues the read keys the document names, hands every
// answer to the document and, when all are in, posts the document the end
// marker 0x10001 that makes it ready. A value the drive does not know is
// skipped; a lost link ends the read.
#include "pendaro/pendaroreaddialog.h"

#include "documents/inverterdocument.h"
#include "documents/inverterparameterobjectvector.h"
#include "files/restext.h"
#include "gui/windowhelpers.h"
#include "pendaro/pendarocommands.h"
#include "pendaro/pendarocomthread.h"
#include "pendaro/pendarodocument.h"
#include "pendaro/pendaroreplyevents.h"
#include "texts/reporterror.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <set>

namespace {

constexpr unsigned kStopTries = 100;
constexpr unsigned kStopIntervalMs = 50;
// The longest wait for one answer before the read gives up.
constexpr int kAnswerTimeoutMs = 10000;

mvx::ResText ReadingText(L"ReadParametersDlg", L"reading", L"Reading parameters");
mvx::ResText ReadFailedText(L"ReadParametersDlg", L"errormsg", L"Reading parameter failed!\n$1");

class PendaroReadDialog : public wxDialog {
public:
    PendaroReadDialog(InverterDocument* document, PendaroComThread* thread, std::vector<uint32_t> keys)
        : m_document(document), m_thread(thread), m_keys(std::move(keys)), m_waiting(m_keys.begin(), m_keys.end()),
          m_timeout(this) {
        Bind(EVT_PENDARO_VALUE, &PendaroReadDialog::OnValue, this);
        // The thread's reports of the link are the document's business.
        Bind(EVT_PENDARO_CONNECT_INFO, [](PendaroConnectInfoWxEvent&) {});
        Bind(wxEVT_TIMER, &PendaroReadDialog::OnTimeout, this);
        Bind(wxEVT_IDLE, &PendaroReadDialog::OnFirstIdle, this);
    }

    void Build(wxWindow* parent) {
        Create(parent, wxID_ANY, ReadingText.GetText());
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(new wxStaticText(this, wxID_ANY, ReadingText.GetText()), 0, wxALL | wxEXPAND, 10);
        m_gauge = new wxGauge(this, wxID_ANY, static_cast<int>(std::max<size_t>(m_keys.size(), 1)), wxDefaultPosition,
                              wxSize(320, -1));
        sizer->Add(m_gauge, 0, wxLEFT | wxRIGHT | wxEXPAND, 10);
        sizer->Add(new wxButton(this, wxID_CANCEL), 0, wxALL | wxALIGN_RIGHT, 10);
        SetSizerAndFit(sizer);
        CentreOnParent();
        mvx::PlaceInWorkArea(this, true);
    }

private:
    // The work starts once the modal loop runs, never in the constructor.
    void OnFirstIdle(wxIdleEvent& event) {
        event.Skip();
        if (m_started || !IsModal())
            return;
        m_started = true;
        if (m_keys.empty()) {
            EndModal(wxID_OK);
            return;
        }
        if (!PostPendaroReadValues(m_thread, m_keys)) {
            Fail(Pendaro::kNoThread, m_keys.front());
            return;
        }
        m_timeout.StartOnce(kAnswerTimeoutMs);
    }

    void OnValue(PendaroValueWxEvent& event) {
        if (!IsModal())
            return;
        if (!m_document) {
            EndModal(wxID_CANCEL);
            return;
        }
        const uint32_t id = event.GetId32();
        if (m_waiting.erase(id) == 0)
            return;
        m_timeout.StartOnce(kAnswerTimeoutMs);
        if (event.GetResult() == 0) {
            m_document->ProcessEvent(event);
        } else if (!m_thread->GetConnection().connected) {
            Fail(event.GetResult(), id);
            return;
        }
        if (m_gauge)
            m_gauge->SetValue(static_cast<int>(m_keys.size() - m_waiting.size()));
        if (m_waiting.empty())
            EndModal(wxID_OK);
    }

    void OnTimeout(wxTimerEvent&) {
        if (IsModal())
            Fail(Pendaro::kNotExecuted, m_waiting.empty() ? 0 : *m_waiting.begin());
    }

    void Fail(int32_t result, uint32_t id) {
        m_timeout.Stop();
        wxString reason;
        if (m_document)
            InverterDocument::GetParameterErrorText(reason, InverterDocument::ToParameterError(result),
                                                    m_document->GetParameterVector()->GetParameterCaption(id));
        EndModal(wxID_CANCEL);
        ReportError(GetParent(), ReadFailedText.GetText(reason));
    }

    wxWeakRef<InverterDocument> m_document;
    PendaroComThread* m_thread;
    std::vector<uint32_t> m_keys;
    std::set<uint32_t> m_waiting;
    wxTimer m_timeout;
    wxGauge* m_gauge = nullptr;
    bool m_started = false;
};

void StopOrphanedThread(PendaroComThread* thread) {
    thread->ExchangeDefaultReplyHandler(nullptr);
    thread->RequestStop();
    if (thread->WaitUntilStopped(kStopTries, kStopIntervalMs))
        delete thread;
}

}  // namespace

int RunPendaroReadDialog(wxWindow* parent, InverterDocument* document) {
    if (!document)
        return wxID_ABORT;
    mvx::IdList ids;
    document->GetIdsToRead(ids);
    if (!document->IsCommunicationActive())
        return wxID_CANCEL;
    InverterComThread* borrowed = document->ReleaseComThread();
    auto* thread = dynamic_cast<PendaroComThread*>(borrowed);
    if (!thread) {
        document->AttachComThread(borrowed);
        return wxID_CANCEL;
    }
    // Each key once: a block read answers all its ids.
    std::vector<uint32_t> keys;
    std::set<uint32_t> seen;
    for (uint32_t id : ids)
        if (seen.insert(id).second)
            keys.push_back(id);
    wxWeakRef<InverterDocument> owner(document);
    int result;
    {
        PendaroReadDialog dialog(document, thread, keys);
        dialog.Build(parent);
        thread->ExchangeDefaultReplyHandler(&dialog);
        result = dialog.ShowModal();
        thread->ExchangeDefaultReplyHandler(nullptr);
    }
    if (!owner) {
        StopOrphanedThread(thread);
        return wxID_CANCEL;
    }
    if (result == wxID_OK) {
        PendaroValueWxEvent endMarker;
        endMarker.Record().id = Pendaro::Id::kEndMarker;
        endMarker.Record().result = 0;
        wxPostEvent(owner.get(), endMarker);
    }
    owner->AttachComThread(thread);
    return result;
}
