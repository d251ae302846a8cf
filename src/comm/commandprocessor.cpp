/*
 * Runs a command on its device thread and routes its reply events. Execute narrows the thread and
 * stores what DoExecute answers; replies pass through PostReply to the command's own handler, else
 * to the thread's default one. A relay hears of each command's making and end, and the two calls
 * must balance.
 */
#include "comm/commandprocessor.h"

#include "comm/comthread.h"
#include "comm/replyrelay.h"

InverterCommandProcessor::InverterCommandProcessor(wxEvtHandler* replyHandler)
    : m_replyHandler(replyHandler), m_relay(dynamic_cast<ReplyRelay*>(replyHandler)) {
    if (m_relay)
        m_relay->CommandMade();
}

InverterCommandProcessor::~InverterCommandProcessor() {
    // A relay lives on while this command may still answer; any other
    // handler may be gone by now and is not looked at.
    if (m_relay)
        m_relay->CommandGone();
    m_replyHandler = nullptr;
}

bool InverterCommandProcessor::PostReply(InverterComThread* thread, wxEvent& event) const {
    if (!m_replyHandler && !thread)
        return false;
    // The caller keeps its event; the queue takes ownership of a heap copy.
    return PostReply(thread, std::unique_ptr<wxEvent>(event.Clone()));
}

bool InverterCommandProcessor::PostReply(InverterComThread* thread, std::unique_ptr<wxEvent> event,
                                         bool mayWait) const {
    if (!event)
        return false;
    // Only this path heeds mayWait; a command's own handler gets its reply queued at once.
    if (!m_replyHandler)
        return thread && thread->PostToDefaultHandler(std::move(event), mayWait);
    // The replies of earlier reads go first.
    if (thread)
        thread->FlushReplies();
    wxQueueEvent(m_replyHandler, event.release());
    return true;
}

int32_t KestroCommandProcessor::Execute(mvx::DeviceComThread* thread) {
    auto* kestro = dynamic_cast<KestroComThread*>(thread);
    // A null thread fails the cast just as one of another type does, and DoExecute is not called.
    m_result = kestro ? DoExecute(kestro) : SPF::ErrNothingDone;
    return m_result;
}

int32_t KestroCommandProcessor::DoExecute(KestroComThread*) { return SPF::ErrNothingDone; }

bool KestroCommandProcessor::SelectBusAddress(KestroComThread* thread, int busAddressIndex) {
    if (!thread)
        return false;
    thread->SelectBusAddress(busAddressIndex);
    return true;
}

bool KestroCommandProcessor::PostReply(KestroComThread* thread, wxEvent& event) const {
    return InverterCommandProcessor::PostReply(thread, event);
}
