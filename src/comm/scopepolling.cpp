// The oscilloscope work of the communication thread: the PC-side recording
// (start, stop, the poll of each sample) and the requests of the drive's
// internal recording.
#include "comm/comthread.h"
#include "comm/commandprocessor.h"
#include "comm/scopeeventnotifier.h"
#include "comm/scoperequest.h"
#include "core/scoperawdata.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

// A tick is a ten-thousandth of a millisecond, 100 ns: a sample period of 20 ms becomes 200000
// ticks.
constexpr uint64_t kTicksPerMs = 10000;
constexpr unsigned kRetryPauseMs = 20;

// The order of this list is the only link between a channel and its answer word: StartScope builds
// the request from it and each poll assigns the answer by it. If the number of valid channels
// changes during a recording, the next answer no longer has the expected word count and the
// recording stops.
std::vector<uint32_t> ValidChannelIds(const mv::ScopeRawData& store) {
    std::vector<uint32_t> ids;
    uint32_t n = store.GetValidChannelCount();
    ids.reserve(n);
    for (uint32_t i = 0; i < n; ++i)
        ids.push_back(static_cast<uint32_t>(store.GetValidChannelID(i)));
    return ids;
}

}  // namespace

namespace {

// Every thread object alive, for ForgetScopeTargets. Never freed: a thread
// given up at program end may still be listed.
std::mutex g_threadsLock;
// Takes no lock itself: callers hold g_threadsLock for as long as they use the returned reference.
std::vector<InverterComThread*>& LiveThreads() {
    static auto* threads = new std::vector<InverterComThread*>;
    return *threads;
}

}  // namespace

InverterComThread::InverterComThread() {
    std::lock_guard<std::mutex> lock(g_threadsLock);
    LiveThreads().push_back(this);
}

// Waits while ForgetScopeTargets walks the list, so no thread leaves it in the middle of the walk.
// Forgetting a thread that is not listed changes nothing.
void InverterComThread::ForgetThread(InverterComThread* thread) {
    std::lock_guard<std::mutex> lock(g_threadsLock);
    std::vector<InverterComThread*>& threads = LiveThreads();
    threads.erase(std::remove(threads.begin(), threads.end(), thread), threads.end());
}

// For the owner of a store or observer to call before that object goes: after the return, no
// listed thread holds the pointer any more. Locks are taken in the order g_threadsLock, then a
// thread's m_scopeTargetsLock; code that holds the second must not ask for the first. Observer
// callbacks run under m_scopeTargetsLock, so calling this from one of them would block on itself.
void InverterComThread::ForgetScopeTargets(const mv::ScopeRawData* store, const InverterScopeEventNotifier* observer) {
    if (!store && !observer)
        return;
    std::lock_guard<std::mutex> lock(g_threadsLock);
    for (InverterComThread* thread : LiveThreads()) {
        // Waits for a scope operation of that thread to end: one transfer,
        // which the protocol's time-outs bound.
        std::lock_guard<std::mutex> targets(thread->m_scopeTargetsLock);
        // Each argument is tested for null before the comparison, otherwise a null store would
        // match a thread that merely has none. One match clears both targets, as they belong to
        // the same recording.
        if ((store && thread->m_sampleStore == store) || (observer && thread->m_scopeObserver == observer)) {
            thread->m_sampleStore = nullptr;
            thread->m_scopeObserver = nullptr;
        }
    }
}

// Waits for a running scope operation, so the targets never change in the middle of a poll.
// Polling itself is left as it is: with a null store, the next poll ends the recording through
// HasScopeStoreLocked.
void InverterComThread::SetScopeTargets(mv::ScopeRawData* store, InverterScopeEventNotifier* observer) {
    std::lock_guard<std::mutex> lock(m_scopeTargetsLock);
    m_sampleStore = store;
    m_scopeObserver = observer;
}

int32_t InverterComThread::PrepareScopeLocked(bool stopOnError, bool stopOnVirtualOutput) {
    // Comes before the check, so a refused start also ends a recording that was still running,
    // without a stop notification.
    m_polling = false;
    if (!m_sampleStore)
        return SPF::ErrNoScopeStore;
    m_stopOnError = stopOnError;
    m_stopOnVirtualOutput = stopOnVirtualOutput;
    // Must match what BuildEntries puts before the channels: the drive state, and the virtual
    // output when the recording stops on it.
    m_leadingRequestEntries = stopOnVirtualOutput ? 2 : 1;
    m_sampleStore->Clear();
    return 0;
}

// The 32-bit times are widened before the multiplication, as a plain 32-bit product would overflow
// from about 429497 ms, some seven minutes. A duration of 5000 ms gives 50000000 ticks. In roll
// mode the end is kNever, so only a stop, a trigger or a refused answer ends the recording.
void InverterComThread::BeginPollingLocked(uint32_t durationMs, uint32_t samplePeriodMs, bool rollMode) {
    const uint64_t now = Now();
    m_recordingStartTime = now;
    m_recordingDuration = uint64_t{durationMs} * kTicksPerMs;
    m_recordingEndTime = rollMode ? kNever : now + m_recordingDuration;
    m_pollInterval = uint64_t{samplePeriodMs} * kTicksPerMs;
    // The first sample is due at once, not after one period.
    m_nextPollTime = now;
    m_polling = true;
}

// Without a store the recording cannot go on: an observer that is still set hears the error first,
// then the stop.
bool InverterComThread::HasScopeStoreLocked() {
    if (m_sampleStore)
        return true;
    if (m_scopeObserver)
        m_scopeObserver->OnScopeError(SPF::ErrNoScopeStore);
    StopScopeLocked();
    return false;
}

// Lets the recording run on for a tenth of its duration after a trigger: 10000 ms set gives 1000
// ms more, also in roll mode, where it replaces the endless end time. Both triggers are switched
// off, since one that stays active would push the end out again at each poll.
// m_leadingRequestEntries keeps its value, because the request in the drive, and so the layout of
// its answers, is unchanged.
void InverterComThread::KeepTenthAfterLocked(uint64_t now) {
    m_recordingEndTime = now + m_recordingDuration / 10;
    m_stopOnError = false;
    m_stopOnVirtualOutput = false;
}

// Notifies the observer at each call, even when nothing was being polled; callers that want a
// single notification check m_polling first.
int32_t InverterComThread::StopScopeLocked() {
    m_polling = false;
    m_nextPollTime = kNever;
    if (m_scopeObserver)
        m_scopeObserver->OnScopeStopped(0);
    return 0;
}

// Writes the table list to the drive once; the polls then only read the answer to it. The list has
// eight places, so seven channels fit, or six when the virtual output takes one. Except when the
// store is missing, the observer hears the result whether the start worked or not.
int32_t KestroComThread::StartScope(uint32_t durationMs, uint32_t samplePeriodMs, bool rollMode, bool stopOnError,
                                    bool stopOnVirtualOutput) {
    std::lock_guard<std::mutex> lock(m_scopeTargetsLock);
    if (const int32_t refused = PrepareScopeLocked(stopOnError, stopOnVirtualOutput); refused != 0)
        return refused;

    const KestroScope::Generation generation = KestroScope::GenerationOf(GetProcessorName(), GetFirmwareVersion());
    SPF::DataBuffer request;
    // Stays the result when the entries do not fit the request and nothing is sent.
    int32_t result = SPF::ErrScopeWordCount;
    if (KestroScope::BuildRequest(
            KestroScope::BuildEntries(ValidChannelIds(*m_sampleStore), stopOnVirtualOutput, generation), request)) {
        CountActivity();
        result = m_connection.TransferTableWrite(SPF::Table::kScopeRequest, request);
        CountActivity();
    }
    // Polling begins only after the drive took the request. The time-out count restarts, so that
    // failures of an earlier recording do not count towards the reporting limit.
    if (result == 0) {
        m_consecutiveTimeouts = 0;
        BeginPollingLocked(durationMs, samplePeriodMs, rollMode);
    }
    if (m_scopeObserver)
        m_scopeObserver->OnScopeStarted(result);
    return result;
}

int32_t KestroComThread::StopScope() {
    std::lock_guard<std::mutex> lock(m_scopeTargetsLock);
    return StopScopeLocked();
}

void KestroComThread::PollScope() {
    bool failed = false;
    {
        std::lock_guard<std::mutex> lock(m_scopeTargetsLock);
        failed = PollScopeLocked();
    }
    // The retry pause holds no lock: the targets may change meanwhile.
    if (failed) {
        Sleep(kRetryPauseMs);
        CountActivity();
    }
}

// True when the read failed and the poll is to be retried after a pause.
bool KestroComThread::PollScopeLocked() {
    if (!HasScopeStoreLocked())
        return false;
    SelectBusAddress(0);
    // Taken before the transfer, so the end of the recording is measured from the start of the
    // poll, however long the answer takes.
    const uint64_t now = Now();
    SPF::DataBuffer answer;
    CountActivity();
    const int32_t result = m_connection.TransferTableRead(SPF::Table::kScopeRequest, answer);
    CountActivity();

    // A failed read leaves m_nextPollTime alone, so the same sample stays due and is tried again
    // after the pause. Only missing answers raise the count; other errors leave it as it is.
    if (result != 0) {
        if (result == SPF::ErrNoAnswer)
            ++m_consecutiveTimeouts;
        if (m_scopeObserver && KestroScope::IsPollErrorReported(result, m_consecutiveTimeouts))
            m_scopeObserver->OnScopeError(result);
    } else {
        m_consecutiveTimeouts = 0;
        if (answer.length % 4 != 0) {
            if (m_scopeObserver)
                m_scopeObserver->OnScopeError(SPF::ErrScopeNotWords);
            StopScopeLocked();
            return false;
        }
        const std::vector<uint32_t> channels = ValidChannelIds(*m_sampleStore);
        // With one leading entry and three channels the answer must hold four words, 16 bytes. Any
        // other count makes it impossible to tell which word belongs to which channel, so the
        // recording is stopped.
        const size_t expected = static_cast<size_t>(m_leadingRequestEntries) + channels.size();
        if (answer.length / 4u != expected) {
            if (m_scopeObserver)
                m_scopeObserver->OnScopeError(SPF::ErrScopeWordCount);
            StopScopeLocked();
        } else {
            const KestroScope::Generation generation =
                KestroScope::GenerationOf(GetProcessorName(), GetFirmwareVersion());
            // The sample that fires the trigger is still stored below.
            if (KestroScope::StopTriggerFires(answer, m_stopOnError, m_stopOnVirtualOutput, generation)) {
                KeepTenthAfterLocked(now);
            }
            std::vector<double> row = KestroScope::BuildRow(answer, m_leadingRequestEntries, channels, generation);
            m_sampleStore->AddSamples(row);
            // Counts from the time the sample was due, not from now, so delays do not add up: with
            // a period of 20 ms, a sample due at 100 ms and read at 107 ms is followed by one due
            // at 120 ms.
            m_nextPollTime = m_nextPollTime.load() + m_pollInterval;
        }
    }

    // Checked after failed and successful reads alike. The flag is cleared here so that each
    // change is reported once, and the GUI is told even without an observer.
    if (m_connection.stateChanged) {
        m_connection.stateChanged = false;
        const bool connected = m_connection.connected;
        if (m_scopeObserver)
            m_scopeObserver->OnConnectionStateChanged(connected ? 1 : 0);
        PostConnectionState(connected);
    }
    // A refusal above has stopped the recording already; the observer
    // hears of the stop once.
    if (m_polling && now > m_recordingEndTime)
        StopScopeLocked();
    return result != 0;
}

int32_t KestroComThread::SetupInternalScope(bool start, uint32_t controlWord, uint32_t triggerSource,
                                            double threshold, uint32_t prescaler) {
    std::lock_guard<std::mutex> lock(m_scopeTargetsLock);
    if (!m_sampleStore)
        return SPF::ErrNoScopeStore;
    std::array<int32_t, 4> channels{};
    // Takes all four channel positions as they are, not the list of valid ones, because the record
    // has a fixed place for each.
    for (uint32_t i = 0; i < channels.size(); ++i)
        channels[i] = m_sampleStore->GetChannelID(i);
    const KestroScope::SettingsRecord record =
        KestroScope::BuildSettings(start, controlWord, channels, triggerSource, threshold, prescaler);
    m_sampleStore->SetDeviceSettings(record);

    SPF::DataBuffer buffer;
    KestroScope::PutSettings(record, buffer);
    CountActivity();
    const int32_t result = m_connection.TransferTableWrite(KestroScope::InternalTableOf(GetBoardType()), buffer);
    CountActivity();
    if (m_scopeObserver) {
        // A non-zero control word counts as a start even when the start flag is off; only both at
        // zero are reported as a stop.
        if (start || controlWord != 0)
            m_scopeObserver->OnScopeStarted(result);
        else
            m_scopeObserver->OnScopeStopped(result);
    }
    return result;
}

int32_t KestroComThread::ReadInternalScopeStatus() {
    std::lock_guard<std::mutex> lock(m_scopeTargetsLock);
    SPF::DataBuffer answer;
    CountActivity();
    const int32_t result = m_connection.TransferTableRead(KestroScope::InternalTableOf(GetBoardType()), answer);
    CountActivity();
    if (m_sampleStore) {
        // The low word comes first: words 1 and 2 give 0x200000001. The high word is widened
        // before the shift, as shifting a 32-bit value by 32 is undefined. Word 2 goes along
        // separately and the settings follow from word 3.
        const uint64_t state = uint64_t{answer.GetDword(0)} | uint64_t{answer.GetDword(1)} << 32;
        m_sampleStore->SetDeviceState(state, answer.GetDword(2));
        mv::ScopeRawData::SettingsBlock settings{};
        for (size_t i = 0; i < settings.size(); ++i)
            settings[i] = answer.GetDword(3 + i);
        m_sampleStore->SetDeviceSettings(settings);
    }
    if (m_scopeObserver)
        m_scopeObserver->OnScopeSettingsRead();
    return result;
}

int32_t KestroComThread::ReadInternalScopePage(uint32_t pageOffset, uint8_t block, uint8_t page) {
    std::lock_guard<std::mutex> lock(m_scopeTargetsLock);
    SPF::DataBuffer buffer;
    buffer.length = SPF::Page::kSize;
    CountActivity();
    const int32_t result = m_connection.ReadPage(SPF::Page::kAreaInternalScope,
                                                 KestroScope::PageAddressOf(pageOffset, block, page), buffer);
    CountActivity();
    if (result != 0) {
        // No page notification follows a failed read; the observer hears
        // the error instead, so that the reader does not wait for it.
        if (m_scopeObserver)
            m_scopeObserver->OnScopeError(result);
        return result;
    }
    if (m_sampleStore) {
        mv::ScopeRawData::InfoBlock info{};
        for (size_t i = 0; i < info.size(); ++i)
            info[i] = buffer.GetDword(i);
        // Stored before the notification, so that the observer finds the new page in the store.
        m_sampleStore->SetDeviceInfo(info);
    }
    if (m_scopeObserver)
        m_scopeObserver->OnScopeInfoRead();
    return 0;
}
