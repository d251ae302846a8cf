#include "comm/comthread.h"

#include "comm/readvaluecommand.h"
#include "comm/replyevents.h"
#include "comm/spfdatatypes.h"

#include <chrono>
#include <memory>

wxIMPLEMENT_ABSTRACT_CLASS(InverterComThread, wxObject);
wxIMPLEMENT_ABSTRACT_CLASS(KestroComThread, InverterComThread);

namespace {
constexpr uint64_t kTicksPerMs = 10000;
constexpr int32_t kIdleWaitMs = 50;
constexpr int32_t kNoSleepWithinMs = 20;
}  // namespace

InverterComThread::~InverterComThread() {
    m_defaultReplyHandler.exchange(nullptr);
    ForgetThread(this);
}

uint64_t InverterComThread::Now() {
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count() / 100);
}

int32_t InverterComThread::IdleWaitMs(bool polling, uint64_t now, uint64_t nextPollTime) {
    if (!polling)
        return kIdleWaitMs;
    if (now >= nextPollTime)
        return -1;
    uint64_t remaining = (nextPollTime - now) / kTicksPerMs;
    if (remaining < static_cast<uint64_t>(kNoSleepWithinMs))
        return -1;
    if (remaining < static_cast<uint64_t>(kIdleWaitMs))
        return static_cast<int32_t>(remaining);
    return kIdleWaitMs;
}

KestroComThread::~KestroComThread() {
    m_defaultReplyHandler.exchange(nullptr);
    // The loop uses the connection: it must have ended before the member goes.
    StopAndWaitForDestruction();
}

void KestroComThread::Run() {
    while (!IsStopRequested()) {
        CountActivity();
        if (ProcessNextCommand())
            continue;
        uint64_t now = Now();
        bool polling = m_polling.load();
        if (polling && now > m_nextPollTime.load()) {
            PollScope();
            continue;
        }
        if (ProcessNextPriorityRequest() || ProcessNextRequest())
            continue;
        int32_t waitMs = IdleWaitMs(polling, now, m_nextPollTime.load());
        if (waitMs < 0)
            continue;
        CountActivity();
        WaitForSignal(static_cast<uint32_t>(waitMs));
    }
    m_connection.Close();
}

void KestroComThread::ReportStateChange() {
    if (!m_connection.stateChanged)
        return;
    m_connection.stateChanged = false;
    PostConnectionState(m_connection.connected);
}

bool KestroComThread::ExecuteCommand(mvx::ThreadCommandProcessor* command) {
    if (!command)
        return false;
    CountActivity();
    command->Execute(this);
    CountActivity();
    ReportStateChange();
    return true;
}

bool KestroComThread::HandleRequest(int32_t key) {
    auto command = std::make_unique<KestroReadValueCommand>(static_cast<uint32_t>(key));
    CountActivity();
    command->Execute(this);
    CountActivity();
    command.reset();
    ReportStateChange();
    return true;
}

void KestroComThread::PostConnectionState(bool connected) {
    wxEvtHandler* target = GetDefaultReplyHandler();
    if (!target)
        return;
    KestroConnectInfoWxEvent event(connected ? SPF::Success : SPF::ErrNotOnline);
    wxPostEvent(target, event);
}

int32_t KestroComThread::Connect(const wxString& portText) {
    if (m_connection.IsSamePort(portText))
        return 0;
    if (m_connection.connected)
        m_connection.Close();
    return m_connection.Open(DevicePort::FromString(portText));
}

bool KestroComThread::GetSerialNumber(wxString& text) const {
    text = SPF::FormatSerialNumber(m_connection.GetIdentification());
    return true;
}

int32_t KestroComThread::GetFirmwareVersion() const {
    return m_connection.GetFirmwareVersion();
}

wxString KestroComThread::ProcessorNameOf(uint8_t boardType) {
    switch (boardType) {
    case 1:
    case 255: return L"MC/PC";
    case 2: return L"MP";
    case 3: return L"MPM";
    default: return L"???";
    }
}

wxString KestroComThread::GetProcessorName() const { return ProcessorNameOf(m_connection.GetBoardType()); }

bool KestroComThread::IsBootMode() const { return m_connection.GetPort().GetBaudRate(115200) == 115200; }
