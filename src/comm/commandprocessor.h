#pragma once
// Command objects of the device threads. A command is created on the GUI
// thread, queued, executed once on the communication thread and deleted
// there; it answers with a reply event posted to its own reply handler or,
// without one, to the thread's default reply handler.
#include "files/commandqueue.h"

#include <wx/event.h>

#include <cstdint>

class InverterComThread;
class KestroComThread;

// Result codes the commands add to those of the protocol library.
namespace KestroResult {
constexpr int32_t kOk = 0;
constexpr int32_t kNothingDone = 1;
constexpr int32_t kNotSupported = 8;
constexpr int32_t kReadBackDiffers = 9;
constexpr int32_t kInvalidMmiWriteMode = 49;
constexpr int32_t kShortAnswer = 4200;
constexpr int32_t kNoSampleStore = 4201;
constexpr int32_t kScopeWordCount = 4202;
constexpr int32_t kMmiEmpty = 4203;
constexpr int32_t kMmiForbidden = 4204;
constexpr int32_t kNoThread = 4205;
constexpr int32_t kWrongRecordIndex = 4206;
constexpr int32_t kScopeLength = 4207;
}  // namespace KestroResult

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
