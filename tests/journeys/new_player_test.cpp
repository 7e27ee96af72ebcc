// A brand-new player on the whole game, by touch alone: the first launch with its consent and name, the
// calibration that comes before the intro, the intro to its shattering end, the title again, the menu, the first
// chapter's opening story and map, and a play of the first track to its result.
#include "journeys/journey_fixture.h"

#include "content/chart/chart.h"
#include "core/handover/global_static_info.h"
#include "core/save/story_storages.h"
#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "engine/widgets/rect_transform.h"
#include "play/calibration/offset_helper.h"
#include "play/audio/enhanced_audio_source.h"
#include "play/audio/song_clock.h"
#include "play/game_control.h"
#include "play/judge_frame.h"
#include "story/chapters/chapter_map.h"
#include "story/intro/ending_and_intro.h"
#include "story/player/scripter.h"
#include "touch_script.h"

#include <cstdlib>

namespace zv::front_testing {
namespace {

class NewPlayer : public TouchGame {};

TEST_F(NewPlayer, FromTheFirstLaunchToTheFirstResultByTouch) {
    nameToEnter = "Wren";
    paced = true;
    Launch();
    ASSERT_TRUE(StepUntil([&] { return Active() == "TapToStart" && Title() != nullptr; }, 60)) << Active();
    EXPECT_EQ(Prefs().GetInt("privacy_accept", 0), 1);
    Picture(*host_, "01-title.png");
    StepUntil([] { return false; }, 1.0);
    TTSManager* title = Title();
    ASSERT_TRUE(title && title->privacyToggle);
    if (!title->privacyToggle->IsOn()) TapOn(title->privacyToggle->GetObject());
    Step();
    ASSERT_TRUE(TapUntil("Tap Area", [&] { return Active() != "TapToStart" || (Title() && Title()->loginLock); }));

    // The name is asked, then the calibration comes before the intro.
    ASSERT_TRUE(StepUntil([&] { return Active() == "OffsetHelper"; }, 60)) << Active();
    EXPECT_EQ(Services().online->api->Username, "Wren");
    paced = false;
    OffsetHelperController* calibration = nullptr;
    ASSERT_TRUE(StepUntil([&] { return (calibration = Anywhere<OffsetHelperController>()) != nullptr; }, 5));
    World& world = GameWorld();
    while (world.RealSeconds() < OffsetHelperController::kOpening + 0.5) Step();
    Step();
    ASSERT_NE(calibration->Logic(), nullptr);
    Picture(*host_, "02-calibration.png");
    // Eight taps on the line in the silent step and eight on the metronome's, then the continue button.
    OffsetCalibration* logic = calibration->Logic();
    const glm::vec2 field = [&] {
        glm::vec3 corners[4];
        calibration->buttonRect->WorldCorners(corners);
        return glm::vec2{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    }();
    for (int tap = 0; tap < 60 && logic->CurrentStep() < 2; ++tap) {
        const double wait = std::fmod(OffsetCalibration::zeroTimePoint - logic->LoopPosition() + 2 * OffsetCalibration::loopTime,
                                      OffsetCalibration::loopTime);
        const double due = world.RealSeconds() + (wait < 0.1 ? wait + OffsetCalibration::loopTime : wait);
        while (world.RealSeconds() + kFrame < due) Step();
        Step(std::max(0.0, due - world.RealSeconds()));
        const int id = ++finger_;
        host_->Input().Inject({TouchPhase::Began, id, field.x, field.y, world.RealSeconds()});
        host_->Input().Inject({TouchPhase::Ended, id, field.x, field.y, world.RealSeconds()});
        Step();
    }
    ASSERT_EQ(logic->CurrentStep(), 2);
    ASSERT_TRUE(StepUntil([&] { return calibration->saveButton && calibration->saveButton->GetObject().ActiveInHierarchy() &&
                                       calibration->saveButton->Interactable(); }, 5));
    TapOn(calibration->saveButton->GetObject());
    Step();
    // The intro plays under its own timeline to its end, then the title again.
    ASSERT_TRUE(StepUntil([&] { return Anywhere<story::IntroDevice>() != nullptr; }, 30)) << Active();
    story::IntroDevice* intro = Anywhere<story::IntroDevice>();
    const double introAt = gameSeconds;
    ASSERT_TRUE(StepUntil([&] { return intro->Switches() >= 1 || intro->Ending(); }, 40)) << gameSeconds - introAt;
    ASSERT_FALSE(intro->Ending()) << gameSeconds - introAt;
    EXPECT_TRUE(story::IntroDevice::HasBeenIntoTutorial);
    Picture(*host_, "03-intro-lesson.png");
    ASSERT_TRUE(StepUntil([&] { return !Anywhere<story::IntroDevice>() || Anywhere<story::IntroDevice>()->Ending(); }, 120));
    EXPECT_EQ(Prefs().GetInt("intro_done", 0), 1);
    ASSERT_TRUE(StepUntil([&] { return Active() == "TapToStart" && Title() != nullptr; }, 60)) << Active();
    EXPECT_TRUE(story::IntroDevice::IntroDoneThisPlay);
    StepUntil([] { return false; }, 1.0);
    paced = true;
    ASSERT_TRUE(TapUntil("Tap Area", [&] { return Active() != "TapToStart" || (Title() && Title()->loginLock); }));
    ASSERT_TRUE(StepUntil([&] { return Active() == "Menu"; }, 60)) << Active();
    StepUntil([] { return false; }, 2.0);
    paced = false;
    Picture(*host_, "04-menu.png");

    // The story: the first chapter's opening story is read at once, then its map.
    StepUntil([] { return false; }, 2.0);
    ASSERT_TRUE(TapUntil("Story", [&] { return Active() != "Menu"; }));
    ASSERT_TRUE(StepUntil([&] { return Active() == "StoryChapterSelect" && Named("Enter") != nullptr; }, 30)) << Active();
    Picture(*host_, "05-chapters.png");
    const auto entered = [&] {
        return Anywhere<story::Scripter>() != nullptr ||
               (Anywhere<story::StoryChapterMap>() && !Anywhere<story::StoryChapterMap>()->Tiles().empty());
    };
    ASSERT_TRUE(TapUntil("Enter", [&] { return Active() != "StoryChapterSelect" || entered(); }));
    // A chapter with nothing explored opens on its first story; one whose first level is free opens its map, where
    // the first tile's story half and the panel's read button start the same story.
    ASSERT_TRUE(StepUntil([&] { return Anywhere<story::Scripter>() != nullptr ||
                                       (Anywhere<story::StoryChapterMap>() && !Anywhere<story::StoryChapterMap>()->Tiles().empty()); },
                          30)) << Active();
    if (Anywhere<story::Scripter>() == nullptr) {
        Object& map = Anywhere<story::StoryChapterMap>()->GetObject();
        ASSERT_NE(map.Find("Map/Contents/Tile 0-1/Story"), nullptr);
        Picture(*host_, "06-map-first.png");
        TapOn(*map.Find("Map/Contents/Tile 0-1/Story"));
        Step();
        ASSERT_TRUE(TapUntil("Read", [&] { return Active() != "StoryChapter"; }));
    }
    ASSERT_TRUE(StepUntil([&] { return Anywhere<story::Scripter>() != nullptr; }, 30)) << Active();
    StepUntil([] { return false; }, 3.0);
    Picture(*host_, "06-first-story.png");
    for (int tap = 0; tap < 60 && Active() != "StoryChapter"; ++tap) {
        if (Named("Tap Area")) TapNamed("Tap Area", 1.0);
        StepUntil([] { return false; }, 1.0);
    }
    ASSERT_TRUE(StepUntil([&] { return Active() == "StoryChapter" && Anywhere<story::StoryChapterMap>() &&
                                       !Anywhere<story::StoryChapterMap>()->Tiles().empty(); }, 30)) << Active();
    EXPECT_TRUE(StoryUnlockStorage(TheSave()).HasViewed("0-1"));
    Picture(*host_, "07-map.png");

    // The first tile's track, its panel, and the play.
    Object& map = Anywhere<story::StoryChapterMap>()->GetObject();
    ASSERT_NE(map.Find("Map/Contents/Tile 0-1/Song"), nullptr);
    // The map settles (the cover of the scene change lifts, the reward bar catches up) before the tap.
    StepUntil([] { return false; }, 4.0);
    TapOn(*map.Find("Map/Contents/Tile 0-1/Song"));
    Step();
    ASSERT_TRUE(StepUntil([&] { return Named("SongPanel") != nullptr; }, 5))
        << "no song panel; last notice: " << (notices.empty() ? "" : notices.back())
        << "; last question: " << (questions.empty() ? "" : questions.back());
    Picture(*host_, "07b-song-panel.png");
    Step();
    ASSERT_TRUE(TapUntil("Start", [&] { return Active() != "StoryChapter"; }));
    ASSERT_TRUE(StepUntil([&] { return Active() == "GamePlay" && Find<GameControl>("GameControl") != nullptr; }, 60)) << Active();
    GameControl* game = Find<GameControl>("GameControl");
    const Camera* camera = nullptr;
    for (Object* root : GameWorld().Scenes().Active()->Roots()) {
        if (root->Name() == "CameraRig") camera = root->GetComponent<Camera>();
    }
    ASSERT_TRUE(game && camera && game->chart);
    const std::vector<ScriptLine> script = PerfectTouches(*game->chart);
    Ref<GameControl> playing = game;
    std::optional<BestScoreItem> record;
    std::size_t next = 0;
    const int width = host_->ScreenWidth(), height = host_->ScreenHeight();
    const double playStart = gameSeconds;
    for (long frame = 0; frame < 60L * 400 && playing && !record; ++frame) {
        const double judgeNext = playing->JudgeClock() + kFrame;
        const double inputNext = host_->Manual()->Seconds() + kFrame;
        const bool running = playing->enhancedAudioSource->Song().isLogicallyPlaying();
        while (running && next < script.size() && script[next].time <= judgeNext) {
            const ScriptLine& s = script[next++];
            const glm::vec2 pixel = ScreenOfJudgePoint(*camera, {s.x, s.y}, width, height);
            host_->Input().Inject({s.phase, s.id, pixel.x, pixel.y, inputNext - (judgeNext - s.time)});
        }
        if (frame == 60 * 20) Picture(*host_, "08-play.png");
        if (playing->Record()) record = *playing->Record();
        if (record) break;
        Step();
        // The end of play leaves its record with the cross-scene state as it leaves for the result.
        if (GlobalStaticInfo* info = GlobalStaticInfo::Instance(); !playing && info && info->activeMarkItem) {
            record = *info->activeMarkItem;
        }
    }
    ASSERT_TRUE(record) << "the play did not end after " << gameSeconds - playStart << " s";
    EXPECT_EQ(record->lost, 0);
    EXPECT_GT(record->decrypted, 0);
    EXPECT_GE(gameSeconds - playStart, 60.0);  // the whole track was played
    paced = true;
    ASSERT_TRUE(StepUntil([&] { return Active() == "UI"; }, 60)) << Active();
    StepUntil([] { return false; }, 3.0);
    Picture(*host_, "09-result.png");
    Step();
}

}  // namespace
}  // namespace zv::front_testing
