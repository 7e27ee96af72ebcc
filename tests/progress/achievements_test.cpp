/*
 * Drives the achievement hooks against an in-memory save and checks which styles they ask for and
 * which dialogs follow. A test either writes standing records and unlocks into the save and runs a
 * check over them, or hands the facts of one play to the hooks. Requests pass through the style
 * unlocker and stay open in the fake backend until the test grants or refuses them, and a grant is
 * what leads to a dialog. Refusing between the cases of a loop empties the request list and leaves
 * the style unowned, so the next case can ask for it again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "base/clock.h"
#include "content/catalogue/asset_address.h"
#include "content/catalogue/song_meta.h"
#include "core/save/storage_service.h"
#include "progress/achievement_hooks.h"
#include "progress/progress_fakes.h"
#include "progress/style_unlocker.h"

namespace zv {
namespace {

using testing::FakeDialogs;
using testing::FakeSaveServer;
using testing::FakeStyleBackend;
using D = EDifficulty;

constexpr int64_t kMondayMidnight = 1704067200;  // 2024-01-01 00:00 UTC, a Monday

// The members refer to one another: the unlocker takes the backend and the dialogs, the server
// takes the save, and the hooks keep pointers to four of them. Members are built in declaration
// order, so the hooks have to stay last.
class AchievementsFixture : public ::testing::Test {
protected:
    // Stores a best score directly and runs no hook, so a test has to call a check afterwards to
    // see its effect.
    void Record(const std::string& address, D difficulty, int score, int flags) {
        auto record = std::make_shared<BestScoreItem>();
        record->chartAddress = Paddr::Chart(address, difficulty);
        record->score = score;
        record->flags = flags;
        BestScoreStorage(save_.bestScores).Store(record);
    }
    // Builds the facts of a play but writes nothing to the save. The default flags of 4 mark a
    // plain clear, and the 100 decrypted notes keep the play from counting as one with none.
    PlayFacts Play(const std::string& address, D difficulty, int score, int flags = 4, int lost = 0) {
        auto play = std::make_shared<BestScoreItem>();
        play->score = score;
        play->flags = flags;
        play->lost = lost;
        play->decrypted = 100;
        return PlayFacts{.play = play, .track = address, .difficulty = difficulty};
    }
    // The hooks hold the address of the calendar, so assigning a new value in place is enough for
    // them to see the new time.
    void SetLocalTime(int64_t unixSeconds) { calendar_ = ManualCalendar(unixSeconds * 1000, 0); }
    // Grants everything asked and lists what was asked, in order.
    std::vector<std::string> Granted() {
        // The ids have to be copied first, because answering empties the request list.
        std::vector<std::string> ids = backend_.RequestedIds();
        backend_.AnswerAll(true);
        return ids;
    }
    // Looks at open requests alone: once they are answered, a style asked for earlier is no longer
    // found.
    bool Asked(const std::string& id) {
        const auto ids = backend_.RequestedIds();
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }

    SaveState save_;
    FakeStyleBackend backend_;
    FakeDialogs dialogs_;
    StyleUnlocker styles_{backend_, dialogs_};
    FakeSaveServer server_{save_};
    ManualCalendar calendar_{kMondayMidnight * 1000, 0};
    AchievementHooks hooks_{{.save = &save_, .styles = &styles_, .sync = &server_, .calendar = &calendar_}};
};

// A style has three states here. While its request is open, a second ask is dropped; after a
// refusal it may be asked for again; once owned, it is neither requested nor celebrated again.
TEST_F(AchievementsFixture, AStyleIsCelebratedOnlyOnceItIsOwned) {
    styles_.UnlockAchievement(EAchievement::NEncore);
    styles_.UnlockAchievement(EAchievement::NEncore);  // while the first request is under way
    EXPECT_EQ(backend_.requests.size(), 1u);
    backend_.AnswerAll(false);
    EXPECT_TRUE(dialogs_.shown.empty());
    styles_.UnlockAchievement(EAchievement::NEncore);
    backend_.AnswerAll(true);
    EXPECT_EQ(dialogs_.shown, (std::vector<std::string>{"NEncore"}));
    styles_.UnlockAchievement(EAchievement::NEncore);
    EXPECT_TRUE(backend_.requests.empty());
}

TEST_F(AchievementsFixture, OwnedStylesAreListedByKindInTheOrderTheyCame) {
    backend_.owned = {{EStyleType::Title, "NWelcomeBack"},
                      {EStyleType::Background, "BGStory02"},
                      {EStyleType::Title, "ADs/milk"}};
    const auto titles = styles_.AllTitles();
    ASSERT_EQ(titles.size(), 2u);
    EXPECT_EQ(titles[0].achievement, EAchievement::NWelcomeBack);
    EXPECT_EQ(titles[1].Id(), "ADs/milk");
    ASSERT_EQ(styles_.AllBackgrounds().size(), 1u);
    EXPECT_EQ(styles_.AllBackgrounds()[0].achievement, EAchievement::BGStory02);
    // Ownership of a track style belongs to its track: holding "ADs/milk" does not unlock the same
    // achievement for another song.
    EXPECT_FALSE(styles_.IsAchievementUnlocked(AchievementStruct(EAchievement::GTrackFullAD, "s/kokoro")));
}

TEST_F(AchievementsFixture, ServerGrantedStylesAreAnnouncedOneAfterAnother) {
    bool done = false;
    // With nothing new, the callback runs before the call returns and no acknowledgement is sent.
    hooks_.CheckServerSideNewRoutine([&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_TRUE(backend_.acknowledged.empty());

    backend_.fresh = {"BGStory02", "NNWAD"};
    done = false;
    hooks_.CheckServerSideNewRoutine([&] { done = true; });
    // Both styles are acknowledged in one call, before the player has closed the first dialog.
    EXPECT_EQ(backend_.acknowledged.size(), 1u);
    EXPECT_EQ(dialogs_.shown, (std::vector<std::string>{"BGStory02"}));
    // Closing one dialog opens the next, and the callback waits for the last to close. No request
    // is made for these styles, since the server has already granted them.
    dialogs_.CloseOne();
    EXPECT_EQ(dialogs_.shown, (std::vector<std::string>{"BGStory02", "NNWAD"}));
    EXPECT_FALSE(done);
    dialogs_.CloseOne();
    EXPECT_TRUE(done);
    EXPECT_TRUE(backend_.requests.empty());
}

// The order of the picks matters: "s/dogbite" before "s/chartreusegreen" earns the style, the
// reverse does not. A pick in between may also leave the award standing, as the second case shows.
TEST_F(AchievementsFixture, PicksThatShakeTheSelection) {
    struct Case {
        std::vector<const char*> picks;
        bool awarded;
    };
    for (const Case& c : {Case{{"s/bpmrt", "s/chartreusegreen"}, false},
                          Case{{"s/psychedfevereiro", "s/bpmrt", "s/chartreusegreen"}, true},
                          Case{{"s/psychedfevereiro", "s/dogbite"}, true},
                          Case{{"s/dogbite", "s/chartreusegreen"}, true},
                          Case{{"s/chartreusegreen", "s/dogbite"}, false}}) {
        // New hooks for each case, because the hooks remember earlier picks and those could
        // complete the next case.
        AchievementHooks hooks({.save = &save_, .styles = &styles_, .calendar = &calendar_});
        for (const char* pick : c.picks) hooks.CheckShakeTP(pick);
        EXPECT_EQ(Asked("BShakeTP"), c.awarded) << c.picks.front();
        backend_.AnswerAll(false);
    }
    // Six picks go in and five are kept, so "s/pupa0" drops out and "s/pupa1" becomes the oldest.
    for (int i = 0; i < 6; ++i) hooks_.CheckShakeTP("s/pupa" + std::to_string(i));
    EXPECT_EQ(hooks_.Selections().size(), 5u);
    EXPECT_EQ(hooks_.Selections().front(), "s/pupa1");
}

TEST_F(AchievementsFixture, RatingBandsAwardTheirStyleAndEveryOneBelow) {
    struct Case {
        int rating;
        std::vector<std::string> styles;
    };
    // The bounds are inclusive: 699999 earns nothing and 700000 earns the lowest band. The
    // comparison is on whole lists, so the order from the highest band down is checked too.
    for (const Case& c : {Case{699999, {}}, Case{700000, {"BRateC"}}, Case{1200000, {"SRateB", "BRateC"}},
                          Case{1600000, {"RRateS", "GRateA", "SRateB", "BRateC"}}}) {
        DictStorage(save_).SetRating(c.rating);
        hooks_.CheckRating();
        EXPECT_EQ(backend_.RequestedIds(), c.styles) << c.rating;
        backend_.AnswerAll(false);
    }
}

// The maximum is exactly 1010000, and one point less fails. The full records on Zorvane and
// Chaotic do not satisfy the predicates for any difficulty, which look at Detected, Invaded and
// Massive.
TEST_F(AchievementsFixture, RecordPredicatesNeedTheFullScoreAndTheBaseDifficulties) {
    Record("s/zozuv", D::Massive, 1009999, 7);
    Record("s/timesup", D::Massive, 1010000, 7);
    Record("s/intebreeze", D::Zorvane, 1010000, 7);
    Record("s/intebreeze", D::Chaotic, 1010000, 7);
    const RecordPredicates& r = hooks_.Records();
    EXPECT_FALSE(r.IsMax("s/zozuv", D::Massive));
    EXPECT_TRUE(r.IsMax("s/timesup", D::Massive));
    EXPECT_FALSE(r.IsAnyDifficultyMAX("s/intebreeze"));
    EXPECT_FALSE(r.IsAnyDifficultyAD("s/intebreeze"));
    EXPECT_FALSE(r.IsAnyDifficultyFC("s/intebreeze"));
    EXPECT_FALSE(r.IsAnyDifficultyCleared("s/intebreeze"));
    EXPECT_FALSE(r.IsAnyDifficultyPlayed("s/intebreeze"));
    // A song without a record gives false rather than an error.
    EXPECT_FALSE(r.IsPlayed("s/gone", D::Detected));
}

TEST_F(AchievementsFixture, StandingRecordsAwardTheirRows) {
    // The mask has one bit per base difficulty, 1 + 2 + 4, so 7 opens all three. The full-score
    // title is still held back below, as "s/pupa" lacks its Massive record and the one of
    // "s/wintercube" is short of the maximum.
    TrackUnlockStorage(save_).Unlock("s/pupa", 7);
    TrackUnlockStorage(save_).Unlock("s/wintercube", 7);
    Record("s/pupa", D::Detected, 1010000, 7);
    Record("s/pupa", D::Invaded, 1010000, 7);
    Record("s/wintercube", D::Detected, 1010000, 7);
    Record("s/wintercube", D::Invaded, 1010000, 7);
    Record("s/wintercube", D::Massive, 900000, 5);
    // "All" needs the clear on each base difficulty; "Any" on one.
    Record("s/intebreeze", D::Detected, 900000, 4);
    Record("s/intebreeze", D::Invaded, 900000, 4);
    Record("s/timesup", D::Chaotic, 900000, 4);
    hooks_.CheckInvariance();
    // Granting here makes the first round of styles owned, so that the second check lists just
    // what the new records add.
    auto asked = Granted();
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "ADs/pupa"), 0);
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "ADs/wintercube"), 0);
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "NWinterCubeClear"), 1);
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "NIntebreeze"), 0);
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "NChaoticTimesUp"), 1);
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "GStormArrived"), 0);

    // Each of these three writes completes one row: the last full score, the last base clear, and
    // a track that needs to be open on a single difficulty.
    Record("s/pupa", D::Massive, 1010000, 7);
    Record("s/intebreeze", D::Massive, 900000, 4);
    TrackUnlockStorage(save_).Unlock("s/stormyrage", 1);
    hooks_.CheckInvariance();
    asked = Granted();
    // The styles granted in the first round are missing from this exact list, which shows that
    // owned rows are skipped.
    EXPECT_EQ(asked, (std::vector<std::string>{"ADs/pupa", "GStormArrived", "NIntebreeze"}));
    hooks_.CheckInvariance();
    EXPECT_TRUE(backend_.requests.empty());
}

TEST_F(AchievementsFixture, PlayTimeAndTheDiverSets) {
    // Three hours reach the first two playtime styles but not the third.
    PlaytimeStorage(save_).NewPlay("s/pupa/massive", std::chrono::hours(3));
    // These ten records complete two of the diver sets. The title tested next needs "s/nekomusume"
    // and "s/artemis", which are left out here.
    for (const char* t : {"s/letyoudive", "s/knightrider", "s/chariot", "s/angelhalo", "s/adam", "s/ouverture",
                          "s/ephmr", "s/dimensionhacker", "s/crimsonemperor", "s/dangeroooousjungle"}) {
        Record(t, D::Massive, 1000000, 5);
    }
    hooks_.CheckInvariance();
    const auto asked = Granted();
    for (const char* id : {"NPlaytime0", "BPlaytime1", "BGEternalDiver", "BGEternalDiverReverse"}) {
        EXPECT_EQ(std::count(asked.begin(), asked.end(), id), 1) << id;
    }
    for (const char* id : {"SPlaytime2", "BGEternalDiverLily", "BGDiveWithU", "GLuinXIV"}) {
        EXPECT_EQ(std::count(asked.begin(), asked.end(), id), 0) << id;
    }
}

TEST_F(AchievementsFixture, TheLuinTitleBringsItsSkinOnce) {
    for (const char* t : {"s/letyoudive", "s/knightrider", "s/chariot", "s/angelhalo", "s/nekomusume", "s/artemis",
                          "s/ouverture", "s/ephmr", "s/dimensionhacker", "s/crimsonemperor"}) {
        Record(t, D::Detected, 1000000, 5);
    }
    hooks_.CheckInvariance();
    EXPECT_TRUE(Asked("GLuinXIV"));
    // The skin is opened in the save while the title's request is still unanswered, so it does not
    // depend on the grant.
    EXPECT_TRUE(SkinUnlockStorage(save_).IsUnlocked("luin/ura"));
    // Taken after the first check, so that the second one is shown to cause no further upload as
    // well as no second skin dialog.
    const int syncs = server_.syncs;
    hooks_.CheckInvariance();
    EXPECT_EQ(dialogs_.skins, (std::vector<std::pair<std::string, bool>>{{"luin/ura", false}}));
    EXPECT_EQ(server_.syncs, syncs);
}

TEST_F(AchievementsFixture, RecentPlaysKeepTenAndRunsBreak) {
    // Eleven plays against a limit of ten: "s/t0" is dropped and "s/t1" leads the list.
    for (int i = 0; i < 11; ++i) hooks_.CheckAfterPlay(Play("s/t" + std::to_string(i), D::Detected, 500000));
    EXPECT_EQ(hooks_.Recent().size(), 10u);
    EXPECT_EQ(hooks_.Recent().front().first, "s/t1");

    hooks_.CheckAfterPlay(Play("s/turningpoint", D::Massive, 1000000, 7));
    // This play comes between the two songs and breaks the run. Below they follow one another
    // directly, and the style is asked for.
    hooks_.CheckAfterPlay(Play("s/pupa", D::Massive, 1000000, 5));
    hooks_.CheckAfterPlay(Play("s/heartpoint", D::Massive, 1000000, 7));
    EXPECT_FALSE(Asked("GTurningHeartPoint"));
    hooks_.CheckAfterPlay(Play("s/turningpoint", D::Massive, 1000000, 7));
    hooks_.CheckAfterPlay(Play("s/heartpoint", D::Massive, 1000000, 7));
    EXPECT_TRUE(Asked("GTurningHeartPoint"));
}

TEST_F(AchievementsFixture, PairsSetsAndReplays) {
    struct Case {
        std::vector<std::pair<const char*, D>> plays;
        const char* style;
        bool awarded;
    };
    // The cases set pairs where order counts against sets that accept mixed difficulties. The same
    // two songs fail in one order and pass in the other, "s/nwad" played twice does not count as a
    // pair, and "s/gcb" needs Invaded before Massive, not Massive twice.
    for (const Case& c : {
             Case{{{"s/wintercube", D::Detected}, {"s/midnightfairytale", D::Detected}}, "NFairy", true},
             Case{{{"s/awakeningofcivilization", D::Detected}, {"s/downfall", D::Detected}}, "NThroughTheDoor", false},
             Case{{{"s/downfall", D::Detected}, {"s/awakeningofcivilization", D::Detected}}, "NThroughTheDoor", true},
             Case{{{"s/nwad", D::Detected}, {"s/nwad", D::Detected}}, "NDDAAWWNN", false},
             Case{{{"s/pupauma", D::Detected}, {"s/pupa", D::Massive}, {"s/pupagarigari", D::Invaded}},
                  "NPupaTrilogy", true},
             Case{{{"s/gcb", D::Massive}, {"s/gcb", D::Massive}}, "BPriceRaisedAgain", false},
             Case{{{"s/gcb", D::Invaded}, {"s/gcb", D::Massive}}, "BPriceRaisedAgain", true},
             Case{{{"s/fieldtransistoreffect", D::Detected}, {"s/fieldtransistoreffect", D::Invaded},
                   {"s/fieldtransistoreffect", D::Massive}},
                  "SSourceGateDrain", true},
         }) {
        // The list of recent plays lives in the hooks, so each case starts with an empty one.
        AchievementHooks hooks({.save = &save_, .styles = &styles_, .calendar = &calendar_});
        for (const auto& [track, difficulty] : c.plays) hooks.CheckAfterPlay(Play(track, difficulty, 500000));
        EXPECT_EQ(Asked(c.style), c.awarded) << c.style;
        backend_.AnswerAll(false);
    }
}

TEST_F(AchievementsFixture, TheMorningTitleEndsAtHalfPastTen) {
    SongMeta::Item diver;
    diver.address = "s/letyoudive";
    diver.fromProductType = static_cast<EProduct>(41);
    struct Case {
        int secondOfDay;
        int lost;
        bool missless;
        bool morning;
    };
    // The end is inclusive: 10:30:00 is second 37800 and still counts, 37801 does not. The last
    // case, 06:59:59, falls before the morning begins. The other style depends on lost notes
    // alone: 4 pass and 5 fail, whatever the hour.
    for (const Case& c : {Case{10 * 3600 + 30 * 60, 4, true, true}, Case{10 * 3600 + 30 * 60 + 1, 4, true, false},
                          Case{10 * 3600 + 30 * 60, 5, false, true}, Case{7 * 3600 - 1, 1, true, false}}) {
        SetLocalTime(kMondayMidnight + c.secondOfDay);
        PlayFacts facts = Play("s/letyoudive", D::Massive, 900000, 4, c.lost);
        facts.album = 41;
        hooks_.CheckAfterPlay(facts);
        EXPECT_EQ(Asked("SMissless"), c.missless) << c.secondOfDay;
        EXPECT_EQ(Asked("SMorningEternalDiver"), c.morning) << c.secondOfDay;
        backend_.AnswerAll(false);
    }
}

TEST_F(AchievementsFixture, WholePlayScoreAndCalendarRows) {
    PlayFacts goods = Play("s/pupa", D::Detected, 700000, 5);
    // A cleared play without a single decrypted note is what earns the style below.
    goods.play->decrypted = 0;
    hooks_.CheckAfterPlay(goods);
    EXPECT_TRUE(Asked("GAllReceived"));
    hooks_.CheckAfterPlay(Play("s/observatory", D::Massive, 999999));
    EXPECT_FALSE(Asked("GObservatoryINF"));
    hooks_.CheckAfterPlay(Play("s/observatory", D::Massive, 1000000));
    EXPECT_TRUE(Asked("GObservatoryINF"));
    // The calendar still stands at the fixture's Monday midnight, so the weekday rule is met
    // without setting the time.
    hooks_.CheckAfterPlay(Play("s/suttamonday", D::Detected, 1000));
    EXPECT_TRUE(Asked("BMondayNoWork"));
    SetLocalTime(kMondayMidnight + 5 * 86400 + 23 * 3600);  // Saturday 23:00:00
    hooks_.CheckAfterPlay(Play("s/retimeleap", D::Detected, 1000));
    EXPECT_TRUE(Asked("BSaturdayTimeLeap"));
    PlayFacts fast = Play("s/cyberneticvampire", D::Massive, 1000000, 7);
    // At speed 3 the fast variant is earned and its opposite is not, though song, score and flags
    // are the same for both.
    fast.speed = 3.0f;
    hooks_.CheckAfterPlay(fast);
    EXPECT_TRUE(Asked("GVelocityOverflowPlus"));
    EXPECT_FALSE(Asked("GVelocityOverflowMinus"));
}

TEST_F(AchievementsFixture, TheLilyTitleBringsTheFirstCharacterForm) {
    PlayFacts facts = Play("s/letyoudive", D::Detected, 900000);
    // The skin worn during the play decides this title. The dialog's flag is true because the skin
    // it brings is the first of its character, unlike the one that comes with the Luin title.
    facts.skin = "lily/default";
    hooks_.CheckAfterPlay(facts);
    EXPECT_TRUE(Asked("BLetULily"));
    EXPECT_EQ(dialogs_.skins, (std::vector<std::pair<std::string, bool>>{{"elizabeth/default", true}}));
}

// The stored mark moves through three values here: -1 while the puzzle is closed, -2 once it is
// open but the play falls short, and 0 when met. A weaker play after that leaves it at 0.
TEST_F(AchievementsFixture, PuzzleMarksStayMetOnceMet) {
    hooks_.CheckAfterPlay(Play("s/downfall", D::Detected, 500000, 4));
    EXPECT_EQ(DictStorage(save_).GetObsConditions(2), -1);  // the puzzle is not open yet
    // Viewing this section opens the puzzle; the same play as before now moves the mark from -1 to
    // -2.
    StoryUnlockStorage(save_).View("4-6");
    hooks_.CheckAfterPlay(Play("s/downfall", D::Detected, 500000, 4));
    EXPECT_EQ(DictStorage(save_).GetObsConditions(2), -2);
    hooks_.CheckAfterPlay(Play("s/downfall", D::Detected, 900000, 5));
    EXPECT_EQ(DictStorage(save_).GetObsConditions(2), 0);
    hooks_.CheckAfterPlay(Play("s/downfall", D::Detected, 500000, 4));
    EXPECT_EQ(DictStorage(save_).GetObsConditions(2), 0);
    // Condition 1 is met by two plays in a row, each with a modest score.
    hooks_.CheckAfterPlay(Play("s/iridescence", D::Detected, 500000));
    hooks_.CheckAfterPlay(Play("s/magdalena", D::Detected, 500000));
    EXPECT_EQ(DictStorage(save_).GetObsConditions(1), 0);
}

TEST_F(AchievementsFixture, IntroductionEncoreAndDreamingButterfly) {
    // An ordinary song asks for nothing, while the introduction's address does.
    hooks_.CheckForgotNothing(std::string("s/pupa"), true);
    EXPECT_TRUE(backend_.requests.empty());
    hooks_.CheckForgotNothing(std::string("/special/intro_bc"), false);
    EXPECT_EQ(Granted(), (std::vector<std::string>{"GUnknownLogin"}));
    // A play alone does not earn the encore style; it has to follow the encore check made below.
    hooks_.CheckAfterPlay(Play("s/pupa", D::Detected, 500000));
    EXPECT_FALSE(Asked("NEncore"));
    hooks_.CheckEncore(std::string("s/encore"));
    hooks_.CheckAfterPlay(Play("s/pupa", D::Detected, 500000));
    EXPECT_TRUE(Asked("NEncore"));
    // Clears the open encore request, which would otherwise spoil the empty list expected next.
    backend_.AnswerAll(true);
    hooks_.CheckMDSZ();
    EXPECT_TRUE(backend_.requests.empty());
    // One open difficulty of this song is enough to turn the same check from silent to asking.
    TrackUnlockStorage(save_).Unlock("s/pupagarigari", 1);
    hooks_.CheckMDSZ();
    EXPECT_EQ(Granted(), (std::vector<std::string>{"GMengDieShiZai"}));
    // Owned now: later checks ask nothing and celebrate nothing again.
    const std::size_t shown = dialogs_.shown.size();
    hooks_.CheckMDSZ();
    hooks_.CheckInvariance();
    EXPECT_FALSE(Asked("GMengDieShiZai"));
    backend_.AnswerAll(true);
    EXPECT_EQ(std::count(dialogs_.shown.begin(), dialogs_.shown.end(), "GMengDieShiZai"), 1);
    // Not an equality, because the full check above may have asked for other styles that were then
    // granted and shown.
    EXPECT_GE(dialogs_.shown.size(), shown);
}

TEST_F(AchievementsFixture, StorySectionsAndTheNoticeOfTheFirstCarnival) {
    StoryUnlockStorage(save_).View("0-2");
    StoryUnlockStorage(save_).Unlock("1-4");
    hooks_.CheckInvarianceStory();
    // One section is viewed and the other merely unlocked, and together they lead to exactly one
    // request.
    EXPECT_EQ(backend_.RequestedIds(), (std::vector<std::string>{"BGStory02"}));
    DictStorage(save_).SetFirstCarnivalDone();
    hooks_.CheckCarnival();
    // The repeated call shows that the notice is given once, although the carnival mark remains
    // set.
    hooks_.CheckCarnival();
    EXPECT_EQ(dialogs_.notices, (std::vector<std::string>{"dialog_title_data_mining_unlock"}));
}

}  // namespace
}  // namespace zv
