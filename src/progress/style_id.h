// Cosmetic styles: titles drawn on a plate of their level, and backgrounds with a picture of their own. A style is
// one value of EAchievement plus, for the per-track all-perfect title, a track address; this is how its id string
// is formed and read back, and which kind, level and text keys it has.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "progress/style_list.h"
#include "progress/style_type.h"

namespace zv {

enum class EAchievement : int32_t {
#define ZV_STYLE_ENUM(name, number) name = number,
    ZV_STYLE_LIST(ZV_STYLE_ENUM)
#undef ZV_STYLE_ENUM
};

enum class TitleLevel : int32_t { Normal = 0, Bronze = 1, Silver = 2, Gold = 3, Rainbow = 4 };

// Every style in ascending number.
[[nodiscard]] std::span<const EAchievement> AllAchievements();
// The background styles in ascending number.
[[nodiscard]] std::span<const EAchievement> BackgroundAchievements();
[[nodiscard]] std::string_view AchievementName(EAchievement value);
// Case-sensitive; none for a name no style has.
[[nodiscard]] std::optional<EAchievement> AchievementFromName(std::string_view name);
[[nodiscard]] std::optional<EAchievement> AchievementFromNumber(int32_t number);
[[nodiscard]] EStyleType StyleTypeOf(EAchievement value);
[[nodiscard]] TitleLevel LevelOf(EAchievement value);

struct AchievementStruct {
    EAchievement achievement = EAchievement::NWelcomeBack;
    std::optional<std::string> trackAddr;  // only for GTrackFullAD

    AchievementStruct() = default;
    AchievementStruct(EAchievement value, std::optional<std::string> track = std::nullopt)
        : achievement(value), trackAddr(std::move(track)) {}
    // Reads an id: "AD" + track address, or a style name. Anything else logs an error and gives NWelcomeBack.
    explicit AchievementStruct(std::string_view id);

    // "AD" + track address for the per-track title, else the style's name.
    [[nodiscard]] std::string Id() const;
    [[nodiscard]] EStyleType StyleType() const { return StyleTypeOf(achievement); }
    [[nodiscard]] TitleLevel Level() const { return LevelOf(achievement); }
    // Text keys of the display name and of the way to earn it. The per-track title's name is its track's title,
    // and its way is one format for every track.
    [[nodiscard]] std::string NameKey() const;
    [[nodiscard]] std::string UnlockWayKey() const;

    friend bool operator==(const AchievementStruct&, const AchievementStruct&) = default;
};

}  // namespace zv
