/*
 * Checks the difficulty tab's level texts, its state after a click, and the grade lookups by
 * score, flag and index, using plain calls and a bare control with no scene or world.
 */
#include "ui/widgets/difficulty_item.h"

#include <gtest/gtest.h>

namespace zv::kit {
namespace {

TEST(DifficultyItem, LevelTextsFollowTheLevelAndTheState) {
    // The plus is drawn at one and a half times the size passed in: 36 gives 54 for the active
    // text, 40 gives 60 for the inactive one.
    const LevelTexts plus = MakeLevelTexts("12", true, true, 36, 40);
    EXPECT_EQ(plus.active, " 12<sup><b><size=54>+</size></b></sup>");
    EXPECT_EQ(plus.inactive, " 12<sup><b><size=60>+</size></b></sup>");
    const LevelTexts disabled = MakeLevelTexts("12", true, false, 36, 40);
    // Blank texts alone do not set the empty flag.
    EXPECT_TRUE(disabled.active.empty() && disabled.inactive.empty() && !disabled.empty);
    // Non-numeric levels come back unchanged, without the leading space or the plus that "12" gets
    // from the same arguments.
    for (const char* odd : {"??", "50%"}) {
        const LevelTexts texts = MakeLevelTexts(odd, true, true, 36, 40);
        EXPECT_EQ(texts.active, odd);
        EXPECT_EQ(texts.inactive, odd);
    }
    EXPECT_TRUE(MakeLevelTexts("", false, true, 36, 40).empty);
}

TEST(DifficultyItem, ClickCyclesThreeLooksAndLeavesLocked) {
    DifficultyItemControl tab;
    tab.state = DifficultyItemControl::State::Selected;
    tab.Click();
    EXPECT_EQ(tab.state, DifficultyItemControl::State::Disabled);
    tab.state = DifficultyItemControl::State::Locked;
    tab.Click();
    EXPECT_EQ(tab.state, DifficultyItemControl::State::NotSelected);
}

TEST(Grades, ScoresBadgesAndTriggers) {
    struct Case {
        int score;
        int index;
    };
    // 1009000 is the lowest score for index 0, as one point less gives 1; negative scores share
    // index 10 with zero.
    for (const Case& c : {Case{1009000, 0}, Case{1008999, 1}, Case{1000000, 1}, Case{0, 10}, Case{-5, 10}}) {
        EXPECT_EQ(Grades::IndexOf(c.score), c.index) << c.score;
    }
    EXPECT_EQ(Grades::BadgeIndexFromFlag(7), 0);
    EXPECT_EQ(Grades::BadgeIndexFromFlag(5), 1);
    EXPECT_EQ(Grades::BadgeIndexFromFlag(4), 2);
    EXPECT_EQ(Grades::BadgeIndexFromFlag(0), 3);
    EXPECT_STREQ(Grades::AnimatorTrigger(6), "GradeAAPlus");
    EXPECT_STREQ(Grades::AnimatorTrigger(10), "GradeAA");
}

}  // namespace
}  // namespace zv::kit
