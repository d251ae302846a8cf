/*
 * Stores stamped rows of doubles under a running logical index that maps to a physical row by
 * modulo capacity. PutRow claims a row, fills it and then publishes it by raising the written
 * count, from which readers derive the valid index range. A consumer takes contiguous pieces with
 * GetSpan, copies them into a linear buffer with AppendSpan and can cut out rows overwritten
 * meanwhile with RemoveTail. PrepareRows gives rows their cleared content as late as possible.
 */
#include "core/sampleringbuffer.h"

#include "core/filetime.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace mv {

namespace {

// Row items are shared with the other thread in ring mode; relaxed atomic
// access costs a plain move on the machines we run on.
inline void StoreItem(uint64_t& item, uint64_t value) {
    std::atomic_ref<uint64_t>(item).store(value, std::memory_order_relaxed);
}

inline uint64_t LoadItem(const uint64_t& item) {
    // The atomic_ref needs a non-const object, hence the cast; a load does not modify the item.
    return std::atomic_ref<uint64_t>(const_cast<uint64_t&>(item)).load(std::memory_order_relaxed);
}

const uint64_t kNaNBits = std::bit_cast<uint64_t>(std::numeric_limits<double>::quiet_NaN());

}  // namespace

SampleRingBuffer::SampleRingBuffer(uint32_t capacity, uint32_t n, bool ring) {
    Create(capacity, n, ring);
}

// Capacity stays 0 and m_rows null until the block is allocated, so a failed or zero-sized Create
// leaves a buffer that refuses rows and has no valid index.
void SampleRingBuffer::Create(uint32_t capacity, uint32_t n, bool ring) {
    m_rows = nullptr;
    m_block.Free();
    m_capacity = 0;
    m_dropped = 0;
    m_written.store(0, std::memory_order_release);
    m_claimed.store(0, std::memory_order_relaxed);
    m_prepared.store(0, std::memory_order_relaxed);
    m_ring = ring;
    if (capacity == 0)
        return;
    const uint64_t items = static_cast<uint64_t>(capacity) * (static_cast<uint64_t>(n) + 1);
    // The product of two 32-bit quantities fits in 64 bits; this test keeps the byte count from
    // overflowing size_t as well.
    if (items > SIZE_MAX / sizeof(uint64_t) || !m_block.Allocate(static_cast<size_t>(items) * sizeof(uint64_t)))
        return;
    m_rows = static_cast<uint64_t*>(m_block.Data());
    m_capacity = capacity;
    m_n = n;
}

void SampleRingBuffer::Clear() {
    m_written.store(0, std::memory_order_release);
    m_claimed.store(0, std::memory_order_relaxed);
    m_dropped = 0;
    // The rows of the last recording go back to the system; each gets its
    // cleared content again when it is next written.
    m_prepared.store(0, std::memory_order_relaxed);
    m_block.Zero();
}

// m_prepared is a high-water mark: with 2 rows prepared, a request for 4 fills rows 2 and 3 and
// leaves 0 and 1 alone. Repeating a request therefore never wipes data.
void SampleRingBuffer::PrepareRows(uint32_t rows) {
    rows = std::min(rows, m_capacity);
    const uint32_t from = m_prepared.load(std::memory_order_relaxed);
    if (!m_rows || rows <= from)
        return;
    const uint32_t width = GetRowWidth();
    for (uint32_t r = from; r < rows; ++r) {
        uint64_t* row = &m_rows[static_cast<size_t>(r) * width];
        StoreItem(row[0], kNoStamp);
        for (uint32_t c = 1; c < width; ++c)
            StoreItem(row[c], kNaNBits);
    }
    m_prepared.store(rows, std::memory_order_relaxed);
}

uint32_t SampleRingBuffer::GetFreeRows() const {
    if (m_ring)
        return m_capacity;
    const uint32_t w = Written();
    return w >= m_capacity ? 0 : m_capacity - w;
}

uint32_t SampleRingBuffer::GetCount() const {
    return std::min(m_capacity, Written());
}

// With capacity 4 and 6 rows written, indexes 2 to 5 are still held, so the first is 6 - 4 = 2.
uint32_t SampleRingBuffer::GetFirstIndex() const {
    const uint32_t w = Written();
    if (w == 0 || !m_rows)
        return kNoIndex;
    return w > m_capacity ? w - m_capacity : 0;
}

bool SampleRingBuffer::IsValidIndex(uint32_t i) const {
    const uint32_t w = Written();
    if (w == 0 || !m_rows)
        return false;
    const uint32_t first = w > m_capacity ? w - m_capacity : 0;
    return first <= i && i <= w - 1;
}

const uint64_t* SampleRingBuffer::GetRow(uint32_t i) const {
    if (!IsValidIndex(i))
        return nullptr;
    return &m_rows[static_cast<size_t>(GetPhysicalIndex(i)) * GetRowWidth()];
}

// Takes a physical row, not a logical index, and leaves the written count alone; the row becomes
// visible to readers through SetCount.
uint64_t* SampleRingBuffer::GetRowStorage(uint32_t physicalRow) {
    if (!m_rows || physicalRow >= m_capacity)
        return nullptr;
    PrepareRows(physicalRow + 1);
    return &m_rows[static_cast<size_t>(physicalRow) * GetRowWidth()];
}

uint64_t SampleRingBuffer::GetStamp(uint32_t i) const {
    const uint64_t* row = GetRow(i);
    return row ? LoadItem(row[0]) : kNoStamp;
}

double SampleRingBuffer::GetValue(uint32_t i, uint32_t column, double fallback) const {
    if (column >= m_n)
        return fallback;
    const uint64_t* row = GetRow(i);
    return row ? std::bit_cast<double>(LoadItem(row[column + 1])) : fallback;
}

// The full check has to come before PutRow, where the modulo would otherwise send a linear
// buffer's next row back to physical row 0.
bool SampleRingBuffer::AddRow(const double* values, size_t count) {
    if (!m_rows || IsFull())
        return false;
    return PutRow(values, count, GetFileTimeNow());
}

bool SampleRingBuffer::AddRow(const double* values, size_t count, uint64_t stamp) {
    if (!m_rows || IsFull())
        return false;
    return PutRow(values, count, stamp);
}

bool SampleRingBuffer::PutRow(const double* values, size_t count, uint64_t stamp) {
    // Only this thread writes `written`, so a relaxed read is current.
    const uint32_t w = m_written.load(std::memory_order_relaxed);
    // Announce the row before touching it: a reader that sees any of its
    // words then also sees the claim (paired with its acquire fence).
    m_claimed.store(w + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    // With capacity 4, row 5 goes to physical row 1; claimed is then already 6 while written stays
    // 5 until the row is complete.
    const uint32_t physical = GetPhysicalIndex(w);
    PrepareRows(physical + 1);
    uint64_t* row = &m_rows[static_cast<size_t>(physical) * GetRowWidth()];
    StoreItem(row[0], kNoStamp);
    const size_t n = std::min<size_t>(count, m_n);
    for (size_t c = 0; c < n; ++c)
        StoreItem(row[c + 1], std::bit_cast<uint64_t>(values[c]));
    StoreItem(row[0], stamp);
    // The release store comes last, so a reader that acquires the new count also sees the row's
    // stamp and values.
    m_written.store(w + 1, std::memory_order_release);
    return true;
}

// Logical indexes restart at 0 after the move, and m_dropped keeps the distance to the original
// numbering. Dropping 3 of 10 rows moves rows 3 to 9 down to 0 to 6 and adds 3 to m_dropped.
// Dropping at least as many rows as there are empties the buffer.
void SampleRingBuffer::DropFront(uint32_t n) {
    if (m_ring)
        return;
    const uint32_t w = Written();
    if (n < w) {
        if (n > 0) {
            const size_t width = GetRowWidth();
            std::memmove(m_rows, m_rows + n * width, static_cast<size_t>(w - n) * width * sizeof(uint64_t));
        }
        m_dropped += n;
        m_written.store(w - n, std::memory_order_release);
    } else {
        m_dropped += w;
        m_written.store(0, std::memory_order_release);
    }
    m_claimed.store(m_written.load(std::memory_order_relaxed), std::memory_order_relaxed);
}

// Returns the free rows found, or 0 when rows had to go: capacity 10 with 8 written and n = 5
// drops 3 rows and returns 0, although 5 rows are free afterwards.
uint32_t SampleRingBuffer::EnsureFree(uint32_t n) {
    const uint32_t free = GetFreeRows();
    if (free < n) {
        DropFront(n - free);
        return 0;
    }
    return free;
}

uint32_t SampleRingBuffer::GetAvailableFrom(uint32_t i) const {
    const uint32_t w = Written();
    return i < w ? std::min(w - i, m_capacity) : 0;
}

// A span stops at the physical end of the block, so a wrapped range takes two calls, the second
// from index + count. With capacity 4, 6 rows written and i = 0, the first call reports 2 lost and
// returns indexes 2 and 3; a call with i = 4 returns 4 and 5.
bool SampleRingBuffer::GetSpan(uint32_t i, Span& span) const {
    span = Span{};
    span.index = i;
    const uint32_t w = Written();
    if (i >= w || !m_rows)
        return false;
    const uint32_t first = w > m_capacity ? w - m_capacity : 0;
    if (i < first) {
        span.lost = first - i;
        i = first;
        span.index = i;
    }
    const uint32_t start = i % m_capacity;
    const uint32_t wm = w % m_capacity;
    // When start is not below the write position, the rows run on to the end of the block; this
    // includes a full buffer, where the two can be equal.
    const uint32_t end = start < wm ? wm : m_capacity;
    span.row = &m_rows[static_cast<size_t>(start) * GetRowWidth()];
    span.count = end - start;
    return span.count != 0;
}

// The span's rows must have this buffer's row width, since items are copied without regard to the
// source's layout. The source is read atomically because it may be a ring still being written.
uint32_t SampleRingBuffer::AppendSpan(uint32_t i, const Span& span) {
    if (m_ring || !m_rows || span.count == 0 || !span.row)
        return i;
    const uint32_t w = Written();
    const uint32_t c = std::min(GetFreeRows(), span.count);
    const size_t width = GetRowWidth();
    uint64_t* dst = &m_rows[static_cast<size_t>(w) * width];
    const size_t items = static_cast<size_t>(c) * width;
    for (size_t k = 0; k < items; ++k)
        dst[k] = LoadItem(span.row[k]);
    // The copied rows are whole.
    if (w + c > m_prepared.load(std::memory_order_relaxed))
        m_prepared.store(w + c, std::memory_order_relaxed);
    m_written.store(w + c, std::memory_order_release);
    m_claimed.store(w + c, std::memory_order_relaxed);
    return span.index + c;
}

// The rows behind the gap move up: with 10 rows, from = 6 and n = 2, rows 6 to 9 move to 4 to 7
// and 8 remain. Limiting n to from keeps the move inside the written rows.
void SampleRingBuffer::RemoveTail(uint32_t from, uint32_t n) {
    const uint32_t w = Written();
    if (m_ring || from > w || n == 0)
        return;
    n = std::min(n, from);
    const size_t width = GetRowWidth();
    const uint32_t start = w - from;
    std::memmove(m_rows + start * width, m_rows + (start + n) * width,
                 static_cast<size_t>(from - n) * width * sizeof(uint64_t));
    m_written.store(w - n, std::memory_order_release);
    m_claimed.store(w - n, std::memory_order_relaxed);
}

// A count above the capacity empties the buffer and returns false. The dropped count restarts too,
// as the rows are a new recording.
bool SampleRingBuffer::SetCount(uint32_t n) {
    m_dropped = 0;
    const bool ok = n <= m_capacity;
    // Rows counted that their filler left alone read as cleared rows.
    if (ok)
        PrepareRows(n);
    m_written.store(ok ? n : 0, std::memory_order_release);
    m_claimed.store(ok ? n : 0, std::memory_order_relaxed);
    return ok;
}

}  // namespace mv
