#include "comm/connectcommand.h"

#include "comm/comthread.h"
#include "comm/replyevents.h"

namespace {
constexpr uint32_t kQueueMs = 50;
}

int32_t KestroConnectCommand::DoExecute(KestroComThread* thread) {
    if (!thread)
        return SPF::ErrNoComThread;
    thread->SelectBusAddress(0);
    m_result = thread->Connect(m_portText);
    KestroConnectInfoWxEvent reply(m_result);
    PostReply(thread, reply);
    return m_result;
}

int32_t KestroDisconnectCommand::DoExecute(KestroComThread* thread) {
    if (!thread)
        return SPF::ErrNoComThread;
    thread->SelectBusAddress(0);
    m_result = thread->CloseConnection();
    KestroDisconnectInfoWxEvent reply(m_result);
    PostReply(thread, reply);
    return m_result;
}

bool PostKestroConnect(KestroComThread* thread, const wxString& portText, wxEvtHandler* replyHandler) {
    if (!thread)
        return false;
    return thread->AddCommand(new KestroConnectCommand(portText, replyHandler), kQueueMs);
}

bool PostKestroDisconnect(KestroComThread* thread) {
    if (!thread)
        return false;
    return thread->AddCommand(new KestroDisconnectCommand, kQueueMs);
}
