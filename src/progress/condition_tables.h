// The standing condition tables: styles for best records over track lists, for unlocked tracks and for unlocked
// skins. Rows are evaluated top to bottom; a track missing from the catalogue simply fails its row.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "progress/record_predicates.h"
#include "progress/style_id.h"

namespace zv {

// Which difficulties a record row tests. `Any` asks the any-difficulty form; `All` each base difficulty.
enum class DiffMark : int32_t { DET = 0, IVD = 1, MSV = 2, VLK = 3, CTC = 4, Any = 5, All = 6 };

struct RecordConditionRow {
    EAchievement style;
    std::vector<std::string> tracks;
    DiffMark diff;
    TargetCondition condition;
};

struct UnlockTrackRow {
    EAchievement style;
    std::vector<std::string> tracks;
};

struct GetAllSkinsRow {
    EAchievement style;
    std::vector<std::string> skins;
};

[[nodiscard]] const std::vector<RecordConditionRow>& AchievementCheckList_GivenDiffAchieveTargetCondition();
[[nodiscard]] const std::vector<UnlockTrackRow>& AchievementCheckList_UnlockTrack();
[[nodiscard]] const std::vector<GetAllSkinsRow>& AchievementCheckList_GetAllSkins();

// The difficulties a selector lists; `Any` and unknown selectors list none.
[[nodiscard]] std::vector<EDifficulty> DifficultiesOf(DiffMark mark);

}  // namespace zv
