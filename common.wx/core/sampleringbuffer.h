#pragma once

// Fixed-capacity buffer of time-stamped sample rows. Row r holds N + 1
// 64-bit items: the stamp (a Windows file time; all bits set = no stamp)
// and N doubles. Ring mode overwrites the oldest row (the input queue the
// communication thread fills); linear mode stops when full and can drop
// rows from its front (the record buffer the views show).
//
// In ring mode one producer thread may append while one consumer thread
// takes spans: `written` is published with release ordering, and row items
// are accessed atomically so that a reader that falls a whole capacity
// behind copies stale, never torn, words; `GetClaimed` lets it find out
// afterwards which of the rows it copied the writer had begun to reuse.
//
// The rows lie in a PageBlock: a row takes memory only once it is written,
// and Clear gives the memory back. A cleared row reads as "no stamp" and
// NaN values; those are written into it just before its first use.

#include "core/pageblock.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace mv {

class SampleRingBuffer {
public:
    static constexpr uint64_t kNoStamp = ~uint64_t(0);
    static constexpr uint32_t kNoIndex = ~uint32_t(0);

    struct Span {
        const uint64_t* row = nullptr;  // first physical row of the span
        uint32_t index = 0;             // logical index of that row
        uint32_t count = 0;             // rows in the span
        uint32_t lost = 0;              // rows overwritten before it
    };

    SampleRingBuffer() = default;
    SampleRingBuffer(uint32_t capacity, uint32_t n, bool ring);
    SampleRingBuffer(const SampleRingBuffer&) = delete;
    SampleRingBuffer& operator=(const SampleRingBuffer&) = delete;

    void Create(uint32_t capacity, uint32_t n, bool ring);
    void Resize(uint32_t capacity) { Create(capacity, m_n, m_ring); }
    void Clear();

    bool HasStorage() const { return m_rows != nullptr; }
    // Bytes of the rows' storage that hold memory now.
    size_t GetResidentBytes() const { return m_block.GetResidentBytes(); }
    bool IsRing() const { return m_ring; }
    bool IsFull() const { return !m_ring && Written() >= m_capacity; }
    uint32_t GetFreeRows() const;
    bool IsEmpty() const { return Written() == 0; }
    uint32_t GetCount() const;

    uint32_t GetFirstIndex() const;
    uint32_t GetLastIndex() const { return Written() - 1; }
    bool IsValidIndex(uint32_t i) const;

    const uint64_t* GetRow(uint32_t i) const;
    uint64_t GetStamp(uint32_t i) const;
    uint64_t GetFirstStamp() const { return IsEmpty() ? kNoStamp : GetStamp(GetFirstIndex()); }
    uint64_t GetLastStamp() const { return IsEmpty() ? kNoStamp : GetStamp(GetLastIndex()); }
    double GetValue(uint32_t i, uint32_t column, double fallback) const;

    // Appends a row stamped now, or with the given stamp. Fewer values than
    // N leave the row's other values as they were.
    bool AddRow(const double* values, size_t count);
    bool AddRow(const double* values, size_t count, uint64_t stamp);
    bool AddRow(const std::vector<double>& values) { return AddRow(values.data(), values.size()); }
    bool AddRow(const std::vector<double>& values, uint64_t stamp) { return AddRow(values.data(), values.size(), stamp); }

    void DropFront(uint32_t n);
    uint32_t EnsureFree(uint32_t n);
    uint32_t GetAvailableFrom(uint32_t i) const;

    bool GetSpan(uint32_t i, Span& span) const;
    // Copies as much of the span as fits behind the last row; returns the
    // logical source index after the last row copied.
    uint32_t AppendSpan(uint32_t i, const Span& span);
    // Removes `n` rows starting `from` rows before the end (linear mode), for
    // rows found stale after they were copied in.
    void RemoveTail(uint32_t from, uint32_t n);

    bool SetCount(uint32_t n);

    uint32_t GetCapacity() const { return m_capacity; }
    uint32_t GetWritten() const { return Written(); }
    uint32_t GetDropped() const { return m_dropped; }
    uint32_t GetRowWidth() const { return m_n + 1; }
    uint32_t GetColumns() const { return m_n; }
    uint32_t GetPhysicalIndex(uint32_t i) const { return m_capacity ? i % m_capacity : 0; }
    // Rows the writer has started on (written, plus one while a row is
    // being filled). Read after an acquire fence.
    uint32_t GetClaimed() const { return m_claimed.load(std::memory_order_relaxed); }

    // Direct access for readers that fill rows and then call SetCount.
    uint64_t* GetRowStorage(uint32_t physicalRow);

private:
    uint32_t Written() const { return m_written.load(std::memory_order_acquire); }
    bool PutRow(const double* values, size_t count, uint64_t stamp);
    // Gives the physical rows below `rows` their cleared content ("no
    // stamp", NaN values) where they have none yet since the last clear.
    void PrepareRows(uint32_t rows);

    PageBlock m_block;
    uint64_t* m_rows = nullptr;
    // Physical rows 0 .. m_prepared - 1 hold a row's content; the others
    // still read as the block's zeros. Only the writing side moves it.
    std::atomic<uint32_t> m_prepared{0};
    uint32_t m_capacity = 0;
    uint32_t m_n = 0;
    uint32_t m_dropped = 0;
    std::atomic<uint32_t> m_written{0};
    std::atomic<uint32_t> m_claimed{0};
    bool m_ring = false;
};

}  // namespace mv
