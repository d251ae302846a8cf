#include "documents/documentconnectionlock.h"

#include "comm/comthread.h"
#include "documents/portselection.h"
#include "files/guiservices.h"

#include <utility>

namespace {

constexpr const wchar_t* kPortSetting = L"FilterSelect";
constexpr unsigned kStopTries = 100;
constexpr unsigned kStopIntervalMs = 50;

}  // namespace

DocumentConnectionLock::DocumentConnectionLock(InverterDocument* document) { Attach(document); }

DocumentConnectionLock::~DocumentConnectionLock() {
    Restore();
    m_document = nullptr;
    // Still held when the document went while the dialog ran.
    if (m_thread)
        StopThread();
}

void DocumentConnectionLock::Attach(InverterDocument* document) { Take(document, false); }

void DocumentConnectionLock::AttachWithThread(InverterDocument* document) { Take(document, true); }

void DocumentConnectionLock::Take(InverterDocument* document, bool withThread) {
    // A link taken before is given back first rather than forgotten.
    Restore();
    if (m_thread)
        StopThread();
    m_document = document;
    m_released = false;
    if (!document || !document->HasDevicePort())
        return;
    m_released = document->IsCommunicationActive();
    if (!m_released)
        return;
    if (withThread)
        m_thread = document->ReleaseComThread();
    else
        document->StopScopeAndDisconnect();
}

wxString DocumentConnectionLock::GetPortTextOrSelect(wxWindow* window, const wxString& title,
                                                     const wxString& prompt, int32_t fixedType, bool noTcp) {
    InverterDocument* document = m_document.get();
    if (document && document->HasDevicePort())
        return document->GetDevicePort().ToString();
    wxString text;
    if (window)
        mvx::ReadWindowSetting(window, kPortSetting, text);
    if (ShowSelectComPortDialog(window, title, prompt, text, fixedType, wxString(), noTcp) != wxID_OK)
        return wxString();
    if (window)
        mvx::WriteWindowSetting(window, kPortSetting, text);
    return text;
}

bool DocumentConnectionLock::Restore() {
    InverterDocument* document = m_document.get();
    if (!document || !m_released)
        return false;
    m_released = false;
    if (m_thread) {
        document->AttachComThread(std::exchange(m_thread, nullptr));
        return true;
    }
    return document->OpenCommunication();
}

void DocumentConnectionLock::StopThread() {
    InverterComThread* thread = std::exchange(m_thread, nullptr);
    if (!thread)
        return;
    // The thread may be posting a reply at this moment.
    thread->ExchangeDefaultReplyHandler(nullptr);
    thread->RequestStop();
    if (thread->WaitUntilStopped(kStopTries, kStopIntervalMs)) {
        delete thread;
        return;
    }
    // It cannot be freed while it runs. Once its scope targets are taken
    // away it touches nothing of the document's any more, which may then go.
    thread->SetScopeTargets(nullptr, nullptr);
}
