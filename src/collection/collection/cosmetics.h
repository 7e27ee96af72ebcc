// The cosmetics page's rules: which tap-to-start backgrounds may be chosen, and putting a title, a frame or a
// tap-to-start background in use. Titles and frames go to the backend; the background is a device preference.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "progress/style_id.h"

namespace zv {

class BackendAPI;
class Preferences;
struct SaveState;

inline constexpr const char* kTitleBackgroundPreference = "global_title_background";

// The preview pictures of the tap-to-start backgrounds, by id.
[[nodiscard]] const std::array<const char*, 15>& TapToStartPreviews();

// In ascending order: 0, 3 to 8, 10, 11, 13 and 14 always; 1, 2, 9 and 12 once earned.
[[nodiscard]] std::vector<int> TapToStartSelectionIds(SaveState& save);

// The owned titles or backgrounds, in the owned set's order.
[[nodiscard]] std::vector<AchievementStruct> OwnedStyles(const BackendAPI* api, EStyleType type);

void ApplyTitle(SaveState& save, BackendAPI* api, const AchievementStruct& title);
void ApplyFrame(SaveState& save, BackendAPI* api, const AchievementStruct& frame);
void ApplyTapToStart(Preferences& preferences, int id);

// The text key of a title level's section.
[[nodiscard]] std::string TitleLevelNameKey(TitleLevel level);

}  // namespace zv
