#pragma once
// Command objects of the device threads. A command is created on the GUI
// thread, queued, executed once on the communication thread and deleted
// there; it answers with a reply event posted to its own reply handler or,
// without one, to the thread's default reply handler.
#include "comm/spfdatatypes.h"
#include "files/commandqueue.h"

#include <wx/event.h>

#include <cstdint>
#include <memory>
#include <tuple>
#include <type_traits>

class InverterComThread;
class KestroComThread;
class ReplyRelay;

class InverterCommandProcessor : public mvx::ThreadCommandProcessor {
public:
    explicit InverterCommandProcessor(wxEvtHandler* replyHandler = nullptr);
    ~InverterCommandProcessor() override;
    // A copy would tell a relay of one command gone too many.
    InverterCommandProcessor(const InverterCommandProcessor&) = delete;
    InverterCommandProcessor& operator=(const InverterCommandProcessor&) = delete;

    wxEvtHandler* GetReplyHandler() const { return m_replyHandler; }
    int32_t GetFamilyResult() const { return m_familyResult; }
    void SetFamilyResult(int32_t result) { m_familyResult = result; }

    // To the own handler, else the thread's default one (read now), else
    // dropped. True when the event was queued.
    bool PostReply(InverterComThread* thread, wxEvent& event) const;
    // The same with an event built on the heap: it is queued itself, not a
    // copy of it. With mayWait, a reply for the thread's default handler
    // may wait to go with the next ones (InverterComThread::PostToDefaultHandler).
    bool PostReply(InverterComThread* thread, std::unique_ptr<wxEvent> event, bool mayWait = false) const;

private:
    wxEvtHandler* m_replyHandler;
    // The handler when it is a relay, known while the handler surely lives.
    ReplyRelay* m_relay;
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

    using InverterCommandProcessor::PostReply;
    bool PostReply(KestroComThread* thread, wxEvent& event) const;

protected:
    // What a command without a reply event passes for its replies.
    struct NoReply {};

    // The course of every command's DoExecute: without a thread 4205 at
    // once and nothing posted; otherwise the bus address of the index (0
    // the drive, 1 its second processor) is selected, `run` (thread) makes
    // the requests and answers the result, which is stored, and the reply
    // event that `replies` (result) builds, or each of a tuple of them in
    // order, goes to PostReply. Answers the result.
    template <typename Run, typename Replies = NoReply>
    int32_t Perform(KestroComThread* thread, int busAddressIndex, Run run, Replies replies = {});

    // The first step of Perform on its own: false without a thread.
    static bool SelectBusAddress(KestroComThread* thread, int busAddressIndex);

    int32_t m_result = 1;

private:
    template <typename Reply>
    void PostReplies(KestroComThread* thread, Reply&& reply) const {
        if constexpr (requires { std::tuple_size<std::remove_cvref_t<Reply>>::value; })
            std::apply([&](auto&... each) { (PostReply(thread, each), ...); }, reply);
        else
            PostReply(thread, reply);
    }
};

template <typename Run, typename Replies>
int32_t KestroCommandProcessor::Perform(KestroComThread* thread, int busAddressIndex, Run run, Replies replies) {
    if (!SelectBusAddress(thread, busAddressIndex))
        return SPF::ErrNoComThread;
    m_result = run(*thread);
    if constexpr (!std::is_same_v<Replies, NoReply>)
        PostReplies(thread, replies(m_result));
    return m_result;
}
