/*
 * Checks the path from a finished play to paid rewards: formulas that price a score, a wallet that
 * clamps balances, DoReward, which queues particles and moves a chapter's exploration, and
 * CheckRewardInvariance, which grants what that exploration has earned. The later tests share a
 * fixture with a one-chapter story and a fake save server. Progress lives in a SaveState and is
 * read through small storage objects made on the spot, while queued rewards sit behind
 * TheQueuedRewards. Reconciling takes two steps, CheckAll to work out the grants and Commit to
 * send them, and coins count as paid once the held upload is delivered.
 */
#include <gtest/gtest.h>

#include "content/catalogue/level_reward_meta.h"
#include "content/catalogue/song_meta.h"
#include "content/catalogue/story_meta.h"
#include "core/handover/global_static_info.h"
#include "core/save/storage_service.h"
#include "progress/player_helper.h"
#include "progress/progress_fakes.h"
#include "progress/reward_formulas.h"
#include "progress/reward_reconciliation.h"
#include "progress/reward_step.h"
#include "progress/style_unlocker.h"

namespace zv {
namespace {

using testing::FakeDialogs;
using testing::FakeSaveServer;
using testing::FakeStyleBackend;

TEST(RewardFormulas, DataParticlesFollowTheCurveAndItsBonuses) {
    struct Case {
        bool clear;
        int score;
        int level;
        int flags;
        int expected;
    };
    // The first two rows differ in flags alone, so the step from 1500 to 2000 is the bonus of the
    // two low bits. At level 10 a clear falls from 100 to 50 when the score drops one point below
    // 800000, the same 50 that an uncleared 900000 earns. The last row keeps a negative score at
    // 0.
    for (const Case& c : {Case{true, 1010000, 15, 7, 2000}, Case{true, 1010000, 15, 4, 1500},
                          Case{true, 800000, 10, 4, 100}, Case{true, 799999, 10, 4, 50},
                          Case{false, 900000, 10, 0, 50}, Case{true, 200000, 3, 4, 2},
                          Case{true, 200000, 5, 4, 2}, Case{true, 980000, 13, 5, 1175},
                          Case{false, -1, 10, 0, 0}}) {
        // Whole numbers of this size convert to float exactly, so 799999 stays on its own side of
        // the threshold.
        EXPECT_EQ(DataParticles(c.clear, static_cast<float>(c.score), static_cast<float>(c.level), c.flags),
                  c.expected)
            << c.score << " at level " << c.level;
    }
}

TEST(RewardFormulas, ExplorationJumpsAtItsThresholds) {
    struct Case {
        bool clear;
        int score;
        int expected;
    };
    // An uncleared run earns 500 at 799999 and still 500 at 900000, where a clear earns 1476. The
    // bound at 300000 is inclusive: 100 on it, 0 one point below.
    for (const Case& c : {Case{true, 1010000, 1999}, Case{true, 800000, 1000}, Case{false, 799999, 500},
                          Case{true, 900000, 1476}, Case{true, 300000, 100}, Case{true, 299999, 0},
                          Case{false, 900000, 500}}) {
        EXPECT_EQ(Exploration(c.clear, static_cast<float>(c.score)), c.expected) << c.score;
    }
}

TEST(Wallet, CapsTheBalanceButReportsTheAmountAsked) {
    SaveState save;
    FakeSaveServer server(save);
    // Records the changes shown to the player. Both currencies go into one list, so comparing it
    // also checks the order of the calls.
    struct Headers final : UserHeadersPort {
        void BurstDataParticles(int change) override { bursts.push_back(change); }
        void BurstNavidata(int change) override { bursts.push_back(change); }
        void BoostRating(int) override {}
        void Refresh() override {}
        std::vector<int> bursts;
    } headers;
    PlayerHelper wallet(save, &server, &headers);
    DictStorage(save).SetDataParticle(990000);
    // 990000 + 10000 would be 1000000, so the balance stops at 999999 and the burst shows the 9999
    // really added, while the server report carries the full 10000.
    wallet.GiveOrTakeDataParticles(10000, false, true);
    EXPECT_EQ(DictStorage(save).DataParticle(), 999999);
    DictStorage(save).SetNavidata(300);
    // Taking 1000 from 300 stops at zero, with a burst of -300. This call passes false as its last
    // argument and leaves no entry in the reports.
    wallet.GiveOrTakeNavidata(-1000, false, false);
    EXPECT_EQ(DictStorage(save).Navidata(), 0);
    EXPECT_EQ(headers.bursts, (std::vector<int>{9999, -300}));
    EXPECT_EQ(server.reports, (std::vector<std::pair<std::string, int>>{{"dp", 10000}}));
}

TEST(Wallet, EveryPlayerOwnsTheBaseSkins) {
    SaveState save;
    PlayerHelper helper(save, nullptr, nullptr);
    EXPECT_TRUE(helper.IsCharacterUnlocked("vuderi"));
    EXPECT_FALSE(helper.IsCharacterUnlocked("zorv"));
    EXPECT_TRUE(SkinUnlockStorage(save).IsUnlocked("yun/default"));
    // The helper is not rebuilt after this unlock, so its next answer has to come from the current
    // save and not from what it saw when it was made.
    StoryUnlockStorage(save).Unlock("1-1");
    EXPECT_TRUE(helper.IsCharacterUnlocked("zorv"));
}

// A story of one chapter whose song is the shipped Pupa, with levels at 1,000 (coins) and 3,000 (a killer boss).
class RewardFixture : public ::testing::Test {
protected:
    RewardFixture() {
        SongMeta::Item pupa;
        pupa.title = "Pupa";
        pupa.address = "s/pupa";
        pupa.charts = {{EDifficulty::Detected, 5}, {EDifficulty::Invaded, 10}, {EDifficulty::Massive, 15}};
        // Copied before the title and address change, so both songs have the same three charts and
        // swapping one for the other in a test varies only the track.
        SongMeta::Item winter = pupa;
        winter.title = "Winter Cube";
        winter.address = "s/wintercube";
        songs_ = std::make_unique<SongMeta>(std::vector<SongMeta::Item>{pupa, winter}, true);

        Chapter chapter;
        chapter.key = "1";
        POI first;
        first.section.key = "1-1";
        first.section.songAddr = "s/intebreeze";
        POI boss;
        boss.section.key = "1-2";
        // Pupa belongs to the section just before the killer gate, which has no song of its own;
        // the gate test relies on this order.
        boss.section.songAddr = "s/pupa";
        POI gate;
        gate.section.key = "1-3";
        gate.bossType = EBossType::Killer;
        chapter.map = {first, boss, gate};
        RewardLevel coins;
        coins.requiredExplore = 1000;
        coins.numCoins = 100;
        coins.guid = "reward-coins-1";
        // The running sum of requiredExplore, written by hand and to be kept in step with it: the
        // coins complete at 1000, the killer level at 1000 + 2000 = 3000.
        coins.cumsumExplore = 1000;
        RewardLevel killer;
        killer.requiredExplore = 2000;
        killer.rewardType = ERewardType::StorySection;
        killer.bossType = EBossType::Killer;
        killer.guid = "reward-section-1";
        killer.cumsumExplore = 3000;
        // Ties the level to the gate in the map, so reaching 3000 opens that section.
        killer.poiKey = "1-3";
        chapter.rewardLevels = {coins, killer};
        story_ = std::make_unique<StoryMeta>(std::vector<Chapter>{chapter}, std::vector<Chapter>{}, true);
        levels_.Start();
    }

    // Builds the play that DoReward consumes. A call replaces record_ and track_, and the returned
    // track points into the catalogue, so extra songs must be added before calling it.
    RewardPlay Play(const char* address, EDifficulty difficulty, int score, int flags, bool clear) {
        record_ = std::make_shared<BestScoreItem>();
        record_->chartAddress = std::string(address) + "/x";
        record_->score = score;
        record_->flags = flags;
        track_ = &songs_->Track(address);
        return {.record = record_, .track = track_, .chart = ChartOfDifficultyOrNull(*track_, difficulty),
                .clear = clear};
    }

    SaveState save_;
    // Bound to save_, so it must be declared after it: members are built in declaration order.
    FakeSaveServer server_{save_};
    std::unique_ptr<SongMeta> songs_;
    std::unique_ptr<StoryMeta> story_;
    LevelRewardMeta levels_{{}};
    BestScoreRecord record_;
    const SongMeta::Item* track_ = nullptr;
};

TEST_F(RewardFixture, APerfectClearQueuesTwoThousandParticlesAndMovesTheChapter) {
    const RewardServices services{.save = &save_, .sync = &server_};
    // This score is worth 1999 exploration, but only 1000 is credited, because the boss level
    // starts where the coin level ends. No section is reached, so no jump comes back.
    EXPECT_FALSE(DoReward(Play("s/pupa", EDifficulty::Massive, 1010000, 7, true), services));
    const QueuedRewards& queued = TheQueuedRewards();
    EXPECT_EQ(queued.coins, 2000);
    EXPECT_EQ(queued.chapter, "1");
    EXPECT_EQ(queued.oldExploration, 0);
    EXPECT_EQ(queued.navi, 0);  // the chapter is below its cap
    // One play cannot pass the start of the boss level beyond the next.
    EXPECT_EQ(StoryExplorationStorage(save_).QueryExplore("1"), 1000);
    EXPECT_EQ(GlobalStaticInfo::PupaClgSuc, 2);
    EXPECT_EQ(server_.syncs, 1);
}

TEST_F(RewardFixture, TheKillerGateHoldsOtherTracksShortOfTheBoss) {
    StoryExplorationStorage(save_).UpsertExplore("1", 1500);
    const RewardServices services{.save = &save_, .sync = &server_};
    // 1500 + 1999 would be 3499, past the boss at 3000. This track is held at 2001, so 501 points
    // are credited.
    DoReward(Play("s/wintercube", EDifficulty::Massive, 1010000, 4, true), services);
    EXPECT_EQ(StoryExplorationStorage(save_).QueryExplore("1"), 2001);
    // From 2001 the same score on Pupa would reach 4000; it is cut to 3000, the end of the killer
    // level, and the jump names the section opened there.
    const auto jump = DoReward(Play("s/pupa", EDifficulty::Massive, 1010000, 4, true), services);
    EXPECT_EQ(StoryExplorationStorage(save_).QueryExplore("1"), 3000);
    ASSERT_TRUE(jump);
    EXPECT_EQ(jump->storyIndex, "1-3");
    EXPECT_TRUE(StoryUnlockStorage(save_).IsUnlocked("1-3"));
}

TEST_F(RewardFixture, AFirstPlayUnlockStillQueuesTheChaptersBaseline) {
    SongMeta::Item storm;
    storm.address = "s/stormyrage";
    storm.charts = {{EDifficulty::Detected, 4}};
    songs_->Items().push_back(storm);
    songs_->UpdateCache();
    StoryExplorationStorage(save_).UpsertExplore("1", 1200);
    TheQueuedRewards().oldExploration = 77;  // left by an earlier play
    const RewardServices services{.save = &save_, .sync = &server_};
    DoReward(Play("s/stormyrage", EDifficulty::Detected, 900000, 4, true), services);
    EXPECT_EQ(TrackUnlockStorage(save_).GetMask("s/stormyrage") & 7, 7);
    // The chapter waits at its killer boss, so the play counts for it; its baseline is today's exploration.
    EXPECT_EQ(TheQueuedRewards().chapter, "1");
    // The stale 77 must be replaced even though a cleared 900000, worth 1476 elsewhere, adds
    // nothing here; otherwise the result would start from another play's figure.
    EXPECT_EQ(TheQueuedRewards().oldExploration, 1200);
    EXPECT_EQ(StoryExplorationStorage(save_).QueryExplore("1"), 1200);
}

TEST_F(RewardFixture, ReconcilingTwiceGrantsNothingTwiceAcrossARestart) {
    FakeStyleBackend backend;
    FakeDialogs dialogs;
    StyleUnlocker styles(backend, dialogs);
    const RewardServices services{.save = &save_, .sync = &server_};
    DoReward(Play("s/pupa", EDifficulty::Massive, 1010000, 7, true), services);

    // The game is killed after the play was uploaded and before its result; the next start reconciles.
    SaveState restarted;
    // Restart moves the fake server to a fresh save and fills it with what was uploaded, so the
    // exploration survives without save_.
    server_.Restart(restarted);
    EXPECT_EQ(StoryExplorationStorage(restarted).QueryExplore("1"), 1000);
    {
        CheckRewardInvariance reconcile({.save = &restarted, .styles = &styles, .sync = &server_});
        // An exploration of 1000 just meets the coin level's sum, so its 100 coins are due: the
        // bound is inclusive.
        const InvarianceActions first = reconcile.CheckAll();
        EXPECT_EQ(first.coinsToReward, 100);
        reconcile.Commit(first);
        // A second pass while the coins are on their way offers nothing again.
        const InvarianceActions second = reconcile.CheckAll();
        EXPECT_EQ(second.coinsToReward, 0);
        reconcile.Commit(second);
        // Killed again before the upload left: nothing was paid, nothing was marked.
    }
    SaveState again;
    server_.Restart(again);
    EXPECT_EQ(server_.dataParticles, 0);
    CheckRewardInvariance reconcile({.save = &again, .styles = &styles, .sync = &server_});
    const InvarianceActions retry = reconcile.CheckAll();
    EXPECT_EQ(retry.coinsToReward, 100);
    reconcile.Commit(retry);
    // Delivery is the moment of payment: the server total and the local balance both become 100.
    // The 2000 particles queued by the play are not part of it.
    server_.DeliverHeld(true);
    EXPECT_EQ(server_.dataParticles, 100);
    EXPECT_EQ(DictStorage(again).DataParticle(), 100);

    SaveState last;
    server_.Restart(last);
    CheckRewardInvariance after({.save = &last, .styles = &styles, .sync = &server_});
    // The paid reward is now restored as already got. Committing this empty result and delivering
    // again must leave the total at 100, not 200.
    const InvarianceActions done = after.CheckAll();
    EXPECT_EQ(done.coinsToReward, 0);
    EXPECT_TRUE(done.coinRewardGuidsToRecord.empty());
    after.Commit(done);
    server_.DeliverHeld(true);
    EXPECT_EQ(server_.dataParticles, 100);
}

TEST_F(RewardFixture, ARefusedCoinUploadIsOfferedAgain) {
    StoryExplorationStorage(save_).UpsertExplore("1", 1000);
    FakeStyleBackend backend;
    FakeDialogs dialogs;
    StyleUnlocker styles(backend, dialogs);
    CheckRewardInvariance reconcile({.save = &save_, .styles = &styles, .sync = &server_});
    reconcile.Commit(reconcile.CheckAll());
    // Refuses the held upload. The guid must stay unmarked and the coins must stop counting as on
    // their way, or the same reconciler would keep answering 0.
    server_.DeliverHeld(false);
    EXPECT_FALSE(GotRewardStorage(save_).IsGot("reward-coins-1"));
    EXPECT_EQ(reconcile.CheckAll().coinsToReward, 100);
}

TEST_F(RewardFixture, QuestTracksAreRegisteredOnceEvenWhenListedTwice) {
    // Two section rewards of one chapter both lead to the quest track.
    Chapter& chapter = story_->mainChapters.front();
    chapter.map[1].section.songAddr = "s/nwad";
    chapter.map[2].section.songAddr = "s/nwad";
    // The copy keeps the section reward type but completes at 1000, so both levels are reached at
    // the exploration set below. They differ only in poiKey.
    RewardLevel second = chapter.rewardLevels[1];
    second.bossType = EBossType::None;
    second.cumsumExplore = 1000;
    second.poiKey = "1-2";
    chapter.rewardLevels = {second, second};
    chapter.rewardLevels[1].poiKey = "1-3";
    StoryExplorationStorage(save_).UpsertExplore("1", 1000);
    CheckRewardInvariance reconcile({.save = &save_, .sync = &server_});
    const InvarianceActions ia = reconcile.CheckAll();
    EXPECT_TRUE(ia.storyTracksToUnlock.empty());
    reconcile.Commit(ia);
    // Registering is not unlocking: the quest track gets one record in the storage, yet none of
    // its difficulties opens.
    EXPECT_FALSE(TrackUnlockStorage(save_).IsAnyDifficultyUnlocked("s/nwad"));
    const auto all = TrackUnlockStorage(save_).GetAll();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].Id, "s/nwad");
    EXPECT_EQ(ia.storySectionsToUnlock, (std::vector<std::string>{"1-1", "1-2", "1-3"}));
}

}  // namespace
}  // namespace zv
