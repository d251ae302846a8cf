#pragma once
// Command objects of the device threads. A command is created on the GUI
// thread, queued, executed once on the communication thread and deleted
// there; it answers with a reply event posted to its own reply handler or,
// without one, to the thread's default reply handler.
#include "comm/spfdatatypes.h"
#include "files/commandqueue.h"

#include <wx/event.h>

#include <cstdint>

class InverterComThread;
class KestroComThread;

class InverterCommandProcessor : public mvx::ThreadCommandProcessor {
public:
    explicit InverterCommandProcessor(wxEvtHandler* replyHandler = nullptr) : m_replyHandler(replyHandler) {}
    ~InverterCommandProcessor() override { m_replyHandler = nullptr; }

    wxEvtHandler* GetReplyHandler() const { return m_replyHandler; }
    int32_t GetFamilyResult() const { return m_familyResult; }
    void SetFamilyResult(int32_t result) { m_familyResult = result; }

    // To the own handler, else the thread's default one (read now), else
    // dropped. True when the event was queued.
    bool PostReply(InverterComThread* thread, wxEvent& event) const;

private:
    wxEvtHandler* m_replyHandler;
    int32_t m_familyResult = 1;
};

class KestroCommandProcessor : public InverterCommandProcessor {
public:
    using InverterCommandProcessor::InverterCommandProcessor;

    // 1 without a thread, else DoExecute with the Kestro thread; the result
    // is stored.
    int32_t Execute(mvx::DeviceComThread* thread) override;
    virtual int32_t DoExecute(KestroComThread* thread);

    int32_t GetResult() const { return m_result; }

protected:
    int32_t m_result = 1;
};
