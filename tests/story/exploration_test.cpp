/*
 * Drives the hold-to-explore control of a chapter with simulated frames and checks what it would
 * spend, then checks the two uploads that store a spend. In the control's tests the purchase
 * callback only records its arguments, so a test sees the new exploration total and the navidata
 * cost without a save, and decides itself whether the spend fails. The last test calls
 * PurchaseExplore directly and answers its uploads by hand.
 */
#include "story/chapters/exploration.h"

#include "core/save/story_storages.h"
#include "story/road_fixture.h"

#include <gtest/gtest.h>

namespace zv::story {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Preprocess runs before the chapter is returned, so a test gets a ladder whose levels have
// already been worked through.
Chapter Ladder(std::vector<RewardLevel> levels) {
    Chapter chapter;
    chapter.key = "ladder";
    chapter.rewardLevels = std::move(levels);
    StoryMeta::Preprocess(chapter, nullptr);
    return chapter;
}

// explore is the new total and navi the amount paid for it. They are equal only when the play
// starts from 0.
struct Spend {
    int explore, navi;
    std::function<void()> failed;
};

class ExplorationTest : public ::testing::Test {
protected:
    void Wire(ExploreProgress& progress) {
        // The failure callback is stored, not called, which lets a test pick the moment the save
        // fails. The lambda writes to the fixture, which outlives the progress local to a test
        // body.
        progress.purchase = [this](const std::string&, int explore, int navi, std::function<void()> failed) {
            spends.push_back({explore, navi, std::move(failed)});
        };
    }
    // Holds for `seconds`, frame by frame.
    static void Hold(ExploreProgress& progress, float seconds) {
        // There is no release here: the caller ends the hold, or checks that the control ended it.
        progress.HoldDown();
        for (float t = 0; t < seconds; t += kFrame) progress.Update(kFrame);
    }
    std::vector<Spend> spends;
    Chapter plain = Ladder({{.requiredExplore = 5000}, {.requiredExplore = 5000}});
};

TEST_F(ExplorationTest, ATapShorterThanTheFillSpendsNothing) {
    ExploreProgress progress(plain, 0, 3000);
    Wire(progress);
    Hold(progress, 0.9f);
    progress.HoldRelease();
    EXPECT_TRUE(spends.empty());
    EXPECT_EQ(progress.CurrentExplore(), 0);
}

TEST_F(ExplorationTest, TheFlowGrowsWithTheHoldAndOnlyTheReleaseCommits) {
    ExploreProgress progress(plain, 0, 3000);
    Wire(progress);
    // The extra half frame puts the loop's limit between two steps. The update at t = 2.0 then
    // runs whichever way the summed float has rounded, which makes 121 updates.
    Hold(progress, 2.0f + kFrame / 2);
    EXPECT_NEAR(progress.Reduction(), 50, 2);
    // The navidata left already shows the running flow, though nothing has been spent yet.
    EXPECT_EQ(progress.LeftNavidata(), 3000 - progress.Reduction());
    EXPECT_TRUE(spends.empty());
    const int shown = progress.CurrentExplore();
    progress.HoldRelease();
    ASSERT_EQ(spends.size(), 1u);
    EXPECT_EQ(spends[0].explore, shown);
    EXPECT_EQ(spends[0].navi, shown);
    EXPECT_FALSE(progress.Holding());
}

TEST_F(ExplorationTest, RunningOutOfNavidataCommitsAndEndsTheHold) {
    ExploreProgress progress(plain, 0, 30);
    Wire(progress);
    // A two second hold moves about 50, so 30 run out before the three seconds end. The updates
    // after that must not add a second spend.
    Hold(progress, 3.0f);
    ASSERT_EQ(spends.size(), 1u);
    EXPECT_EQ(spends[0].navi, 30);
    EXPECT_FALSE(progress.Holding());
    EXPECT_EQ(progress.LeftNavidata(), 0);
    progress.HoldDown();  // nothing left: the press only flashes
    EXPECT_EQ(progress.Colour(), HoldColour::Refused);
    EXPECT_FALSE(progress.Holding());
}

TEST_F(ExplorationTest, TheEndOfTheLadderCutsTheSpend) {
    // The two levels of 5000 end at 10000, so a start at 9990 leaves room for 10 although 3000
    // navidata are there.
    ExploreProgress progress(plain, 9990, 3000);
    Wire(progress);
    Hold(progress, 3.0f);
    ASSERT_EQ(spends.size(), 1u);
    EXPECT_EQ(spends[0].explore, 10000);
    EXPECT_EQ(spends[0].navi, 10);
}

TEST_F(ExplorationTest, TheBossGateStopsAtItsStartEvenInTheFrameThatCrossesIt) {
    // The boss level spans 1000 to 2000; a long frame jumps from below its start to far beyond it.
    Chapter withBoss = Ladder({{.requiredExplore = 1000}, {.requiredExplore = 1000, .rewardType = ERewardType::StorySection}});
    withBoss.rewardLevels[1].bossType = EBossType::Killer;
    ExploreProgress progress(withBoss, 990, 100000);
    Wire(progress);
    progress.HoldDown();
    progress.Update(1.0f);
    // Uncut, 990 + 450 would give 1440, well inside the boss level. The total has to be held at
    // 1000 before the release can commit it.
    progress.Update(4.0f);  // 450 navidata at once
    progress.HoldRelease();  // released in that same frame
    ASSERT_EQ(spends.size(), 1u);
    EXPECT_EQ(spends[0].explore, 1000);
    EXPECT_EQ(progress.CurrentExplore(), 1000);
    EXPECT_EQ(progress.Colour(), HoldColour::Boss);
}

TEST_F(ExplorationTest, AFailedSaveTakesItsSpendBack) {
    ExploreProgress progress(plain, 100, 3000);
    Wire(progress);
    Hold(progress, 2.0f);
    progress.HoldRelease();
    ASSERT_EQ(spends.size(), 1u);
    const int first = spends[0].navi;
    spends[0].failed();
    EXPECT_EQ(progress.BaseExplore(), 100);
    EXPECT_EQ(progress.LeftNavidata(), 3000);
    Hold(progress, 2.0f);
    progress.HoldRelease();
    ASSERT_EQ(spends.size(), 2u);
    // Had the first spend stayed in the base, this total would be larger by that spend.
    EXPECT_EQ(spends[1].explore, 100 + spends[1].navi);  // the lost spend is not in it
    (void)first;
}

TEST_F(ExplorationTest, TheWindowFollowsTheExploration) {
    EXPECT_EQ(ExploreProgress(plain, 0, 0).Bound(), (std::pair{0, 6000}));
    // The window is 6000 wide in both cases. At 10000 its lower edge lies 3300 below the
    // exploration, while at 0 it stays at 0.
    EXPECT_EQ(ExploreProgress(plain, 10000, 0).Bound(), (std::pair{6700, 12700}));
}

TEST_F(ExplorationTest, TheSaveOfASpendStoresOnlyWhatBothUploadsCarried) {
    testing_support::RecordingRoad road;
    SaveState save;
    int failures = 0;
    PurchaseExplore("ladder", 700, 200, save, road, [&] { ++failures; });
    road.Answer(false);
    EXPECT_EQ(StoryExplorationStorage(save).QueryExplore("ladder"), 0);
    EXPECT_EQ(failures, 1);
    PurchaseExplore("ladder", 700, 200, save, road, [&] { ++failures; });
    road.Answer(true);
    EXPECT_EQ(StoryExplorationStorage(save).QueryExplore("ladder"), 700);
    // The total of 700 is stored after the first upload, and the refused navidata charge puts it
    // back to 0.
    const auto second = road.Answer(false);
    EXPECT_EQ(second.navi, -200);
    EXPECT_EQ(StoryExplorationStorage(save).QueryExplore("ladder"), 0);
    EXPECT_EQ(failures, 2);
    PurchaseExplore("ladder", 700, 200, save, road, [&] { ++failures; });
    road.Answer(true);
    road.Answer(true);
    EXPECT_EQ(StoryExplorationStorage(save).QueryExplore("ladder"), 700);
    EXPECT_EQ(failures, 2);
}

}  // namespace
}  // namespace zv::story
