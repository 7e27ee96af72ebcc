// The local wall-clock time of an injected calendar, as calendar fields: log lines and daily file names need it.
#pragma once

#include <chrono>
#include <cstdint>

namespace zv {
class Calendar;
}

namespace zv::logs {

struct LocalDateTime {
    std::chrono::year_month_day date;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// Local milliseconds since 1970-01-01 00:00 local time: the Unix time shifted by the zone offset in force.
[[nodiscard]] std::int64_t LocalMilliseconds(const Calendar& calendar);
[[nodiscard]] LocalDateTime LocalNow(const Calendar& calendar);

}  // namespace zv::logs
