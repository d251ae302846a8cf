#pragma once
// Reading times of day ("1:02:03.5"), dates ("2000-03-01T12:00:00") and
// day counts ("3d12:00") as seconds. Narrow and wide texts behave alike
// except where noted.

#include "core/numberparse.h"

#include <cstdint>

namespace mv {

// Days since 1970-01-01 of the proleptic Gregorian calendar.
int64_t DaysFromCivil(int32_t year, int32_t month, int32_t day);

// Two or three ":"-separated fields (the later ones at most 59), then an
// optional fraction; a leading "-" negates.
DoubleParseResult ParseTimeOfDay(const wchar_t* text, double dflt);
DoubleParseResult ParseTimeOfDay(const char* text, double dflt);

// YYYY-MM-DD or YYYYMMDD (year up to 2500), optionally followed by " " or
// "T" and a time of day; seconds since 1970-01-01 00:00.
DoubleParseResult ParseDateTime(const wchar_t* text, double dflt);
DoubleParseResult ParseDateTime(const char* text, double dflt);

// A whole number of days as seconds. The wide form reads C integer syntax
// ("010" is 8, "0x10" is 16) and reports overflow; the narrow form reads a
// 32-bit decimal number and reports no error.
DoubleParseResult ParseDays(const wchar_t* text, double dflt);
DoubleParseResult ParseDays(const char* text, double dflt);

// A day count, optionally followed by "d" and a time of day.
DoubleParseResult ParseDaysAndTime(const wchar_t* text, double dflt);
DoubleParseResult ParseDaysAndTime(const char* text, double dflt);

}  // namespace mv
