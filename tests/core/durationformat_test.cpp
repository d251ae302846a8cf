/*
 * Checks the texts made from durations given as integers, either as seconds with a unit or as a
 * clock such as 1:02:03. Automatic mode chooses between them by size and can report its choice
 * through an out parameter. The same formats exist for milliseconds and for counts of 100 ns,
 * which differ in how many decimals they can show. Rounding is the delicate part: it must carry
 * into minutes and must not leave a minus sign on zero.
 */
#include "core/durationformat.h"

#include <gtest/gtest.h>

using mv::DurationFormat;

namespace {
// Sets mode and decimals; the other options keep their defaults.
DurationFormat With(int32_t mode, int32_t clockDecimals = 0) {
    DurationFormat f;
    f.mode = mode;
    f.clockDecimals = clockDecimals;
    return f;
}
}  // namespace

TEST(FormatDuration, AutomaticModeSwitchesAtTheLimits) {
    struct Case {
        // The mode is chosen from the unrounded value: 59999 ms is still below a minute and shows
        // as "60.00 s", while 60000 switches to the clock.
        int32_t ms;
        const char* text;
        int32_t mode;
    } cases[] = {
        {1500, "1.50 s", 1},   {-250, "-0.25 s", 1}, {0, "0.00 s", 1},        {59999, "60.00 s", 1},
        {60000, "1:00", 2},    {-60000, "-1:00", 2}, {3723456, "1:02:03", 2}, {-61000, "-1:01", 2},
    };
    for (const Case& c : cases) {
        int32_t mode = -1;
        EXPECT_EQ(mv::FormatDuration(c.ms, DurationFormat(), &mode), c.text) << c.ms;
        EXPECT_EQ(mode, c.mode) << c.ms;
    }
}

TEST(FormatDuration, ClockModeRoundsOnceToTheShownDecimals) {
    struct Case {
        // Halves round up, so 1005 ms at two decimals is 0:01.01. The carry reaches the minutes:
        // 59999 gives 1:00.00. Nine decimals are cut to the three that milliseconds have.
        int32_t ms, decimals;
        const char* text;
    } cases[] = {
        {0, 0, "0:00"},       {59999, 0, "1:00"},     {3723456, 3, "1:02:03.456"}, {1005, 2, "0:01.01"},
        {995, 2, "0:01.00"},  {59999, 2, "1:00.00"},  {1234, 1, "0:01.2"},        {1250, 9, "0:01.250"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mv::FormatDuration(c.ms, With(2, c.decimals)), c.text) << c.ms << "/" << c.decimals;
    DurationFormat f = With(2);
    f.separator = ".";
    EXPECT_EQ(mv::FormatDuration(3723456, f), "1.02.03");
}

TEST(FormatDuration, SecondsNeverShowMinusZero) {
    struct Case {
        // The flag controls the zero before the point. The sign depends on the rounded value: -4
        // ms at two decimals is 0.00, but -30 ms is -0.03.
        int32_t ms, decimals;
        bool zero;
        const char* text;
    } cases[] = {
        {1234, 2, true, "1.23"}, {999, 0, true, "1"},   {-4, 2, true, "0.00"}, {-3, 2, true, "0.00"},
        {-30, 2, true, "-0.03"}, {250, 2, false, ".25"}, {-1, 0, true, "0"},   {1, 7, true, "0.001"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mv::FormatMillisecondsAsSeconds(c.ms, c.decimals, c.zero), c.text) << c.ms;
    // The smallest value has no positive counterpart in 32 bits, so it cannot simply be negated;
    // -2147483.648 rounds to -2147484.
    EXPECT_EQ(mv::FormatMillisecondsAsSeconds(INT32_MIN, 0, true), "-2147484");
}

TEST(FormatDuration, HundredNanosecondCounts) {
    EXPECT_EQ(mv::FormatUnitsAsSeconds(12345678, 7, true), "1.2345678");
    EXPECT_EQ(mv::FormatUnitsAsSeconds(-4, 2, true), "0.00");
    EXPECT_EQ(mv::FormatDuration100ns(15000000, DurationFormat()), "1.50 s");
    EXPECT_EQ(mv::FormatDuration100ns(600000000, DurationFormat()), "1:00");
    // Ten million units make a second, so this count is 3723.456789 s, shown with all seven
    // decimals.
    EXPECT_EQ(mv::FormatDuration100ns(37234567890LL, With(2, 7)), "1:02:03.4567890");
}
