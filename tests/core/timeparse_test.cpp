/*
 * Checks the parsers that turn clock times, dates and day counts into seconds, and the calendar
 * function that numbers days from 1970-01-01. The table-driven suites run each text through the
 * narrow and the wide overload and hand both results to ExpectResult, so the two forms must agree
 * on these inputs. Inputs where the forms differ, or where an error does not return the default,
 * have their own tests below the tables.
 */
#include "core/timeparse.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One input with its expected result. On error consumed and atEnd are not compared either, so the
// zeros and false in those rows carry no meaning.
struct TimeCase {
    const char* text;  // ASCII; tested in its narrow and wide form
    double value;      // ignored on error
    int consumed;
    bool error;
    bool atEnd;
};

// GoogleTest finds this overload through the namespace of TimeCase and prints the text in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const TimeCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

// Converts char by char, which is valid for ASCII alone; a multi-byte UTF-8 character would become
// several wide ones.
std::wstring Widen(const char* s) { return std::wstring(s, s + std::char_traits<char>::length(s)); }

// Expects the caller to have passed -1.0 as the default. On error the check ends there, because
// the remaining fields are not part of the expectation.
void ExpectResult(const mv::DoubleParseResult& r, const TimeCase& c) {
    EXPECT_EQ(r.error, c.error);
    if (c.error) {
        EXPECT_EQ(r.value, -1.0);  // the default
        return;
    }
    EXPECT_DOUBLE_EQ(r.value, c.value);
    EXPECT_EQ(r.consumed, c.consumed);
    EXPECT_EQ(r.atEnd, c.atEnd);
}

class TimeOfDay : public testing::TestWithParam<TimeCase> {};

TEST_P(TimeOfDay, ReadsFieldsAndFraction) {
    ExpectResult(mv::ParseTimeOfDay(GetParam().text, -1.0), GetParam());
    ExpectResult(mv::ParseTimeOfDay(Widen(GetParam().text).c_str(), -1.0), GetParam());
}

// Two fields mean minutes and seconds, three add hours: "1:02:03.5" is 3600 + 120 + 3.5 = 3723.5.
// The leading field may exceed 59, as in 100:00 = 6000, but seconds of 60 are refused. Leading
// blanks count towards consumed. A stray letter merely clears atEnd, while a blank followed by a
// digit is an error.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimeOfDay,
    testing::Values(TimeCase{"1:30", 90, 4, false, true}, TimeCase{"1:02:03.5", 3723.5, 9, false, true},
                    TimeCase{"-0:30", -30, 5, false, true}, TimeCase{"0:00:59.25", 59.25, 10, false, true},
                    TimeCase{"  100:00", 6000, 8, false, true}, TimeCase{"1:30.", 90, 5, false, true},
                    TimeCase{"1:30x", 90, 4, false, false}, TimeCase{"90", 0, 0, true, false},
                    TimeCase{"1:60", 0, 0, true, false}, TimeCase{"1:2:3:4", 0, 0, true, false},
                    TimeCase{"1:30 5", 0, 0, true, false}, TimeCase{"1:", 0, 0, true, false},
                    TimeCase{":30", 0, 0, true, false}, TimeCase{"", 0, 0, true, false},
                    TimeCase{"99999999999:00", 0, 0, true, false},
                    // a "fraction" must be one
                    TimeCase{"1:30 nan", 0, 0, true, false}, TimeCase{"1:30-0.5", 0, 0, true, false}));

class DateTime : public testing::TestWithParam<TimeCase> {};

TEST_P(DateTime, ReadsDateAndOptionalTime) {
    ExpectResult(mv::ParseDateTime(GetParam().text, -1.0), GetParam());
    ExpectResult(mv::ParseDateTime(Widen(GetParam().text).c_str(), -1.0), GetParam());
}

// Results are seconds since 1970: 2000-03-01 is day 11017, and 11017 * 86400 + 43200 = 951912000.
// Dashes must be used at both places or not at all, and years end at 2500. A blank or T after the
// date demands a valid time, so "2000-01-01 " fails although "2000-01-01x" passes.
INSTANTIATE_TEST_SUITE_P(
    Cases, DateTime,
    testing::Values(TimeCase{"1970-01-01", 0, 10, false, true},
                    TimeCase{"2000-03-01T12:00:00", 951912000, 19, false, true},
                    TimeCase{"2100-01-01", 4102444800.0, 10, false, true},
                    TimeCase{"20000301 12:00:00", 951912000, 17, false, true},
                    TimeCase{" 2500-12-31", 16756675200.0, 11, false, true},
                    TimeCase{"1969-12-31", -86400, 10, false, true},
                    // a date alone counts as complete, whatever follows
                    TimeCase{"2000-01-01x", 946684800, 10, false, true},
                    TimeCase{"2000-13-01", 0, 0, true, false}, TimeCase{"2000-00-01", 0, 0, true, false},
                    TimeCase{"2000-01-32", 0, 0, true, false}, TimeCase{"200001011", 0, 0, true, false},
                    TimeCase{"2501-01-01", 0, 0, true, false}, TimeCase{"2000-0101", 0, 0, true, false},
                    TimeCase{"200001-01", 0, 0, true, false}, TimeCase{"2000-01-01.5", 0, 0, true, false},
                    TimeCase{"2000-01-01T24:00:00", 0, 0, true, false},
                    TimeCase{"2000-01-01T-1:00", 0, 0, true, false}, TimeCase{"2000-01-01 ", 0, 0, true, false},
                    TimeCase{"99-01-01", 0, 0, true, false}, TimeCase{"", 0, 0, true, false}));

class DaysAndTime : public testing::TestWithParam<TimeCase> {};

TEST_P(DaysAndTime, ReadsDayCountAndOptionalTime) {
    ExpectResult(mv::ParseDaysAndTime(GetParam().text, -1.0), GetParam());
    ExpectResult(mv::ParseDaysAndTime(Widen(GetParam().text).c_str(), -1.0), GetParam());
}

// The time is added to the signed day count, so "-1d12:00:00" is -86400 + 43200 = -43200. If the
// part after d is no valid time, the days still count and consumed stops before the d, as in
// "1d24:00:00".
INSTANTIATE_TEST_SUITE_P(Cases, DaysAndTime,
                         testing::Values(TimeCase{"3", 259200, 1, false, true},
                                         TimeCase{" 2d12:00:00", 216000, 11, false, true},
                                         TimeCase{"1d1:00:01", 90001, 9, false, true},
                                         TimeCase{"-1d12:00:00", -43200, 11, false, true},
                                         TimeCase{"1d24:00:00", 86400, 1, false, false},
                                         TimeCase{"1dx", 86400, 1, false, false}));

// Kept out of the table because ExpectResult wants the default on error, whereas here the two days
// already read, 2 * 86400 = 172800, are returned along with the error flag.
TEST(DaysAndTime, OtherCharacterBehindTheDaysIsAnError) {
    for (const mv::DoubleParseResult& r : {mv::ParseDaysAndTime(L"2x", 0.0), mv::ParseDaysAndTime("2x", 0.0)}) {
        EXPECT_TRUE(r.error);
        EXPECT_EQ(r.value, 172800.0);
    }
}

// In C syntax a leading 0 means octal, so 010 is 8 days in the wide form and 10 in the narrow one.
// The counts differ too: 3 covers the digits, 4 also the blank.
TEST(Days, WideFormReadsCSyntaxNarrowFormDecimal) {
    EXPECT_EQ(mv::ParseDays(L" 010", 0.0).value, 8 * 86400.0);
    EXPECT_EQ(mv::ParseDays(L" 010", 0.0).consumed, 3);
    EXPECT_EQ(mv::ParseDays(" 010", 0.0).value, 10 * 86400.0);
    EXPECT_EQ(mv::ParseDays(" 010", 0.0).consumed, 4);
    const mv::DoubleParseResult over = mv::ParseDays(L"99999999999999999999", -1.0);
    EXPECT_TRUE(over.error);
    EXPECT_EQ(over.value, -1.0);
    // The narrow form clamps to 32 bits and never reports an error.
    const mv::DoubleParseResult clamped = mv::ParseDays("99999999999", -1.0);
    EXPECT_FALSE(clamped.error);
    EXPECT_EQ(clamped.value, 2147483647.0 * 86400.0);
    EXPECT_FALSE(mv::ParseDays("abc", -1.0).error);
    EXPECT_TRUE(mv::ParseDays(static_cast<const char*>(nullptr), -1.0).error);
}

TEST(DaysFromCivil, KnownDates) {
    EXPECT_EQ(mv::DaysFromCivil(1970, 1, 1), 0);
    EXPECT_EQ(mv::DaysFromCivil(2000, 3, 1), 11017);
    EXPECT_EQ(mv::DaysFromCivil(1600, 2, 29), -135081);
    // The calendar has a year 0: the day before 0000-01-01 is December 31 of year -1, exactly one
    // less.
    EXPECT_EQ(mv::DaysFromCivil(0, 1, 1), -719528);
    EXPECT_EQ(mv::DaysFromCivil(-1, 12, 31), -719529);
}

}  // namespace
