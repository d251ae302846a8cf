#pragma once
// Stands between a window and the commands whose replies it waits for. A
// command answers on the communication thread, after its window may have
// closed (the user moved to another page while the drive had not yet
// answered): the relay outlives its owner, forwards each reply only while
// the owner lives, and frees itself once no command made with it is left.
#include <wx/event.h>

#include <cstddef>

class ReplyRelay : public wxEvtHandler {
public:
    // The relay of `owner`, to pass as the commands' reply handler; the
    // owner calls Detach in its destructor.
    static ReplyRelay* Create(wxEvtHandler* owner);
    void Detach();

    // A command was made with the relay as its handler (GUI thread), and is
    // gone (any thread: after all its replies, in their queue).
    void CommandMade();
    void CommandGone();

    // Relays still alive (tests).
    static size_t LiveCount();

protected:
    bool TryBefore(wxEvent& event) override;

private:
    explicit ReplyRelay(wxEvtHandler* owner);
    void FreeWhenIdle();

    wxEvtHandler* m_owner;
    int m_commands = 0;
};

// A window's relay as a member: made when first asked for, detached when
// the window goes.
class OwnReplyRelay {
public:
    explicit OwnReplyRelay(wxEvtHandler* owner) : m_owner(owner) {}
    ~OwnReplyRelay() {
        if (m_relay)
            m_relay->Detach();
    }
    OwnReplyRelay(const OwnReplyRelay&) = delete;
    OwnReplyRelay& operator=(const OwnReplyRelay&) = delete;

    ReplyRelay* Get() {
        if (!m_relay)
            m_relay = ReplyRelay::Create(m_owner);
        return m_relay;
    }

private:
    wxEvtHandler* m_owner;
    ReplyRelay* m_relay = nullptr;
};
