#include "comm/commandprocessor.h"

#include "comm/comthread.h"

bool InverterCommandProcessor::PostReply(InverterComThread* thread, wxEvent& event) const {
    wxEvtHandler* target = m_replyHandler;
    if (!target && thread)
        target = thread->GetDefaultReplyHandler();
    if (!target)
        return false;
    wxPostEvent(target, event);
    return true;
}

int32_t KestroCommandProcessor::Execute(mvx::DeviceComThread* thread) {
    auto* kestro = dynamic_cast<KestroComThread*>(thread);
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
