/*
 * Checks that the records of a simulated drive agree with each other: the error history, the error
 * and state words, the counters, and the times split into load classes. Blocks of bytes read from
 * the object are cut into 32-bit words and compared with the plain getters. Time is moved on with
 * Advance, and an error goes through Trip, EndCondition and Acknowledge in that order. Each test
 * builds its own object, so no state passes between tests.
 */
#include "comm/kestrodriverecords.h"

#include "comm/recordlayouts.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

using Records = KestroDriveRecords;

// Advance takes time in units of which 10,000,000 make one second, so 100 * kSecond adds 100 to a
// counter of seconds.
constexpr uint64_t kSecond = 10000000;

std::vector<uint32_t> Words(const uint8_t* bytes, size_t count) {
    std::vector<uint32_t> words;
    for (size_t i = 0; i < count; ++i)
        words.push_back(SPF::GetU32(bytes, 4 * i));
    return words;
}

uint32_t Sum(const std::vector<uint32_t>& words, size_t first, size_t count) {
    return std::accumulate(words.begin() + first, words.begin() + first + count, 0u);
}

struct Slot {
    uint32_t number, timeStamp, driveActive, visible;
};

// Reads an entry by byte offset: error number at 0, operating time at 4, motor running time at 8.
// The float values start at 12, and the last word taken here is at 60.
Slot SlotOf(const Records& r, uint32_t slot) {
    const auto e = r.GetHistoryEntry(slot);
    return {SPF::GetU32(e.data(), 0), SPF::GetU32(e.data(), 4), SPF::GetU32(e.data(), 8), SPF::GetU32(e.data(), 60)};
}

// The demonstration drive has worked: past errors in the first slots, one
// after the other, each before the drive's present operating time; the
// rest empty.
TEST(KestroDriveRecords, TheDemonstrationDriveHasAHistory) {
    Records r;
    uint32_t previous = 0;
    size_t used = 0;
    for (uint32_t slot = 0; slot < Records::kHistorySlots; ++slot) {
        const Slot s = SlotOf(r, slot);
        if (s.number == Records::kNoError) {
            EXPECT_EQ(s.timeStamp, 0u) << slot;
            continue;
        }
        ++used;
        // used equals slot + 1 only while no empty slot came before: with slots 0, 1 and 3 filled,
        // slot 3 gives used 3 against 4.
        EXPECT_EQ(used, slot + 1) << "a gap before slot " << slot;
        EXPECT_GT(s.timeStamp, previous) << slot;
        EXPECT_LT(s.timeStamp, r.GetOperatingSeconds()) << slot;
        EXPECT_LT(s.driveActive, s.timeStamp) << slot;
        EXPECT_GE(r.GetErrorCount(s.number), 1u) << "error " << s.number << " listed but not counted";
        previous = s.timeStamp;
    }
    EXPECT_GE(used, 3u);
    EXPECT_LT(used, Records::kHistorySlots);
    EXPECT_EQ(SlotOf(r, Records::kHistorySlots).number, Records::kNoError);  // out of range: empty
    EXPECT_EQ(r.GetErrorWord1() | r.GetStateWord1() | r.GetErrorWord2() | r.GetStateWord2(), 0u);
}

// Every series of classes adds up to the motor's running time, at the
// start and after odd fractions of seconds of work in changing classes.
TEST(KestroDriveRecords, EverySeriesAddsUpToTheRunningTime) {
    Records r;
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        const uint32_t running = r.GetMotorRunningSeconds();
        for (int block : {1, 2}) {
            const auto bytes = r.GetLoadBlock(block);
            const std::vector<uint32_t> w = Words(bytes.data(), 14);
            EXPECT_EQ(Sum(w, 0, 7), running) << "block " << block << ", first series";
            EXPECT_EQ(Sum(w, 7, 7), running) << "block " << block << ", second series";
        }
        const auto t = r.GetTemperatureBlock();
        const std::vector<uint32_t> w = Words(t.data(), 9);
        // The two temperature series may fall short of the running time, so only an upper limit is
        // checked for them; word 6 must match it exactly.
        EXPECT_LE(Sum(w, 0, 3), running);
        EXPECT_LE(Sum(w, 3, 3), running);
        EXPECT_EQ(w[6], running);  // the recorded time
        const auto operating = r.GetOperatingData();
        EXPECT_EQ(SPF::GetU32(operating.data(), 0), r.GetOperatingSeconds());
        EXPECT_EQ(SPF::GetU32(operating.data(), 4), running);
        EXPECT_GE(r.GetOperatingSeconds(), running);
    };
    check("at the start");
    Records::Load load;
    load.running = true;
    load.internalTemperature = 45;  // class 2
    load.igbtTemperature = 95;      // class 4
    // 37 steps of 3,333,350 units make 123,333,950, which is 12 whole seconds and a remainder. No
    // single step fills a second, so fractions must be carried across steps and class changes, or
    // the series would drift away from the running time.
    for (int i = 0; i < 37; ++i) {
        load.motorCurrentShare = 0.1 * i;  // through every class
        load.inverterCurrentShare = 0.05 * i;
        load.motorPowerShare = -0.07 * i;  // braking counts by its size
        load.motorFrequencyShare = 0.04 * i;
        r.Advance(kSecond / 3 + 17, load);
    }
    check("after running");
    const uint32_t starts = SPF::GetU32(r.GetOperatingData().data(), 8);
    load.running = false;
    r.Advance(5 * kSecond, load);
    check("after standing");
    load.running = true;
    r.Advance(kSecond, load);
    EXPECT_EQ(SPF::GetU32(r.GetOperatingData().data(), 8), starts + 1) << "a new start was not counted";
}

TEST(KestroDriveRecords, RunningTimeGoesToTheClassOfTheLoad) {
    // A boundary belongs to the class above it: 0.24 is still class 0 and 0.25 already class 1,
    // and likewise 0.99 and 1.0. The last class is open at the top, so 1.5 and 4.0 both count in
    // class 6.
    struct Case {
        double share;
        size_t loadClass;
    } cases[] = {{0, 0}, {0.24, 0}, {0.25, 1}, {0.6, 2}, {0.99, 3}, {1.0, 4}, {1.3, 5}, {1.5, 6}, {4.0, 6}};
    for (const Case& c : cases) {
        Records r;
        const std::vector<uint32_t> before = Words(r.GetLoadBlock(1).data(), 7);
        Records::Load load;
        load.running = true;
        load.motorCurrentShare = c.share;
        r.Advance(100 * kSecond, load);
        const std::vector<uint32_t> after = Words(r.GetLoadBlock(1).data(), 7);
        for (size_t k = 0; k < 7; ++k)
            EXPECT_EQ(after[k] - before[k], k == c.loadClass ? 100u : 0u) << "share " << c.share << ", class " << k;
    }
}

TEST(KestroDriveRecords, ATripIsStoredUntilAcknowledgedAfterItsCondition) {
    // Errors 1 to 31 use bit n - 1 of the first word, errors 32 to 62 bit n - 32 of the second. So
    // 31 gives 0x40000000 in word 1 and 32 gives 0x1 in word 2.
    struct Case {
        uint32_t number;
        bool second;
        uint32_t mask;
    } cases[] = {{1, false, 0x1}, {2, false, 0x2}, {31, false, 0x40000000}, {32, true, 0x1}, {62, true, 0x40000000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        Records r;
        const uint16_t count = r.GetErrorCount(c.number);
        Records::ErrorValues values{};
        values[3] = 805.0f;
        r.Trip(c.number, values);
        EXPECT_EQ(c.second ? r.GetErrorWord2() : r.GetErrorWord1(), c.mask);
        EXPECT_EQ(c.second ? r.GetStateWord2() : r.GetStateWord1(), c.mask);
        EXPECT_EQ(c.second ? r.GetErrorWord1() : r.GetErrorWord2(), 0u);
        EXPECT_EQ(r.GetErrorCount(c.number), count + 1);
        // The counter page holds it too: error n's count is word n + 1.
        EXPECT_EQ(SPF::GetU16(r.GetHistogram().data(), 2 + 2 * c.number), count + 1);
        // The newest entry follows the demonstration's last one.
        uint32_t slot = 0;
        // Finds the last filled slot. This is the new entry because the demonstration history has
        // no gaps and leaves at least one slot empty, so a single error does not wrap round.
        while (slot + 1 < Records::kHistorySlots && SlotOf(r, slot + 1).number != Records::kNoError)
            ++slot;
        const auto entry = r.GetHistoryEntry(slot);
        EXPECT_EQ(SPF::GetU32(entry.data(), 0), c.number);
        EXPECT_EQ(SPF::GetU32(entry.data(), 4), r.GetOperatingSeconds());
        EXPECT_EQ(SPF::GetU32(entry.data(), 8), r.GetMotorRunningSeconds());
        EXPECT_FLOAT_EQ(SPF::GetF32(entry.data(), 12 + 4 * 3), 805.0f);

        // Acknowledge answers whether an error remains stored. While the condition lasts it stays
        // true; EndCondition clears the state bit but leaves the error bit, which the next
        // Acknowledge then removes.
        EXPECT_TRUE(r.Acknowledge()) << "acknowledged while the condition is present";
        r.EndCondition(c.number);
        EXPECT_EQ(r.GetStateWord1() | r.GetStateWord2(), 0u);
        EXPECT_TRUE(r.HasStoredError());
        EXPECT_FALSE(r.Acknowledge());
        EXPECT_EQ(r.GetErrorWord1() | r.GetErrorWord2(), 0u);
    }
    Records r;
    for (uint32_t outside : {0u, 63u, 0xFFFFFFFFu}) {
        r.Trip(outside, {});
        EXPECT_FALSE(r.HasStoredError()) << outside;
    }
}

TEST(KestroDriveRecords, ClearingTheHistoryKeepsTheCounters) {
    Records r;
    const auto counts = r.GetHistogram();
    r.ClearHistory();
    for (uint32_t slot = 0; slot < Records::kHistorySlots; ++slot)
        EXPECT_EQ(SlotOf(r, slot).number, Records::kNoError) << slot;
    EXPECT_EQ(r.GetHistogram(), counts);
    // The next error goes to the first slot.
    r.Trip(4, {});
    EXPECT_EQ(SlotOf(r, 0).number, 4u);
    EXPECT_EQ(SlotOf(r, 1).number, Records::kNoError);
    // Twenty more errors go round the slots: the oldest is overwritten.
    for (uint32_t i = 0; i < Records::kHistorySlots; ++i)
        r.Trip(10 + i % 5, {});
    // Error 4 took slot 0, so the loop starts at slot 1 with error 10. Its twentieth error, i =
    // 19, is 10 + 19 % 5 = 14 and wraps to slot 0, replacing error 4.
    EXPECT_EQ(SlotOf(r, 0).number, 14u);
    EXPECT_EQ(SlotOf(r, 1).number, 10u);
}

}  // namespace
