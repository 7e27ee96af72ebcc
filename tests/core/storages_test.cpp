/*
 * Checks the typed storages that StorageService hands out over a single SaveState. A storage turns
 * ids into key paths in the save's key-value store, so tests write through the storage and read
 * the raw key, or plant a raw value and read it through the storage. Storage objects hold no data
 * of their own that matters here: asking the service again reaches the same save. Ports for levels
 * and sync start unconnected, and a test plugs in its own fake before using them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/log.h"
#include "core/save/save_ports.h"
#include "core/save/storage_service.h"

namespace zv {
namespace {

// Difficulties are bit positions in the unlock mask, not mask values: 2 stands for the bit worth
// 4.
constexpr int kDetected = 0;
constexpr int kMassive = 2;
constexpr int kChaotic = 4;

class StoragesTest : public ::testing::Test {
protected:
    // Declared before service, which is given its address.
    SaveState save;
    StorageService service{&save, nullptr};
};

TEST_F(StoragesTest, TrackNeverUnlocked) {
    TrackUnlockStorage tracks = service.TrackUnlock();
    EXPECT_EQ(tracks.GetMask("/s/a"), 0);
    EXPECT_FALSE(tracks.IsAnyDifficultyUnlocked("/s/a"));
    for (int d = kDetected; d <= kChaotic; ++d) EXPECT_FALSE(tracks.IsDifficultyUnlocked("/s/a", d));
    EXPECT_EQ(tracks.Count(), 0);
}

TEST_F(StoragesTest, TrackUnlocksAccumulateAndRevokeKeepsTheEntry) {
    TrackUnlockStorage tracks = service.TrackUnlock();
    tracks.Unlock("/s/empty", 0);
    // The stored number carries a marker of 1024 on top of the mask, so an entry without
    // difficulties differs from a missing one. The key has a double slash because the id begins
    // with its own.
    EXPECT_EQ(save.kvdb.Query<int32_t>("/trackunlock//s/empty", 0), 1024);
    EXPECT_FALSE(tracks.IsAnyDifficultyUnlocked("/s/empty"));

    tracks.UnlockDifficulty("/s/a", kMassive);
    tracks.UnlockDifficulty("/s/a", kDetected);
    // 1024 for the marker, 4 for bit 2 and 1 for bit 0; GetMask returns only the 5.
    EXPECT_EQ(save.kvdb.Query<int32_t>("/trackunlock//s/a", 0), 1029);
    EXPECT_EQ(tracks.GetMask("/s/a"), 5);
    EXPECT_TRUE(tracks.IsDifficultyUnlocked("/s/a", kMassive));
    EXPECT_TRUE(tracks.IsAnyDifficultyUnlocked("/s/a"));
    EXPECT_EQ(tracks.Count(), 2);

    // Clears the difficulty bits but leaves the entry, so the count stays at 2 and GetAll still
    // lists the track with mask 0.
    tracks.Revoke("/s/a");
    EXPECT_EQ(tracks.GetMask("/s/a"), 0);
    EXPECT_FALSE(tracks.IsAnyDifficultyUnlocked("/s/a"));
    EXPECT_EQ(tracks.Count(), 2);
    const auto all = tracks.GetAll();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].Id, "/s/a");
    EXPECT_EQ(all[1].difficultyUnlockMask, 0);

    // The entry is read as a 32-bit signed integer, where bit 31 would be the sign.
    EXPECT_THROW(tracks.UnlockDifficulty("/s/a", 31), std::out_of_range);
    EXPECT_THROW(tracks.UnlockDifficulty("/s/a", -1), std::out_of_range);

    // An enum of the caller's own works as well; its numeric value picks the bit, so Invaded is
    // bit 1.
    enum class Difficulty { Detected, Invaded, Massive };
    tracks.Unlock("/s/e", Difficulty::Invaded);
    EXPECT_TRUE(tracks.IsDifficultyUnlocked("/s/e", Difficulty::Invaded));
    EXPECT_FALSE(tracks.IsDifficultyUnlocked("/s/e", Difficulty::Massive));
}

TEST_F(StoragesTest, StorySectionStates) {
    StoryUnlockStorage story = service.StoryUnlock();
    story.View("locked");  // viewing also unlocks
    EXPECT_TRUE(story.IsUnlocked("locked"));
    EXPECT_TRUE(story.HasViewed("locked"));
    // Unlocked is stored as 1 and viewed as 2, so writing a plain 1 here would lose the viewed
    // state.
    story.Unlock("locked");  // stays viewed
    EXPECT_TRUE(story.HasViewed("locked"));
    story.Unlock("fresh");
    EXPECT_TRUE(story.IsUnlocked("fresh"));
    EXPECT_FALSE(story.HasViewed("fresh"));

    std::vector<std::string> lines;
    // GetAll logs the raw pairs it reads, which lets the test see the stored numbers as well as
    // the flags made from them.
    const auto sink = log::AddSink([&](const log::Record& r) { lines.emplace_back(r.text); });
    const auto items = story.GetAll();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].Id, "locked");
    EXPECT_TRUE(items[0].viewed);
    EXPECT_FALSE(items[1].viewed);
    EXPECT_EQ(lines, (std::vector<std::string>{"Key: /storyunlock/locked, Value: 2", "Key: /storyunlock/fresh, Value: 1"}));
}

TEST_F(StoragesTest, PlaytimeAddsUpAsFloats) {
    PlaytimeStorage playtime = service.Playtime();
    playtime.NewPlay("/s/a/invaded", PlaytimeStorage::Seconds(30));
    playtime.NewPlay("/s/a/invaded", PlaytimeStorage::Seconds(12.5));
    playtime.NewPlay("/s/b/massive", PlaytimeStorage::Seconds(1));
    // 30 plus 12.5; these values are exact in binary, so comparing for equality is sound.
    EXPECT_EQ(save.kvdb.Query<double>("/playtime//s/a/invaded", 0.0), 42.5);
    EXPECT_EQ(playtime.GetTotal().count(), 43.5);
    // The total refuses an entry of the wrong kind and does not convert it, so one bad entry makes
    // the whole sum throw.
    save.kvdb.Upsert("/playtime/bad", 3);  // an integer where a float belongs
    EXPECT_THROW((void)playtime.GetTotal(), SaveError);
}

TEST_F(StoragesTest, RewardsAndSkins) {
    GotRewardStorage rewards = service.GotReward();
    EXPECT_FALSE(rewards.IsGot("r1"));
    rewards.Get("r1");
    EXPECT_TRUE(rewards.IsGot("r1"));
    // GetAll goes by the key, so an entry with an unusual value is listed too.
    save.kvdb.Upsert("/gotreward/odd", 7);
    EXPECT_EQ(rewards.GetAll(), (std::vector<std::string>{"r1", "odd"}));

    SkinUnlockStorage skins = service.SkinUnlock();
    for (const char* id : {"a/x", "b/y", "a/z", "solo"}) skins.Unlock(id);
    // Unlocking a skin that is already owned must not write: the version stays the same, so
    // nothing looks changed.
    const int64_t version = save.kvdb.LocalVersion();
    skins.Unlock("a/x");
    EXPECT_EQ(save.kvdb.LocalVersion(), version);
    // The character is the part before the slash, listed once in order of first unlock; an id
    // without a slash counts as a whole.
    EXPECT_EQ(skins.GetUnlockedCharacters(), (std::vector<std::string>{"a", "b", "solo"}));
}

// Stands in for the level catalogue with running reward totals per chapter. It throws on an
// unknown chapter, which the last check of the exploration test depends on.
class FakeLevels final : public ExplorationLevelSource {
public:
    std::map<std::string, std::vector<int>> chapters;
    [[nodiscard]] std::vector<int> RewardCumsums(const std::string& key) const override {
        const auto it = chapters.find(key);
        if (it == chapters.end()) throw std::out_of_range("no chapter " + key);
        return it->second;
    }
};

TEST_F(StoragesTest, ExplorationLevels) {
    FakeLevels levels;
    levels.chapters = {{"c1", {10, 20, 40}}, {"c2", {5}}};
    StoryExplorationStorage exploration = service.StoryExploration();
    EXPECT_THROW((void)exploration.Level("c1", 10), std::logic_error);  // no catalogue connected
    save.ports.explorationLevels = &levels;
    exploration.UpsertExplore("c1", 20);
    exploration.UpsertExplore("c2", 4);
    // The level is the number of totals reached, equality included: 20 reaches 10 and 20 but not
    // 40. In the second chapter 4 is below 5, which gives 0.
    EXPECT_EQ(exploration.QueryLevel("c1"), 2);
    EXPECT_EQ(exploration.QueryLevel("c2"), 0);
    EXPECT_EQ(exploration.TotalExplore(), 24);
    EXPECT_EQ(exploration.TotalLevel(), 2);
    // A saved chapter that the catalogue does not know makes the total throw; it is not skipped.
    exploration.UpsertExplore("gone", 1);
    EXPECT_THROW((void)exploration.TotalLevel(), std::out_of_range);
}

// Logs the calls in order and keeps the completion callback, so the test decides when the upload
// finishes.
class RecordingSync final : public SaveSyncPort {
public:
    std::vector<std::string> calls;
    std::function<void()> pending;
    void StartSync(std::function<void()> onDone) override {
        calls.push_back("sync");
        pending = std::move(onDone);
    }
    void RefreshUserInfo() override { calls.push_back("refresh"); }
};

TEST_F(StoragesTest, SpecialBackgroundUploadsThenRefreshes) {
    RecordingSync sync;
    save.ports.sync = &sync;
    service.Special().UnlockBg();
    EXPECT_TRUE(service.Special().IsBgUnlocked());
    // The refresh must not come before the upload is done; it appears only after the callback has
    // run.
    EXPECT_EQ(sync.calls, std::vector<std::string>{"sync"});
    sync.pending();
    EXPECT_EQ(sync.calls, (std::vector<std::string>{"sync", "refresh"}));
}

TEST_F(StoragesTest, FreshDictionaryDefaults) {
    const DictStorage dict = service.Dict();
    EXPECT_EQ(dict.CurrentCharacter(), "vuderi");
    EXPECT_EQ(dict.CurrentSkin(), "vuderi/default");
    // The value for "nothing yet" differs between the progress getters, -2 for some and -1 for
    // others, so they cannot share one default.
    EXPECT_EQ(dict.GetNWADProgress(kMassive), -2);
    EXPECT_EQ(dict.GetCVProgress(kMassive), -1);
    EXPECT_EQ(dict.GetAbyProgress(kDetected), -1);
    EXPECT_EQ(dict.GetObsProgress(), -2);
    EXPECT_EQ(dict.GetObsConditions(3), -1);
    EXPECT_EQ(dict.shikaHp(), 100);
    EXPECT_EQ(dict.shikaRound(), -1);
    EXPECT_EQ(dict.shikaLastTrack(), "");
    EXPECT_EQ(dict.GetSettingsPreset(1), "");
    EXPECT_EQ(dict.CurrentBackground(), "BGDefault");
    EXPECT_EQ(dict.CurrentTitle().achievement, "NWelcomeBack");
    // Reading a default must not store it.
    EXPECT_TRUE(save.kvdb.Stash().empty());
}

TEST_F(StoragesTest, DictionaryNamesAndKinds) {
    DictStorage dict = service.Dict();
    dict.SetCurrentCharacter("lin");
    struct Skin {
        std::string name;
    };
    // Takes either an object with a name member or the name itself, and both end up under the same
    // key.
    dict.SetActiveSkin("lin", Skin{"lin/summer"});
    EXPECT_EQ(dict.CurrentSkin(), "lin/summer");
    dict.SetActiveSkin("lin", "lin/winter");
    EXPECT_EQ(dict.CurrentSkin(), "lin/winter");
    EXPECT_EQ(save.kvdb.Query<SaveString>("/dict/skin/active/lin", ""), "lin/winter");
    dict.UpsertNWADProgress(kMassive, 3);
    EXPECT_EQ(save.kvdb.Query<int32_t>("/dict/nwadProgress_2", 0), 3);
    // Despite its name the setter takes no value: a call adds one to the stored count.
    for (int i = 0; i < 3; ++i) dict.SetObsChallengeFailedTime();
    EXPECT_EQ(dict.GetObsChallengeFailedTime(), 3);
    dict.SetFirstCarnivalDone();
    EXPECT_TRUE(dict.IsFirstCarnivalDone());
    EXPECT_FALSE(dict.IsFirstCarnivalAck());
    dict.SetFirstCarnivalAck();
    EXPECT_TRUE(dict.IsFirstCarnivalAck());

    dict.SetFloat("f", 0.1f);
    // Floats are stored widened to double. The widened 0.1f is not the double 0.1, so the expected
    // value is cast in the same way.
    EXPECT_EQ(save.kvdb.Query<double>("/dict/f", 0.0), static_cast<double>(0.1f));
    EXPECT_EQ(dict.GetFloat("f", 0.0f), 0.1f);
    // Reading with the wrong type throws and does not fall back to the default.
    EXPECT_THROW((void)dict.GetInt("f", 0), SaveError);

    EXPECT_FALSE(dict.HasKey("never"));
    // A stored null counts as absent for HasKey, although the getter below tells it apart from a
    // missing key.
    dict.Upsert("none", SaveNull{});
    EXPECT_FALSE(dict.HasKey("none"));
    dict.SetCurrentCharacter("x");
    dict.Upsert("currentCharacter", SaveNull{});
    EXPECT_EQ(dict.CurrentCharacter(), std::nullopt);  // a stored none is not the default
}

TEST_F(StoragesTest, FragmentsOpenTheLockAtExactlyThree) {
    struct Case {
        int a, b, c;
        bool open;
    };
    // Only the sum matters: 2 + 1 + 0 opens and 2 + 1 + 1 does not. The last case adds up to
    // 4294967299, which is 2^32 + 3, so the sum needs more than 32 bits.
    for (const Case& k : {Case{1, 1, 1, true}, Case{2, 1, 0, true}, Case{2, 1, 1, false}, Case{0, 0, 0, false},
                          // wraps to 3 in 32 bits
                          Case{2147483647, 2147483647, 5, false}}) {
        DictStorage dict = service.Dict();
        dict.SetFragmentCollabA(k.a);
        dict.SetFragmentCollabB(k.b);
        dict.SetFragmentCollabC(k.c);
        EXPECT_EQ(dict.FragmentLockTSL(), k.open) << k.a << " " << k.b << " " << k.c;
    }
}

TEST_F(StoragesTest, InMemoryPlayerValuesBumpTheVersion) {
    DictStorage dict = service.Dict();
    dict.SetRating(1500);
    dict.SetDataParticle(30);
    dict.SetCurrentTitle({"GForgotNothing", "/special/intro_bc"});
    // One step for each of the three setters, although nothing reaches the stash.
    EXPECT_EQ(save.kvdb.LocalVersion(), 3);
    EXPECT_EQ(dict.Rating(), 1500);
    EXPECT_TRUE(save.kvdb.Stash().empty());  // not part of the save
}

// Builds a play whose play count and note totals are left at their defaults; filling those in is
// the job of the merge.
std::shared_ptr<BestScoreItem> Play(const std::string& chart, int score, int d, int r, int l, int flags = 0) {
    auto item = std::make_shared<BestScoreItem>();
    item->chartAddress = chart;
    item->score = score;
    item->decrypted = d;
    item->received = r;
    item->lost = l;
    item->flags = flags;
    return item;
}

TEST_F(StoragesTest, BestScoreMerging) {
    BestScoreStorage best = service.BestScore();
    const auto first = Play("/s/a/massive", 900000, 900, 20, 5);
    // Storage and test share the same object, so later merges show up in first without another
    // query.
    EXPECT_EQ(best.UpdateHighScore(first), first);
    EXPECT_EQ(first->playTotalTimes, 1);
    EXPECT_EQ(first->totalDecryptedNoteCount, 900);
    EXPECT_EQ(first->totalLostNoteCount, 5);

    const auto lower = Play("/s/a/massive", 800000, 800, 10, 0, BestScoreItem::FLAG_FC);
    // The better score stays in place, but the losing play still adds its flags, its play count
    // and its notes: 900 + 800 makes 1700.
    EXPECT_EQ(best.UpdateHighScore(lower), first);
    EXPECT_EQ(first->flags, BestScoreItem::FLAG_FC);
    EXPECT_EQ(first->playTotalTimes, 2);
    EXPECT_EQ(first->totalDecryptedNoteCount, 1700);
    EXPECT_EQ(lower->playTotalTimes, 0);  // the losing play is left as it was
    EXPECT_EQ(lower->flags, BestScoreItem::FLAG_FC);

    EXPECT_EQ(best.UpdateHighScore(Play("/s/a/massive", 900000, 1, 1, 1)), first);  // a tie keeps the stored

    // The id belongs to the record and not to a single play, so the new best has to take it over.
    first->Id = 77;
    const auto higher = Play("/s/a/massive", 950000, 950, 0, 0, BestScoreItem::FLAG_AD);
    EXPECT_EQ(best.UpdateHighScore(higher), higher);
    EXPECT_EQ(best.QueryHighScore("/s/a/massive"), higher);
    // Flags are joined, so a mark earned in a weaker play survives a better score.
    EXPECT_EQ(higher->flags, BestScoreItem::FLAG_AD | BestScoreItem::FLAG_FC);
    EXPECT_EQ(higher->Id, 77);
    EXPECT_EQ(higher->playTotalTimes, 4);
    // 1701 comes from the three earlier plays, 900 + 800 + 1, with the tie counted as well.
    EXPECT_EQ(higher->totalDecryptedNoteCount, 1701 + 950);

    // Records of different charts are refused, as their totals would otherwise be mixed.
    EXPECT_THROW(BestScoreStorage::MergeRecords(first, Play("/s/b/massive", 1, 0, 0, 0)), std::invalid_argument);
}

TEST_F(StoragesTest, BestScoreListingAndUpload) {
    BestScoreStorage best = service.BestScore();
    best.UpdateHighScore(Play("/s/a/chaotic", 1, 0, 0, 0));
    best.UpdateHighScore(Play("/s/a/massive", 1, 0, 0, 0));
    // Two charts of the same song are stored; without the flag one of them is left out of the
    // list.
    EXPECT_EQ(best.AllRecords(false).size(), 1u);
    EXPECT_EQ(best.AllRecords(true).size(), 2u);
    EXPECT_EQ(best.QueryHighScore("/s/none"), nullptr);

    BestScoreItem item;
    item.chartAddress = "/s/a/massive";
    item.decrypted = 800;
    item.decryptedEarly = 30;
    item.decryptedLate = 20;
    item.receivedEarly = 9;
    item.playTotalTimes = 3;
    const auto plain = item.Serialized(false);
    // Early and late hits are taken out of the plus count: 800 - 30 - 20 = 750, and those 50 go
    // into decrypted_count. The comparison is on text, so the order of the fields matters too. The
    // play count is absent here and appears only when true is passed.
    EXPECT_EQ(plain.dump(),
              R"({"score":0,"grade":0,"decrypted_plus_count":750,"decrypted_count":50,"received_count":0,)"
              R"("lost_count":0,"chart_id":"/s/a/massive","combo":0,"max_combo":0})");
    EXPECT_EQ(item.Serialized(true)["play_times"], 3);
}

}  // namespace
}  // namespace zv
