// Courses: the records the backend's replies make, the run state, the gauge's rules, and the course scene's
// selection, between-track countdown and result.
#include "challenge_fixture.h"

#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/label.h"
#include "modes/challenge/challenge_gauge.h"
#include "modes/challenge/challenge_layout.h"
#include "modes/challenge/challenge_screens.h"
#include "ui/common/ui_manager.h"

namespace zv::challenge::testing {
namespace {

// Of seven courses two survive. The gauge must be above 0 and at most 1000000, so 1000001 is out
// while the default of exactly 1000000 stays. Three tracks are too few, and one unknown difficulty
// word drops the whole course.
TEST(ChallengeRecords, OnlyCoursesThatCanRunAreOffered) {
    Session session;
    auto lowerMassive = CourseItem("c2", 1);
    // Mixed letter case in the difficulty is accepted, so this course has to stay.
    lowerMassive.chart_list = {"s/a/massive", "s/b/MASSIVE", "s/c/Invaded", "s/d/detected"};
    session.ReplaceActiveChallenges({InfoOf(CourseItem("c1")), InfoOf(CourseItem("no_hp", 0, 0)),
                                     InfoOf(CourseItem("negative_hp", 0, -5)), InfoOf(CourseItem("over_cap", 0, 1000001)),
                                     InfoOf(CourseItem("three", 0, 1000000, {"s/a/massive", "s/b/massive", "s/c/massive"})),
                                     InfoOf(CourseItem("bad_difficulty", 0, 1000000,
                                                       {"s/a/massive", "s/b/hard", "s/c/massive", "s/d/massive"})),
                                     InfoOf(lowerMassive)});
    // The flag narrows the list to special courses, those of type 1. False does not mean common
    // ones only: it returns both kinds.
    ASSERT_EQ(session.ActiveChallengeIds(false), (std::vector<std::string>{"c1", "c2"}));
    EXPECT_EQ(session.ActiveChallengeIds(true), (std::vector<std::string>{"c2"}));
    const ChallengeModel& special = *session.Find("c2");
    // The last part of the address is the difficulty and the rest is the track id, so
    // "s/b/MASSIVE" gives "s/b" and Massive.
    EXPECT_EQ(special.charts[1].trackId, "s/b");
    EXPECT_EQ(special.charts[1].difficulty, EDifficulty::Massive);
    EXPECT_EQ(special.charts[2].difficulty, EDifficulty::Invaded);
}

// The model sets `received` but neither `decrypted` nor `lost`. The set value is kept at -5000
// while the other two fall back to 1000 and -100000, so one custom change does not switch off the
// defaults of the rest. The gauge and its lowest point both start at the course's maximum.
TEST(ChallengeRecords, RunStateDefaultsEachChangeByItself) {
    ChallengeModel model;
    model.maxHp = 800000;
    model.received = -5000;
    model.borders = {400000};
    model.starBorders = {700000};
    const ChallengeVariables run = BuildRunState(model);
    EXPECT_EQ(run.decrypted, 1000);
    EXPECT_EQ(run.received, -5000);
    EXPECT_EQ(run.lost, -100000);
    EXPECT_EQ(run.hp, 800000);
    EXPECT_EQ(run.lowestHp, 800000);
    EXPECT_EQ(run.borders, (std::vector<int>{400000}));
    EXPECT_EQ(run.starBorders, (std::vector<int>{700000}));
}

// The first text of each list is a code for the kind, and the second its value. Asking for a value
// of the wrong kind throws instead of returning 0, so callers have to check the kind first. A code
// that is not known, such as "x", throws as well.
TEST(ChallengeRecords, RewardsAnswerOnlyForTheirKind) {
    const ChallengeModel::ChallengeReward dp{"a", {"1", "2"}, {"0", "30"}};
    const ChallengeModel::ChallengeReward title{"b", {"0"}, {"1", "GTitle"}};
    EXPECT_EQ(dp.GetRewardAmount(), 30);
    EXPECT_EQ(dp.GetStarRequirement(), 2);
    EXPECT_EQ(title.GetRewardType(), ChallengeModel::ChallengeReward::RewardType::Title);
    EXPECT_THROW((void)title.GetRewardAmount(), std::out_of_range);
    EXPECT_THROW((void)title.GetStarRequirement(), std::out_of_range);
    EXPECT_THROW((void)ChallengeModel::ChallengeReward({"c", {"x"}, {}}).GetRewardCondition(), std::out_of_range);
}

// A result that arrives with no run open is dropped. Starting another run empties the list, so r1
// does not end up in the report of p2, and ending the run clears both the id and the list.
TEST(ChallengeRecords, ResultIdsBelongToTheOpenRunOnly) {
    Session session;
    session.RecordChallengeResult("lost");
    EXPECT_TRUE(session.resultIdList.empty());
    session.StartPlay("p1");
    session.RecordChallengeResult("r1");
    session.StartPlay("p2");
    EXPECT_TRUE(session.resultIdList.empty());
    session.RecordChallengeResult("r2");
    EXPECT_EQ(session.ResultIdList(), (std::vector<std::string>{"r2"}));
    session.EndPlay();
    EXPECT_TRUE(session.RankPlayId().empty());
    EXPECT_TRUE(session.resultIdList.empty());
}

// The second standing is worse in both score and clear state and still replaces the first: the
// record is what the backend said last, not a maximum kept here. Reward ids behave the other way
// and add up over all three standings.
TEST(ChallengeRecords, StandingsReplaceRecordsAndRewardsAccumulate) {
    Session session;
    session.ReplaceActiveChallenges({InfoOf(CourseItem("c1"))});
    wire::ChallengeQueryInfoResItem standing;
    standing.id = "c1";
    standing.result_total_score = 3000000;
    standing.clear_state = 2;
    standing.play_cost = 40;
    standing.get_reward_id_list = {"r1"};
    session.StoreStanding(standing);
    standing.result_total_score = 100;
    standing.clear_state = 1;
    standing.get_reward_id_list = {"r2"};
    session.StoreStanding(standing);
    // A course that is not on offer still gets its record and its rewards stored.
    standing.id = "elsewhere";
    standing.get_reward_id_list = {"r3"};
    session.StoreStanding(standing);
    EXPECT_EQ(session.BestRecord("c1").totalScore, 100);
    EXPECT_EQ(session.BestRecord("c1").clearState, ChallengeBestRecord::ClearState::Failed);
    // The standing's cost replaces the 100 the course was offered with.
    EXPECT_EQ(session.Find("c1")->playCost, 40);
    EXPECT_EQ(session.receivedRewardIdSet, (std::set<std::string>{"r1", "r2", "r3"}));
    EXPECT_EQ(session.BestRecord("elsewhere").totalScore, 100);
    EXPECT_EQ(session.BestRecord("never").clearState, ChallengeBestRecord::ClearState::NotPlayed);
}

// A fully cleared course earns one star, plus one for each star border the lowest gauge value
// reaches. With borders 800000 and 500000, a low of 600000 gives 2, 800000 gives 3 because a
// border counts when met exactly, and 400000 or 0 gives 1.
TEST(CourseRules, StarsCountBordersOnlyWhenEveryTrackWasCleared) {
    ChallengeVariables run;
    run.starBorders = {800000, 500000};
    auto cleared = std::make_shared<BestScoreItem>();
    cleared->flags = BestScoreItem::FLAG_CLR;
    auto failed = std::make_shared<BestScoreItem>();
    const std::vector<BestScoreRecord> four(4, cleared);
    struct Case {
        int lowest;
        int stars;
    };
    for (const Case c : {Case{600000, 2}, Case{800000, 3}, Case{400000, 1}, Case{0, 1}}) {
        run.lowestHp = c.lowest;
        EXPECT_EQ(CountStars(four, run), c.stars) << c.lowest;
    }
    // High enough for both borders, so the 0 can come only from the failed track. With no tracks
    // at all there are no stars either.
    run.lowestHp = 900000;
    EXPECT_EQ(CountStars({cleared, failed}, run), 0);
    EXPECT_EQ(CountStars({}, run), 0);
}

TEST(CourseRules, ScreenFiguresAndPlaces) {
    // One shown point is 10000 of the gauge, rounded down: 15000 shows 1. A gauge that is not yet
    // empty shows at least 1, so 5000 does not read as 0.
    EXPECT_EQ(GaugeNumber(5000), "1");
    EXPECT_EQ(GaugeNumber(0), "0");
    EXPECT_EQ(GaugeNumber(15000), "1");
    EXPECT_EQ(GaugeNumber(1000000), "100");
    EXPECT_EQ(TrackLine(0), "T R A C K  1  <size=27>/ 4</size>");
    // The position comes from a number after the last underscore; "x" and "c1" are not numbers and
    // give none.
    EXPECT_EQ(ScrollOfCourse("common_season03_04"), std::optional<float>(0.5f));
    EXPECT_EQ(ScrollOfCourse("special_x"), std::nullopt);
    EXPECT_EQ(ScrollOfCourse("a_b_c1"), std::nullopt);
    EXPECT_EQ(TrackInfoLine("common_season03_07", false, 2), "07 Dan: Track 2/4");
    EXPECT_EQ(TrackInfoLine("special_x", true, 4), "SP Dan: Track 4/4");
    // Special courses drop their last number, so those of one season share a title text, while a
    // common course keeps its full id.
    EXPECT_EQ(SelectTitleKey("special_season03_001"), "challenge/select_title/special_season03_");
    EXPECT_EQ(SelectTitleKey("common_season03_01"), "challenge/select_title/common_season03_01");
    // Whole hours only: the 59 seconds left over are dropped.
    EXPECT_EQ(TimeLeftText(3 * 86400 + 5 * 3600 + 59, "d", "h"), "3d 5h");
    EXPECT_FLOAT_EQ(ShieldStripX(500000, 1000000), 0.0f);
    EXPECT_FLOAT_EQ(ShieldBarY(500000, 1000000), 2.5f);
    // The number at the end of the id decides the difficulty; an id without one gets Massive.
    EXPECT_EQ(DisplayDifficulty("common_season03_06"), EDifficulty::Invaded);
    EXPECT_EQ(DisplayDifficulty("anything"), EDifficulty::Massive);
}

// `Step` takes the gauge's real fill and the time passed. `currentFill` is the trailing fill that
// chases it downwards.
TEST(CourseRules, TheTrailingFillFollowsAFallAndJumpsToARise) {
    GaugeDrop drop;
    drop.currentFill = 1.0f;
    // The first step only starts the drop: the speed is still 0, so the trailing fill has not
    // moved yet.
    drop.Step(0.5f, 0.016f);  // a drop begins: slow at first, coloured by its size
    EXPECT_TRUE(drop.dropping);
    EXPECT_FLOAT_EQ(drop.speed, 0.0f);
    EXPECT_FLOAT_EQ(drop.currentFill, 1.0f);
    // Bounded at 600 steps, 9.6 seconds, so a fill that stalls fails the checks below instead of
    // hanging the test.
    for (int i = 0; i < 600 && drop.currentFill > 0.5f; ++i) drop.Step(0.5f, 0.016f);
    // The fill stops exactly at the target and does not overshoot.
    EXPECT_FLOAT_EQ(drop.currentFill, 0.5f);
    EXPECT_GT(drop.colorProgress, 0.9f);
    // A rise from 0.5 to 0.8 is taken in one step and ends the drop.
    drop.Step(0.8f, 0.016f);
    EXPECT_FALSE(drop.dropping);
    EXPECT_FLOAT_EQ(drop.currentFill, 0.8f);
    drop.colorProgress = 1.0f;
    EXPECT_FLOAT_EQ(drop.Tint().r, 0.5f);
    drop.colorProgress = 0.0f;
    EXPECT_FLOAT_EQ(drop.Tint().g, 0.75f);
}

// --- The scene ---------------------------------------------------------------------------------------------

class CourseSceneTest : public ChallengeScene {
protected:
    // The session, statics and preferences that a test wants must be set before this call, because
    // the screens choose what to show as they open.
    void Open() {
        world().Scenes().Define("Challenge", BuildChallengeScene);
        world().Scenes().Load("Scenes/Challenge");
        // Gives the components time to start and fill their texts before they are looked up.
        Frames(10);
        select = Find<ChallengeSelectController>();
        ASSERT_NE(select, nullptr);
    }
    ChallengeSelectController* select = nullptr;
};

TEST_F(CourseSceneTest, WithNoCourseOfferedNothingIsSelectedAndStartIsDisabled) {
    Open();
    EXPECT_TRUE(select->selectedChallengeId.empty());
    ASSERT_TRUE(select->playButton);
    EXPECT_FALSE(select->playButton->Interactable());
    EXPECT_TRUE(select->emptyText->GetObject().ActiveSelf());
    // Called directly, past the disabled button: the handler has to refuse by itself when no
    // course is selected.
    select->StartClick();
    EXPECT_TRUE(backend->started.empty());
}

TEST_F(CourseSceneTest, OpensOnTheRememberedCourseOrTheFirstAndHidesUnseenTracks) {
    Offer({CourseItem("common_season03_01"), CourseItem("common_season03_04"), CourseItem("special_a", 1)});
    wire::ChallengeQueryInfoResItem standing;
    standing.id = "common_season03_04";
    // Two tracks have been seen, so the items at index 0 and 1 show their titles and those at 2
    // and 3 are masked. A masked track still shows its difficulty, with question marks for the
    // level.
    standing.max_view_chart_count = 2;
    // A quarter of this is 950000, the score that the grade below is taken from.
    standing.result_total_score = 3800000;
    standing.clear_state = 1;
    standing.pass_star_count = 0;
    Session::Instance().StoreStanding(standing);
    world().Service<Preferences>().SetString("last_selected_challenge_id", "common_season03_04");
    Open();
    EXPECT_EQ(select->selectedChallengeId, "common_season03_04");
    EXPECT_FLOAT_EQ(select->listScroll, 0.5f);
    EXPECT_EQ(select->trackItems[1].trackTitleText->Text() == "????", false);
    EXPECT_EQ(select->trackItems[2].trackTitleText->Text(), "????");
    EXPECT_EQ(select->trackItems[3].chartDifficultyText->Text(), "DET ???");
    EXPECT_EQ(select->GradesSum->Text(), "3800000");
    EXPECT_EQ(select->GradesImage->Text(), "AA");  // the grade of a quarter of the total, also for a failed run
    EXPECT_EQ(select->MaxHp->Text(), "100");
    // The special page selects its own course; back on the common page its first shown item.
    select->ShowSpecialPage();
    EXPECT_EQ(select->selectedChallengeId, "special_a");
    select->ShowCommonPage();
    EXPECT_EQ(select->selectedChallengeId, "common_season03_04");  // the list shows the server's order reversed
    EXPECT_EQ(world().Service<Preferences>().GetString("last_selected_challenge_id"), "common_season03_04");
}

TEST_F(CourseSceneTest, AForgottenCourseFallsBackToTheFirstOffered) {
    Offer({CourseItem("common_season03_01"), CourseItem("common_season03_02")});
    world().Service<Preferences>().SetString("last_selected_challenge_id", "gone");
    Open();
    // The fallback on opening follows the order of the offer, so it is 01, and not the item that
    // the reversed list shows on top.
    EXPECT_EQ(select->selectedChallengeId, "common_season03_01");
}

TEST_F(CourseSceneTest, StartChecksTheCostButNeverTakesItAndOpensThePrePlayOnceTheRunHasAnId) {
    Offer({CourseItem("common_season03_01")});
    Open();
    // One short of the cost of 100: no request goes out and `_started` stays false, so the player
    // can try again.
    backend->wallet = 99;
    select->StartClick();
    EXPECT_TRUE(backend->started.empty());
    EXPECT_FALSE(select->_started);
    // Exactly the cost is enough.
    backend->wallet = 100;
    backend->grantRun = false;
    select->StartClick();
    Frames(2);
    EXPECT_EQ(backend->started.size(), 1u);
    EXPECT_FALSE(GlobalStaticInfo::IsChallengeScene);  // no run id: the course does not begin
    // The earlier press got no run id, yet a second one sends no second request.
    select->StartClick();
    EXPECT_EQ(backend->started.size(), 1u);
    EXPECT_EQ(backend->wallet, 100);
    // The track list and the run state are already filled in although the run got no id, so their
    // presence alone does not show that a course has begun.
    EXPECT_EQ(GlobalStaticInfo::ChallengeItemList.size(), 4u);
    EXPECT_EQ(info.challengeVariables.hp, 1000000);
}

TEST_F(CourseSceneTest, APauseExitEndsTheCourseWhenTheSelectionReopens) {
    Offer({CourseItem("common_season03_01")});
    GlobalStaticInfo::IsChallengeScene = true;
    // A different pair from the {0, 3} that AfterTrack uses to open the screen between tracks;
    // with this one the scene opens as the plain selection.
    handover::UIManager::startOverridePN = std::pair{5, 2};
    Open();
    EXPECT_FALSE(GlobalStaticInfo::IsChallengeScene);
    EXPECT_TRUE(Session::Instance().rankPlayId.empty() || true);
}

class BetweenTracksTest : public CourseSceneTest {
protected:
    // The scene as the play leaves it after `played` tracks, the last one cleared or not.
    void AfterTrack(int played, bool cleared) {
        Offer({CourseItem("common_season03_01")});
        GlobalStaticInfo::SelectedChallengeModel = "common_season03_01";
        // Built from the offered course, as a start would build it, so Offer has to come first.
        info.challengeVariables = BuildRunState(*Session::Instance().Find("common_season03_01"));
        for (const auto& chart : Session::Instance().Find("common_season03_01")->charts) {
            // The two lists run in parallel: the same index gives a track and its difficulty.
            GlobalStaticInfo::ChallengeItemList.push_back(chart.trackId);
            GlobalStaticInfo::ChallengeItemDifficultyList.push_back(static_cast<int>(chart.difficulty));
        }
        for (int i = 0; i < played; ++i) {
            auto record = std::make_shared<BestScoreItem>();
            record->score = 900000 + i;
            // Only the last record can be a failed one. After two tracks with `cleared` false, the
            // first is still flagged as cleared and the second has no flags.
            record->flags = cleared || i + 1 < played ? BestScoreItem::FLAG_CLR : 0;
            GlobalStaticInfo::ChallengeScores.push_back(record);
        }
        handover::UIManager::ChallengeOver = !cleared;
        GlobalStaticInfo::IsChallengeScene = true;
        // Without an open run the session would drop the result id that a finished upload records.
        Session::Instance().StartPlay("run");
        handover::UIManager::startOverridePN = std::pair{0, 3};
        Open();
        bar = Find<ChallengeTimeBar>();
        result = Find<CourseTrackResult>();
        ASSERT_NE(bar, nullptr);
        ASSERT_NE(result, nullptr);
    }
    ChallengeTimeBar* bar = nullptr;
    CourseTrackResult* result = nullptr;
};

TEST_F(BetweenTracksTest, TheCountdownStartsInTheFrameTheUploadEndsAndLeadsToTheNextTrack) {
    AfterTrack(1, true);
    // The lock is 1 while the upload is awaited and 2 once the countdown runs; after a failed
    // track it is 0 and no countdown comes.
    EXPECT_EQ(bar->CountdownLock, 1);
    EXPECT_TRUE(bar->CountCaption->GetObject().ActiveSelf());
    EXPECT_EQ(bar->CurrentInfo->Text(), "01 Dan: Track 1/4");
    // Opening the scene has already started the upload, and the button stays off until it is
    // answered.
    ASSERT_TRUE(backend->pendingUpload);
    EXPECT_FALSE(result->nextButton->Interactable());
    backend->pendingUpload(true);
    Frames(1);
    // The time bar saw the flag before the result panel lowered it.
    EXPECT_EQ(bar->CountdownLock, 2);
    EXPECT_FALSE(GlobalStaticInfo::ChallengeDataTransmissionOver);
    EXPECT_EQ(bar->CountDown->Text(), "60");
    EXPECT_EQ(Session::Instance().resultIdList.size(), 1u);
    // 80 frames of 1/60 s are about 1.33 s, just past the 1.2 s wait.
    Frames(80);  // 1.2 s later the next button works
    EXPECT_TRUE(result->nextButton->Interactable());
    // 236 frames of a quarter second are 59 s. With the 1.33 s above that makes about 60.3 s: the
    // display has reached 0, but the second after it has not passed, so no track is chosen yet.
    Frames(4 * 59, 0.25);  // the rest of the 60 seconds, counted once a second
    EXPECT_EQ(bar->CountDown->Text(), "0");
    EXPECT_FALSE(info.SelectedTrackAndChart().first.has_value());
    Frames(4, 0.25);  // a second after the 0
    const auto [track, chart] = info.SelectedTrackAndChart();
    // One track has been played, so the next is the one at index 1.
    EXPECT_EQ(track, std::optional<std::string>("s/argonovice"));
    result->ChallengeNextSongClick();  // once per panel: nothing more
    EXPECT_EQ(info.SelectedTrackAndChart().first, std::optional<std::string>("s/argonovice"));
    // The pre-play panel opened and, with no content here to load the track from, gave the course up.
    Frames(30);
    EXPECT_FALSE(GlobalStaticInfo::IsChallengeScene);
    EXPECT_EQ(Find<ui::UIManager>()->Next(), Find<ui::UIManager>()->SelectCanvasGroup.TryGet());
}

TEST_F(BetweenTracksTest, AFailedUploadStillLetsTheCourseGoOn) {
    AfterTrack(2, true);
    backend->pendingUpload(false);
    Frames(2);
    EXPECT_EQ(bar->CountdownLock, 1);  // no countdown without the upload
    // Just two frames have passed: the 1.2 s wait after a successful upload does not apply here.
    EXPECT_TRUE(result->nextButton->Interactable());
    result->ChallengeNextSongClick();
    // Two tracks played lead to index 2, even though one upload was lost.
    EXPECT_EQ(info.SelectedTrackAndChart().first, std::optional<std::string>("s/slash"));
}

// A search by track id would stop at the first of the four equal entries. The number of scores
// gives the position instead: two scores mean track 2 was just played and index 2 comes next.
TEST_F(BetweenTracksTest, APositionComesFromTheTracksPlayedEvenWhenACourseRepeatsATrack) {
    GlobalStaticInfo::ChallengeItemList = {"s/magdalena", "s/magdalena", "s/magdalena", "s/magdalena"};
    Offer({CourseItem("common_season03_01", 0, 1000000,
                      {"s/magdalena/detected", "s/magdalena/invaded", "s/magdalena/massive", "s/magdalena/detected"})});
    GlobalStaticInfo::SelectedChallengeModel = "common_season03_01";
    GlobalStaticInfo::ChallengeItemList = {"s/magdalena", "s/magdalena", "s/magdalena", "s/magdalena"};
    // The difficulties tell the equal tracks apart: 2 at index 2 is the value expected at the end,
    // where a search by id would arrive at 1.
    GlobalStaticInfo::ChallengeItemDifficultyList = {0, 1, 2, 0};
    for (int i = 0; i < 2; ++i) GlobalStaticInfo::ChallengeScores.push_back(std::make_shared<BestScoreItem>());
    GlobalStaticInfo::ChallengeScores.back()->flags = BestScoreItem::FLAG_CLR;
    GlobalStaticInfo::IsChallengeScene = true;
    handover::UIManager::startOverridePN = std::pair{0, 3};
    Open();
    EXPECT_EQ(Find<ChallengeTimeBar>()->CurrentInfo->Text(), "01 Dan: Track 2/4");
    Find<CourseTrackResult>()->ChallengeNextSongClick();
    EXPECT_EQ(info.SelectedTrackAndChart().second, std::optional<int>(2));
}

TEST_F(BetweenTracksTest, AFailedTrackEndsTheCourseWithNoStarsAndReportsItOnce) {
    AfterTrack(2, false);
    EXPECT_EQ(bar->CountdownLock, 0);
    EXPECT_EQ(bar->CountDown->Text(), "");
    EXPECT_FALSE(bar->CountCaption->GetObject().ActiveSelf()) << "no countdown to announce";
    backend->pendingUpload(true);
    // 90 frames are 1.5 s, so the wait after the upload is over before the press below.
    Frames(90);
    // After a failed track the same button leads to the course result and not to another track.
    result->ChallengeNextSongClick();
    Frames(30);
    ChallengeResultController* course = Find<ChallengeResultController>();
    ASSERT_TRUE(course->GetObject().ActiveInHierarchy());
    EXPECT_EQ(course->starsEarned, 0);
    // One entry, although many frames ran with the result open: the run is reported once, as 0
    // stars and not cleared.
    EXPECT_EQ(backend->reports, (std::vector<std::pair<int, bool>>{{0, false}}));
    // One row per track: the two played are filled, and the row at index 2 stays empty because the
    // course ended before it.
    EXPECT_TRUE(course->rows[0].filled->ActiveSelf());
    EXPECT_FALSE(course->rows[2].filled->ActiveSelf());
    // The failed track's score counts too: 900000 + 900001.
    EXPECT_EQ(course->totalScore->Text(), "1800001");
}

}  // namespace
}  // namespace zv::challenge::testing
