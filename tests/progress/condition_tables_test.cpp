/*
 * Checks the static award tables for styles listed twice, rows that name nothing usable and
 * difficulty selectors that expand wrongly.
 */
#include <gtest/gtest.h>

#include <map>

#include "progress/condition_tables.h"

namespace zv {
namespace {

TEST(ConditionTables, NoStyleIsEarnedByTwoRows) {
    // One map counts across three tables, so a style that appears in two different tables fails as
    // surely as one repeated within a table.
    std::map<EAchievement, int> rows;
    for (const auto& row : AchievementCheckList_GivenDiffAchieveTargetCondition()) ++rows[row.style];
    for (const auto& row : AchievementCheckList_UnlockTrack()) ++rows[row.style];
    for (const auto& row : AchievementCheckList_GetAllSkins()) ++rows[row.style];
    for (const auto& [style, count] : rows) EXPECT_EQ(count, 1) << AchievementName(style);
}

TEST(ConditionTables, EveryRowNamesSomethingToTest) {
    for (const auto& row : AchievementCheckList_GivenDiffAchieveTargetCondition()) {
        EXPECT_FALSE(row.tracks.empty()) << AchievementName(row.style);
        for (const std::string& track : row.tracks) EXPECT_TRUE(track.starts_with("s/")) << track;
    }
    for (const auto& row : AchievementCheckList_GetAllSkins()) {
        // A skin id has two parts joined by a slash, as in "luin/ura".
        for (const std::string& skin : row.skins) EXPECT_NE(skin.find('/'), std::string::npos) << skin;
    }
}

TEST(ConditionTables, SelectorsListTheirDifficulties) {
    EXPECT_EQ(DifficultiesOf(DiffMark::All),
              (std::vector<EDifficulty>{EDifficulty::Detected, EDifficulty::Invaded, EDifficulty::Massive}));
    EXPECT_EQ(DifficultiesOf(DiffMark::VLK), (std::vector<EDifficulty>{EDifficulty::Zorvane}));
    EXPECT_TRUE(DifficultiesOf(DiffMark::Any).empty());
    // A value outside the enumeration gives an empty list, the same result as Any, so the list
    // alone cannot tell the two apart.
    EXPECT_TRUE(DifficultiesOf(static_cast<DiffMark>(9)).empty());
}

}  // namespace
}  // namespace zv
