/*
 * Shifts the calendar's Unix time by the zone offset and splits it into date and time fields.
 */
#include "core/logs/local_time.h"

#include "base/clock.h"

namespace zv::logs {

std::int64_t LocalMilliseconds(const Calendar& calendar) {
    const std::int64_t unix = calendar.UnixMilliseconds();
    // Division truncates toward zero, so times before 1970 need rounding down: -1 ms gives second
    // -1, not 0.
    const std::int64_t seconds = unix >= 0 ? unix / 1000 : (unix - 999) / 1000;
    return unix + std::int64_t(calendar.UtcOffsetSecondsAt(seconds)) * 1000;
}

LocalDateTime LocalNow(const Calendar& calendar) {
    using namespace std::chrono;
    const sys_time<milliseconds> local{milliseconds(LocalMilliseconds(calendar))};
    const sys_days day = floor<days>(local);
    const hh_mm_ss<milliseconds> time{local - day};
    return {year_month_day(day), int(time.hours().count()), int(time.minutes().count()), int(time.seconds().count())};
}

}  // namespace zv::logs
