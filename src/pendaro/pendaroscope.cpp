// The PC-side oscilloscope of the second family: the thread polls the
// drive at the recording's interval and appends one row per poll.
#include "comm/pendaronativeid.h"
#include "comm/scopeeventnotifier.h"
#include "core/scoperawdata.h"
#include "pendaro/pendarocommands.h"
#include "pendaro/pendarocomthread.h"

#include <cstring>
#include <mutex>

namespace {

constexpr uint32_t kStateError = 2;
// Where the samples lie in the blocks (32-bit words, little-endian).
constexpr size_t kStatusSpeedOffset = 32;
constexpr size_t kVariablesSpeedOffset = 0;

// Assembles the value byte by byte, lowest first, so the result does not depend on the byte order
// or alignment of the PC: 10 27 00 00 (hex) gives 10000, and FF FF FF FF gives -1. There is no
// length check, so the caller must keep offset + 4 within the buffer.
int32_t WordAt(const uint8_t* data, size_t offset) {
    uint32_t word = 0;
    for (size_t i = 0; i < 4; ++i)
        word |= uint32_t{data[offset + i]} << (8 * i);
    return static_cast<int32_t>(word);
}

// Selects the channels whose address is looked up once in StartScope, so that PollScope need not
// search for it at each poll.
bool HasAddress(uint32_t readKey) {
    const uint32_t group = SPF::GroupOf(readKey);
    return group == SPF::Group::kParameter || group == SPF::Group::kFloatValue;
}

}  // namespace

int32_t PendaroComThread::StartScope(uint32_t durationMs, uint32_t samplePeriodMs, bool rollMode, bool stopOnError,
                                     bool stopOnVirtualOutput) {
    // PollScope and StopScope take the same lock, so the channel list cannot change in the middle
    // of a poll.
    std::lock_guard<std::mutex> lock(m_scopeTargetsLock);
    // The count of leading request entries it sets is kept for the
    // family-neutral fields; the drive has no such header.
    if (const int32_t refused = PrepareScopeLocked(stopOnError, stopOnVirtualOutput); refused != 0)
        return refused;
    m_channels.clear();

    const int32_t driveType = GetDriveType();
    const uint32_t count = m_sampleStore->GetValidChannelCount();
    for (uint32_t i = 0; i < count; ++i) {
        PendaroScopeChannel channel;
        channel.channelId = static_cast<uint32_t>(m_sampleStore->GetValidChannelID(i));
        channel.readKey = Pendaro::GetReadKey(channel.channelId);
        if (HasAddress(channel.readKey)) {
            if (Pendaro::IsDriveTypeA(driveType))
                Pendaro::GetParameterAddressA(channel.readKey, channel.a, channel.b, channel.c);
            else if (Pendaro::IsDriveTypeB(driveType))
                Pendaro::GetParameterAddressB(channel.readKey, channel.a, channel.b, channel.c);
            else {
                // The channels gathered so far are dropped and polling is not begun, so a refused
                // start leaves no half-built list behind.
                m_channels.clear();
                return SPF::ErrSecondFamilyCommand1;
            }
        }
        m_channels.push_back(channel);
    }

    // The list must be complete by now, because each poll sizes its row by m_channels and fills it
    // in that order.
    BeginPollingLocked(durationMs, samplePeriodMs, rollMode);
    if (m_scopeObserver)
        m_scopeObserver->OnScopeStarted(0);
    return 0;
}

int32_t PendaroComThread::StopScope() {
    std::lock_guard<std::mutex> lock(m_scopeTargetsLock);
    return StopScopeLocked();
}

void PendaroComThread::PollScope() {
    std::lock_guard<std::mutex> lock(m_scopeTargetsLock);
    if (!HasScopeStoreLocked())
        return;
    const uint64_t now = Now();
    CountActivity();
    std::vector<double> row(m_channels.size(), 0.0);
    uint8_t status[Pendaro::kValueBufferSize] = {};
    uint8_t variables[Pendaro::kValueBufferSize] = {};
    // The two flags limit each block to one read per poll, however many channels draw on it, so
    // channels of one block show the same moment.
    bool statusRead = false;
    bool variablesRead = false;
    bool shorten = false;
    int32_t result = 0;
    for (size_t i = 0; i < m_channels.size() && result == 0; ++i) {
        const PendaroScopeChannel& channel = m_channels[i];
        switch (SPF::GroupOf(channel.readKey)) {
        case SPF::Group::kFloatValue: {
            uint8_t value[Pendaro::kValueBufferSize] = {};
            result = m_connection.ReadSingleParameter(channel.a, channel.b, channel.c, value);
            row[i] = WordAt(value, 0);
            break;
        }
        case SPF::Group::kWordValue:
            if (!statusRead) {
                result = m_connection.ReadDriveStatus(status);
                statusRead = result == 0;
                // The first status word is the drive state. The finding is only noted here,
                // because the row of this poll must be stored before the recording is shortened.
                if (statusRead && m_stopOnError && static_cast<uint32_t>(WordAt(status, 0)) == kStateError)
                    shorten = true;
            }
            row[i] = channel.channelId == Pendaro::Id::kStatusSpeed
                         ? static_cast<float>(WordAt(status, kStatusSpeedOffset))
                         : 0.0;
            break;
        case Pendaro::Id::kVariablesGroup:
            if (!variablesRead) {
                result = m_connection.ReadDriveVariables(variables);
                variablesRead = result == 0;
            }
            row[i] = channel.channelId == Pendaro::Id::kVariablesSpeed
                         ? static_cast<float>(WordAt(variables, kVariablesSpeedOffset))
                         : 0.0;
            break;
        // A nonzero result also ends the loop, so one channel that cannot be read fails the whole
        // poll.
        default: result = Pendaro::kUnsupportedRead; break;
        }
    }

    // An incomplete row is never stored. The observer receives the error code before the recording
    // is stopped.
    if (result != 0) {
        if (m_scopeObserver)
            m_scopeObserver->OnScopeError(result);
        StopScopeLocked();
    } else {
        m_sampleStore->AddSamples(row);
        // Counting from the previous due time instead of from now keeps late polls from adding up
        // to a drift. With an interval of 100, a poll due at 1000 but run at 1030 is still
        // followed by one due at 1100.
        m_nextPollTime = m_nextPollTime.load() + m_pollInterval;
        CountActivity();
        if (shorten)
            KeepTenthAfterLocked(now);
    }
    // Checked after success and failure alike, since the change must be reported even when the
    // poll has just stopped the recording.
    if (m_connection.stateChanged) {
        if (m_scopeObserver)
            m_scopeObserver->OnConnectionStateChanged(m_connection.connected ? 1 : 0);
        ReportStateChange();
    }
    // The time was taken before the reads, and the test comes after the row is stored, so the poll
    // that first passes the end still contributes its row.
    if (m_polling && now > m_recordingEndTime)
        StopScopeLocked();
}
