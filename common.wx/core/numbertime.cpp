// Clock-time, day and date forms of a number of seconds, and locating the
// number inside a text.
#include "core/numberformat.h"
#include "core/numberformat_impl.h"

#include <cmath>
#include <ctime>
#include <cwchar>

namespace mv {
namespace {

using numfmt::PadFront;

// Stored dates keep the range of the C library the files were first made
// with: from 12 hours before the epoch to 14 hours into the year 3001.
constexpr int64_t kFirstDateSecond = -43200;
// 32535215999 is 3000-12-31 23:59:59 UTC, and the 50400 seconds added are the 14 hours into the
// next year.
constexpr int64_t kLastDateSecond = 32535215999 + 50400;

// Whole numbers of hours or days stay far inside 64 bits for any real date;
// a larger magnitude is clamped instead of overflowing the conversion.
int64_t TruncToInt64(double x) {
    // The test is negated so that NaN, for which every comparison is false, lands here too and
    // becomes 0 instead of reaching the cast.
    if (!(x > -9.2e18))
        return std::isnan(x) ? 0 : INT64_MIN;
    // 9.2e18 lies just below 2^63 (about 9.223e18), so whatever passes both limits can be cast
    // without overflow.
    if (x >= 9.2e18)
        return INT64_MAX;
    return static_cast<int64_t>(x);
}

// Returns true when it has written the whole result, and the formatters then return at once; their
// arithmetic below the call sees finite values only. Negative infinity gets its minus regardless
// of flags, positive infinity a plus only with NumFmtPlus.
bool NonFiniteText(double x, std::wstring& out, int32_t width, NumberFormatFlags flags, const wchar_t* nanText,
                  const wchar_t* infText) {
    if (std::isnan(x))
        out = SpecialValueText(nanText, nullptr, false, width);
    else if (std::isinf(x))
        out = x < 0 ? SpecialValueText(infText, L"-", true, width)
                    : SpecialValueText(infText, L"+", (flags & NumFmtPlus) != 0, width);
    else
        return false;
    return true;
}

// The zero threshold and sign of a time: writes the sign, returns |x|.
double TimeSign(double x, int32_t precision, NumberFormatFlags flags, std::wstring& out) {
    // Precision -1 stands for six decimals here, as in FormatClockTime, so the sign decision and
    // the digits use the same precision.
    const int32_t q = precision == -1 ? 6 : precision;
    // Half a unit of the last decimal: with precision 2 anything below 0.005 counts as zero and
    // gets no sign, so that -0.001 does not show a minus in front of zeros.
    if (std::fabs(x) < 0.5 * std::pow(10.0, -q))
        return 0;
    if (x < 0) {
        out += L'-';
        return -x;
    }
    if (x > 0 && (flags & NumFmtPlus))
        out += L'+';
    return x;
}

}  // namespace

std::wstring FormatClockTime(double seconds, int32_t precision, NumberFormatFlags flags, int32_t groupSize,
                             const wchar_t* groupSeparator, const wchar_t* nanText, const wchar_t* infText,
                             wchar_t pointMarker) {
    std::wstring out;
    if (NonFiniteText(seconds, out, -1, flags, nanText, infText))
        return out;
    const int32_t q = precision == -1 ? 6 : precision;
    const double x = TimeSign(seconds, precision, flags, out);
    // The sign is already in the text; with NumFmtPlus left in, the hours and the seconds would
    // each be asked for a plus of their own.
    const NumberFormatFlags inner = flags & ~NumFmtPlus;
    const int64_t hours = TruncToInt64(x / 3600);
    out += FormatInt64Grouped(hours, inner, groupSize, groupSeparator);
    out += L':';
    // Each unit is truncated and taken off before the next: 3725.5 gives 1 hour, leaves 125.5,
    // gives 2 minutes and leaves 5.5 seconds.
    const double afterHours = x - 3600.0 * static_cast<double>(hours);
    const int64_t minutes = TruncToInt64(afterHours / 60);
    wchar_t mm[32];
    std::swprintf(mm, 32, L"%02lld", static_cast<long long>(minutes));
    out += mm;
    out += L':';
    const double s = afterHours - 60.0 * static_cast<double>(minutes);
    if (s < 10)
        out += L'0';
    // q is passed instead of -1, because FormatReal takes a negative precision as 15 significant
    // digits; the added NumFmtStripZeros drops the unused ones of the six decimals.
    out += FormatReal(s, q, inner | (precision == -1 ? NumberFormatFlags(NumFmtStripZeros) : NumberFormatFlags(0)), groupSize, groupSeparator, nanText,
                      infText, pointMarker);
    return out;
}

std::wstring FormatDateUtc(double seconds) {
    if (std::isnan(seconds))
        return L"NaN";
    if (std::isinf(seconds))
        return seconds < 0 ? L"-Inf" : L"Inf";
    const int64_t t = TruncToInt64(seconds);
    // Values clamped by TruncToInt64 fall outside this range as well, so huge inputs end here and
    // never reach the time_t conversion.
    if (t < kFirstDateSecond || t > kLastDateSecond)
        return L"invalid";
    const time_t tt = static_cast<time_t>(t);
    std::tm tm{};
    if (!gmtime_r(&tt, &tm) || tm.tm_mon < 0 || tm.tm_mon > 11)
        return L"invalid";
    wchar_t buf[64];
    // tm_year counts from 1900 and tm_mon from 0, hence the two corrections.
    std::swprintf(buf, 64, L"%04d-%02d-%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    return buf;
}

std::wstring FormatDateTimeUtc(double seconds, int32_t precision, int32_t width, NumberFormatFlags flags,
                               int32_t groupSize, const wchar_t* groupSeparator, const wchar_t* nanText,
                               const wchar_t* infText, wchar_t pointMarker) {
    std::wstring out;
    if (NonFiniteText(seconds, out, width, flags, nanText, infText))
        return out;
    double timeOfDay = std::fmod(seconds, 86400.0);
    // fmod keeps the sign of its first operand, so times before the epoch are shifted up by a day:
    // -3600 becomes 82800, which is 23:00 on 1969-12-31.
    if (timeOfDay < 0)
        timeOfDay += 86400.0;
    out = FormatDateUtc(seconds);
    out += L' ';
    // FormatClockTime does not pad its hours; below ten hours (36000 seconds) the zero is added
    // here, so 32400 starts with "09:".
    if (timeOfDay < 36000)
        out += L'0';
    out += FormatClockTime(timeOfDay, precision, flags & ~NumFmtPlus, groupSize, groupSeparator, nanText, infText,
                           pointMarker);
    // Padding comes last because the width covers the date and the time together.
    PadFront(out, width, pointMarker != 0);
    return out;
}

std::wstring FormatDays(double seconds, int32_t width, NumberFormatFlags flags, int32_t groupSize,
                        const wchar_t* groupSeparator, const wchar_t* nanText, const wchar_t* infText,
                        wchar_t pointMarker) {
    std::wstring out;
    if (NonFiniteText(seconds, out, width, flags, nanText, infText))
        return out;
    double x = seconds;
    if (x < 0) {
        out += L'-';
        x = -x;
    } else if (x > 0 && (flags & NumFmtPlus)) {
        out += L'+';
    }
    // Part days are dropped, not rounded: 172799 seconds still give 1.
    out += FormatInt64Grouped(TruncToInt64(x / 86400), flags & ~NumFmtPlus, groupSize, groupSeparator);
    PadFront(out, width, pointMarker != 0);
    return out;
}

std::wstring FormatDaysAndTime(double seconds, int32_t precision, int32_t width, NumberFormatFlags flags,
                               int32_t groupSize, const wchar_t* groupSeparator, const wchar_t* nanText,
                               const wchar_t* infText, wchar_t pointMarker) {
    std::wstring out;
    if (NonFiniteText(seconds, out, width, flags, nanText, infText))
        return out;
    // The sign is written once, in front of the days, and x is not negative from here on. With
    // precision 0, 93784 seconds become "1d 2:03:04".
    const double x = TimeSign(seconds, precision, flags, out);
    const NumberFormatFlags inner = flags & ~NumFmtPlus;
    out += FormatInt64Grouped(TruncToInt64(x / 86400), inner, groupSize, groupSeparator);
    out += L"d ";
    out += FormatClockTime(std::fmod(x, 86400.0), precision, inner, groupSize, groupSeparator, nanText, infText,
                           pointMarker);
    PadFront(out, width, pointMarker != 0);
    return out;
}

// A scan in three states: 0 before the number, 1 in the integer digits, 2 behind the separator.
// With "." as the decimal point, "ab12.50x" gives 2, 4 and 6. A text such as ".5" goes from 0
// straight to 2, so firstDigit stays -1.
NumberLocation LocateNumber(const std::wstring& text) {
    const wchar_t point = DecimalPointChar();
    NumberLocation loc;
    int state = 0;
    size_t end = text.length();
    for (size_t i = 0; i < text.length(); ++i) {
        const wchar_t c = text[i];
        if (state == 0) {
            if (IsDecimalDigit(c)) {
                loc.firstDigit = static_cast<int32_t>(i);
                state = 1;
            } else if (c == point) {
                loc.separator = static_cast<int32_t>(i);
                state = 2;
            }
        } else if (state == 1) {
            if (c == point) {
                loc.separator = static_cast<int32_t>(i);
                state = 2;
            } else if (!IsDecimalDigit(c)) {
                return loc;
            }
        } else if (!IsDecimalDigit(c)) {
            end = i;
            break;
        }
    }
    // end is the index behind the last fraction digit, or the text length if nothing follows. The
    // comparison demands at least one digit after the separator, so "12." leaves lastFractionDigit
    // at -1.
    if (state == 2 && loc.separator >= 0 && static_cast<size_t>(loc.separator) + 1 < end)
        loc.lastFractionDigit = static_cast<int32_t>(end) - 1;
    return loc;
}

// With "." as the decimal point, "x=12.5kg" splits into "x=", "12", ".", "5" and "kg". The outputs
// must not be the same object as text, since its length is read once and it is still indexed while
// they are being filled.
void SplitNumberText(const std::wstring& text, std::wstring& prefix, std::wstring& integer,
                     std::wstring& separator, std::wstring& fraction, std::wstring& rest) {
    const wchar_t point = DecimalPointChar();
    const size_t n = text.length();
    size_t i = 0;
    while (i < n && !IsDecimalDigit(text[i]) && text[i] != point)
        ++i;
    prefix.append(text, 0, i);
    if (i >= n) {
        rest.clear();
        return;
    }
    while (i < n && IsDecimalDigit(text[i]))
        integer += text[i++];
    // When the text ends with the integer digits, separator and rest keep whatever the caller
    // passed in.
    if (i >= n)
        return;
    // Any character other than the decimal point ends the number, a group separator included:
    // "1,234.5" gives integer "1" and rest ",234.5".
    if (text[i] != point) {
        rest = text.substr(i);
        return;
    }
    separator.assign(1, point);
    ++i;
    while (i < n && IsDecimalDigit(text[i]))
        fraction += text[i++];
    if (i < n)
        rest = text.substr(i);
}

}  // namespace mv
