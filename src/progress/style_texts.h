// The display name and the way to earn a style in the current language, and the asset keys of its pictures.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "progress/style_id.h"

namespace zv {

class SongMeta;

// The current language's text under a key.
using StyleTextLookup = std::function<std::string(std::string_view key)>;

// `songs` names the per-track title's track; a track it does not hold gives empty texts.
[[nodiscard]] std::string StyleName(const AchievementStruct& style, const StyleTextLookup& text, SongMeta* songs);
[[nodiscard]] std::string StyleUnlockWay(const AchievementStruct& style, const StyleTextLookup& text,
                                         SongMeta* songs);

// Asset key of the plate drawn behind a title of this level.
[[nodiscard]] std::string TitlePlateKey(TitleLevel level);
// Asset key of a background's picture; none for a style that is no background.
[[nodiscard]] std::string BackgroundPictureKey(EAchievement value);
// The picture that stands for a style: a background's own, or the plate of a title's level.
[[nodiscard]] std::string StylePictureKey(const AchievementStruct& style);

}  // namespace zv
