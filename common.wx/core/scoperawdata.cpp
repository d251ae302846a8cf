/*
 * Carries rows of samples from a producer to a reader and looks values up by channel. AddSamples
 * and AddSamplesWithStamp scale a packed row in place and push it into m_input; Transfer later
 * copies what has arrived into m_record, which GetValue and GetStamp read. Callers' sample indexes
 * go on counting when old rows leave the record, so the readers subtract the dropped count first.
 * The IDs decide which channels occupy a place in a row, so the column map is rebuilt whenever one
 * changes. Until Create gets two nonzero sizes, the channel arrays stay null and channel lookups
 * give their fallbacks.
 */
#include "core/scoperawdata.h"

#include "core/filetime.h"

#include <algorithm>

namespace mv {

ScopeRawData::ScopeRawData(uint32_t capacity, uint32_t channelCount, bool withInputQueue) {
    Create(capacity, channelCount, withInputQueue);
}

void ScopeRawData::Create(uint32_t capacity, uint32_t channelCount, bool withInputQueue) {
    m_input.Clear();
    m_record.Clear();
    m_ids.reset();
    m_map.reset();
    m_gains.reset();
    m_offsets.reset();
    m_lostRows = 0;
    m_channelCount = channelCount;
    // With a zero capacity the arrays stay null although m_channelCount holds the requested
    // number. That is why the accessors test the pointer as well as the index.
    if (capacity == 0 || channelCount == 0)
        return;
    if (withInputQueue)
        m_input.Create(capacity, channelCount, true);
    // Reading starts at the queue's present written count, so that Transfer does not look for rows
    // from before this call.
    m_transferPos = m_input.GetWritten();
    m_record.Create(capacity, channelCount, false);
    m_ids.reset(new std::atomic<int32_t>[channelCount]);
    m_map.reset(new int32_t[channelCount]);
    m_gains.reset(new std::atomic<double>[channelCount]);
    m_offsets.reset(new std::atomic<double>[channelCount]);
    // A channel whose ID equals the marker is unused, so all channels start out unused with a
    // neutral scale.
    const int32_t marker = GetInvalidID();
    for (uint32_t i = 0; i < channelCount; ++i) {
        m_ids[i].store(marker, std::memory_order_relaxed);
        m_gains[i].store(1.0, std::memory_order_relaxed);
        m_offsets[i].store(0.0, std::memory_order_relaxed);
    }
    RebuildColumnMap();
}

void ScopeRawData::Clear() {
    m_input.Clear();
    m_record.Clear();
    m_transferPos = m_input.GetWritten();
    m_lostRows = 0;
}

void ScopeRawData::ScaleValues(std::vector<double>& values) const {
    if (!m_gains || !m_offsets || !m_ids)
        return;
    const int32_t marker = GetInvalidID();
    size_t j = 0;
    // i walks the channels and j the packed values; j moves on only for a channel in use. With IDs
    // {7, marker, 9}, values[0] gets the scale of channel 0 and values[1] that of channel 2.
    // Surplus values stay unscaled.
    for (uint32_t i = 0; i < m_channelCount && j < values.size(); ++i) {
        if (m_ids[i].load(std::memory_order_relaxed) == marker)
            continue;
        values[j] = m_gains[i].load(std::memory_order_relaxed) * values[j] +
                    m_offsets[i].load(std::memory_order_relaxed);
        ++j;
    }
}

bool ScopeRawData::AddSamplesWithStamp(std::vector<double>& values, uint64_t stamp) {
    ScaleValues(values);
    return m_input.AddRow(values, stamp);
}

bool ScopeRawData::AddSamples(std::vector<double>& values) {
    ScaleValues(values);
    return m_input.AddRow(values, GetFileTimeNow());
}

void ScopeRawData::TransferRows() {
    for (int part = 0; part < 2; ++part) {
        SampleRingBuffer::Span span;
        if (!m_input.GetSpan(m_transferPos, span))
            return;
        m_lostRows += span.lost;
        const uint32_t next = m_record.AppendSpan(span.index, span);
        const uint32_t copied = next - span.index;
        // Rows the producer began to overwrite while we copied them are
        // stale: row L is reused once the writer claims row L + capacity.
        std::atomic_thread_fence(std::memory_order_acquire);
        // The fence keeps the copy's reads from moving below this load; a count taken earlier
        // could miss rows claimed during the copy.
        const uint32_t claimed = m_input.GetClaimed();
        const uint32_t cap = m_input.GetCapacity();
        // With cap 100, claimed 130, span.index 20 and 50 rows copied, rows below 30 are
        // overwritten, so 130 - 100 - 20 = 10 copied rows are taken out again and counted as lost.
        // The first test keeps the unsigned subtraction from wrapping.
        if (claimed > cap && claimed - cap > span.index) {
            const uint32_t stale = std::min(copied, claimed - cap - span.index);
            m_record.RemoveTail(copied, stale);
            m_lostRows += stale;
        }
        // Stale rows are passed over too, as their contents can no longer be fetched.
        m_transferPos = next;
        if (copied < span.count)
            return;  // record buffer full
    }
}

void ScopeRawData::Transfer(bool dropOldest) {
    const uint32_t n = m_input.GetAvailableFrom(m_transferPos);
    if (n == 0)
        return;
    // Without dropOldest a full record moves nothing, and the waiting rows stay in the input
    // queue, where the producer may overwrite them.
    if (dropOldest)
        m_record.EnsureFree(n);
    if (!m_record.IsFull())
        TransferRows();
}

// Takes an index in the callers' numbering: with 100 rows already dropped, DropBefore(150) passes
// 50 to DropFront. An index below the dropped count has nothing left to remove.
void ScopeRawData::DropBefore(uint32_t sampleIndex) {
    const uint32_t dropped = m_record.GetDropped();
    if (sampleIndex < dropped)
        return;
    m_record.DropFront(sampleIndex - dropped);
}

int32_t ScopeRawData::GetChannelID(uint32_t i) const {
    if (i >= m_channelCount || !m_ids)
        return GetInvalidID();
    return m_ids[i].load(std::memory_order_relaxed);
}

void ScopeRawData::SetChannelID(uint32_t i, int32_t id) {
    if (i >= m_channelCount || !m_ids)
        return;
    m_ids[i].store(id, std::memory_order_relaxed);
    RebuildColumnMap();
}

void ScopeRawData::SetInvalidID(int32_t marker) {
    m_invalidId.store(marker, std::memory_order_relaxed);
    // All channels take the new marker; one that kept the old marker as its ID would suddenly
    // count as valid.
    if (m_ids)
        for (uint32_t i = 0; i < m_channelCount; ++i)
            m_ids[i].store(marker, std::memory_order_relaxed);
    RebuildColumnMap();
}

bool ScopeRawData::IsChannelValid(uint32_t i) const {
    return i < m_channelCount && m_ids && m_ids[i].load(std::memory_order_relaxed) != GetInvalidID();
}

uint32_t ScopeRawData::GetValidChannelCount() const {
    uint32_t n = 0;
    for (uint32_t i = 0; i < m_channelCount; ++i)
        n += IsChannelValid(i) ? 1 : 0;
    return n;
}

int32_t ScopeRawData::GetValidChannelID(uint32_t n) const {
    if (n >= m_channelCount)
        return GetInvalidID();
    // n counts down only at valid channels, because the right side of && is skipped for the
    // others. With IDs {marker, 5, marker, 8}, n = 1 passes 5 and returns 8.
    for (uint32_t i = 0; i < m_channelCount; ++i)
        if (IsChannelValid(i) && n-- == 0)
            return GetChannelID(i);
    return GetInvalidID();
}

void ScopeRawData::RebuildColumnMap() {
    if (!m_map)
        return;
    // Valid channels get columns 0, 1, 2 and so on in channel order, the others the last column.
    // With four channels of which 0 and 2 are valid, the map is {0, 3, 1, 3}. As soon as one
    // channel is unused, no valid channel can reach that last column.
    int32_t valid = 0;
    for (uint32_t i = 0; i < m_channelCount; ++i)
        m_map[i] = IsChannelValid(i) ? valid++ : static_cast<int32_t>(m_channelCount - 1);
}

void ScopeRawData::SetGain(double value, uint32_t i) {
    if (i < m_channelCount && m_gains)
        m_gains[i].store(value, std::memory_order_relaxed);
}

void ScopeRawData::SetOffset(double value, uint32_t i) {
    if (i < m_channelCount && m_offsets)
        m_offsets[i].store(value, std::memory_order_relaxed);
}

double ScopeRawData::GetGain(uint32_t i, double fallback) const {
    return i < m_channelCount && m_gains ? m_gains[i].load(std::memory_order_relaxed) : fallback;
}

double ScopeRawData::GetOffset(uint32_t i, double fallback) const {
    return i < m_channelCount && m_offsets ? m_offsets[i].load(std::memory_order_relaxed) : fallback;
}

uint64_t ScopeRawData::GetStamp(uint32_t index) const {
    const uint32_t dropped = m_record.GetDropped();
    if (index < dropped)
        return SampleRingBuffer::kNoStamp;
    return m_record.GetStamp(index - dropped);
}

double ScopeRawData::GetValue(uint32_t channel, uint32_t index, double fallback) const {
    const uint32_t dropped = m_record.GetDropped();
    // The index test must come before the subtraction below, which would wrap to a huge row number
    // for a row already dropped.
    if (!m_map || channel >= m_channelCount || index < dropped)
        return fallback;
    return m_record.GetValue(index - dropped, static_cast<uint32_t>(m_map[channel]), fallback);
}

void ScopeRawData::SetDeviceSettings(const SettingsBlock& block) {
    std::lock_guard<std::mutex> lock(m_blockLock);
    m_settings = block;
}

ScopeRawData::SettingsBlock ScopeRawData::GetDeviceSettings() const {
    // The return value is copied before the lock is released, so the caller holds a snapshot that
    // later setters do not touch.
    std::lock_guard<std::mutex> lock(m_blockLock);
    return m_settings;
}

void ScopeRawData::SetDeviceState(uint64_t word, uint32_t extra) {
    std::lock_guard<std::mutex> lock(m_blockLock);
    m_state.word = word;
    m_state.extra = extra;
}

ScopeRawData::StateBlock ScopeRawData::GetDeviceState() const {
    std::lock_guard<std::mutex> lock(m_blockLock);
    return m_state;
}

void ScopeRawData::SetDeviceInfo(const InfoBlock& block) {
    std::lock_guard<std::mutex> lock(m_blockLock);
    m_info = block;
}

ScopeRawData::InfoBlock ScopeRawData::GetDeviceInfo() const {
    std::lock_guard<std::mutex> lock(m_blockLock);
    return m_info;
}

}  // namespace mv
