// Times as chart messages show them: whole minutes, a colon and the seconds with two decimals ("1:05.50",
// "-0:05.50"), from the time rounded to the millisecond.
#pragma once

#include <string>

namespace zv {

[[nodiscard]] std::string ToGameStringRepr(double seconds);

}  // namespace zv
