#include "files/thread.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>

#include <wx/utils.h>

namespace mvx {

wxThread::ExitCode mvxLonelyThread::Entry() {
    Thread* owner = m_owner;
    m_owner = nullptr;
    if (owner)
        owner->ThreadMain();
    return nullptr;
}

Thread::~Thread() { StopAndWaitForDestruction(); }

void Thread::StopAndWaitForDestruction() {
    RequestStop();
    if (WaitUntilStopped(5, 100))
        return;
    // Freeing the object now would let the worker write into freed memory;
    // waiting longer is the lesser harm, and the owner broke its protocol.
    fprintf(stderr, "kestro: a worker thread is destroyed while it still runs; waiting for its end\n");
    while (!WaitUntilStopped(1, 100)) {
    }
}

void Thread::Run() {
    while (!IsStopRequested())
        Sleep(100);
}

void Thread::ThreadMain() {
    m_running.store(true, std::memory_order_release);
    m_threadId.store(static_cast<uint32_t>(syscall(SYS_gettid)), std::memory_order_release);
    OnStart();
    Run();
    OnExit();
    m_running.store(false, std::memory_order_release);
    // Last access: an owner that sees this may destroy the object.
    m_active.store(false, std::memory_order_release);
}

int Thread::Start() {
    {
        wxCriticalSectionLocker lock(m_startLock);
        const bool before = m_started;
        m_started = true;
        if (before)
            return wxTHREAD_RUNNING;
        m_active.store(true, std::memory_order_release);
    }
    auto* thread = new mvxLonelyThread(this);
    wxThreadError error = thread->Create(m_stackSize);
    if (error == wxTHREAD_NO_ERROR)
        error = thread->Run();
    if (error != wxTHREAD_NO_ERROR) {
        // A detached thread that never ran is ours to delete.
        delete thread;
        m_active.store(false, std::memory_order_release);
    }
    return error;
}

void Thread::RequestStop() {
    m_stopRequested.store(true, std::memory_order_release);
    Signal();
}

bool Thread::WaitUntilRunning(unsigned tries, unsigned ms) const {
    for (unsigned i = 0; i < tries; ++i) {
        if (IsRunning())
            return true;
        Sleep(ms);
    }
    return false;
}

bool Thread::WaitUntilStopped(unsigned tries, unsigned ms) const {
    for (unsigned i = 0; i < tries; ++i) {
        if (IsStopped())
            return true;
        Sleep(ms);
    }
    return false;
}

void Thread::Sleep(unsigned ms) { wxMilliSleep(ms); }

void Thread::Yield() { wxMilliSleep(0); }

SignalableThread::~SignalableThread() {
    // The loop sleeps on the event: wake it and let it end before the event
    // is closed.
    StopAndWaitForDestruction();
    m_event.Close();
}

void SignalableThread::Run() {
    while (!IsStopRequested()) {
        if (!m_event.IsOk())
            Sleep(100);  // a dead event returns at once; do not spin
        else
            m_event.Wait(100);
    }
}

bool SignalableThread::WaitForSignal(uint32_t ms) { return m_event.Wait(ms); }

bool SignalableThread::WaitForSignal() { return m_event.Wait(); }

bool SignalableThread::WaitUntilIdle() const {
    for (int i = 0; i < 20; ++i) {
        if (IsWaiting())
            return true;
        Sleep(50);
    }
    return false;
}

}  // namespace mvx
