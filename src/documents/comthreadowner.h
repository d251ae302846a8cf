#pragma once
// The communication thread a document owns, and the relay through which
// the thread's replies reach the document: creating it is the family's,
// starting, stopping, lending, taking back and ending it are the same for
// every family. Each change of the thread updates the document's views and
// tells its subscribers with the family's own notice.
#include "comm/comthread.h"

#include <wx/event.h>

#include <cstdint>
#include <functional>
#include <memory>

class InverterDocument;
class wxTimer;

class ComThreadOwnerBase {
public:
    ComThreadOwnerBase(const ComThreadOwnerBase&) = delete;
    ComThreadOwnerBase& operator=(const ComThreadOwnerBase&) = delete;

    // A fresh relay as the thread's reply handler, then the thread started;
    // false without a thread or with one that runs already.
    bool Start();
    // Asks the thread to stop and waits count times intervalMs at most;
    // true when it stopped (also without a thread).
    bool Stop(int32_t count, int32_t intervalMs);
    // Stops the thread through the document and ends it: a thread that
    // stopped goes, and its relay with it. What the thread posted before it
    // ended speaks of a connection that is gone; handled later it would hit
    // the next one (a failed read of the old link would end a reconnect),
    // so the relay takes it along. A thread given up may still post to its
    // relay: both stay.
    void Destroy(int32_t count, int32_t intervalMs);
    // Lends the thread out (null without one): the recording stopped, the
    // thread silenced, its queues emptied and the work it is doing
    // finished.
    InverterComThread* Release();
    bool IsConnectionOpen() const;
    // The thread is lent to a dialog and its connection was open when it
    // went: the drive still answers, only through the dialog.
    bool IsLentOpen() const { return m_lentOpen; }

protected:
    // notifyState: the family's notice of a change of the connection.
    ComThreadOwnerBase(InverterDocument* document, wxTimer* connectTimer, std::function<void()> notifyState);
    ~ComThreadOwnerBase() = default;

    // Takes a thread back (null: none) in place of another one: its queues
    // emptied, the work it is doing finished, its replies to the document.
    void Take(InverterComThread* thread);

    InverterComThread* m_thread = nullptr;

private:
    wxEvtHandler* NewRelay();
    void Changed();

    InverterDocument* m_document;
    wxTimer* m_connectTimer;
    std::function<void()> m_notifyState;
    std::unique_ptr<wxEvtHandler> m_relay;
    bool m_lentOpen = false;
};

// The thread of one family, used where the document used the thread's
// pointer.
template <class Thread>
class ComThreadOwner : public ComThreadOwnerBase {
public:
    ComThreadOwner(InverterDocument* document, wxTimer* connectTimer, std::function<void()> notifyState)
        : ComThreadOwnerBase(document, connectTimer, std::move(notifyState)) {}

    Thread* Get() const { return static_cast<Thread*>(m_thread); }
    operator Thread*() const { return Get(); }
    Thread* operator->() const { return Get(); }

    // A thread just created, not yet started.
    void Set(Thread* thread) { m_thread = thread; }
    // Takes a thread back; one of another family is refused.
    void Attach(InverterComThread* thread) {
        auto* own = dynamic_cast<Thread*>(thread);
        if (thread && !own)
            return;
        Take(own);
    }
};
