/*
 * Turns time-of-day, date and day-count text into seconds, returned in a DoubleParseResult
 * together with the number of characters read, an error flag and whether the text ended there. The
 * public functions only forward: narrow and wide text share one template per format, except plain
 * day counts, which have a separate overload for each character type. The date reader and the
 * days-plus-time reader read their own part first, hand what follows the separator to TimeOfDay
 * and add its seconds. No state is kept between calls, but the decimal point comes from the
 * current C locale.
 */
#include "core/timeparse.h"

#include "core/cintegerscan.h"

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cwchar>

namespace mv {

namespace {

using cscan::IsDigit;

// Only the space character is skipped; a tab or newline is left for the caller to deal with. The
// terminating zero ends the loop.
template <typename Ch>
const Ch* SkipBlanks(const Ch* p) {
    while (*p == ' ')
        ++p;
    return p;
}

// First character of the current numeric locale's decimal point.
template <typename Ch>
Ch DecimalPoint() {
    const lconv* lc = std::localeconv();
    const char c = (lc && lc->decimal_point && lc->decimal_point[0]) ? lc->decimal_point[0] : '.';
    // Going through unsigned char keeps a byte above 0x7F from being sign-extended when Ch is
    // wider than char.
    return static_cast<Ch>(static_cast<unsigned char>(c));
}

// The two overloads let the templates pick strtod or wcstod by character type. When no number is
// found, *end equals p.
double ToDouble(const char* p, const char** end) {
    char* e = nullptr;
    const double v = std::strtod(p, &e);
    *end = e;
    return v;
}

double ToDouble(const wchar_t* p, const wchar_t** end) {
    wchar_t* e = nullptr;
    const double v = std::wcstod(p, &e);
    *end = e;
    return v;
}

template <typename Ch>
int Length(const Ch* p) {
    int n = 0;
    while (p[n])
        ++n;
    return n;
}

// Only the value is set here. The other members keep the defaults of DoubleParseResult, so the
// success paths have to assign the error flag themselves.
DoubleParseResult Failed(double dflt) {
    DoubleParseResult r;
    r.value = dflt;
    return r;
}

// Each further field multiplies the sum so far by 60, so "1:02:03.5" runs 1, 62, 3723 and ends at
// 3723.5. With two fields the first one counts minutes: "2:05" is 125. The first field has no
// limit but 32 bits, so "30:00:00" is 108000.
template <typename Ch>
DoubleParseResult TimeOfDay(const Ch* text, double dflt) {
    if (!text)
        return Failed(dflt);
    const Ch* p = SkipBlanks(text);
    // The sign is taken off by hand and applied to the finished sum. "-1:30" thus gives -90, where
    // a signed first field would give -60 + 30, and "-0:30" keeps its sign.
    const bool negative = *p == '-';
    if (negative)
        ++p;
    double seconds = 0.0;
    int fields = 0;
    for (;;) {
        const cscan::Scan<Ch> s = cscan::ScanInteger(p, 10);
        const cscan::Converted c = cscan::ToUnsigned32(s);
        if (s.end == p || c.overflow)
            return Failed(dflt);
        ++fields;
        if (fields > 1 && c.bits > 59)
            return Failed(dflt);
        seconds = seconds * 60.0 + static_cast<double>(c.bits);
        p = s.end;
        if (*p != ':')
            break;
        if (fields == 3)
            return Failed(dflt);  // a fourth field
        ++p;
    }
    // A single number without a colon is not a time of day, so "45" fails.
    if (fields < 2)
        return Failed(dflt);

    // strtod and wcstod may set errno; restoring it keeps this probe for a fraction invisible to
    // the caller.
    const int savedErrno = errno;
    const Ch* end = p;
    const double fraction = ToDouble(p, &end);
    errno = savedErrno;
    // No number follows the last field. A lone decimal point is still counted as read, so "1:02."
    // consumes five characters.
    if (end == p) {
        if (*p && *p == DecimalPoint<Ch>())
            ++p;
    } else {
        // Only a true fraction: a negative or NaN "fraction" would silently
        // change the time.
        if (!(fraction >= 0.0 && fraction < 1.0))
            return Failed(dflt);
        seconds += fraction;
        p = end;
    }
    DoubleParseResult r;
    r.value = negative ? -seconds : seconds;
    // Counted from text and not from p's first position, so skipped blanks and the sign are
    // included.
    r.consumed = static_cast<int>(p - text);
    r.error = false;
    r.atEnd = *p == 0;
    return r;
}

// Reads exactly count digits and moves the caller's pointer along. The terminating zero is no
// digit, so a short text stops the loop in time. On failure p and value are left half-way, which
// is why the callers give up at once.
template <typename Ch>
bool ReadDigits(const Ch*& p, int count, int32_t& value) {
    value = 0;
    for (int i = 0; i < count; ++i, ++p) {
        if (!IsDigit(*p))
            return false;
        value = value * 10 + (*p - '0');
    }
    return true;
}

template <typename Ch>
DoubleParseResult DateTime(const Ch* text, double dflt) {
    if (!text)
        return Failed(dflt);
    const Ch* p = SkipBlanks(text);
    int32_t year = 0, month = 0, day = 0;
    if (!ReadDigits(p, 4, year))
        return Failed(dflt);
    // The character after the year settles the form for the whole date: "2000-0301" and
    // "200003-01" both fail.
    const bool dashes = *p == '-';
    if (dashes)
        ++p;
    if (!ReadDigits(p, 2, month))
        return Failed(dflt);
    if (dashes) {
        if (*p != '-')
            return Failed(dflt);
        ++p;
    }
    if (!ReadDigits(p, 2, day))
        return Failed(dflt);
    // The day is held to 31 whatever the month. DaysFromCivil carries the excess over, so
    // 2001-02-30 gives the same day as 2001-03-02.
    if (year > 2500 || month < 1 || month > 12 || day < 1 || day > 31)
        return Failed(dflt);
    // A digit or decimal point here means a longer number, such as "20000301.5". Without this test
    // it would pass as a complete date, since whatever follows a bare date is accepted.
    if (IsDigit(*p) || (*p && *p == DecimalPoint<Ch>()))
        return Failed(dflt);

    // 2000-03-01 is day 11017, hence 951868800 seconds; the product is formed in 64 bits.
    const double dateSeconds = static_cast<double>(DaysFromCivil(year, month, day) * 86400);
    DoubleParseResult r;
    if (*p == ' ' || *p == 'T') {
        // Once the separator is there, a time must follow and lie within one day: "24:00:00" or a
        // negative time makes the whole text fail.
        const DoubleParseResult t = TimeOfDay(p + 1, dflt);
        if (t.error || !(t.value >= 0.0 && t.value < 86400.0))
            return Failed(dflt);
        r.value = dateSeconds + t.value;
        r.consumed = static_cast<int>(p + 1 - text) + t.consumed;
        r.atEnd = t.atEnd;
    } else {
        r.value = dateSeconds;
        r.consumed = static_cast<int>(p - text);
        r.atEnd = true;  // a date alone is complete, whatever follows
    }
    r.error = false;
    return r;
}

DoubleParseResult DaysOnly(const wchar_t* text, double dflt) {
    if (!text)
        return Failed(dflt);
    const wchar_t* p = SkipBlanks(text);
    const Int64ParseResult n = ParseInt64(p, 0, 0);
    DoubleParseResult r;
    r.consumed = n.consumed;
    r.atEnd = n.atEnd;
    r.error = n.error;
    r.value = n.error ? dflt : static_cast<double>(n.value) * 86400.0;
    return r;
}

// No error is ever reported here, so DaysAndTime has to recognise bad text by the character that
// stops the number.
DoubleParseResult DaysOnly(const char* text, double dflt) {
    if (!text)
        return Failed(dflt);
    const char* p = SkipBlanks(text);
    const cscan::Scan<char> s = cscan::ScanInteger(p, 10);
    DoubleParseResult r;
    r.value = static_cast<double>(cscan::ToSigned32Clamped(s)) * 86400.0;
    r.consumed = static_cast<int>(s.end - text);
    r.atEnd = *s.end == 0;
    r.error = false;
    return r;
}

// "3d12:00:00" gives 3 * 86400 + 43200 = 302400.
template <typename Ch>
DoubleParseResult DaysAndTime(const Ch* text, double dflt) {
    if (!text)
        return Failed(dflt);
    const Ch* p = SkipBlanks(text);
    DoubleParseResult days = DaysOnly(p, dflt);
    if (days.error)
        return days;
    // The wide day parser counts behind its own blanks, the narrow one from
    // its start; p has none, so both count from p.
    const Ch* q = p + days.consumed;
    days.consumed = static_cast<int>(q - text);
    if (*q == 'd') {
        const DoubleParseResult t = TimeOfDay(q + 1, dflt);
        if (!t.error && t.value >= 0.0 && t.value < 86400.0) {
            DoubleParseResult r;
            r.value = days.value + t.value;
            r.consumed = static_cast<int>(q + 1 - text) + t.consumed;
            r.atEnd = t.atEnd;
            r.error = false;
            return r;
        }
        // With a bad or out-of-range time after the "d" the day count still stands, without an
        // error. consumed then ends before the "d", so the caller can see what was left unread.
        return days;
    }
    // Any other character after the number is an error, yet value and consumed still describe the
    // number that was read.
    if (*q != 0) {
        days.error = true;
        return days;
    }
    days.error = false;
    days.atEnd = true;
    days.consumed = Length(text);
    return days;
}

}  // namespace

int64_t DaysFromCivil(int32_t year, int32_t month, int32_t day) {
    // Counting years from March puts the leap day at the end of the year;
    // eras of 400 years repeat exactly.
    int64_t y = static_cast<int64_t>(year) - (month <= 2 ? 1 : 0);
    // Division truncates toward zero, so negative years are shifted first to round down: year -1
    // falls in era -1 with yoe 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t m = month;
    // The fraction yields the days before a month counted from March: April (1) gives 155 / 5 =
    // 31, May (2) gives 308 / 5 = 61.
    const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era has 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01. For
    // 2000-03-01, era is 5 and doe is 0, so 730485 - 719468 = 11017.
    return era * 146097 + doe - 719468;
}

DoubleParseResult ParseTimeOfDay(const wchar_t* text, double dflt) { return TimeOfDay(text, dflt); }
DoubleParseResult ParseTimeOfDay(const char* text, double dflt) { return TimeOfDay(text, dflt); }
DoubleParseResult ParseDateTime(const wchar_t* text, double dflt) { return DateTime(text, dflt); }
DoubleParseResult ParseDateTime(const char* text, double dflt) { return DateTime(text, dflt); }
DoubleParseResult ParseDays(const wchar_t* text, double dflt) { return DaysOnly(text, dflt); }
DoubleParseResult ParseDays(const char* text, double dflt) { return DaysOnly(text, dflt); }
DoubleParseResult ParseDaysAndTime(const wchar_t* text, double dflt) { return DaysAndTime(text, dflt); }
DoubleParseResult ParseDaysAndTime(const char* text, double dflt) { return DaysAndTime(text, dflt); }

}  // namespace mv
