/*
 * Checks the rules behind the chapter map: what a tile shows, what a tap on a track leads to, and
 * how a track purchase is stored. BuildTiles and DecideTrackTap read the save and return plain
 * results, so the tests change the save through its storages and ask again after each step.
 * PurchaseTrack works in two uploads, first the unlock and then the charge, which the tests answer
 * one at a time through the recording road.
 */
#include "story/chapters/map_rules.h"

#include "core/save/dict_storage.h"
#include "core/save/story_storages.h"
#include "core/save/unlock_storages.h"
#include "story/road_fixture.h"

#include <gtest/gtest.h>

namespace zv::story {
namespace {

using Kind = TrackTap::Kind;

class MapRulesTest : public ::testing::Test, protected testing_support::CatalogueFixture {
protected:
    // The section key is fixed and names no real section of the tests, so the outcome varies with
    // the track address and the save alone.
    TrackTap Tap(const std::string& address) {
        StorySection section;
        section.key = "9-9";
        section.songAddr = address;
        return DecideTrackTap(section, save, road);
    }
    // The storages are built on the save of the base fixture, which is constructed before these
    // members.
    StoryUnlockStorage story{save};
    DictStorage dict{save};
    TrackUnlockStorage tracks{save};
};

TEST_F(MapRulesTest, TilesShowTheirStoryAndTrackMarks) {
    story.Unlock("0-1");
    tracks.Unlock("s/firstlight", 1);
    const std::vector<TileState> tiles = BuildTiles(StoryMeta::GetMainChapter("prelude"), save, 0);
    ASSERT_EQ(tiles.size(), 3u);
    EXPECT_TRUE(tiles[0].storyUnlocked);
    EXPECT_TRUE(tiles[0].storyNew);
    EXPECT_TRUE(tiles[0].songUnlocked);
    EXPECT_EQ(tiles[1].coverAlpha, 0.5f);
    EXPECT_EQ(tiles[1].price, std::optional<int>(120));
    // The boss point looks like one, and its locked section glitches the track before it.
    EXPECT_TRUE(tiles[2].boss);
    EXPECT_EQ(tiles[2].titleColour, 0xFFFFFFu);
    EXPECT_TRUE(tiles[1].songGlitch);
    // Viewing the story clears its new mark. The tiles above are a snapshot, so they have to be
    // built again to show it.
    story.View("0-1");
    EXPECT_FALSE(BuildTiles(StoryMeta::GetMainChapter("prelude"), save, 0)[0].storyNew);
}

TEST_F(MapRulesTest, AfterglowSectionsHideUntilOpenAndTheirTrackUntilRead) {
    Chapter chapter;
    chapter.key = "chapter4";
    // The section passes through three states: locked it is hidden, unlocked it shows without its
    // song, and read it shows the song as well.
    chapter.map = {{.section = {.key = "4-S1", .songAddr = "s/firstlight"}}};
    EXPECT_FALSE(BuildTiles(chapter, save, 0)[0].shown);
    story.Unlock("4-S1");
    EXPECT_TRUE(BuildTiles(chapter, save, 0)[0].shown);
    EXPECT_FALSE(BuildTiles(chapter, save, 0)[0].songRegion);
    story.View("4-S1");
    EXPECT_TRUE(BuildTiles(chapter, save, 0)[0].songRegion);
}

TEST_F(MapRulesTest, TheButterflyMapShowsSongsOnlyAfterTheChallenge) {
    Chapter chapter;
    chapter.key = "relic_butterfly";
    chapter.unlockChapterRequirementType = static_cast<UnlockChapterRequirementType>(5);
    chapter.map = {{.section = {.key = "P-0", .songAddr = "s/pupa"}}, {.section = {.key = "P-1"}}};
    story.Unlock("P-0");
    auto tiles = BuildTiles(chapter, save, 0);
    EXPECT_TRUE(tiles[0].shown);
    EXPECT_FALSE(tiles[1].shown);
    EXPECT_FALSE(tiles[0].songRegion);
    EXPECT_EQ(tiles[0].titleColour, 0x0083BCu);
    // The same save gives a song region once the last argument is 2, so that argument decides
    // here, not the unlocks.
    EXPECT_TRUE(BuildTiles(chapter, save, 2)[0].songRegion);
}

TEST_F(MapRulesTest, SpecialTracksLeadToTheirScenesOnceTheirStoryIsRead) {
    EXPECT_EQ(Tap("s/nwad").kind, Kind::Mystery);
    story.View("2-5");
    EXPECT_EQ(Tap("s/nwad").scene, "Scenes/NWAD");
    // Before this entry the tap leads to the scene; once the progress is stored it opens the
    // ordinary song panel.
    dict.UpsertNWADProgress(0, 0);
    EXPECT_EQ(Tap("s/nwad").kind, Kind::SongPanel);
    EXPECT_EQ(Tap("s/zorvanelanoche").kind, Kind::Mystery);
    story.View("4-S4");
    EXPECT_EQ(Tap("s/zorvanelanoche").kind, Kind::Nothing);  // read but still locked: nothing at all
    story.View("4-S3");
    EXPECT_EQ(Tap("s/zavarozize").scene, "Scenes/Zavarozize");
}

TEST_F(MapRulesTest, TheObservatoryListsItsConditions) {
    story.View("4-6");
    // A stored value of -2 leaves the box empty and 0 ticks it. Condition 3 has no entry yet, so
    // it is unticked too and keeps the text key without the _unlock ending.
    dict.UpsertObsConditions(1, -2);
    dict.UpsertObsConditions(2, 0);
    TrackTap tap = Tap("s/observatory");
    EXPECT_EQ(tap.kind, Kind::Notice);
    EXPECT_EQ(tap.body, "[dialog_body_observatory_1_unlock]☐{1}{2}{3}\n"
                        "[dialog_body_observatory_2_unlock]☑{1}{2}{3}\n"
                        "[dialog_body_observatory_3]☐{1}{2}{3}\n");
    // With all three conditions at 0 the notice is still shown, but now it leads on to the scene.
    dict.UpsertObsConditions(1, 0);
    dict.UpsertObsConditions(3, 0);
    tap = Tap("s/observatory");
    EXPECT_EQ(tap.kind, Kind::NoticeThenGo);
    EXPECT_EQ(tap.scene, "Scenes/Observatory");
    // Once a progress is stored, even -1, the tap goes straight to the scene without the notice.
    dict.UpsertObsProgress(-1);
    EXPECT_EQ(Tap("s/observatory").kind, Kind::GoTo);
}

TEST_F(MapRulesTest, ALockedStoryTrackIsOfferedForItsPrice) {
    dict.SetDataParticle(120);
    TrackTap tap = Tap("s/paperorbit");
    EXPECT_EQ(tap.kind, Kind::OfferPurchase);
    EXPECT_EQ(tap.price, 120);
    // Exactly the price is enough, and one particle less is not.
    dict.SetDataParticle(119);
    EXPECT_EQ(Tap("s/paperorbit").kind, Kind::NotEnough);
    EXPECT_EQ(Tap("s/firstlight").kind, Kind::PurchaseInfo);  // no price: only how to get it
    tracks.Unlock("s/paperorbit", 1);
    // The balance is still 119 here, so an unlocked track has to be recognised before the price is
    // looked at.
    EXPECT_EQ(Tap("s/paperorbit").kind, Kind::SongPanel);
}

TEST_F(MapRulesTest, APurchaseIsAnnouncedOnlyWhenItsChargeIsStored) {
    int animations = 0;
    PurchaseTrack("s/paperorbit", 120, save, road, [&] { ++animations; });
    road.Answer(false);  // the first upload fails: nothing changes
    EXPECT_EQ(tracks.GetMask("s/paperorbit"), 0);
    // No charge may be waiting after a failed unlock, or the player would pay for nothing.
    EXPECT_TRUE(road.uploads.empty());

    PurchaseTrack("s/paperorbit", 120, save, road, [&] { ++animations; });
    road.Answer(true);
    // The unlock is in the save before the charge is answered, as mask 3, the two lowest bits.
    EXPECT_EQ(tracks.GetMask("s/paperorbit"), 3);
    const auto charge = road.Answer(false);  // the charge is refused: the unlock goes with it
    EXPECT_EQ(charge.dp, -120);
    EXPECT_TRUE(charge.secondStash);
    EXPECT_EQ(tracks.GetMask("s/paperorbit"), 0);
    // Neither the track notice nor the animation may come before the charge is stored.
    EXPECT_TRUE(road.tracks.empty());
    EXPECT_EQ(animations, 0);

    PurchaseTrack("s/paperorbit", 120, save, road, [&] { ++animations; });
    road.Answer(true);
    road.Answer(true);
    EXPECT_EQ(tracks.GetMask("s/paperorbit"), 3);
    EXPECT_EQ(road.tracks, std::vector<std::string>{"s/paperorbit"});
    EXPECT_EQ(animations, 1);
}

}  // namespace
}  // namespace zv::story
