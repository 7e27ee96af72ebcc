/*
 * Checks the chapter rules without any widgets: reading the catalogue, opening and entering
 * chapters, completion counts and the step to a neighbour. The rules work from the unlock and
 * exploration storages of one save, so a test changes an entry there and asks again. Entering a
 * chapter also writes to the selection info, the hand-over, the preferences and the road's visits,
 * and these are checked together.
 */
#include "story/chapters/chapter_rules.h"

#include "core/save/story_storages.h"
#include "core/save/unlock_storages.h"
#include "engine/platform/preferences.h"
#include "story/chapters/map_rules.h"
#include "story/player/story_hand_over.h"
#include "story/road_fixture.h"

#include <gtest/gtest.h>

namespace zv::story {
namespace {

class ChapterRulesTest : public ::testing::Test, protected testing_support::CatalogueFixture {};

TEST_F(ChapterRulesTest, TheCatalogueRecordReadsWithItsDerivedFields) {
    const Chapter& prelude = StoryMeta::GetMainChapter("prelude");
    ASSERT_EQ(prelude.rewardLevels.size(), 4u);
    // cumsumExplore is a running total, so the last of the four levels holds the exploration
    // needed for the whole chapter.
    EXPECT_EQ(prelude.rewardLevels[3].cumsumExplore, 3500);
    EXPECT_EQ(prelude.rewardLevels[2].poiKey, "0-2");
    EXPECT_EQ(prelude.rewardLevels[3].bossType, EBossType::Killer);
    EXPECT_EQ(StoryMeta::GetMainChapter("chapter1").unlockChapterRequirementType,
              UnlockChapterRequirementType::CompletePreviousChapter);
    // Four kinds of bad input: a top level that is not an object, a chapter without a key, an
    // unknown boss type and text that is not JSON. They must come back as an error text in the
    // variant.
    for (const char* bad : {"[]", "{\"mainChapters\": [{\"name\": \"no key\"}]}", "{\"mainChapters\": [{\"key\": \"a\","
                            " \"map\": [{\"bossType\": \"Dragon\"}]}]}", "not json"}) {
        EXPECT_TRUE(std::holds_alternative<std::string>(ReadStoryCatalogue(bad, false))) << bad;
    }
}

TEST_F(ChapterRulesTest, AChapterOpensWithAnySectionAndTheButterflyWithItsTrack) {
    EXPECT_FALSE(IsChapterUnlocked("chapter1", save));
    // Section 1-1 is still locked, so the chapter does not depend on its first section.
    StoryUnlockStorage(save).Unlock("1-2");
    EXPECT_TRUE(IsChapterUnlocked("chapter1", save));
    EXPECT_EQ(UnlockWayString(StoryMeta::GetMainChapter("chapter1"), road), "[unlock_after_read_story]0-3{1}{2}{3}");
    EXPECT_EQ(UnlockWayString(StoryMeta::GetMainChapter("prelude"), road), "");
}

TEST_F(ChapterRulesTest, EnteringGoesToTheFirstStoryUntilALevelIsReached) {
    Preferences preferences;
    EXPECT_FALSE(EnterChapter("prelude", save, &preferences, road));  // closed: nothing happens
    EXPECT_TRUE(road.visits.empty());
    StoryUnlockStorage(save).Unlock("0-1");
    // A leftover value from another visit; entering must clear it, or the reward bar would start
    // from a stale number.
    RewardBarMemory::oldExploration = 77;
    EXPECT_TRUE(EnterChapter("prelude", save, &preferences, road));
    EXPECT_EQ(road.visits.back(), "Scenes/Story");
    EXPECT_EQ(StoryHandOver::StoryIndex, "0-1");
    EXPECT_EQ(info.selectedSection, std::optional<std::string>("0-1"));
    EXPECT_FALSE(RewardBarMemory::oldExploration);
    EXPECT_EQ(preferences.GetString(kLastChapterPreference), "prelude");
    // Reaching a level changes the destination from the story scene to the chapter map, though the
    // same section is unlocked as before.
    StoryExplorationStorage(save).UpsertExplore("prelude", 500);  // one level reached
    EXPECT_TRUE(EnterChapter("prelude", save, &preferences, road));
    EXPECT_EQ(road.visits.back(), "Scenes/StoryChapter");
    EXPECT_EQ(info.SelectedChapter(), std::optional<std::string>("prelude"));
}

TEST_F(ChapterRulesTest, CompletionAndItsPercentage) {
    StoryUnlockStorage(save).Unlock("0-1");
    // A section of another chapter, unlocked to show that storyCount takes in only the prelude's
    // own and stays at 1.
    StoryUnlockStorage(save).Unlock("1-1");
    TrackUnlockStorage(save).Unlock("s/firstlight", 1);
    StoryExplorationStorage(save).UpsertExplore("prelude", 2005);
    const CompleteInfo info = CompletionOf(StoryMeta::GetMainChapter("prelude"), false, save);
    EXPECT_EQ(info.storyCount, 1);
    EXPECT_EQ(info.storyTotalCount, 3);
    EXPECT_EQ(info.trackCount, 1);
    EXPECT_EQ(info.trackTotalCount, 9);
    EXPECT_EQ(info.completeExp, 3500);  // the last section-or-skin level
    // 2005 / 3500 is 57.28..., shown as 57.3 with the whole part set larger. The next line gives
    // 114.28..., so the percentage is not capped at 100.
    EXPECT_EQ(PercentText(2005, 3500), "<size=75>57</size>.3%");
    EXPECT_EQ(PercentText(4000, 3500), "<size=75>114</size>.3%");
}

TEST_F(ChapterRulesTest, TheNeighbourIsTheNextMainChapterWithItsFirstSectionOpen) {
    const Chapter& prelude = StoryMeta::GetMainChapter("prelude");
    EXPECT_EQ(NeighbourMainChapter(prelude, +1, save), nullptr);
    StoryUnlockStorage(save).Unlock("1-1");
    // Comparing addresses works because the function returns the catalogue's own record, not a
    // copy.
    EXPECT_EQ(NeighbourMainChapter(prelude, +1, save), &StoryMeta::GetMainChapter("chapter1"));
    EXPECT_EQ(NeighbourMainChapter(StoryMeta::GetMainChapter("chapter1"), +1, save), nullptr);
    // The jump goes through the selection scene, which enters the chapter at once.
    Preferences preferences;
    info.selectedChapter = "prelude";
    // Cleared first, so that finding it true afterwards proves the jump has set it.
    ChapterSelection::AutoEnterStoryChapter = false;
    EXPECT_TRUE(GoToNeighbourMainChapter(+1, save, &preferences, road));
    EXPECT_TRUE(ChapterSelection::AutoEnterStoryChapter);
    EXPECT_EQ(preferences.GetString(kLastChapterPreference), "chapter1");
    EXPECT_EQ(road.visits.back(), "Scenes/StoryChapterSelect");
    info.selectedChapter = "chapter1";
    // No section of the following chapter is unlocked, so the call must report false.
    EXPECT_FALSE(GoToNeighbourMainChapter(+1, save, &preferences, road));  // the last open one: nothing
    ChapterSelection::AutoEnterStoryChapter = false;
}

}  // namespace
}  // namespace zv::story
