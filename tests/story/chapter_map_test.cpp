/*
 * Runs the chapter map and the chapter selector as components in a widget world and advances them
 * frame by frame. Tests prepare the save first, then create the component and let frames pass,
 * because rewards, stories and page flights play out over time. The fixture's road records the
 * skins, tracks and scene visits that the assertions look at. Some state is static, such as
 * RewardBarMemory, StoryHandOver and ChapterSelection, so tests set it beforehand or put it back
 * afterwards.
 */
#include "story/chapters/chapter_map.h"

#include "core/save/story_storages.h"
#include "core/save/unlock_storages.h"
#include "engine/scene/object.h"
#include "engine/widgets_fixture.h"
#include "progress/reward_reconciliation.h"
#include "story/chapters/chapter_rules.h"
#include "story/chapters/chapter_select.h"
#include "story/player/story_hand_over.h"
#include "story/road_fixture.h"

#include <gtest/gtest.h>

namespace zv::story {
namespace {

class ChapterMapTest : public ::testing::Test, protected testing_support::CatalogueFixture {
protected:
    // Builds a map for one chapter. The world owns the component, so the reference is good only as
    // long as the world lives. The save, road and rewards are attached after creation, so no frame
    // may run before this returns.
    StoryChapterMap& Map(const char* chapter) {
        info.selectedChapter = chapter;
        Object& object = world.canvas->AddChild("Map");
        StoryChapterMap& map = object.AddComponent<StoryChapterMap>();
        map.save = &save;
        map.road = &road;
        map.rewards = &rewards;
        return map;
    }
    zv::testing_support::WidgetWorld world;
    CheckRewardInvariance rewards{{&save, nullptr, nullptr}};
};

TEST_F(ChapterMapTest, AFirstOpeningShowsTheBarAtOnceAndStartsTheGuideOnce) {
    StoryUnlockStorage(save).Unlock("0-1");
    StoryExplorationStorage(save).UpsertExplore("prelude", 700);
    TrackUnlockStorage(save).Unlock("s/firstlight", 1);  // the level's track is already there
    // With the skins and the track already unlocked, the exploration of 700 has nothing left to
    // grant, which is why both road lists must stay empty.
    for (const std::string& skin : ContentSkins()) SkinUnlockStorage(save).Unlock(skin);
    // An empty memory stands for a first opening: there is no earlier value for the bar to start
    // from.
    RewardBarMemory::oldExploration.reset();
    StoryChapterMap& map = Map("prelude");
    int guides = 0;
    // The guide keeps reporting itself unread, so when the routine runs a second time only the
    // map's own bookkeeping can hold the count at 1.
    map.guideRead = [] { return false; };
    map.startGuide = [&] { ++guides; };
    world.Frames(30);
    EXPECT_FLOAT_EQ(map.BarExploration(), 700.0f);
    EXPECT_TRUE(road.tracks.empty());
    EXPECT_TRUE(road.skins.empty());
    EXPECT_EQ(guides, 1);
    map.StartRoutine(map.RewardBarRoutine());
    world.Frames(30);
    EXPECT_EQ(guides, 1);
}

TEST_F(ChapterMapTest, ASkinGrantedWithItsCharactersFirstSkinSaysSo) {
    for (const std::string& skin : ContentSkins()) {
        // rfind with position 0 tests for the prefix, so only the skins under corian/ stay locked
        // and can be granted.
        if (skin.rfind("corian/", 0) != 0) SkinUnlockStorage(save).Unlock(skin);
    }
    StoryUnlockStorage(save).Unlock("1-1");
    StoryExplorationStorage(save).UpsertExplore("chapter1", 1600);  // the skin level of chapter one
    StoryChapterMap& map = Map("chapter1");
    world.Frames(200);
    ASSERT_FALSE(road.skins.empty());
    // A missing skin would give an index equal to the size, and the assertion below stops the test
    // before skinFirst is read with it. skinFirst runs parallel to skins.
    const auto at = std::find(road.skins.begin(), road.skins.end(), "corian/default") - road.skins.begin();
    ASSERT_LT(at, static_cast<long>(road.skins.size()));
    EXPECT_TRUE(road.skinFirst[at]);
    EXPECT_TRUE(SkinUnlockStorage(save).IsUnlocked("corian/default"));
    (void)map;
}

TEST_F(ChapterMapTest, ExplorationThatEarnedTheStaticSectionPlaysItsStoryFirst) {
    for (const std::string& skin : ContentSkins()) SkinUnlockStorage(save).Unlock(skin);
    StoryUnlockStorage(save).Unlock("2-1");
    StoryExplorationStorage(save).UpsertExplore("chapter2", 200);
    Map("chapter2");
    world.Frames(30);
    // The whole list is compared, so the story must be the only scene visited.
    EXPECT_EQ(road.visits, std::vector<std::string>{"Scenes/Story"});
    EXPECT_EQ(StoryHandOver::StoryIndex, "2-5");
    EXPECT_EQ(StoryHandOver::hijack, std::optional<std::string>("Scenes/NWAD"));
    EXPECT_FALSE(StoryUnlockStorage(save).IsUnlocked("2-5"));  // nothing is committed on the way
    // The hand-over is static and would otherwise reach the next test.
    StoryHandOver::hijack.reset();
}

}  // namespace
}  // namespace zv::story

namespace zv::story {
namespace {

// Leaves the remembered chapter to the test, which must set it before building the selector.
class ChapterSelectTest : public ::testing::Test, protected testing_support::CatalogueFixture {
protected:
    StoryChapterSelector& Selector() {
        Object& object = world.canvas->AddChild("Selector");
        StoryChapterSelector& selector = object.AddComponent<StoryChapterSelector>();
        selector.save = &save;
        selector.road = &road;
        // The entries are made by hand once save and road are attached; the frame after that lets
        // the strip take them in.
        selector.MakeEntries();
        world.Frame();
        return selector;
    }
    zv::testing_support::WidgetWorld world;
};

TEST_F(ChapterSelectTest, PagesFlyByButtonAndSwipeAndStopAtTheEnds) {
    ChapterSelection::InitStoryChapterKey = "chapter1";
    StoryChapterSelector& selector = Selector();
    ASSERT_EQ(selector.Entries().size(), 3u);
    EXPECT_EQ(selector.CurrentIndex(), 1);  // the remembered chapter
    selector.PressRightButton();
    // The flight takes several frames, so the index is read only after it has had time to settle.
    world.Frames(40);
    EXPECT_EQ(selector.CurrentIndex(), 2);
    selector.PressRightButton();  // past the last entry: refused
    world.Frames(40);
    EXPECT_EQ(selector.CurrentIndex(), 2);
    selector.Drag(120);  // a short swipe springs back
    selector.EndDrag();
    world.Frames(40);
    EXPECT_EQ(selector.CurrentIndex(), 2);
    // A positive drag goes towards lower indices, here from 2 to 1; at 120 the same gesture was
    // too short to turn the page.
    selector.Drag(600);  // a long one turns the page
    selector.EndDrag();
    world.Frames(40);
    EXPECT_EQ(selector.CurrentIndex(), 1);
    // Unlike the button, which refuses to pass the end, FlyTo accepts the number and lands on the
    // last index, 2.
    selector.FlyTo(99);  // the strip clamps a long jump
    world.Frames(40);
    EXPECT_EQ(selector.CurrentIndex(), 2);
    ChapterSelection::InitStoryChapterKey = "prelude";
}

}  // namespace
}  // namespace zv::story
