#pragma once

// The oscilloscope's sample store of one device document: the
// communication thread appends rows to the input queue (single producer,
// no lock); the GUI thread moves them into the record buffer and reads
// everything else. Channels carry a device quantity ID, a gain and an
// offset; rows hold the values of the channels in use, packed in channel
// order.

#include "core/sampleringbuffer.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace mv {

class ScopeRawData {
public:
    using SettingsBlock = std::array<uint32_t, 9>;
    using InfoBlock = std::array<uint32_t, 16>;
    struct StateBlock {
        uint64_t word = 0;   // low 32 bits: the device scope's state
        uint32_t extra = 0;
    };

    ScopeRawData(uint32_t capacity, uint32_t channelCount, bool withInputQueue);
    ScopeRawData(const ScopeRawData&) = delete;
    ScopeRawData& operator=(const ScopeRawData&) = delete;
    virtual ~ScopeRawData() = default;

    void Create(uint32_t capacity, uint32_t channelCount, bool withInputQueue);
    void Clear();

    // Producer side (communication thread). The values are scaled in place.
    virtual bool AddSamplesWithStamp(std::vector<double>& values, uint64_t stamp);
    virtual void TransferRows();
    virtual bool AddSamples(std::vector<double>& values);
    bool Append(std::vector<double>& values) { return AddSamples(values); }
    bool Append(std::vector<double>& values, uint64_t stamp) { return AddSamplesWithStamp(values, stamp); }

    // Consumer side (GUI thread).
    void Transfer(bool dropOldest);
    void DropBefore(uint32_t sampleIndex);
    // Rows the input queue overwrote before they were moved (since Create
    // or Clear).
    uint32_t GetLostRowCount() const { return m_lostRows; }

    uint32_t GetChannelCount() const { return m_channelCount; }
    int32_t GetChannelID(uint32_t i) const;
    void SetChannelID(uint32_t i, int32_t id);
    void SetInvalidID(int32_t marker);
    int32_t GetInvalidID() const { return m_invalidId.load(std::memory_order_relaxed); }
    bool IsChannelValid(uint32_t i) const;
    uint32_t GetValidChannelCount() const;
    int32_t GetValidChannelID(uint32_t n) const;
    int32_t GetColumn(uint32_t i) const { return i < m_channelCount && m_map ? m_map[i] : -1; }

    void SetGain(double value, uint32_t i);
    void SetOffset(double value, uint32_t i);
    double GetGain(uint32_t i, double fallback) const;
    double GetOffset(uint32_t i, double fallback) const;

    uint32_t GetFirstIndex() const { return m_record.GetDropped() + m_record.GetFirstIndex(); }
    uint32_t GetLastIndex() const { return m_record.GetDropped() + m_record.GetLastIndex(); }
    uint64_t GetStamp(uint32_t index) const;
    double GetValue(uint32_t channel, uint32_t index, double fallback) const;
    uint64_t GetFirstStamp() const { return m_record.GetFirstStamp(); }
    uint32_t GetRecordedCount() const { return m_record.GetCount(); }
    uint32_t GetCapacity() const { return m_record.GetCapacity(); }

    SampleRingBuffer& GetRecordBuffer() { return m_record; }
    const SampleRingBuffer& GetRecordBuffer() const { return m_record; }
    const SampleRingBuffer& GetInputQueue() const { return m_input; }

    void SetDeviceSettings(const SettingsBlock& block);
    SettingsBlock GetDeviceSettings() const;
    void SetDeviceState(uint64_t word, uint32_t extra);
    StateBlock GetDeviceState() const;
    void SetDeviceInfo(const InfoBlock& block);
    InfoBlock GetDeviceInfo() const;

private:
    void RebuildColumnMap();
    void ScaleValues(std::vector<double>& values) const;

    SampleRingBuffer m_input;
    SampleRingBuffer m_record;
    uint32_t m_transferPos = 0;
    uint32_t m_lostRows = 0;

    // The blocks are copied whole under this lock so that no reader sees a
    // half-written one.
    mutable std::mutex m_blockLock;
    StateBlock m_state;
    SettingsBlock m_settings{};
    InfoBlock m_info{};

    uint32_t m_channelCount = 0;
    // IDs, gains and offsets are set on the GUI thread while the
    // communication thread scales incoming rows with them.
    std::unique_ptr<std::atomic<int32_t>[]> m_ids;
    std::unique_ptr<int32_t[]> m_map;
    std::atomic<int32_t> m_invalidId{0};
    std::unique_ptr<std::atomic<double>[]> m_gains;
    std::unique_ptr<std::atomic<double>[]> m_offsets;
};

}  // namespace mv
