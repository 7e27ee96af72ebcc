/*
 * Keeps one compile-time table of styles, sorted by number, and answers lookups between number,
 * name, type and level from it. The value and background lists are derived from the same table, so
 * adding a style to ZV_STYLE_LIST updates them together. AchievementStruct adds the text ids,
 * where a track title carries its track address inside the id.
 */
#include "progress/style_id.h"

#include <algorithm>
#include <array>
#include <utility>

#include "base/log.h"

namespace zv {
namespace {

struct StyleRow {
    EAchievement value;
    std::string_view name;
};

constexpr auto kRows = [] {
    std::array rows{
#define ZV_STYLE_ROW(name, number) StyleRow{EAchievement::name, #name},
        ZV_STYLE_LIST(ZV_STYLE_ROW)
#undef ZV_STYLE_ROW
    };
    // FindRow's binary search and the duplicate check both depend on this order; ZV_STYLE_LIST
    // itself may be in any order.
    std::sort(rows.begin(), rows.end(), [](const StyleRow& a, const StyleRow& b) { return a.value < b.value; });
    return rows;
}();

constexpr auto kValues = [] {
    std::array<EAchievement, kRows.size()> values{};
    for (std::size_t i = 0; i < kRows.size(); ++i) values[i] = kRows[i].value;
    return values;
}();

constexpr bool IsBackgroundName(std::string_view name) { return name.starts_with("BG"); }

// Counted separately because the array below needs its size as a constant before it can be filled.
constexpr std::size_t kBackgroundCount =
    std::count_if(kRows.begin(), kRows.end(), [](const StyleRow& row) { return IsBackgroundName(row.name); });

constexpr auto kBackgrounds = [] {
    std::array<EAchievement, kBackgroundCount> values{};
    std::size_t n = 0;
    for (const StyleRow& row : kRows) {
        if (IsBackgroundName(row.name)) values[n++] = row.value;
    }
    return values;
}();

// Comparing neighbours is enough, since sorting puts equal numbers side by side.
constexpr bool NumbersAreUnique() {
    for (std::size_t i = 1; i < kRows.size(); ++i) {
        if (kRows[i - 1].value == kRows[i].value) return false;
    }
    return true;
}
static_assert(NumbersAreUnique(), "two styles share a number");

// lower_bound gives the first row not below the value, so the equality test is what rejects a
// number that falls in a gap.
const StyleRow* FindRow(EAchievement value) {
    const auto* it = std::lower_bound(kRows.begin(), kRows.end(), value,
                                      [](const StyleRow& row, EAchievement v) { return row.value < v; });
    return it != kRows.end() && it->value == value ? it : nullptr;
}

constexpr std::string_view kTrackTitlePrefix = "AD";

}  // namespace

std::span<const EAchievement> AllAchievements() { return kValues; }
std::span<const EAchievement> BackgroundAchievements() { return kBackgrounds; }

// Empty for an unknown value; StyleTypeOf then answers Title and LevelOf answers Normal.
std::string_view AchievementName(EAchievement value) {
    const StyleRow* row = FindRow(value);
    return row == nullptr ? std::string_view{} : row->name;
}

// A linear search, because the rows are ordered by number and not by name. The match is
// case-sensitive.
std::optional<EAchievement> AchievementFromName(std::string_view name) {
    for (const StyleRow& row : kRows) {
        if (row.name == name) return row.value;
    }
    return std::nullopt;
}

// The number is cast first and accepted only if the table has a row for it, so stored numbers
// without a style give nullopt.
std::optional<EAchievement> AchievementFromNumber(int32_t number) {
    const auto value = static_cast<EAchievement>(number);
    return FindRow(value) == nullptr ? std::nullopt : std::optional(value);
}

EStyleType StyleTypeOf(EAchievement value) {
    return IsBackgroundName(AchievementName(value)) ? EStyleType::Background : EStyleType::Title;
}

TitleLevel LevelOf(EAchievement value) {
    const std::string_view name = AchievementName(value);
    switch (name.empty() ? '\0' : name.front()) {
        case 'B': return TitleLevel::Bronze;
        case 'S': return TitleLevel::Silver;
        case 'G': return TitleLevel::Gold;
        case 'R': return TitleLevel::Rainbow;
        default: return TitleLevel::Normal;
    }
}

AchievementStruct::AchievementStruct(std::string_view id) {
    // Tested before the name table, so every id starting with "AD" becomes a track title:
    // "ADs/nwad" gives the address "s/nwad". The address is not checked here.
    if (id.starts_with(kTrackTitlePrefix)) {
        achievement = EAchievement::GTrackFullAD;
        trackAddr = std::string(id.substr(kTrackTitlePrefix.size()));
        return;
    }
    if (const auto value = AchievementFromName(id)) {
        achievement = *value;
        return;
    }
    log::Error("Title not found: {},retrun default title", id);
    // After this fallback Id() returns the default title's name, not the id that was passed in.
    achievement = EAchievement::NWelcomeBack;
}

// Reverses the constructor for track titles by putting the prefix back before the address.
std::string AchievementStruct::Id() const {
    if (achievement == EAchievement::GTrackFullAD) return std::string(kTrackTitlePrefix) + trackAddr.value_or("");
    return std::string(AchievementName(achievement));
}

std::string AchievementStruct::NameKey() const { return "achv_title__" + Id(); }

// Uses the style's name instead of Id(), so all track titles share one unlock text while NameKey
// differs for each track.
std::string AchievementStruct::UnlockWayKey() const {
    return "achv_title_way__" + std::string(AchievementName(achievement));
}

}  // namespace zv
