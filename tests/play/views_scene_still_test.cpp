/*
 * Runs the real play scene offscreen on a dense chart until the draw clock reaches 12 seconds,
 * then checks that the field has notes in view and that draw calls stay within a limit. Chart and
 * audio reach the scene through Messenger's shared handles, which are filled before the scene is
 * loaded. The clock is manual, so each Frame call advances the game by a fixed 1/60 s.
 */
#include "content/chart/chart.h"
#include "content/chart/parsa_zorv.h"
#include "engine/audio/audio_clip.h"
#include "engine/host/host.h"
#include "engine/render/render_system.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "play/dense_chart.h"
#include "play/game_control.h"
#include "play/game_play.h"
#include "play/messenger.h"
#include "play/views/chart_view_resources.h"
#include "play/views/play_field.h"
#include "play/views/play_views.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace zv {
namespace {

TEST(PlaySceneStill, TheRealPlaySceneDrawsTheFieldInTheMiddleOfADenseChart) {
    HostOptions options;
    options.offscreen = true;
    options.manualClock = true;
    options.width = 1280;
    options.height = 720;
    std::string error;
    auto host = Host::Create(options, error);
    ASSERT_TRUE(host) << error;
    World& world = host->GetWorld();

    ParsaZorv parser;
    parser.Execute(testing::DenseChart(100));
    std::shared_ptr<Chart> chart(std::move(parser.chart));
    const double songSeconds = 45.0;
    Messenger::ChartHandle = chart;
    // Sample frames are rounded down before multiplying by the channel count, so the buffer always
    // holds whole frames. At 45 s the silence outlasts the 12 s the test needs.
    Messenger::AudioHandle = std::make_shared<audio::AudioClip>(
        "silence", std::vector<float>(static_cast<size_t>(songSeconds * audio::kSampleRate) * audio::kChannels, 0.0f));
    world.Scenes().Define("GamePlay", BuildGamePlay);
    world.Scenes().Load("Scenes/GamePlay");
    const double dt = 1.0 / 60.0;
    host->Frame(dt);
    Scene* scene = world.Scenes().Find("GamePlay");
    ASSERT_NE(scene, nullptr);
    GameControl& game = *scene->FindRoot("GameControl")->GetComponent<GameControl>();
    PlayViews& views = *scene->FindRoot("PlayViews")->GetComponent<PlayViews>();
    int most = 0;
    // The cap of 2400 frames, 40 s of game time, ends the loop if the clock stalls; the assertion
    // after it then reports the failure.
    for (int i = 0; i < 60 * 40 && game.DrawClock() < 12.0f; ++i) {
        host->Frame(dt);
        most = std::max(most, world.Service<RenderSystem>().LastDrawCalls());
    }
    ASSERT_GE(game.DrawClock(), 12.0f) << "the song never reached the middle";
    ASSERT_NE(views.Field(), nullptr);
    EXPECT_GT(views.Field()->Resources().CullerZ().ActiveCount(), 10u);
    // The picture is optional and asked for before the last Frame, so that frame can produce it.
    if (const char* out = std::getenv("ZV_SCENE_PNG")) host->RequestScreenshot(out);
    host->Frame(dt);
    most = std::max(most, world.Service<RenderSystem>().LastDrawCalls());
    // The limit applies to the worst frame since the scene was found, not just the last one.
    EXPECT_LE(most, 40);
    EXPECT_FALSE(host->LastScreenshotError());
}

}  // namespace
}  // namespace zv
