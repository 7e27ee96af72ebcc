// The front screens' rules that need no screen: the boot's offset migration and frame-rate classes, the title's
// version line and maintenance notice, the menu's badges and carnival locks, and the albums' lists and counts.
#include <gtest/gtest.h>

#include "content/catalogue/arranged_album_meta.h"
#include "content/catalogue/song_meta.h"
#include "core/handover/global_static_info.h"
#include "core/save/best_score.h"
#include "engine/platform/preferences.h"
#include "front/boot/bootloader.h"
#include "front/menu/album_rules.h"
#include "front/menu/carnival_button.h"
#include "front/menu/menu_start_up.h"
#include "front/menu/paged_scroll.h"
#include "front/title/tts_manager.h"
#include "online/wire/records.h"
#include "progress/reward_reconciliation.h"

namespace zv {
namespace {

// Two different bounds let the result show which setting the migration passed in.
double BoundOn(bool hitSounds) { return hitSounds ? 0.05 : 0.02; }

TEST(BootRules, TheOldOffsetMovesOnceLessTheLatencyBoundOfTheHitSoundSetting) {
    struct Case {
        std::optional<float> volume;
        double bound;
    };
    // A missing volume counts as hit sounds on and takes the bound 0.05; only the stored volume of
    // 0 selects 0.02.
    for (const Case& c : {Case{std::nullopt, 0.05}, Case{1.0f, 0.05}, Case{0.0f, 0.02}}) {
        Preferences preferences;
        preferences.SetFloat("global_ofs", 0.3f);
        if (c.volume) preferences.SetFloat("hitSoundVolume", *c.volume);
        MigrateOffsetSetting(preferences, &BoundOn);
        // The subtraction is done in double and narrowed once, as float arithmetic could differ in
        // the last bits. For the first case this is 0.3 - 0.05 = 0.25.
        EXPECT_FLOAT_EQ(preferences.GetFloat("global_ofs_set_v3"), float(double(0.3f) - c.bound));
        // The old key is changed so that a repeated migration would be visible: it would store
        // 0.85 in place of 0.25.
        preferences.SetFloat("global_ofs", 0.9f);
        MigrateOffsetSetting(preferences, &BoundOn);  // a second start changes nothing
        EXPECT_FLOAT_EQ(preferences.GetFloat("global_ofs_set_v3"), float(double(0.3f) - c.bound));
    }
    // Without an old offset there is nothing to move, and no new key may appear, not even one
    // holding a bare negative bound.
    Preferences fresh;
    MigrateOffsetSetting(fresh, &BoundOn);
    EXPECT_FALSE(fresh.HasKey("global_ofs_set_v3"));
}

TEST(BootRules, FrameTimesFallIntoClassesAndTiesGoToTheLowerClass) {
    // Classify takes a frame time in seconds, not a rate, and returns the index of the class;
    // 1/100 gives 3 and 1/240 gives 7.
    EXPECT_EQ(TargetFrameRateCalculator::Classify(1.0 / 60), 0);
    EXPECT_EQ(TargetFrameRateCalculator::Classify(1.0 / 75), 1);
    EXPECT_EQ(TargetFrameRateCalculator::Classify(1.0 / 100), 3);
    EXPECT_EQ(TargetFrameRateCalculator::Classify(1.0 / 120), 4);
    EXPECT_EQ(TargetFrameRateCalculator::Classify(1.0 / 240), 7);
    // The argument holds one count for each of the eight classes and the result is the index of
    // the largest. Classes 0 and 4 both have 5 here, and the lower index wins.
    EXPECT_EQ(TargetFrameRateCalculator::Winner({5, 0, 0, 0, 5, 0, 0, 0}), 0);
    EXPECT_EQ(TargetFrameRateCalculator::Winner({2, 0, 0, 0, 8, 0, 0, 0}), 4);
}

// The result is optional: backgrounds 0, 8 and 12 have a style, 15 has none. The outline is
// optional in its turn, so it is checked before it is read.
TEST(TitleRules, VersionLineStyleByBackground) {
    const auto zero = VersionLineStyleOf(0);
    ASSERT_TRUE(zero);
    EXPECT_EQ(zero->place, VersionLineStyle::Place::TopLeft);
    EXPECT_FLOAT_EQ(zero->color.a, 0.5f);
    EXPECT_FALSE(zero->outline);
    const auto twelve = VersionLineStyleOf(12);
    ASSERT_TRUE(twelve && twelve->outline);
    EXPECT_EQ(twelve->place, VersionLineStyle::Place::BottomLeft);
    EXPECT_FLOAT_EQ(twelve->outline->g, 169.0f / 255.0f);
    EXPECT_EQ(twelve->outlineDistance, glm::vec2(2, -2));
    const auto eight = VersionLineStyleOf(8);
    ASSERT_TRUE(eight && eight->outline);
    EXPECT_FLOAT_EQ(eight->outline->a, 150.0f / 255.0f);
    EXPECT_FALSE(VersionLineStyleOf(15));
}

TEST(TitleRules, MaintenanceNoticeByLanguageWithAnUndeterminedEnd) {
    wire::ServersInfo info;
    info.mainServer.tipsMsg = {.zh = "维护", .tc = "維護", .en = "Down for work", .jp = "メンテ"};
    info.mainServer.startTime = 1700000000;
    // An end time of 0 stands for an end not yet known; the last argument then takes the place of
    // the formatted time.
    info.mainServer.endTime = 0;
    const std::string english = MaintenanceBody(info, "en", "Time: ", "until further notice");
    // rfind with position 0 can only match at the very start, so this checks that the tip, a line
    // break and the label open the text.
    EXPECT_EQ(english.rfind("Down for work\nTime: ", 0), 0u);
    EXPECT_TRUE(english.ends_with(" - until further notice"));
    // A language without a text of its own falls back to the English one.
    EXPECT_EQ(MaintenanceTip(info, "fr"), "Down for work");
    EXPECT_EQ(MaintenanceTip(info, "jp"), "メンテ");
    info.mainServer.endTime = 1700003600;
    // The expected ending is built with MaintenanceTime itself, so this checks where the end time
    // goes, not how it is formatted.
    EXPECT_TRUE(MaintenanceBody(info, "tc", "", "x").ends_with(MaintenanceTime(1700003600)));
}

TEST(MenuRules, ButterflyBadgeAndTheSectionsTheStoryScreenReconciles) {
    // The set is captured by value, because the returned predicate is called after the parameter
    // of this lambda is gone.
    auto unlocked = [](std::set<std::string> ids) {
        return [ids](const std::string& id) { return ids.contains(id); };
    };
    // The badge needs "s/pupa" open and at least one of the other two still closed. Opening all
    // three takes it away, and so does having none.
    EXPECT_TRUE(MenuStartUp::ShowButterfly(unlocked({"s/pupa"})));
    EXPECT_TRUE(MenuStartUp::ShowButterfly(unlocked({"s/pupa", "s/pupauma"})));
    EXPECT_FALSE(MenuStartUp::ShowButterfly(unlocked({"s/pupa", "s/pupauma", "s/pupagarigari"})));
    EXPECT_FALSE(MenuStartUp::ShowButterfly(unlocked({})));
    InvarianceActions actions;
    EXPECT_FALSE(MenuStartUp::StoryScreenReconciles(actions));
    actions.storySectionsToUnlock = {"1-2", "3-6"};
    EXPECT_TRUE(MenuStartUp::StoryScreenReconciles(actions));
}

TEST(MenuRules, CarnivalLocksCountTheFoolFlagOnTheSideOfTheMissingLevel) {
    // The arguments are the level, the fool flag and whether the story part is done. Level 30 is
    // enough, so only the story is missing here.
    EXPECT_EQ(CarnivalLockOf(30, false, false), CarnivalLock::StoryOnly);
    EXPECT_EQ(CarnivalLockOf(10, true, true), CarnivalLock::LevelOnly);  // open, yet hinted
    EXPECT_TRUE(CarnivalLegible(10, true, true));
    // Level 40 would suffice, yet the set fool flag still reports the level side as missing, next
    // to the story that really is.
    EXPECT_EQ(CarnivalLockOf(40, true, false), CarnivalLock::StoryAndLevel);
    EXPECT_EQ(CarnivalLockOf(30, false, true), CarnivalLock::None);
    EXPECT_FALSE(CarnivalLegible(29, false, true));
}

TEST(MenuRules, TheSoonestTimeLimitedCourseGivesDaysAndHours) {
    const std::int64_t now = 1000000;
    // Only the first entry counts: the second is not time limited and the third has ended. Its
    // 90001 seconds split into 1 day and 1 hour, and the odd second is dropped. Were the second
    // entry counted, both numbers would be 0.
    const auto left = TimeLeftOf({{true, now + 86400 + 3600 + 1}, {false, now + 10}, {true, now - 5}}, now);
    EXPECT_TRUE(left.found);
    EXPECT_EQ(left.days, 1);
    EXPECT_EQ(left.hours, 1);
    // A course that ends exactly now has no time left and is not found.
    EXPECT_FALSE(TimeLeftOf({{true, now}, {false, now + 100}}, now).found);
}

TEST(ScrollRules, LogoStepsAndCoverDirections) {
    LogoVirtualScorllRect logo;
    logo.width = 2560.0f;
    const float step = 2560.0f * LogoVirtualScorllRect::kStepShare;
    // Steps are measured from half the width, 1280, and moving left counts up. An offset of 2.5
    // steps gives 2 and half a step gives 0; nine steps to the right are held at -5.
    EXPECT_EQ(logo.StepsAt(1280.0f - 2.5f * step), 2);
    EXPECT_EQ(logo.StepsAt(1280.0f + 9.0f * step), -5);
    EXPECT_EQ(logo.StepsAt(1280.0f - 0.5f * step), 0);
    LargeCoverVirtualScrollRect cover;
    // The cover rests with its centre at (340, -340) and must move by more than 204 on an axis. At
    // (545, 0) it is 205 to the right and 340 up, so both axes qualify. At exactly 204 there is no
    // direction.
    const float half = 340.0f, b = 680.0f * 0.3f;
    EXPECT_EQ(cover.DirectionAt({half + b + 1, 0.0f}), LargeCoverVirtualScrollRect::Direction::Right);  // both: across wins
    EXPECT_EQ(cover.DirectionAt({half, -half - b - 1}), LargeCoverVirtualScrollRect::Direction::Bottom);
    EXPECT_FALSE(cover.DirectionAt({half + b, -half}));  // the tests are strict
}

// A small catalogue: two main-story tracks, a hidden page track, a special and a paid single, a level track.
class AlbumRules : public ::testing::Test {
protected:
    static SongMeta::Item Song(const char* address, TrackType type) {
        SongMeta::Item item;
        item.address = address;
        item.trackType = type;
        return item;
    }
    // GetTrackIds and ComputeAlbumInfo take no catalogue argument, so the catalogues must exist
    // before they are called and stay alive for the whole test. The album list gets copies of
    // main_ and single_; later changes to those fields do not reach albums_.
    void SetUp() override {
        songs_ = std::make_unique<SongMeta>(
            std::vector<SongMeta::Item>{Song("s/a", TrackType::FreeMainStoryAlbum), Song("s/b", TrackType::PaidMainStoryAlbum),
                                        Song("s/stormyrage", TrackType::PaidSingle), Song("s/sp", TrackType::SpecialSingle),
                                        Song("s/single", TrackType::PaidSingle), Song("s/level", TrackType::FreeLevelSingle)},
            true);
        main_.scopedId = "mainStory";
        main_.type = ArrangedAlbumType::MainStoryAlbum;
        single_.scopedId = "single";
        single_.type = ArrangedAlbumType::SingleAlbum;
        albums_ = std::make_unique<ArrangedAlbumMeta>(std::vector<ArrangedAlbum>{main_, single_}, true);
    }
    std::unique_ptr<SongMeta> songs_;
    std::unique_ptr<ArrangedAlbumMeta> albums_;
    ArrangedAlbum main_, single_;
    BestScoreTable table_;
};

TEST_F(AlbumRules, CountsFollowTheirOwnFiltersNotTheTrackLists) {
    EXPECT_EQ(GetTrackIds(main_), (std::vector<std::string>{"s/a", "s/b"}));
    EXPECT_EQ(GetTrackIds(single_), (std::vector<std::string>{"s/stormyrage", "s/sp", "s/single"}));
    auto record = std::make_shared<BestScoreItem>();
    record->score = 1000000;
    record->flags = BestScoreItem::FLAG_CLR | BestScoreItem::FLAG_FC;
    // The record belongs to the hidden page track, at the difficulty with index 2, so the counts
    // below show whether an album includes that track.
    table_.set("s/stormyrage/massive", record);
    const BestScoreStorage scores(table_);
    const AlbumInfo main = ComputeAlbumInfo(main_, {"s/a"}, scores);
    // Three are "s/a", "s/b" and "s/stormyrage", although the track list above has only the first
    // two. The unlocked count comes from the ids passed in.
    EXPECT_EQ(main.userData.totalTrackCount, 3);  // the hidden page track counts for the main story
    EXPECT_EQ(main.userData.unlockedTrackCount, 1);
    EXPECT_EQ(main.firstTrackAddr, "s/a");
    EXPECT_EQ(main.difficultyInfo[2].clearCount, 1);
    EXPECT_EQ(main.difficultyInfo[2].fullComboCount, 1);
    EXPECT_EQ(Overall(main).totalScore, 1000000);
    const AlbumInfo single = ComputeAlbumInfo(single_, {}, scores);
    EXPECT_EQ(single.userData.totalTrackCount, 1);  // neither the special single nor the hidden page track
    EXPECT_EQ(single.firstTrackAddr, "s/single");
    ArrangedAlbum empty;
    empty.type = ArrangedAlbumType::LevelAlbum;
    empty.useArrangedPlayableContents = false;
    // The catalogue is replaced by one without a level track. The level album then has no track to
    // start from, and the call throws instead of returning an empty summary.
    songs_ = std::make_unique<SongMeta>(std::vector<SongMeta::Item>{Song("s/a", TrackType::FreeMainStoryAlbum)}, true);
    EXPECT_THROW((void)ComputeAlbumInfo(empty, {}, scores), std::runtime_error);
}

TEST_F(AlbumRules, TheAllTracksAndEventAlbumsCountWhatTheyHold) {
    const BestScoreStorage scores(table_);
    ArrangedAlbum all;
    all.type = ArrangedAlbumType::AllAlbum;
    // The whole catalogue of six counts, hidden and level tracks included, while the unlocked ids
    // only affect the second number.
    EXPECT_EQ(ComputeAlbumInfo(all, {"s/a", "s/b"}, scores).userData.totalTrackCount, 6);
    EXPECT_EQ(ComputeAlbumInfo(all, {"s/a", "s/b"}, scores).userData.unlockedTrackCount, 2);
    ArrangedAlbum event;
    event.type = ArrangedAlbumType::EventStoryAlbum;
    event.arrangedPlayableContents = {{.trackId = "s/sp"}, {.trackId = "s/level"}};
    EXPECT_EQ(ComputeAlbumInfo(event, {}, scores).userData.totalTrackCount, 2);
    // The two contents are still in the album, but with the switch off they are ignored and the
    // event album lists nothing.
    event.useArrangedPlayableContents = false;
    EXPECT_TRUE(GetTrackIds(event).empty());
}

TEST_F(AlbumRules, TheCentreAlbumRoundsHalvesToEvenAndTheSwitchCycles) {
    // The position is the current index minus the offset divided by the page width: 1 - 1280 /
    // 2560 = 0.5. Ordinary rounding would give 1 here; the tie goes to the even 0.
    EXPECT_EQ(NearestAlbum(1, 1280.0f, 2560.0f, 5), 0);   // 0.5 -> 0
    EXPECT_EQ(NearestAlbum(1, -1280.0f, 2560.0f, 5), 2);  // 1.5 -> 2
    // 4 + 5000 / 2560 is about 5.95, past the last of five albums, and is held at index 4. With no
    // albums there is no index to hold it at, hence the exception below.
    EXPECT_EQ(NearestAlbum(4, -5000.0f, 2560.0f, 5), 4);
    EXPECT_THROW((void)NearestAlbum(0, 0.0f, 2560.0f, 0), std::out_of_range);
    int d = -1;
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) seen.push_back(d = NextDifficulty(d));
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, -1}));
}

TEST_F(AlbumRules, TheTrackListsKeyIsTheCarnivalTheAlbumOrAll) {
    GlobalStaticInfo info;
    // The function under test takes no arguments and reads the enabled GlobalStaticInfo, so this
    // has to come first.
    ASSERT_TRUE(info.OnEnable());
    EXPECT_EQ(GetArrangedAlbumScopedIdIncludingAll(), "all");
    info.selectedArrangedAlbum = "single";
    info.selectTrackArrangedAlbumType = int(ArrangedAlbumType::SingleAlbum);
    EXPECT_EQ(GetArrangedAlbumScopedIdIncludingAll(), "single");
    // The selected album is still "single"; a type of 0 alone is enough to fall back to "all".
    info.selectTrackArrangedAlbumType = 0;
    EXPECT_EQ(GetArrangedAlbumScopedIdIncludingAll(), "all");
    // The carnival signal is set on top of the earlier selection and decides the key whatever the
    // album fields hold.
    info.carnivalSignal = ECarnivalSignal::Reentrance;
    EXPECT_EQ(GetArrangedAlbumScopedIdIncludingAll(), "data_mining");
}

}  // namespace
}  // namespace zv
