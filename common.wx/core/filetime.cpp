/*
 * Reads the system clock as a count of 100 ns steps and turns such counts into local calendar
 * times. The conversion goes through whole seconds since 1970 and the C library's time zone rules,
 * and yields wxInvalidDateTime for what it cannot represent.
 */
#include "core/filetime.h"

#include <chrono>
#include <ctime>

namespace mv {

uint64_t GetFileTimeNow() {
    using namespace std::chrono;
    const auto since = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    return kFileTimeUnixEpoch + static_cast<uint64_t>(since / 100);
}

}  // namespace mv

namespace mvx {

wxDateTime FileTimeToDateTime(uint64_t fileTime) {
    // Windows converts file times up to 0x7FFFFFFFFFFFFFFF only.
    if (fileTime > 0x7FFFFFFFFFFFFFFFull)
        return wxInvalidDateTime;
    const int64_t ticks = static_cast<int64_t>(fileTime);
    const int64_t epochTicks = static_cast<int64_t>(mv::kFileTimeUnixEpoch);
    // Floor division, so that times before 1970 keep a positive remainder.
    int64_t seconds = (ticks - epochTicks) / 10000000;
    int64_t rest = (ticks - epochTicks) % 10000000;
    // Division truncates toward zero, so one tick before 1970 gives 0 seconds and rest -1; this
    // makes it second -1 with rest 9999999.
    if (rest < 0) {
        rest += 10000000;
        --seconds;
    }
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (!localtime_r(&t, &local))
        return wxInvalidDateTime;
    const int year = local.tm_year + 1900;
    // SYSTEMTIME holds years 1601..30827; wxDateTime::Set asserts on others.
    if (year < 1601 || year > 30827)
        return wxInvalidDateTime;
    wxDateTime dt;
    // The rest is cut, not rounded, to milliseconds: 9999999 gives 999, never 1000.
    dt.Set(static_cast<wxDateTime::wxDateTime_t>(local.tm_mday), static_cast<wxDateTime::Month>(local.tm_mon), year,
           static_cast<wxDateTime::wxDateTime_t>(local.tm_hour), static_cast<wxDateTime::wxDateTime_t>(local.tm_min),
           static_cast<wxDateTime::wxDateTime_t>(local.tm_sec), static_cast<wxDateTime::wxDateTime_t>(rest / 10000));
    return dt;
}

wxDateTime FileTimeToDateTime(uint32_t lowWord, uint32_t highWord) {
    // Widened before the shift, since shifting a 32-bit value by 32 is undefined.
    return FileTimeToDateTime((static_cast<uint64_t>(highWord) << 32) | lowWord);
}

}  // namespace mvx
