/*
 * Pins which of the minimum, maximum and tolerable values get a line in the limits text, and how
 * numbers and unit are printed.
 */
#include "files/limitstext.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <limits>

namespace {

TEST(LimitsText, OnlySetLimitsGetALine) {
    const int32_t lmin = std::numeric_limits<int32_t>::min();
    const int32_t lmax = std::numeric_limits<int32_t>::max();
    EXPECT_EQ(mvx::BuildLimitsText(lmin, 100, 50, " %"), "Max value = 100 %");
    EXPECT_EQ(mvx::BuildLimitsText(int32_t(0), 100, 50, " %"), "Min value = 0 %\nMax value = 100 %");
    EXPECT_EQ(mvx::BuildLimitsText(lmin, lmax, 0, ""), "");
    // The tolerable value is shown when it lies outside the range: 20 above a maximum of 10 is, 50
    // within 0 to 100 is not.
    EXPECT_EQ(mvx::BuildLimitsText(lmin, 10, 20, ""), "Max value = 10\nTolerable value = 20");
    EXPECT_EQ(mvx::BuildLimitsText(uint32_t(0), 4294967295u, 7u, "A"), "");
    EXPECT_EQ(mvx::BuildLimitsText(uint32_t(5), 4294967295u, 1u, "A"), "Min value = 5A\nTolerable value = 1A");
    EXPECT_EQ(mvx::BuildLimitsText(" V", -DBL_MAX, DBL_MAX, 0.0, 2), "");
    EXPECT_EQ(mvx::BuildLimitsText(" V", -1.5, 1234.5, 2000.0, 1),
              "Min value = -1.5 V\nMax value = 1234.5 V\nTolerable value = 2000.0 V");
    EXPECT_EQ(mvx::BuildLimitsText(" V", 0.0, DBL_MAX, 0.0, -1), "Min value = 0 V");
    // With -1 as the last argument 1234567.0 prints without decimals and in groups of three.
    EXPECT_EQ(mvx::BuildLimitsText("", -DBL_MAX, 1234567.0, 0.0, -1), "Max value = 1 234 567");
}

}  // namespace
