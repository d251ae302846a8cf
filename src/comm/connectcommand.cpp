/*
 * Runs the opening and closing of a thread's link as queued commands. Each DoExecute hands Perform
 * the call to make on the thread and a function that wraps the result code in a reply event. The
 * Post functions test the thread before they allocate a command for its queue.
 */
#include "comm/connectcommand.h"

#include "comm/comthread.h"
#include "comm/replyevents.h"

namespace {
constexpr uint32_t kQueueMs = 50;
}

int32_t KestroConnectCommand::DoExecute(KestroComThread* thread) {
    return Perform(
        thread, 0, [this](KestroComThread& t) { return t.Connect(m_portText); },
        [](int32_t result) { return KestroConnectInfoWxEvent(result); });
}

int32_t KestroDisconnectCommand::DoExecute(KestroComThread* thread) {
    return Perform(
        thread, 0, [](KestroComThread& t) { return t.CloseConnection(); },
        [](int32_t result) { return KestroDisconnectInfoWxEvent(result); });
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
