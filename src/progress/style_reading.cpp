/*
 * Turns style texts into checked values, giving none for a text that matches nothing. Names go
 * through AchievementFromName, and the background reader alone also takes a decimal number. Ids
 * starting with "AD" are handled before any name lookup, so their track address passes through
 * unchecked.
 */
#include "progress/style_reading.h"

#include <charconv>

namespace zv {
namespace {

std::optional<EAchievement> ByNameOrNumber(const std::string& text) {
    if (const auto byName = AchievementFromName(text)) return byName;
    int32_t number = 0;
    const char* end = text.data() + text.size();
    const auto [rest, error] = std::from_chars(text.data(), end, number);
    // The whole text must be the number: "12" goes on to the lookup, while "12x" stops at the x
    // and "+12" is refused by from_chars.
    if (error != std::errc() || rest != end || text.empty()) return std::nullopt;
    return AchievementFromNumber(number);
}

}  // namespace

std::optional<std::string> ReadBackgroundStyle(const std::string& text) {
    const auto value = ByNameOrNumber(text);
    if (!value || StyleTypeOf(*value) != EStyleType::Background) return std::nullopt;
    return std::string(AchievementName(*value));
}

std::optional<StyleTitle> ReadTitleStyle(const std::string& text) {
    if (text.starts_with("AD")) return StyleTitle{"GTrackFullAD", text.substr(2)};
    const auto value = AchievementFromName(text);
    if (!value || StyleTypeOf(*value) != EStyleType::Title) return std::nullopt;
    return StyleTitle{std::string(AchievementName(*value)), std::nullopt};
}

std::optional<std::pair<EStyleType, std::string>> ReadAnyStyle(const std::string& text) {
    if (text.starts_with("AD")) return std::pair(EStyleType::Title, text);
    const auto value = AchievementFromName(text);
    if (!value) return std::nullopt;
    return std::pair(StyleTypeOf(*value), std::string(AchievementName(*value)));
}

}  // namespace zv
