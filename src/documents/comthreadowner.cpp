#include "documents/comthreadowner.h"

#include "documents/inverterdocument.h"

#include <wx/timer.h>

#include <algorithm>

namespace {

// The thread's default reply handler: it hands every reply to the document
// as it comes. One relay serves one thread; destroyed with it, it takes
// along what the thread posted and the document has not seen yet.
class DocumentRelay : public wxEvtHandler {
public:
    explicit DocumentRelay(wxEvtHandler* document) : m_document(document) {}
    bool ProcessEvent(wxEvent& event) override { return m_document->ProcessEvent(event); }

private:
    wxEvtHandler* m_document;
};

// A thread that does not run is idle already.
void WaitUntilIdle(const InverterComThread& thread) {
    if (thread.IsRunning())
        thread.WaitUntilIdle();
}

}  // namespace

ComThreadOwnerBase::ComThreadOwnerBase(InverterDocument* document, wxTimer* connectTimer,
                                       std::function<void()> notifyState)
    : m_document(document), m_connectTimer(connectTimer), m_notifyState(std::move(notifyState)) {}

wxEvtHandler* ComThreadOwnerBase::NewRelay() {
    m_relay = std::make_unique<DocumentRelay>(m_document);
    return m_relay.get();
}

void ComThreadOwnerBase::Changed() {
    m_document->UpdateAllViews();
    m_notifyState();
}

bool ComThreadOwnerBase::Start() {
    if (!m_thread || m_thread->IsRunning())
        return false;
    m_thread->ExchangeDefaultReplyHandler(NewRelay());
    return m_thread->Start() == 0;
}

bool ComThreadOwnerBase::Stop(int32_t count, int32_t intervalMs) {
    if (!m_thread)
        return true;
    m_thread->RequestStop();
    const bool stopped = m_thread->WaitUntilStopped(static_cast<unsigned>(std::max(count, 0)),
                                                    static_cast<unsigned>(std::max(intervalMs, 0)));
    Changed();
    return stopped;
}

void ComThreadOwnerBase::Destroy(int32_t count, int32_t intervalMs) {
    if (!m_thread)
        return;
    m_thread->ExchangeDefaultReplyHandler(nullptr);
    // A time-out armed for this thread's connect has nothing left to watch.
    m_connectTimer->Stop();
    InverterComThread* thread = m_thread;
    if (m_document->StopComThread(count, intervalMs)) {
        delete thread;
        m_relay.reset();
    } else {
        (void)m_relay.release();
    }
    m_thread = nullptr;
}

InverterComThread* ComThreadOwnerBase::Release() {
    m_document->StopScope();
    InverterComThread* thread = m_thread;
    if (!thread)
        return nullptr;
    thread->ExchangeDefaultReplyHandler(nullptr);
    thread->ClearQueues();
    WaitUntilIdle(*thread);
    m_lentOpen = IsConnectionOpen();
    m_thread = nullptr;
    Changed();
    return thread;
}

void ComThreadOwnerBase::Take(InverterComThread* thread) {
    if (m_thread && m_thread != thread)
        m_document->DestroyComThread();
    if (thread) {
        thread->ClearQueues();
        WaitUntilIdle(*thread);
    }
    m_thread = thread;
    m_lentOpen = false;
    if (thread)
        thread->ExchangeDefaultReplyHandler(NewRelay());
    m_document->m_attaching = true;
    Changed();
    m_document->m_attaching = false;
}

bool ComThreadOwnerBase::IsConnectionOpen() const {
    return m_thread && m_thread->IsRunning() && m_thread->GetConnection().connected;
}
