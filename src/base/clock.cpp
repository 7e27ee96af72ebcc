/*
 * Reads the machine's steady and wall clocks through the standard library, and the local time zone
 * through localtime_r.
 */
#include "base/clock.h"

#include <ctime>

namespace zv {

double SteadyClock::Seconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin_).count();
}

int64_t SystemCalendar::UnixMilliseconds() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Zones east of Greenwich are positive: an instant at UTC+2 gives 7200.
int SystemCalendar::UtcOffsetSecondsAt(int64_t unixSeconds) const {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    return static_cast<int>(local.tm_gmtoff);
}

}  // namespace zv
