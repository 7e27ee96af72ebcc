// The intro's song changes on the real play scene: a song asked for with a chart switch is the fresh play's, one
// asked for while a play runs becomes that play's song at once, and one that cannot be loaded changes nothing and
// holds up no switch.
#include "core/handover/global_static_info.h"
#include "core/save/save_state.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/widgets_fixture.h"
#include "play/audio/mixer_song_voice.h"
#include "play/audio/song_clock.h"
#include "play/game_control.h"
#include "play/game_play.h"
#include "play/messenger.h"
#include "story/intro/ending_and_intro.h"
#include "story/pack_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace zv::story {
namespace {

constexpr int kIntroSongFrames = 48000 * 20;
constexpr int kLessonFrames = 48000 * 15;
constexpr int kOtherFrames = 48000 * 12;

class IntroSong : public ::testing::Test {
protected:
    IntroSong()
        : pack(world.GetWorld(), {{"/special/intro_bc/music", testing_support::SilentWav(kIntroSongFrames)},
                                  {"/special/intro_bc/detected", testing_support::kTinyChart},
                                  {"lesson", testing_support::kTinyChart},
                                  {"music/lesson", testing_support::SilentWav(kLessonFrames)},
                                  {"music/other", testing_support::SilentWav(kOtherFrames)}}) {
        EXPECT_TRUE(info.OnEnable()) << "another cross-scene state is still the instance";
        GlobalStaticInfo::IsBattleScene = false;
        GlobalStaticInfo::IsChallengeScene = false;
        TheSave() = SaveState();
        world.GetWorld().Scenes().Define("GamePlay", BuildGamePlay);
    }
    ~IntroSong() override {
        world.GetWorld().Scenes().UnloadAll();
        world.Frame();
        Messenger::ChartHandle.reset();
        Messenger::AudioHandle.reset();
        GameControl::tutorialFlag = false;
    }
    // The length of the song the running play holds, in frames; 0 without a play.
    long PlaySong(IntroDevice& intro) {
        if (!intro.game || !intro.game->enhancedAudioSource) return 0;
        const audio::ClipPtr clip = intro.game->enhancedAudioSource->Voice().Source().Clip();
        return clip ? long(clip->FrameCount()) : 0;
    }
    // Loads decode on workers in real time; the game waits for them as a slow device would.
    bool FramesUntil(const std::function<bool()>& done, int bound = 60 * 20) {
        for (int i = 0; i < bound && !done(); ++i) {
            Assets& assets = world.GetWorld().Service<Assets>();
            for (int wait = 0; wait < 20000 && assets.Pending() > 0; ++wait) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                world.Frame(0.0001);
            }
            world.Frame();
        }
        return done();
    }

    zv::testing_support::WidgetWorld world;
    testing_support::PackFixture pack;
    GlobalStaticInfo info;
};

TEST_F(IntroSong, ASongChangeGoesToTheFreshPlayOrTheRunningOne) {
    Object& object = world.canvas->AddChild("Intro");
    IntroDevice& intro = object.AddComponent<IntroDevice>();
    using D = IntroDevice;
    intro.timeline = {
        {0.0f, [](D& d) { d.StartGameplay(); }},
        {0.5f, [](D& d) { d.SwitchChartFar("lesson"); d.ChangeAudio("music/lesson"); }},
        {3.0f, [](D& d) { d.ChangeAudio("music/missing"); d.SwitchChart("lesson"); }},
        {6.0f, [](D& d) { d.ChangeAudio("music/other"); }},
    };
    ASSERT_TRUE(FramesUntil([&] { return intro.game != nullptr; }));
    EXPECT_EQ(PlaySong(intro), kIntroSongFrames);

    // The lesson's play opens with the lesson's song.
    ASSERT_TRUE(FramesUntil([&] { return intro.Switches() == 1 && intro.game != nullptr; }));
    EXPECT_EQ(PlaySong(intro), kLessonFrames);

    // A song that is not in the content: the next play keeps the lesson's, and the switch is not held up.
    ASSERT_TRUE(FramesUntil([&] { return intro.Switches() == 2 && intro.game != nullptr; }));
    EXPECT_EQ(PlaySong(intro), kLessonFrames);

    // No switch: the running play takes the song as soon as it has loaded.
    GameControl* running = intro.game;
    ASSERT_TRUE(FramesUntil([&] { return intro.Song() && long(intro.Song()->FrameCount()) == kOtherFrames; }));
    EXPECT_EQ(intro.game, running);
    EXPECT_EQ(PlaySong(intro), kOtherFrames);
    EXPECT_FALSE(intro.Ending());
}

}  // namespace
}  // namespace zv::story
