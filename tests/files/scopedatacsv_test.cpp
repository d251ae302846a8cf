/*
 * Pins the CSV text of scope data: a line per record with the seconds since the first one, then
 * the channels that were given an ID.
 */
#include "files/scopedatacsv.h"

#include <gtest/gtest.h>

TEST(ScopeDataCsv, TimeAndValidChannelsWithSixDecimals) {
    mv::ScopeRawData raw(8, 2, false);
    mvx::ScopeData data(&raw);
    data.SetChannelID(1, 42);  // channel 0 stays unused
    const uint64_t t0 = 133000000000000000ull;
    ASSERT_TRUE(raw.GetRecordBuffer().AddRow({1.5}, t0));
    // 1000000 steps of 100 ns make 0.1 s.
    ASSERT_TRUE(raw.GetRecordBuffer().AddRow({-2.25}, t0 + 1000000));
    EXPECT_EQ(mvx::ScopeDataToCsvText(data, ",", "\n"), "0.000000,1.500000\n0.100000,-2.250000\n");
    mv::ScopeRawData empty(8, 2, false);
    EXPECT_EQ(mvx::ScopeDataToCsvText(mvx::ScopeData(&empty), ",", "\n"), "");
}
