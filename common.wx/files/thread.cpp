#include "files/thread.h"

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>

#include <wx/utils.h>

namespace mvx {

int mvxLonelyThread::Launch(Thread* owner, unsigned stackSize) {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return kNoResource;
    int result = pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    if (result == 0 && stackSize != 0)
        result = pthread_attr_setstacksize(&attributes, std::max<size_t>(stackSize, PTHREAD_STACK_MIN));
    pthread_t thread;
    if (result == 0)
        result = pthread_create(&thread, &attributes, &mvxLonelyThread::Entry, owner);
    pthread_attr_destroy(&attributes);
    return result == 0 ? kNoError : kNoResource;
}

void* mvxLonelyThread::Entry(void* owner) {
    if (owner)
        static_cast<Thread*>(owner)->ThreadMain();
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
    // The id first, so that whoever sees the thread running also sees it.
    m_threadId.store(static_cast<uint32_t>(syscall(SYS_gettid)), std::memory_order_release);
    m_running.store(true, std::memory_order_release);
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
            return mvxLonelyThread::kRunning;
        m_active.store(true, std::memory_order_release);
    }
    const int result = mvxLonelyThread::Launch(this, m_stackSize);
    if (result != mvxLonelyThread::kNoError)
        m_active.store(false, std::memory_order_release);
    return result;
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

bool SignalableThread::WaitForSignalFor(std::chrono::nanoseconds timeout) { return m_event.WaitFor(timeout); }

bool SignalableThread::WaitForSignal() { return m_event.Wait(); }

bool SignalableThread::WaitUntilIdle() const {
    // Twenty tries 50 ms apart, as one wait of that length that ends the
    // moment the worker sleeps: a try that just missed it would cost a
    // hand-over 50 ms.
    return m_event.WaitForWaiter(20 * 50);
}

}  // namespace mvx
