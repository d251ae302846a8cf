/*
 * Checks the row buffer, the raw sample store built on it, and the conversion of file times.
 * Samples enter the store through an input queue that overwrites its oldest rows, and Transfer
 * moves them into the record buffer, which either stops when full or, in roll mode, drops its
 * oldest rows. Row indices of the store keep counting across dropped rows, so a reader must start
 * at the store's first index and not assume 0. One test runs producer and consumer on separate
 * threads.
 */
#include "core/filetime.h"
#include "core/scoperawdata.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <atomic>
#include <thread>

using mv::SampleRingBuffer;
using mv::ScopeRawData;

namespace {

// The second column is the negated first, so a read from the wrong column shows up.
void AddStamped(SampleRingBuffer& b, uint64_t stamp, double v) {
    const double vals[2] = {v, -v};
    ASSERT_TRUE(b.AddRow(vals, 2, stamp));
}

}  // namespace

TEST(SampleRingBuffer, RingLosesOldestRowsAndSpansWrap) {
    SampleRingBuffer b(4, 2, true);
    for (int i = 0; i < 6; ++i)
        AddStamped(b, 100 + i, i);
    EXPECT_EQ(b.GetFirstIndex(), 2u);
    EXPECT_EQ(b.GetLastIndex(), 5u);
    // A ring overwrites its oldest row instead of refusing a new one, so even with 4 rows held it
    // is not full and reports all 4 as free.
    EXPECT_FALSE(b.IsFull());
    EXPECT_EQ(b.GetFreeRows(), 4u);

    SampleRingBuffer::Span span;
    // Rows 0 and 1 are overwritten, so the span starts at row 2. Row i sits in slot i % 4 and a
    // span is contiguous: this one ends with row 3 in the last slot, and the reader asks again
    // from index + count = 4, found in slot 0. The first word of a row is its stamp.
    ASSERT_TRUE(b.GetSpan(0, span));
    EXPECT_EQ(span.lost, 2u);
    EXPECT_EQ(span.index, 2u);
    EXPECT_EQ(span.count, 2u);
    EXPECT_EQ(span.row[0], 102u);
    ASSERT_TRUE(b.GetSpan(4, span));
    EXPECT_EQ(span.lost, 0u);
    EXPECT_EQ(span.count, 2u);
    EXPECT_EQ(span.row[0], 104u);
    EXPECT_EQ(b.GetPhysicalIndex(4), 0u);
    EXPECT_FALSE(b.GetSpan(6, span));
    EXPECT_EQ(b.GetStamp(1), SampleRingBuffer::kNoStamp);
    EXPECT_EQ(b.GetValue(5, 1, 0), -5);
}

TEST(SampleRingBuffer, LinearIsFullAtCapacityAndDropsFront) {
    ScopeRawData raw(4, 2, false);
    SampleRingBuffer& b = raw.GetRecordBuffer();
    for (int i = 0; i < 4; ++i)
        AddStamped(b, 10 + i, i);
    EXPECT_TRUE(b.IsFull());
    const double v[2] = {9, 9};
    EXPECT_FALSE(b.AddRow(v, 2, 99));
    b.DropFront(1);
    EXPECT_EQ(b.GetDropped(), 1u);
    EXPECT_TRUE(b.AddRow(v, 2, 99));
    // The store's index counts from the start of the recording: after one dropped row, index 0 has
    // no stamp and the new row is index 4, although the buffer holds only 4 rows.
    EXPECT_EQ(raw.GetStamp(0), SampleRingBuffer::kNoStamp);
    EXPECT_EQ(raw.GetStamp(1), 11u);
    EXPECT_EQ(raw.GetStamp(4), 99u);
    EXPECT_EQ(raw.GetFirstIndex(), 1u);
    EXPECT_EQ(raw.GetLastIndex(), 4u);
    b.DropFront(10);
    EXPECT_EQ(b.GetDropped(), 5u);
    EXPECT_TRUE(b.IsEmpty());
}

TEST(SampleRingBuffer, ShortRowKeepsOtherValues) {
    SampleRingBuffer b(2, 3, false);
    const double one[1] = {7};
    ASSERT_TRUE(b.AddRow(one, 1, 5));
    EXPECT_EQ(b.GetValue(0, 0, 0), 7);
    EXPECT_TRUE(std::isnan(b.GetValue(0, 1, 0)));
    EXPECT_EQ(b.GetValue(0, 3, -1), -1);
    EXPECT_EQ(b.GetValue(1, 0, -1), -1);
}

// A cleared row reads as "no stamp" and NaN until written, whether the
// buffer is new or held a recording before; a ring that has wrapped keeps
// what its reused row held.
TEST(SampleRingBuffer, ShortRowAfterAClearStartsFromNaN) {
    struct Case {
        const char* what;
        bool ring;
        int rowsBefore;  // full rows written before
        bool clear;
        double expected;  // the second value of the next short row
    };
    // In the last case 4 full rows fill the ring, and row 4 reuses the slot of row 0, whose second
    // value -8 survives because the short row writes only the first.
    const Case cases[] = {
        {"new linear buffer", false, 0, false, NAN},
        {"linear buffer cleared after a recording", false, 3, true, NAN},
        {"new ring", true, 0, false, NAN},
        {"ring cleared after it wrapped", true, 6, true, NAN},
        {"ring that wrapped", true, 4, false, -8},
    };
    for (const Case& c : cases) {
        SampleRingBuffer b(4, 2, c.ring);
        for (int i = 0; i < c.rowsBefore; ++i) {
            const double full[2] = {double(i), -8};
            ASSERT_TRUE(b.AddRow(full, 2, 100 + i)) << c.what;
        }
        if (c.clear)
            b.Clear();
        const uint32_t next = b.GetWritten();
        EXPECT_EQ(b.GetStamp(next), SampleRingBuffer::kNoStamp) << c.what;
        const double one[1] = {7};
        ASSERT_TRUE(b.AddRow(one, 1, 5)) << c.what;
        EXPECT_EQ(b.GetValue(next, 0, 0), 7) << c.what;
        // NaN compares unequal to itself, so it needs its own check.
        if (std::isnan(c.expected))
            EXPECT_TRUE(std::isnan(b.GetValue(next, 1, 0))) << c.what << ": " << b.GetValue(next, 1, 0);
        else
            EXPECT_EQ(b.GetValue(next, 1, 0), c.expected) << c.what;
    }
}

// The record buffer and the input queue are sized for the longest
// recording: 393,216 rows of four channels, 15.7 MB each. They take memory
// as rows arrive, and a clear gives it back.
TEST(SampleRingBuffer, RowsTakeMemoryOnlyOnceWrittenAndAClearGivesItBack) {
    constexpr uint32_t kRows = 393216;
    // One stamp and four doubles, 40 bytes, so 1000 rows take 40,000 bytes. The lower bound below
    // shows that the resident figure really grows with the written rows.
    constexpr size_t kRowBytes = 5 * sizeof(uint64_t);
    constexpr size_t kSlack = 2 * 4096;  // the pages a row range ends in
    for (bool ring : {false, true}) {
        SampleRingBuffer b(kRows, 4, ring);
        ASSERT_TRUE(b.HasStorage());
        EXPECT_LE(b.GetResidentBytes(), kSlack) << "ring " << ring;
        const double row[4] = {1, 2, 3, 4};
        for (uint64_t i = 0; i < 1000; ++i)
            ASSERT_TRUE(b.AddRow(row, 4, i));
        EXPECT_LE(b.GetResidentBytes(), 1000 * kRowBytes + kSlack) << "ring " << ring;
        EXPECT_GE(b.GetResidentBytes(), 1000 * kRowBytes) << "ring " << ring;
        EXPECT_EQ(b.GetValue(999, 3, 0), 4);
        b.Clear();
        EXPECT_EQ(b.GetResidentBytes(), 0u) << "ring " << ring;
        EXPECT_EQ(b.GetStamp(0), SampleRingBuffer::kNoStamp);
    }
    // The store of a drive document: both buffers, nothing recorded.
    ScopeRawData raw(kRows, 4, true);
    EXPECT_LE(raw.GetInputQueue().GetResidentBytes() + raw.GetRecordBuffer().GetResidentBytes(), 2 * kSlack);
}

TEST(SampleRingBuffer, EnsureFreeAndSetCount) {
    SampleRingBuffer b(4, 1, false);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(b.AddRow(nullptr, 0, i));
    EXPECT_EQ(b.EnsureFree(1), 1u);
    // Making three of the four rows free leaves the newest alone, and the linear buffer renumbers
    // it: stamp 2 is now row 0.
    EXPECT_EQ(b.EnsureFree(3), 0u);
    EXPECT_EQ(b.GetWritten(), 1u);
    EXPECT_EQ(b.GetStamp(0), 2u);
    EXPECT_TRUE(b.SetCount(4));
    EXPECT_EQ(b.GetDropped(), 0u);
    // A count above the capacity is refused and also leaves the buffer empty, not at the 4 rows
    // set before.
    EXPECT_FALSE(b.SetCount(5));
    EXPECT_EQ(b.GetWritten(), 0u);
}

TEST(ScopeRawData, ColumnMapPacksValidChannels) {
    ScopeRawData raw(8, 3, true);
    raw.SetInvalidID(0);
    raw.SetChannelID(0, 7);
    raw.SetChannelID(2, 9);
    EXPECT_EQ(raw.GetValidChannelCount(), 2u);
    EXPECT_EQ(raw.GetValidChannelID(1), 9);
    EXPECT_EQ(raw.GetValidChannelID(2), 0);
    EXPECT_EQ(raw.GetColumn(0), 0);
    EXPECT_EQ(raw.GetColumn(1), 2);
    EXPECT_EQ(raw.GetColumn(2), 1);

    raw.SetGain(2, 0);
    raw.SetGain(1, 1);
    raw.SetGain(3, 2);
    raw.SetOffset(0.5, 2);
    // The row is packed by column, valid channels first: channel 0, channel 2, then the unused
    // channel 1. The gain applies before the offset, so channel 2 gives 1 * 3 + 0.5 = 3.5, and the
    // results are written back into the caller's vector.
    std::vector<double> row{1, 1, 4};
    ASSERT_TRUE(raw.AddSamplesWithStamp(row, 1234));
    EXPECT_EQ(row, (std::vector<double>{2, 3.5, 4}));
    raw.Transfer(false);
    ASSERT_EQ(raw.GetRecordedCount(), 1u);
    EXPECT_EQ(raw.GetValue(0, 0, -1), 2);
    EXPECT_EQ(raw.GetValue(2, 0, -1), 3.5);
    EXPECT_EQ(raw.GetValue(1, 0, -1), 4);  // the unused channel reads the last column
    EXPECT_EQ(raw.GetValue(3, 0, -1), -1);
    EXPECT_EQ(raw.GetStamp(0), 1234u);
}

TEST(ScopeRawData, ZeroCapacityHasNoStorage) {
    ScopeRawData raw(0, 4, true);
    std::vector<double> row{1, 2};
    EXPECT_FALSE(raw.AddSamples(row));
    EXPECT_EQ(raw.GetRecordedCount(), 0u);
    EXPECT_EQ(raw.GetChannelID(0), raw.GetInvalidID());
}

TEST(ScopeRawData, TransferStopsAtFullRecordOrDropsOldestInRollMode) {
    ScopeRawData raw(4, 1, true);
    raw.SetChannelID(0, 5);
    for (uint64_t s = 1; s <= 3; ++s) {
        std::vector<double> v{double(s)};
        raw.AddSamplesWithStamp(v, s);
    }
    raw.Transfer(false);
    EXPECT_EQ(raw.GetRecordedCount(), 3u);
    for (uint64_t s = 4; s <= 6; ++s) {
        std::vector<double> v{double(s)};
        raw.AddSamplesWithStamp(v, s);
    }
    raw.Transfer(false);  // only one more row fits
    EXPECT_EQ(raw.GetRecordedCount(), 4u);
    EXPECT_EQ(raw.GetStamp(3), 4u);
    // Rows 5 and 6 waited in the queue. They need two places in the full record, so rows 1 and 2
    // go and the first index becomes 2.
    raw.Transfer(true);   // roll mode: the oldest make room
    EXPECT_EQ(raw.GetRecordedCount(), 4u);
    EXPECT_EQ(raw.GetFirstIndex(), 2u);
    EXPECT_EQ(raw.GetStamp(raw.GetLastIndex()), 6u);
    EXPECT_EQ(raw.GetStamp(2), 3u);
}

TEST(ScopeRawData, QueueOverrunCountsLostRows) {
    ScopeRawData raw(4, 1, true);
    raw.SetChannelID(0, 5);
    for (uint64_t s = 0; s < 10; ++s) {
        std::vector<double> v{double(s)};
        raw.AddSamplesWithStamp(v, s);
    }
    // Without a transfer in between, the queue of 4 keeps only stamps 6 to 9. The 6 overwritten
    // rows are counted as lost and take no index, so stamp 6 is at index 0.
    raw.Transfer(false);
    EXPECT_EQ(raw.GetLostRowCount(), 6u);
    ASSERT_EQ(raw.GetRecordedCount(), 4u);
    EXPECT_EQ(raw.GetStamp(0), 6u);
    EXPECT_EQ(raw.GetStamp(3), 9u);
}

TEST(ScopeRawData, DeviceBlocksCopyWhole) {
    ScopeRawData raw(2, 1, true);
    ScopeRawData::SettingsBlock s{};
    s[7] = 0x3f800000;
    raw.SetDeviceSettings(s);
    EXPECT_EQ(raw.GetDeviceSettings()[7], 0x3f800000u);
    raw.SetDeviceState(0x100000003ull, 9);
    EXPECT_EQ(raw.GetDeviceState().word, 0x100000003ull);
    EXPECT_EQ(raw.GetDeviceState().extra, 9u);
    ScopeRawData::InfoBlock info{};
    info[15] = 1;
    raw.SetDeviceInfo(info);
    EXPECT_EQ(raw.GetDeviceInfo()[15], 1u);
}

// One producer appends stamped rows through a small queue while the
// consumer moves them into the record buffer in roll mode; every recorded
// row must be whole and in order, and recorded, dropped and lost rows
// together must account for every row offered.
TEST(ScopeRawData, ProducerAndConsumerOnTwoThreads) {
    constexpr uint32_t kRows = 300000;
    constexpr uint32_t kChannels = 4;
    ScopeRawData raw(1024, kChannels, true);
    for (uint32_t c = 0; c < kChannels; ++c)
        raw.SetChannelID(c, int32_t(c + 1));
    std::atomic<bool> done{false};
    std::thread producer([&] {
        std::vector<double> v(kChannels);
        // Stamps start at 1, above the initial last of 0, and each value equals its stamp, so a
        // row mixed from two writes shows up. The vector is refilled for each row because adding
        // samples applies gain and offset to it in place.
        for (uint32_t r = 1; r <= kRows; ++r) {
            for (uint32_t c = 0; c < kChannels; ++c)
                v[c] = double(r);
            raw.AddSamplesWithStamp(v, r);
        }
        done.store(true);
    });
    uint64_t last = 0;
    uint32_t checkedUpTo = 0;
    auto check = [&] {
        // Skips rows checked before and rows dropped since. The count is tested before the last
        // index is asked for, because an empty buffer has no last row.
        for (uint32_t i = std::max(checkedUpTo, raw.GetFirstIndex()); raw.GetRecordedCount() && i <= raw.GetLastIndex(); ++i) {
            const uint64_t stamp = raw.GetStamp(i);
            ASSERT_GT(stamp, last) << i;
            last = stamp;
            for (uint32_t c = 0; c < kChannels; ++c)
                ASSERT_EQ(raw.GetValue(c, i, -1), double(stamp)) << i;
            checkedUpTo = i + 1;
        }
    };
    int round = 0;
    while (!done.load()) {
        raw.Transfer(true);
        check();
        if (++round % 64 == 0)
            raw.SetGain(1.0, round % kChannels);  // the GUI changes gains meanwhile
    }
    // Only after the join is the queue final, so this last transfer takes what remains and the sum
    // below can be exact.
    producer.join();
    raw.Transfer(true);
    check();
    const auto& rec = raw.GetRecordBuffer();
    EXPECT_EQ(rec.GetCount() + rec.GetDropped() + raw.GetLostRowCount(), kRows);
    EXPECT_EQ(last, kRows);
}

TEST(FileTime, NowIsAfter2020AndConvertsBack) {
    const uint64_t now = mv::GetFileTimeNow();
    EXPECT_GT(now, 132223104000000000ull);  // 2020-01-01
    wxDateTime dt = mvx::FileTimeToDateTime(uint32_t(now), uint32_t(now >> 32));
    ASSERT_TRUE(dt.IsValid());
    // File time counts units of 100 ns, so 10000 of them make the millisecond in which wxDateTime
    // counts.
    EXPECT_NEAR(double(dt.GetValue().GetValue()), double((now - mv::kFileTimeUnixEpoch) / 10000), 1.0);
    EXPECT_FALSE(mvx::FileTimeToDateTime(~uint64_t(0)).IsValid());
    EXPECT_TRUE(mvx::FileTimeToDateTime(uint64_t(0)).IsValid());  // 1601-01-01
}
