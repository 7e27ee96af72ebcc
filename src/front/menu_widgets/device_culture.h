// Dates, times and counts as the device's culture writes them: the short date, the short time and digit grouping,
// chosen from the system language.
#pragma once

#include <cstdint>
#include <string>

#include "ui/common/game_extensions.h"

namespace zv {

struct DeviceCulture {
    enum class DateOrder { YearMonthDay, MonthDayYear, DayMonthYear };
    DateOrder order = DateOrder::YearMonthDay;
    char dateSeparator = '-';
    bool padDate = true;        // 03 in place of 3
    bool twelveHour = false;    // 9:05 PM in place of 21:05
    bool padHour = true;        // 09:05 in place of 9:05
    std::string groupSeparator = ",";

    // From a POSIX locale ("en_US.UTF-8") or a language tag ("zh-Hans"); unknown ones get the ISO forms.
    [[nodiscard]] static DeviceCulture FromLanguage(const std::string& systemLanguage);
    // The culture of the machine's own language settings.
    [[nodiscard]] static const DeviceCulture& Current();

    [[nodiscard]] std::string ShortDate(const ui::LocalDateTime& at) const;
    [[nodiscard]] std::string ShortTime(const ui::LocalDateTime& at) const;
    // "N0": a whole number with thousands grouping.
    [[nodiscard]] std::string Grouped(std::int64_t value) const;
};

}  // namespace zv
