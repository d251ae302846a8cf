#include "pendaro/pendarocomthread.h"

#include "comm/pendaronativeid.h"
#include "pendaro/pendarocommands.h"
#include "pendaro/pendaroreplyevents.h"

#include <memory>

wxIMPLEMENT_ABSTRACT_CLASS(PendaroComThread, InverterComThread);

namespace {
constexpr uint64_t kTicksPerMs = 10000;
constexpr int32_t kNotConnected = 3;
// A closing document posts a handful of commands at most; more than this
// are not waited for.
constexpr int kMostCommandsAtClose = 64;
}  // namespace

PendaroComThread::~PendaroComThread() {
    m_defaultReplyHandler.exchange(nullptr);
    // The loop uses the connection: it must have ended before the member goes.
    StopAndWaitForDestruction();
}

uint32_t PendaroComThread::IdleWaitMs(bool polling, uint64_t now, uint64_t nextPollTime) {
    if (!polling || nextPollTime == kNever)
        return kIdleWaitMs;
    if (now >= nextPollTime)
        return 1;
    // Rounded up: the poll runs at the first pass strictly after its time.
    const uint64_t remaining = (nextPollTime - now + kTicksPerMs - 1) / kTicksPerMs;
    return remaining < static_cast<uint64_t>(kIdleWaitMs) ? static_cast<uint32_t>(remaining) : kIdleWaitMs;
}

void PendaroComThread::Run() {
    while (!IsStopRequested()) {
        CountActivity();
        if (ProcessNextCommand())
            continue;
        const uint64_t now = Now();
        const bool polling = m_polling.load();
        if (polling && now > m_nextPollTime.load()) {
            PollScope();
            continue;
        }
        // A reader that judges a failed urgent read holds back the urgent
        // reads after it (SetHoldUrgentReadsAfterFailure).
        if (RunUrgentRead())
            continue;
        if (ProcessNextRequest())
            continue;
        // No read waits: what was read goes now.
        FlushReplies();
        CountActivity();
        WaitForSignal(IdleWaitMs(polling, now, m_nextPollTime.load()));
    }
    RunQueuedRemoteOffs();
    FlushReplies();
    m_connection.Close();
}

void PendaroComThread::RunQueuedRemoteOffs() {
    m_closing = true;
    for (int i = 0; i < kMostCommandsAtClose && ProcessNextCommand(); ++i) {
    }
    m_closing = false;
}

void PendaroComThread::ReportStateChange() {
    if (!m_connection.stateChanged)
        return;
    m_connection.stateChanged = false;
    PostConnectionState(this, m_connection.connected);
}

void PendaroComThread::PostConnectionState(PendaroComThread* thread, bool connected) {
    if (!thread)
        return;
    thread->PostToDefaultHandler(std::make_unique<PendaroConnectInfoWxEvent>(connected ? 0 : kNotConnected));
}

bool PendaroComThread::ExecuteCommand(mvx::ThreadCommandProcessor* command) {
    if (!command)
        return false;
    if (m_closing) {
        auto* onOff = dynamic_cast<PendaroSendRemoteOnOffCommand*>(command);
        if (!onOff || onOff->IsOn())
            return true;
    }
    // Replies keep their order: those of earlier reads go first.
    FlushReplies();
    CountActivity();
    command->Execute(this);
    CountActivity();
    ReportStateChange();
    return true;
}

bool PendaroComThread::HandleRequest(int32_t key) {
    auto command = std::make_unique<PendaroReadValueCommand>(static_cast<uint32_t>(key));
    CountActivity();
    RunRequest(*command);
    // Its reply has gone; its reader releases the hold once it has judged it.
    if (m_inUrgentRead && command->GetResult() != 0 && m_holdAfterFailure.load()) {
        std::lock_guard<std::mutex> lock(m_passesLock);
        if (!m_passes || !m_passes(key, command->GetResult()))
            m_urgentHolds.fetch_add(1);
    }
    CountActivity();
    command.reset();
    ReportStateChange();
    return true;
}

int32_t PendaroComThread::Connect(const wxString& portText) {
    if (m_connection.IsSamePort(portText))
        return 0;
    if (m_connection.connected)
        m_connection.Close();
    return m_connection.Open(DevicePort::FromString(portText));
}

bool PendaroComThread::GetSerialNumber(wxString& text) const {
    text = m_connection.GetSerialNumber();
    return true;
}

PendaroComThread* NewPendaroComThread() { return new PendaroComThread; }

PendaroComThread* CreatePendaroComThread() {
    return Pendaro::IsDriveSupportLibraryFree() ? new PendaroComThread : nullptr;
}
