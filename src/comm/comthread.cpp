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
constexpr uint64_t kIdleWait = 50 * kTicksPerMs;
// Replies that go together: a wake-up of the GUI thread and its idle work
// cost more than handling a reply, and a full read answers a request every
// 50 us or so. Eight stay well inside the requests a reader keeps queued,
// so the thread never runs dry while the GUI thread handles them.
constexpr size_t kRepliesPerBatch = 8;
// Longer than that no reply waits for others; a read that took this long
// sends its reply at once.
constexpr auto kLongestReplyWait = std::chrono::milliseconds(1);

// The thread whose value read runs on this thread now: only its replies
// may wait.
thread_local const InverterComThread* t_readingThread = nullptr;
}  // namespace

InverterComThread::~InverterComThread() {
    {
        // The loop has ended; its handler may be gone already.
        std::lock_guard<std::mutex> lock(m_outboxLock);
        m_waitingReplies.clear();
        m_defaultReplyHandler.exchange(nullptr);
    }
    ForgetThread(this);
}

wxEvtHandler* InverterComThread::ExchangeDefaultReplyHandler(wxEvtHandler* handler) {
    std::lock_guard<std::mutex> lock(m_outboxLock);
    QueueWaitingRepliesLocked();
    return m_defaultReplyHandler.exchange(handler);
}

bool InverterComThread::PostToDefaultHandler(std::unique_ptr<wxEvent> event, bool mayWait) {
    if (!event)
        return false;
    std::lock_guard<std::mutex> lock(m_outboxLock);
    if (!m_defaultReplyHandler.load())
        return false;
    if (m_waitingReplies.empty())
        m_firstWaiting = std::chrono::steady_clock::now();
    m_waitingReplies.push_back(std::move(event));
    if (!mayWait || t_readingThread != this || m_waitingReplies.size() >= kRepliesPerBatch)
        QueueWaitingRepliesLocked();
    return true;
}

void InverterComThread::FlushReplies() {
    std::lock_guard<std::mutex> lock(m_outboxLock);
    QueueWaitingRepliesLocked();
}

void InverterComThread::QueueWaitingRepliesLocked() {
    wxEvtHandler* target = m_defaultReplyHandler.load();
    // Queued one right after the other, so that the GUI thread, woken by
    // the first, finds the others there too.
    for (std::unique_ptr<wxEvent>& event : m_waitingReplies)
        if (target)
            wxQueueEvent(target, event.release());
    m_waitingReplies.clear();
}

bool InverterComThread::RunUrgentRead() {
    if (m_urgentHolds.load() > 0)
        return false;
    m_inUrgentRead = true;
    const bool read = ProcessNextPriorityRequest();
    m_inUrgentRead = false;
    return read;
}

void InverterComThread::RunRequest(mvx::ThreadCommandProcessor& read) {
    const auto started = std::chrono::steady_clock::now();
    t_readingThread = this;
    read.Execute(this);
    t_readingThread = nullptr;
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard<std::mutex> lock(m_outboxLock);
    if (!m_waitingReplies.empty() && (now - started >= kLongestReplyWait || now - m_firstWaiting >= kLongestReplyWait))
        QueueWaitingRepliesLocked();
}

void InverterComThread::SetHoldUrgentReadsAfterFailure(bool hold, ReadPasses passes) {
    {
        std::lock_guard<std::mutex> lock(m_passesLock);
        m_passes = hold ? std::move(passes) : ReadPasses();
    }
    m_holdAfterFailure.store(hold);
    if (!hold)
        m_urgentHolds.store(0);
    SetSignal();
}

void InverterComThread::ReleaseUrgentReads() {
    m_urgentHolds.fetch_sub(1);
    SetSignal();
}

uint64_t InverterComThread::Now() {
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count() / 100);
}

uint64_t InverterComThread::IdleWait(bool polling, uint64_t now, uint64_t nextPollTime) {
    if (!polling)
        return kIdleWait;
    if (now > nextPollTime)
        return 0;
    // One unit past the poll's time: a poll runs strictly after it. A wait
    // that ends on time costs nothing, where turning until the poll is due
    // took a core.
    const uint64_t remaining = nextPollTime - now;
    return remaining < kIdleWait ? remaining + 1 : kIdleWait;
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
        if (RunUrgentRead())
            continue;
        if (ProcessNextRequest())
            continue;
        // No read waits: what was read goes now.
        FlushReplies();
        // The clock once more: the flush may have taken a while. A command
        // or a read posted meanwhile sets the signal and ends the wait.
        const uint64_t wait = IdleWait(polling, Now(), m_nextPollTime.load());
        if (wait == 0)
            continue;
        CountActivity();
        WaitForSignalFor(std::chrono::nanoseconds(wait * 100));
    }
    FlushReplies();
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
    // Replies keep their order: those of earlier reads go first.
    FlushReplies();
    CountActivity();
    command->Execute(this);
    CountActivity();
    ReportStateChange();
    return true;
}

bool KestroComThread::HandleRequest(int32_t key) {
    auto command = std::make_unique<KestroReadValueCommand>(static_cast<uint32_t>(key));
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

void KestroComThread::PostConnectionState(bool connected) {
    auto event = std::make_unique<KestroConnectInfoWxEvent>(connected ? SPF::Success : SPF::ErrNotOnline);
    // Why the link counts as lost, for the user.
    if (!connected)
        event->SetExtraLong(m_connection.GetLossReason());
    PostToDefaultHandler(std::move(event));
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
