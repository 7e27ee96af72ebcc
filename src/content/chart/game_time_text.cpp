#include "content/chart/game_time_text.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>

namespace zv {
namespace {

constexpr double kLargestExactMilliseconds = 9.0e15;  // below 2^53, where every millisecond is a whole double

}  // namespace

std::string ToGameStringRepr(double seconds) {
    if (!std::isfinite(seconds)) return fmt::format("{}", seconds);
    // Rounded to the millisecond, halves away from zero, before anything else.
    const double milliseconds = std::round(seconds * 1000.0);
    if (milliseconds < 0) return "-" + ToGameStringRepr(-milliseconds / 1000.0);
    if (milliseconds >= kLargestExactMilliseconds) {
        const double minutes = std::trunc(milliseconds / 60000.0);
        return fmt::format("{:.0f}:{:05.2f}", minutes, (milliseconds - minutes * 60000.0) / 1000.0);
    }
    const auto ms = static_cast<std::int64_t>(milliseconds);
    const std::int64_t minutes = ms / 60000;
    // Hundredths of the remaining seconds, halves away from zero; 59.995 s shows as "0:60.00".
    const std::int64_t hundredths = (ms - minutes * 60000 + 5) / 10;
    return fmt::format("{}:{:02}.{:02}", minutes, hundredths / 100, hundredths % 100);
}

}  // namespace zv
