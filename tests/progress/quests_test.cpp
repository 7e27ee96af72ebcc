/*
 * Runs plays through the reward step, and a save through the reconciliation check, then reads
 * quest progress, unlock masks and queued rewards back. The quest tests build a small catalogue,
 * describe a play and let the reward step write to the shared save, where storage objects over
 * that same save show the outcome. The reconciliation tests first collect the actions a save needs
 * and then commit them. Queued rewards and some flags live in globals that outlast a single play,
 * so tests clear them where an earlier value would blur the result.
 */
#include <gtest/gtest.h>

#include "content/catalogue/level_reward_meta.h"
#include "content/catalogue/song_meta.h"
#include "content/catalogue/story_meta.h"
#include "core/handover/global_static_info.h"
#include "core/save/storage_service.h"
#include "progress/progress_fakes.h"
#include "progress/reward_reconciliation.h"
#include "progress/reward_step.h"
#include "progress/style_unlocker.h"

namespace zv {
namespace {

using D = EDifficulty;

// The shipped quest tracks and one ordinary track, with no story: every play counts for no chapter.
class QuestFixture : public ::testing::Test {
protected:
    QuestFixture() {
        std::vector<SongMeta::Item> items;
        for (const char* address : {"s/nwad", "s/cyberneticvampire", "s/observatory", "s/zavarozize", "s/wintercube"}) {
            SongMeta::Item item;
            item.address = address;
            // Every track has a chart on all five difficulties, so a test can play any of them.
            for (D d : {D::Detected, D::Invaded, D::Massive, D::Zorvane, D::Chaotic}) {
                item.charts.push_back({d, 10});
            }
            items.push_back(item);
        }
        songs_ = std::make_unique<SongMeta>(std::move(items), true);
        // The quests count for a chapter whose map holds their songs; the ordinary track counts for none.
        Chapter chapter;
        chapter.key = "4";
        int n = 0;
        for (const char* address : {"s/nwad", "s/cyberneticvampire", "s/observatory", "s/zavarozize"}) {
            POI poi;
            // Yields the keys "4-1" to "4-4". The sections that the quests open later, "4-7" and
            // "4-S4", are not on this map.
            poi.section.key = "4-" + std::to_string(++n);
            poi.section.songAddr = address;
            chapter.map.push_back(poi);
        }
        RewardLevel far;
        far.requiredExplore = 100000;
        far.cumsumExplore = 100000;
        far.guid = "far";
        chapter.rewardLevels = {far};
        story_ = std::make_unique<StoryMeta>(std::vector<Chapter>{chapter}, std::vector<Chapter>{}, true);
        levels_.Start();
    }

    // Passes the play to the reward step without storing the record as a best score. The address
    // has to be in the catalogue. The last two arguments are the special notes hit and their
    // total, which the vampire test uses.
    void Play(const char* address, D difficulty, int score, bool clear, int cvDec = 0, int cvAll = 0) {
        auto record = std::make_shared<BestScoreItem>();
        record->score = score;
        record->flags = clear ? 4 : 0;
        const SongMeta::Item& track = songs_->Track(address);
        DoReward({.record = record, .track = &track, .chart = ChartOfDifficultyOrNull(track, difficulty),
                  .clear = clear, .specialCVDec = cvDec, .specialCVAll = cvAll},
                 {.save = &save_, .sync = &server_});
    }

    SaveState save_;
    testing::FakeSaveServer server_{save_};
    std::unique_ptr<SongMeta> songs_;
    std::unique_ptr<StoryMeta> story_;
    LevelRewardMeta levels_{{}};
};

// A failed play adds to the progress of the difficulty played, while a clear sets it to 100 at
// once, together with the ones below.
TEST_F(QuestFixture, NwadGrowsByScoreAndAClearOpensTheLowerDifficulties) {
    DictStorage dict(save_);
    Play("s/nwad", D::Massive, 500000, false);
    EXPECT_EQ(dict.GetNWADProgress(2), 7);  // -2 + 9
    EXPECT_FALSE(TrackUnlockStorage(save_).IsAnyDifficultyUnlocked("s/nwad"));
    Play("s/nwad", D::Massive, 500000, true);
    EXPECT_EQ(dict.GetNWADProgress(0), 100);
    EXPECT_EQ(dict.GetNWADProgress(1), 100);
    EXPECT_EQ(dict.GetNWADProgress(2), 100);
    // Three bits, 1 + 2 + 4: the clear on Massive opened the two lower difficulties as well.
    EXPECT_EQ(TrackUnlockStorage(save_).GetMask("s/nwad"), 7);
}

TEST_F(QuestFixture, TheVampireCountsSpecialNotesAndStopsShortWithoutAClear) {
    DictStorage dict(save_);
    Play("s/cyberneticvampire", D::Invaded, 700000, false, 30, 40);
    EXPECT_EQ(dict.GetCVProgress(1), 10);  // -1 + 11
    // Set close to the end: another gain of 11 would give 106, but without a clear the progress
    // stops at 99.
    dict.UpsertCVProgress(1, 95);
    Play("s/cyberneticvampire", D::Invaded, 700000, false, 30, 40);
    EXPECT_EQ(dict.GetCVProgress(1), 99);
    // The clear finishes the quest even with none of the 40 special notes hit.
    Play("s/cyberneticvampire", D::Invaded, 700000, true, 0, 40);
    EXPECT_EQ(dict.GetCVProgress(1), 100);
    EXPECT_EQ(dict.GetCVProgress(0), 100);
    // 1 + 2: the difficulty played and the one below it are open, Massive is not.
    EXPECT_EQ(TrackUnlockStorage(save_).GetMask("s/cyberneticvampire"), 3);
}

TEST_F(QuestFixture, TheObservatoryOpensItsSectionOnAnyClear) {
    DictStorage dict(save_);
    Play("s/observatory", D::Massive, 400000, false);
    EXPECT_EQ(dict.GetObsProgress(), -1);
    // The failed attempt is counted, although the progress stays at its starting value.
    EXPECT_EQ(dict.GetObsChallengeFailedTime(), 1);
    // Clearing Chaotic finishes the progress and opens the section, but gives none of the track's
    // difficulties. That takes a clear on a base difficulty, and the one on Invaded below opens
    // two.
    Play("s/observatory", D::Chaotic, 900000, true);
    EXPECT_EQ(dict.GetObsProgress(), 0);
    EXPECT_TRUE(StoryUnlockStorage(save_).IsUnlocked("4-7"));
    EXPECT_FALSE(TrackUnlockStorage(save_).IsAnyDifficultyUnlocked("s/observatory"));
    Play("s/observatory", D::Invaded, 900000, true);
    EXPECT_EQ(TrackUnlockStorage(save_).GetMask("s/observatory"), 3);
}

TEST_F(QuestFixture, TheAbyssOpensItsSectionAndTheDifficultiesUpToThePlayedOne) {
    DictStorage dict(save_);
    // Even the maximum score adds just 20 without a clear, whereas the 600000 below finishes the
    // quest because it is one.
    Play("s/zavarozize", D::Detected, 1010000, false);
    EXPECT_EQ(dict.GetAbyProgress(0), 19);  // -1 + 20
    Play("s/zavarozize", D::Invaded, 600000, true);
    EXPECT_EQ(dict.GetAbyProgress(0), 100);
    EXPECT_EQ(dict.GetAbyProgress(1), 100);
    EXPECT_TRUE(StoryUnlockStorage(save_).IsUnlocked("4-S4"));
    // Massive stays closed, as the clear was on Invaded.
    EXPECT_EQ(TrackUnlockStorage(save_).GetMask("s/zavarozize"), 3);
}

TEST_F(QuestFixture, MassiveOpensAfterAStrongInvadedPlay) {
    TrackUnlockStorage tracks(save_);
    tracks.Unlock("s/wintercube", 3);
    // Both plays are clears, so the score alone decides: 979999 is one point short and 980000 is
    // enough.
    Play("s/wintercube", D::Invaded, 979999, true);
    EXPECT_FALSE(tracks.IsDifficultyUnlocked("s/wintercube", D::Massive));
    Play("s/wintercube", D::Invaded, 980000, true);
    EXPECT_TRUE(tracks.IsDifficultyUnlocked("s/wintercube", D::Massive));
}

TEST_F(QuestFixture, WithoutAChapterTheExplorationBecomesNavidata) {
    // This track is on no chapter's map, so its exploration is paid out as navidata and no chapter
    // is queued.
    Play("s/wintercube", D::Massive, 900000, true);
    EXPECT_EQ(TheQueuedRewards().navi, 147);
    EXPECT_FALSE(TheQueuedRewards().chapter);
    EXPECT_FALSE(TheQueuedRewards().oldExploration);
    // The queue is shared between plays. Emptied here, it shows that the Chaotic play by itself
    // adds neither navidata nor coins.
    TheQueuedRewards() = {};
    Play("s/wintercube", D::Chaotic, 900000, true);
    EXPECT_EQ(TheQueuedRewards().navi, 0);
    EXPECT_EQ(TheQueuedRewards().coins, 0);
}

TEST_F(QuestFixture, FragmentsAreCollectedOnceWhenTheirNotesWereAllHit) {
    // A reference to the live list, so the additions change the catalogue itself. The cache has to
    // be rebuilt afterwards, before the new addresses are looked up.
    std::vector<SongMeta::Item>& items = songs_->Items();
    for (const char* address : {"s/traxxendenza", "s/slash"}) {
        SongMeta::Item item;
        item.address = address;
        item.charts = {{D::Detected, 3}};
        items.push_back(item);
    }
    songs_->UpdateCache();
    // Separate from the fixture's helper because it has to set the two fields about the special
    // notes. It also passes no server, so nothing is uploaded.
    const auto play = [&](const char* address, bool allHit) {
        auto record = std::make_shared<BestScoreItem>();
        record->score = 900000;
        const SongMeta::Item& track = songs_->Track(address);
        DoReward({.record = record, .track = &track, .chart = &track.charts[0], .clear = true,
                  .tslNotesShown = true, .tslAllHit = allHit},
                 {.save = &save_});
    };
    // A global flag, lowered first so that the last expectation proves these plays raised it.
    GlobalStaticInfo::NeedToTrackListTop = false;
    // The track is cleared and the special notes were shown, yet missing some of them gives no
    // fragment.
    play("s/traxxendenza", false);
    EXPECT_EQ(DictStorage(save_).FragmentCollabA(), 0);
    play("s/traxxendenza", true);
    play("s/slash", true);
    EXPECT_EQ(DictStorage(save_).FragmentCollabA(), 1);
    EXPECT_EQ(DictStorage(save_).FragmentCollabB(), 1);
    EXPECT_EQ(DictStorage(save_).FragmentCollabC(), 0);
    EXPECT_TRUE(GlobalStaticInfo::NeedToTrackListTop);
}

TEST_F(QuestFixture, TheWheelOpensWholeOnItsFirstClear) {
    SongMeta::Item wheel;
    wheel.address = "s/wheelof4tune";
    // The track has a single chart, and still its first clear sets the mask to 7, the bits of all
    // three base difficulties.
    wheel.charts = {{D::Invaded, 9}};
    songs_->Items().push_back(wheel);
    songs_->UpdateCache();
    // The list is global, so entries left by earlier plays have to go before the exact comparison
    // below.
    GlobalStaticInfo::SpecialUnlockTrackList.clear();
    Play("s/wheelof4tune", D::Invaded, 700000, false);
    EXPECT_FALSE(TrackUnlockStorage(save_).IsAnyDifficultyUnlocked("s/wheelof4tune"));
    Play("s/wheelof4tune", D::Invaded, 700000, true);
    EXPECT_EQ(TrackUnlockStorage(save_).GetMask("s/wheelof4tune"), 7);
    EXPECT_EQ(GlobalStaticInfo::SpecialUnlockTrackList, (std::vector<std::string>{"s/wheelof4tune"}));
}

// Holds one main and one side chapter with a single section each, so the expected list of sections
// is short and exact. The reconciler keeps pointers to the save, the unlocker and the server,
// which are therefore declared before it.
class ReconcileFixture : public ::testing::Test {
protected:
    ReconcileFixture() {
        Chapter side;
        side.key = "S1";
        side.unlockChapterRequirementType = static_cast<UnlockChapterRequirementType>(5);
        POI poi;
        poi.section.key = "S1-1";
        side.map = {poi};
        Chapter main;
        main.key = "0";
        POI opening;
        opening.section.key = "0-1";
        main.map = {opening};
        story_ = std::make_unique<StoryMeta>(std::vector<Chapter>{main}, std::vector<Chapter>{side}, true);
        levels_.Start();
        info_.OnEnable();
    }

    SaveState save_;
    testing::FakeSaveServer server_{save_};
    testing::FakeStyleBackend backend_;
    testing::FakeDialogs dialogs_;
    StyleUnlocker styles_{backend_, dialogs_};
    std::unique_ptr<StoryMeta> story_;
    LevelRewardMeta levels_{{{1, "s/emancipator"}}};
    GlobalStaticInfo info_;
    CheckRewardInvariance reconcile_{{.save = &save_, .styles = &styles_, .sync = &server_}};
};

TEST_F(ReconcileFixture, AFreshSaveGetsTheContentSkinsAndTheFirstSections) {
    // The skins and sections found are returned as a list; they reach the save when that list is
    // committed.
    const InvarianceActions ia = reconcile_.CheckAll();
    EXPECT_EQ(ia.skinsToUnlock, ContentSkins());
    EXPECT_EQ(ia.storySectionsToUnlock, (std::vector<std::string>{"0-1", "S1-1"}));
    EXPECT_TRUE(ia.levelTracksToUnlock.empty());
    EXPECT_EQ(ia.coinsToReward, 0);
    const int syncs = server_.syncs;
    reconcile_.Commit(ia);
    // One upload covers the whole list, however many entries it has.
    EXPECT_EQ(server_.syncs, syncs + 1);
    EXPECT_TRUE(StoryUnlockStorage(save_).IsUnlocked("S1-1"));
    // A second check finds no section left to open, so running it repeatedly does not repeat the
    // work.
    EXPECT_TRUE(reconcile_.CheckAll().storySectionsToUnlock.empty());
    // A key being in the list is not enough: this section stays closed after the commit.
    reconcile_.Commit({.storySectionsToUnlock = {"4-8"}});
    EXPECT_FALSE(StoryUnlockStorage(save_).IsUnlocked("4-8"));
}

TEST_F(ReconcileFixture, ThePendingSideEventSkinIsConsumedOnce) {
    struct Case {
        const char* pending;
        std::optional<std::string> skin;
        std::optional<std::string> style;
    };
    // The skin and the style are decided separately. "shika/silhouette-3" gives the skin without
    // its "-3" ending and a style, while "mika/other-3" names no skin to unlock but still asks for
    // that style. "mika/other" leads to nothing.
    for (const Case& c : {Case{"shika/silhouette-3", "shika/silhouette", "GShika01"},
                          Case{"shika/god", "shika/god", "GShika02"}, Case{"mika/other-3", std::nullopt, "GShika01"},
                          Case{"mika/other", std::nullopt, std::nullopt}}) {
        // Armed again for each case, since the check lowers the flag.
        info_.skinUnlockCache = {true, c.pending};
        const InvarianceActions ia = reconcile_.CheckAll();
        // Requires exactly one entry. When no skin is expected this is false at once, and the size
        // check below shows that nothing extra was added.
        const bool listed = c.skin && std::count(ia.skinsToUnlock.begin(), ia.skinsToUnlock.end(), *c.skin) == 1;
        EXPECT_EQ(listed, c.skin.has_value()) << c.pending;
        EXPECT_EQ(ia.skinsToUnlock.size(), ContentSkins().size() + (c.skin ? 1 : 0)) << c.pending;
        EXPECT_EQ(backend_.RequestedIds(), c.style ? std::vector<std::string>{*c.style} : std::vector<std::string>{})
            << c.pending;
        // The pending entry is used up by the check itself, before any commit, even when it gave
        // neither skin nor style.
        EXPECT_FALSE(info_.skinUnlockCache.first);
        // Refused, so that the style stays unowned: the first and third cases both expect the same
        // one.
        backend_.AnswerAll(false);
    }
}

}  // namespace
}  // namespace zv
