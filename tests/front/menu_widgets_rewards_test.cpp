// The chapter reward bar and the exploration reward window: faces and fills, the level-by-level animation, and the
// marks and scroll of the window, including a chapter without rewards, a falling animation and level 0.
#include "front/menu_widgets/exploration_reward.h"
#include "front/menu_widgets/reward_bar.h"
#include "front/menu_widgets/small_widgets.h"
#include "menu_widgets_fixture.h"

#include "content/catalogue/level_reward_meta.h"
#include "engine/widgets/image.h"
#include "content/catalogue/story_meta.h"

namespace zv::menu_testing {
namespace {

// Checks the chapter reward bar, the exploration reward window and the menu's progress label. Make
// turns the cost of each level into running totals, so costs of 100 and 200 give levels at 100 and
// 300 points. The bar tests hand such a chapter straight to the bar, while the window tests put
// points into the save and let the window work out the level. The window opens and closes through
// static calls, so its fixture closes it after each test.
Chapter Make(std::string key, std::vector<std::pair<int, EBossType>> levels) {
    Chapter chapter;
    chapter.key = std::move(key);
    int sum = 0;
    for (const auto& [required, boss] : levels) {
        RewardLevel level;
        level.requiredExplore = required;
        level.bossType = boss;
        level.rewardType = ERewardType::Track;
        sum += required;
        level.cumsumExplore = sum;
        chapter.rewardLevels.push_back(level);
    }
    return chapter;
}

class RewardBarTest : public ::testing::Test {
protected:
    void SetUp() override { bar = &BuildRewardBar(world.Canvas()); }
    std::string LevelText() const { return bar->level->Text(); }
    float Fill() const { return bar->barFill->fillAmount; }

    MenuWorld world;
    NewRewardBar* bar = nullptr;
};

TEST_F(RewardBarTest, FacesAndFillsFollowTheNextLevel) {
    const Chapter chapter = Make("c1", {{100, EBossType::None}, {200, EBossType::Killer}});
    bar->UpdateBar(chapter, 0, false);
    EXPECT_EQ(LevelText(), "Lv. <size=64>0</size>");
    EXPECT_FLOAT_EQ(Fill(), 0.0f);
    EXPECT_FALSE(bar->bossActive);
    bar->UpdateBar(chapter, 99, false);
    EXPECT_FLOAT_EQ(Fill(), 0.96f);  // held short of the level
    bar->UpdateBar(chapter, 99, true);
    // With the last argument true the fill is exact, 99 / 100; with false it stops at 0.96, so a
    // level that is nearly reached does not look full.
    EXPECT_FLOAT_EQ(Fill(), 0.99f);
    // Exactly at the level: reached, and the boss level ahead starts full and drains.
    bar->UpdateBar(chapter, 100, false);
    EXPECT_EQ(LevelText(), "Lv. <size=64>1</size>");
    EXPECT_TRUE(bar->bossActive);
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
    bar->UpdateBar(chapter, 299, false);
    // The bar of a boss level drains, and 199 of 200 points would leave 0.005. It is held at 0.04,
    // the mirror of the 0.96 limit.
    EXPECT_FLOAT_EQ(Fill(), 0.04f);
    bar->UpdateBar(chapter, 300, false);
    EXPECT_EQ(LevelText(), "Lv. <size=64>2</size>");
    EXPECT_FALSE(bar->bossActive);
    // Past the last level there is nothing left to fill, so the bar is full and the boss face is
    // gone.
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
    // The butterfly relic is always full at level 0.
    bar->UpdateBar(Make(NewRewardBar::kButterfly, {{100, EBossType::None}}), 50, false);
    EXPECT_EQ(LevelText(), "Lv. <size=64>0</size>");
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
}

TEST_F(RewardBarTest, ChapterWithoutRewardsShowsLevelZeroAndAFullBar) {
    const Chapter chapter = Make("c1", {{100, EBossType::None}});
    bar->UpdateBar(chapter, 10, false);
    // A normal chapter is drawn first so that there is an icon to keep. A chapter without levels
    // has no reward to show, so the earlier icon must remain.
    const ERewardType icon = bar->shownReward;
    bar->UpdateBar(Make("empty", {}), 500, false);
    EXPECT_EQ(LevelText(), "Lv. <size=64>0</size>");
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
    EXPECT_FALSE(bar->bossActive);
    EXPECT_EQ(bar->shownReward, icon);
}

// Going from 90 to 250 crosses the level at 100, which splits the run into two parts with the
// callbacks between them. Both callbacks receive 0, the index of the level crossed, although the
// label already says 1 when the second one runs.
TEST_F(RewardBarTest, AnimationRunsEachLevelAndItsCallbacksInTurn) {
    const Chapter chapter = Make("c1", {{100, EBossType::None}, {200, EBossType::None}});
    std::vector<std::string> events;
    NewRewardBar::LevelCallback before = [&](const Chapter&, int level) -> Routine {
        events.push_back("before " + std::to_string(level) + " at " + std::to_string(bar->barFill->fillAmount));
        co_return;
    };
    NewRewardBar::LevelCallback after = [&](const Chapter&, int level) -> Routine {
        events.push_back("after " + std::to_string(level) + " " + bar->level->Text());
        co_return;
    };
    RoutineHandle run = bar->StartRoutine(bar->AnimateBar(chapter, 90, 250, 0.9f, before, after, false));
    int frames = 0;
    // The limit of 600 frames makes an animation that never ends fail the test instead of hanging
    // it.
    while (run.Running() && frames < 600) {
        world.Frame(0.02);
        ++frames;
    }
    ASSERT_FALSE(run.Running());
    // The run-up reaches 99 unclamped; each part lasts its own 0.9 s.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], "before 0 at " + std::to_string(0.99f));
    EXPECT_EQ(events[1], "after 0 Lv. <size=64>1</size>");
    // Two parts of 0.9 s take 1.8 s, or 90 frames of 0.02 s; fewer would mean that the parts share
    // one duration.
    EXPECT_GE(frames, 90);
    EXPECT_FLOAT_EQ(Fill(), 0.75f);  // 150 of 200 into level 2
}

TEST_F(RewardBarTest, FallingAnimationDrawsTheEndAtOnceWithoutCallbacks) {
    const Chapter chapter = Make("c1", {{100, EBossType::None}, {200, EBossType::None}});
    int calls = 0;
    NewRewardBar::LevelCallback count = [&](const Chapter&, int) -> Routine {
        ++calls;
        co_return;
    };
    RoutineHandle run = bar->StartRoutine(bar->AnimateBar(chapter, 250, 50, 0.9f, count, count, false));
    // No frame has run yet, so the routine must finish during its start. The bar then shows 50 of
    // 100 points.
    EXPECT_FALSE(run.Running());
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(LevelText(), "Lv. <size=64>0</size>");
    EXPECT_FLOAT_EQ(Fill(), 0.5f);
}

class ExplorationWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<LevelRewardMeta::Item> items;
        // Level 2 appears twice to put two tracks in one cell, and the running number keeps their
        // names apart. The highest level, 30, sets the length of the list.
        for (int level : {2, 2, 5, 9, 30}) items.push_back({level, "s/track" + std::to_string(level) + "-" + std::to_string(items.size())});
        meta = std::make_unique<LevelRewardMeta>(std::move(items));
        meta->Start();
        world.chapters.cumsums["c1"] = {};
        // The chapter has 40 levels of 10 points each, so a player can climb past the last reward.
        for (int i = 1; i <= 40; ++i) world.chapters.cumsums["c1"].push_back(i * 10);
        window = &BuildExplorationReward(world.Canvas(), world.save, false);
        world.Frame();
    }
    // Activation is static and would carry over to the next test. The 30 frames let the closing
    // animation finish while the window still exists.
    void TearDown() override {
        GlobalExplorationReward::Disable();
        world.Frames(30);
    }
    // The points have to be saved before Enable, because the marks are set when the list is built
    // on opening.
    void OpenAtLevel(int level) {
        world.Explore("c1", level * 10);
        GlobalExplorationReward::Enable();
        world.Frames(30);
        ASSERT_TRUE(window->listBuilt);
    }
    // Levels count from 1 and the list from 0, so a level below 1 must not be passed.
    const GlobalExplorationReward::Cell& Level(int level) const { return window->levelList[size_t(level - 1)]; }

    MenuWorld world;
    std::unique_ptr<LevelRewardMeta> meta;
    GlobalExplorationReward* window = nullptr;
};

TEST_F(ExplorationWindowTest, MarksReachedNextAndFutureLevelsAndScrollsToThePlayer) {
    OpenAtLevel(5);
    EXPECT_FLOAT_EQ(GlobalExplorationReward::EnablePercent, 1.0f);
    ASSERT_EQ(window->levelList.size(), 30u);
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(Level(i).frame, GlobalExplorationReward::Frame::Got) << i;
    EXPECT_EQ(Level(6).frame, GlobalExplorationReward::Frame::Next);
    EXPECT_TRUE(Level(6).nextMark);
    EXPECT_TRUE(Level(5).currentMark);
    for (int i = 7; i <= 30; ++i) EXPECT_EQ(Level(i).frame, GlobalExplorationReward::Frame::Future) << i;
    // Rewards of the same level share a cell, and a level without any still gets an empty one.
    EXPECT_EQ(Level(2).tracks.size(), 2u);
    EXPECT_TRUE(Level(3).tracks.empty());
    EXPECT_FLOAT_EQ(window->scrollPosition, 3.0f / 25.0f);
    // Closing clears the cells; a closed window ignores Disable and an open one ignores Enable.
    GlobalExplorationReward::Enable();
    GlobalExplorationReward::Disable();
    world.Frames(30);
    EXPECT_FALSE(GlobalExplorationReward::IsActivated);
    EXPECT_FALSE(window->listBuilt);
}

TEST_F(ExplorationWindowTest, AtLevelZeroLevelOneIsNextAndNoCurrentMarkIsShown) {
    OpenAtLevel(0);
    EXPECT_EQ(Level(1).frame, GlobalExplorationReward::Frame::Next);
    EXPECT_TRUE(Level(1).nextMark);
    // Level 0 has no cell of its own, so no cell can carry the mark of the current level.
    for (const auto& cell : window->levelList) EXPECT_FALSE(cell.currentMark) << cell.level;
    EXPECT_FLOAT_EQ(window->scrollPosition, 0.0f);
}

TEST_F(ExplorationWindowTest, AtTheTopEveryLevelIsReachedAndNothingIsMarked) {
    // Level 35 lies beyond the last cell, so neither a current nor a next mark has a place, and
    // the scroll stops at its end.
    OpenAtLevel(35);
    for (const auto& cell : window->levelList) {
        EXPECT_EQ(cell.frame, GlobalExplorationReward::Frame::Got);
        EXPECT_FALSE(cell.currentMark || cell.nextMark);
    }
    EXPECT_FLOAT_EQ(window->scrollPosition, 1.0f);
}

// The label takes its text when it starts. The first one finds nothing viewed and keeps its
// authored text; the second is built after the views and shows "1-3". Section 1-2 is unlocked last
// but not viewed, so unlocking must not count.
TEST(SmallWidgets, ProgressLabelEndsOnTheLastViewedSection) {
    MenuWorld world;
    Chapter one;
    one.key = "m1";
    for (const char* key : {"1-1", "1-2", "1-3"}) one.map.push_back(POI{.section = StorySection{.key = key}});
    StoryMeta meta({one}, {}, false);
    StoryUnlockStorage unlocks(world.save);
    MenuProgressReport& label = BuildProgressReport(world.Canvas(), world.save, &meta);
    label.storyText->SetText("authored");
    world.Frame();
    EXPECT_EQ(label.storyText->Text(), "authored");
    unlocks.View("1-1");
    unlocks.View("1-3");
    unlocks.Unlock("1-2");
    MenuProgressReport& second = BuildProgressReport(world.Canvas(), world.save, &meta);
    world.Frame();
    EXPECT_EQ(second.storyText->Text(), "1-3");
    EXPECT_EQ(MissionManager::Mission{.key = "first"}.DisplayName([](const std::string& k) { return "<" + k + ">"; }),
              "<mission_name_first>");
    EXPECT_THROW((void)MyRateMyAppController{}.CanShowPrompt(), MyRateMyAppController::NotImplemented);
}

}  // namespace
}  // namespace zv::menu_testing
