/*
 * A language string is reduced to a lower-case tag, which picks a set of formatting fields; the
 * formatting methods read only those fields. Current does this once from the environment and keeps
 * the result for the whole process.
 */
#include "front/menu_widgets/device_culture.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace zv {

DeviceCulture DeviceCulture::FromLanguage(const std::string& systemLanguage) {
    // Both spellings end up alike: "en_US.UTF-8" becomes "en_us" with language "en", and "zh-Hans"
    // becomes "zh_hans" with language "zh". Without a dot or underscore the whole string is kept.
    std::string tag = systemLanguage.substr(0, systemLanguage.find('.'));
    std::replace(tag.begin(), tag.end(), '-', '_');
    std::transform(tag.begin(), tag.end(), tag.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    const std::string language = tag.substr(0, tag.find('_'));
    DeviceCulture culture;
    // A bare "en" counts as American, so this test must precede the general English one, which
    // takes "en_gb" and the rest. Fields a branch doesn't name keep their defaults, such as the
    // padded 24-hour clock for "en_gb".
    if (tag == "en_us" || tag == "en") {
        culture = {.order = DateOrder::MonthDayYear, .dateSeparator = '/', .padDate = false, .twelveHour = true,
                   .padHour = false};
    } else if (language == "en") {
        culture = {.order = DateOrder::DayMonthYear, .dateSeparator = '/', .padDate = true};
    } else if (language == "zh") {
        culture = {.order = DateOrder::YearMonthDay, .dateSeparator = '/', .padDate = false, .padHour = false};
    } else if (language == "ja") {
        culture = {.order = DateOrder::YearMonthDay, .dateSeparator = '/', .padDate = true, .padHour = false};
    } else if (language == "de" || language == "ru") {
        culture = {.order = DateOrder::DayMonthYear, .dateSeparator = '.', .padDate = true, .groupSeparator = "."};
    } else if (language == "fr") {
        culture = {.order = DateOrder::DayMonthYear, .dateSeparator = '/', .padDate = true, .groupSeparator = " "};
    }
    return culture;
}

const DeviceCulture& DeviceCulture::Current() {
    static const DeviceCulture culture = [] {
        // The first variable that is set and not empty decides, even if its language is unknown
        // and yields the defaults.
        for (const char* name : {"LC_ALL", "LC_TIME", "LANG"}) {
            const char* value = std::getenv(name);
            if (value && *value) return FromLanguage(value);
        }
        return DeviceCulture{};
    }();
    return culture;
}

std::string DeviceCulture::ShortDate(const ui::LocalDateTime& at) const {
    const auto part = [this](int value) { return padDate ? fmt::format("{:02}", value) : std::to_string(value); };
    const std::string sep(1, dateSeparator);
    switch (order) {
        case DateOrder::MonthDayYear: return part(at.month) + sep + part(at.day) + sep + std::to_string(at.year);
        case DateOrder::DayMonthYear: return part(at.day) + sep + part(at.month) + sep + std::to_string(at.year);
        case DateOrder::YearMonthDay: break;
    }
    return std::to_string(at.year) + sep + part(at.month) + sep + part(at.day);
}

std::string DeviceCulture::ShortTime(const ui::LocalDateTime& at) const {
    if (twelveHour) {
        // Hours 0 and 12 both show as 12: 0:05 gives "12:05 AM", 12:05 gives "12:05 PM" and 21:05
        // gives "9:05 PM".
        const int hour = at.hour % 12 == 0 ? 12 : at.hour % 12;
        const std::string h = padHour ? fmt::format("{:02}", hour) : std::to_string(hour);
        return fmt::format("{}:{:02} {}", h, at.minute, at.hour < 12 ? "AM" : "PM");
    }
    const std::string h = padHour ? fmt::format("{:02}", at.hour) : std::to_string(at.hour);
    return fmt::format("{}:{:02}", h, at.minute);
}

std::string DeviceCulture::Grouped(std::int64_t value) const {
    const bool negative = value < 0;
    std::string digits = std::to_string(negative ? -(value + 1) + 1 : value);
    std::string out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        out += digits[size_t(i)];
        // `left` counts the digits still to come. For 1234567 it is 6 after the 1 and 3 after the
        // 4, giving "1,234,567"; the sign is added afterwards and so never counts as a digit.
        const int left = n - 1 - i;
        if (left > 0 && left % 3 == 0) out += groupSeparator;
    }
    return negative ? "-" + out : out;
}

}  // namespace zv
