#pragma once
// Opening and closing the link of a main-family thread. The connect is
// normally the first command a thread runs; its reply is the result the
// document's connect sequence waits for.
#include "comm/commandprocessor.h"

#include <wx/string.h>

class KestroConnectCommand : public KestroCommandProcessor {
public:
    KestroConnectCommand(const wxString& portText, wxEvtHandler* replyHandler)
        : KestroCommandProcessor(replyHandler), m_portText(portText) {}
    int32_t DoExecute(KestroComThread* thread) override;
    const wxString& GetPortText() const { return m_portText; }

private:
    wxString m_portText;
};

class KestroDisconnectCommand : public KestroCommandProcessor {
public:
    KestroDisconnectCommand() = default;
    int32_t DoExecute(KestroComThread* thread) override;
};

// False for a null thread; else the command is queued (50 ms for the lock).
bool PostKestroConnect(KestroComThread* thread, const wxString& portText, wxEvtHandler* replyHandler);
bool PostKestroDisconnect(KestroComThread* thread);
