// A course of four tracks on one HP gauge, by touch in the whole game: a player past the section that opens the
// courses goes from the menu into the course scene, picks the first course and plays it in the real play scene.
// The first run breaks a shield on its first track and runs out of HP on its second: the course is failed and pays
// nothing. The second run breaks the same shield and clears all four tracks: two stars, and the rewards of one and
// two stars paid once, while the backend charges each run its price.
#include "journeys/journey_fixture.h"

#include "content/chart/chart.h"
#include "core/handover/global_static_info.h"
#include "core/handover/screen_handover.h"
#include "core/save/dict_storage.h"
#include "core/save/story_storages.h"
#include "engine/render/camera.h"
#include "engine/widgets/image.h"
#include "modes/challenge/challenge_gauge.h"
#include "modes/challenge/challenge_screens.h"
#include "modes/challenge/challenge_session.h"
#include "online/backend/backend_api.h"
#include "online/client_fixture.h"
#include "play/audio/enhanced_audio_source.h"
#include "play/audio/song_clock.h"
#include "play/game_control.h"
#include "play/judge_frame.h"
#include "touch_script.h"
#include "ui/common/ui_text.h"
#include "ui/widgets/theme.h"

#include <fmt/format.h>

#include <set>

namespace zv::front_testing {
namespace {

constexpr const char* kCourse = "common_season03_01";
constexpr int kCost = 50;
constexpr int kShieldHigh = 600000;
constexpr int kShieldLow = 300000;

// Which of a perfect player's fingers stay off the screen: those whose first touch is the n-th, counted from 0,
// for n in [from, to).
struct Lifted {
    int from = 0;
    int to = 0;
};

class CourseJourney : public TouchGame {
protected:
    // An account past the section that opens the courses, with the particles of a gift.
    void SeedCoursePlayer() {
        online_testing::Client seed(backend_->Url(), backend_->RequestKeyHex(), folders_.data);
        ASSERT_TRUE(seed.SignIn());
        ASSERT_TRUE(seed.RunToEnd(seed.api.FusedInitializeRoutine()));
        ASSERT_TRUE(seed.RunToEnd(seed.api.SetUsernameRoutine("Runner", nullptr)));
        std::optional<int> gift;
        ASSERT_TRUE(seed.RunToEnd(seed.api.GiftCode("FIRSTLIGHT", [&](int code) { gift = code; })));
        ASSERT_TRUE(seed.RunToEnd(seed.api.RefreshUserInfoRoutine()));
        StoryUnlockStorage story(seed.save);
        for (const char* key : {"0-1", "0-2", "0-3", "0-4", "0-5", "1-1", "1-2", "1-3", "1-4", "1-5", "1-6"}) {
            story.Unlock(key);
            story.View(key);
        }
        TrackUnlockStorage(seed.save).Unlock("s/argonovice", 1);
        ASSERT_TRUE(seed.RunToEnd(seed.api.SyncRoutine(nullptr, false, 0, 0, false)));
        Prefs().SetInt("intro_done", 1);
    }
    int Wallet() { return DictStorage(TheSave()).DataParticle(); }
    challenge::ChallengeSelectController* Selection() {
        challenge::ChallengeSelectController* select = Anywhere<challenge::ChallengeSelectController>();
        return select && select->IsStarted() ? select : nullptr;
    }
    const ChallengeVariables& Run() { return GlobalStaticInfo::Instance()->challengeVariables; }

    // The menu after the title's tap, its opening notices read.
    void ToTheMenu() {
        paced = true;
        Launch();
        ASSERT_TRUE(StepUntil([&] { return Active() == "TapToStart" && Title() != nullptr; }, 60)) << Active();
        StepUntil([] { return false; }, 1.0);
        TTSManager* title = Title();
        ASSERT_TRUE(title && title->privacyToggle);
        if (!title->privacyToggle->IsOn()) TapOn(title->privacyToggle->GetObject());
        Step();
        ASSERT_TRUE(TapUntil("Tap Area", [&] { return Active() != "TapToStart" || (Title() && Title()->loginLock); }));
        ASSERT_TRUE(StepUntil([&] { return Active() == "Menu"; }, 60)) << Active();
        for (int i = 0; i < 4; ++i) StepUntil([&] { return DialogsQuiet(); }, 3.0), StepUntil([] { return false; }, 1.0);
    }

    // From the course selection: the course's row, then its start button; on to the first play.
    void StartTheCourse() {
        ASSERT_TRUE(StepUntil([&] { return Selection() != nullptr; }, 30)) << Active();
        StepUntil([] { return false; }, 1.0);
        ASSERT_TRUE(TapUntil(kCourse, [&] { return Selection() && Selection()->selectedChallengeId == kCourse; }))
            << challenge::Session::Instance().activeChallenges.size() << " courses offered, "
            << (Selection() ? Selection()->selectedChallengeId : "no selection") << " selected";
        Picture(*host_, "course-select.png");
        ASSERT_TRUE(TapUntil("Start", [&] { return GlobalStaticInfo::IsChallengeScene; }));
        EXPECT_EQ(GlobalStaticInfo::ChallengeItemList.size(), 4u);
        EXPECT_EQ(Run().hp, Run().maxHp);
    }

    // The play of the course's next track by touch, the fingers `lifted` kept off, until the track's record joins
    // the course's. What the gauge showed once it had charged in: its track line and the shields it drew broken.
    struct GaugeSeen {
        std::string trackLine;
        std::set<int> brokenAtStart;
    };
    GaugeSeen PlayTheTrack(Lifted lifted) {
        GaugeSeen seen;
        [&] {
            const std::size_t before = GlobalStaticInfo::ChallengeScores.size();
            GameControl* game = nullptr;
            ASSERT_TRUE(StepUntil([&] { return (game = Anywhere<GameControl>()) != nullptr && game->chart; }, 60))
                << "no play of track " << before + 1 << " in " << Active();
            paced = false;
            Ref<GameControl> playing(game);
            const Camera* camera = nullptr;
            for (Object* root : GameWorld().Scenes().Active()->Roots())
                if (root->Name() == "CameraRig") camera = root->GetComponent<Camera>();
            ASSERT_NE(camera, nullptr);
            std::vector<ScriptLine> script = PerfectTouches(*game->chart);
            std::vector<int> order;
            for (const ScriptLine& line : script)
                if (std::find(order.begin(), order.end(), line.id) == order.end()) order.push_back(line.id);
            std::set<int> off;
            for (int n = lifted.from; n < lifted.to && n < int(order.size()); ++n) off.insert(order[std::size_t(n)]);
            std::erase_if(script, [&](const ScriptLine& line) { return off.contains(line.id); });
            const int width = host_->ScreenWidth(), height = host_->ScreenHeight();
            std::size_t next = 0;
            for (long frame = 0; frame < 60L * 600 && playing && GlobalStaticInfo::ChallengeScores.size() == before; ++frame) {
                const double judgeNext = playing->JudgeClock() + kFrame;
                const double inputNext = host_->Manual()->Seconds() + kFrame;
                const bool running = playing->enhancedAudioSource->Song().isLogicallyPlaying();
                while (running && next < script.size() && script[next].time <= judgeNext) {
                    const ScriptLine& s = script[next++];
                    const glm::vec2 pixel = ScreenOfJudgePoint(*camera, {s.x, s.y}, width, height);
                    host_->Input().Inject({s.phase, s.id, pixel.x, pixel.y, inputNext - (judgeNext - s.time)});
                }
                if (auto* gauge = Anywhere<challenge::GameplayChallengePlugin>();
                    gauge && gauge->_isChargeAnimationFinished && seen.trackLine.empty()) {
                    seen.trackLine = gauge->trackNoText ? gauge->trackNoText->Text() : "?";
                    for (const auto& [border, marker] : gauge->borderImageDict)
                        if (marker && marker->color != theme::kGold) seen.brokenAtStart.insert(border);
                    Picture(*host_, "course-play-" + std::to_string(before + 1) + ".png");
                }
                Step();
            }
            paced = true;
            ASSERT_EQ(GlobalStaticInfo::ChallengeScores.size(), before + 1) << "track " << before + 1 << " did not end";
        }();
        return seen;
    }

    // The single-track result once its play is uploaded; its next button, by touch.
    void NextFromTheTrackResult(const std::string& picture) {
        challenge::CourseTrackResult* result = nullptr;
        ASSERT_TRUE(StepUntil([&] {
            result = Anywhere<challenge::CourseTrackResult>();
            return result && result->nextButton && result->nextButton->Interactable();
        }, 60)) << Active();
        StepUntil([] { return false; }, 1.0);
        Picture(*host_, picture);
        ASSERT_TRUE(TapUntil("NextButton", [&] { return Anywhere<challenge::CourseTrackResult>() == nullptr; }));
    }

    // The course result once it is reported and the backend's answer is in.
    challenge::ChallengeResultController* CourseResult() {
        challenge::ChallengeResultController* result = nullptr;
        EXPECT_TRUE(StepUntil([&] {
            result = Anywhere<challenge::ChallengeResultController>();
            return result && result->reported && challenge::Session::Instance().rankPlayId.empty();
        }, 60)) << Active();
        StepUntil([] { return false; }, 1.5);
        return result;
    }
};

TEST_F(CourseJourney, ACourseIsFailedOnceAndClearedOnceOnOneGaugeAndPaysItsStars) {
    SeedCoursePlayer();
    ToTheMenu();
    const int start = Wallet();
    ASSERT_GE(start, 2 * kCost);
    ASSERT_TRUE(TapUntil("Challenge", [&] { return Active() == "Challenge"; }));

    // Failed: five notes let pass on the first track break the upper shield and stop the fall at it; on the second
    // track the player lets every note after the eighth pass, and the HP runs out.
    StartTheCourse();
    GaugeSeen first = PlayTheTrack({20, 25});
    EXPECT_NE(first.trackLine.find("1"), std::string::npos) << first.trackLine;
    EXPECT_TRUE(first.brokenAtStart.empty());
    const BestScoreItem& firstPlay = *GlobalStaticInfo::ChallengeScores[0];
    ASSERT_GE(firstPlay.lost, 5);
    ASSERT_LE(firstPlay.lost, 8) << "more misses than the lower shield allows";
    EXPECT_TRUE(firstPlay.flags & BestScoreItem::FLAG_CLR);
    EXPECT_EQ(Run().lowestHp, kShieldHigh - 1);
    EXPECT_GT(Run().hp, kShieldHigh);  // the perfects after the break mend some HP
    const int hpAfterFirst = Run().hp;
    NextFromTheTrackResult("course-track-1.png");

    GaugeSeen second = PlayTheTrack({8, 100000});
    EXPECT_NE(second.trackLine.find("2"), std::string::npos) << second.trackLine;
    EXPECT_EQ(second.brokenAtStart, (std::set<int>{kShieldHigh})) << "the gauge carries the broken shield over";
    const BestScoreItem& secondPlay = *GlobalStaticInfo::ChallengeScores[1];
    EXPECT_FALSE(secondPlay.flags & BestScoreItem::FLAG_CLR);
    EXPECT_EQ(Run().hp, 0);
    EXPECT_EQ(Run().lowestHp, 0);
    EXPECT_GT(hpAfterFirst, 0);
    NextFromTheTrackResult("course-track-2-failed.png");

    challenge::ChallengeResultController* failed = CourseResult();
    ASSERT_NE(failed, nullptr);
    Picture(*host_, "course-failed.png");
    EXPECT_EQ(failed->starsEarned, 0);
    EXPECT_EQ(failed->verdict->Text(), ui::UiText("challenge_course_failed"));
    EXPECT_TRUE(failed->rows[1].filled->ActiveSelf());
    EXPECT_FALSE(failed->rows[2].filled->ActiveSelf());
    EXPECT_FALSE(failed->rows[3].filled->ActiveSelf());
    EXPECT_EQ(Wallet(), start - kCost);
    EXPECT_EQ(challenge::Session::Instance().BestRecord(kCourse).clearState, challenge::ChallengeBestRecord::ClearState::Failed);

    // Back to the courses, and the same course again: the first track as before, the other three played whole.
    ASSERT_TRUE(TapUntil("Back", [&] { return Selection() != nullptr && !GlobalStaticInfo::IsChallengeScene; }));
    StartTheCourse();
    EXPECT_TRUE(GlobalStaticInfo::ChallengeScores.empty());
    EXPECT_EQ(Run().lowestHp, Run().maxHp) << "a new run, a new gauge";
    first = PlayTheTrack({20, 25});
    ASSERT_GE(GlobalStaticInfo::ChallengeScores[0]->lost, 5);
    ASSERT_LE(GlobalStaticInfo::ChallengeScores[0]->lost, 8);
    EXPECT_EQ(Run().lowestHp, kShieldHigh - 1);
    NextFromTheTrackResult("course-clear-track-1.png");
    for (int track = 2; track <= 4; ++track) {
        const GaugeSeen seen = PlayTheTrack({});
        EXPECT_NE(seen.trackLine.find(std::to_string(track)), std::string::npos) << seen.trackLine;
        EXPECT_EQ(seen.brokenAtStart, (std::set<int>{kShieldHigh})) << "track " << track;
        EXPECT_EQ(GlobalStaticInfo::ChallengeScores.back()->lost, 0) << "track " << track;
        NextFromTheTrackResult("course-clear-track-" + std::to_string(track) + ".png");
    }
    EXPECT_EQ(Run().lowestHp, kShieldHigh - 1);
    EXPECT_GT(Run().lowestHp, kShieldLow);

    challenge::ChallengeResultController* cleared = CourseResult();
    ASSERT_NE(cleared, nullptr);
    Picture(*host_, "course-cleared.png");
    // One star for the clear, one for the lowest HP at or above the lower star border, none for the upper.
    EXPECT_EQ(cleared->starsEarned, 2);
    EXPECT_EQ(cleared->verdict->Text(), ui::UiText("challenge_course_clear"));
    int total = 0;
    for (const auto& play : GlobalStaticInfo::ChallengeScores) total += play->score;
    EXPECT_EQ(cleared->Score, total);
    // The price again, and the rewards of one and two stars.
    EXPECT_EQ(Wallet(), start - 2 * kCost + 30 + 60);
    const challenge::ChallengeBestRecord best = challenge::Session::Instance().BestRecord(kCourse);
    EXPECT_EQ(best.clearState, challenge::ChallengeBestRecord::ClearState::Clear);
    EXPECT_EQ(best.starCount, 2);
    EXPECT_EQ(best.totalScore, total);

    // The selection shows the new standing; the backend holds the same wallet.
    ASSERT_TRUE(TapUntil("Back", [&] { return Selection() != nullptr && !GlobalStaticInfo::IsChallengeScene; }));
    StepUntil([] { return false; }, 1.5);
    Picture(*host_, "course-select-after.png");
    EXPECT_EQ(Selection()->GradesSum->Text(), fmt::format("{:07}", total));
    online_testing::Client check(backend_->Url(), backend_->RequestKeyHex(), folders_.data);
    ASSERT_TRUE(check.SignIn());
    ASSERT_TRUE(check.RunToEnd(check.api.FusedInitializeRoutine()));
    EXPECT_EQ(DictStorage(check.save).DataParticle(), start - 2 * kCost + 90);
}

}  // namespace
}  // namespace zv::front_testing
