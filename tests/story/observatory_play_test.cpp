// The observatory set-piece on the real play scene, played from chapter four by a player who touches nothing: the
// prepare phase earns nothing, so the towers start full and the play fails as the tower phase opens.
// With ZV_STORY_PICTURES set to a folder the run draws and writes pictures of its phases.
#include "content/chart/chart.h"
#include "content/chart/parsa_zorv.h"
#include "core/handover/global_static_info.h"
#include "core/save/dict_storage.h"
#include "core/save/save_state.h"
#include "engine/assets/assets.h"
#include "engine/assets/catalog.h"
#include "engine/audio/audio_clip.h"
#include "engine/host/host.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "play/game_control.h"
#include "play/game_play.h"
#include "play/messenger.h"
#include "story/road_fixture.h"
#include "story/setpieces/observatory.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace zv::story {
namespace {

// A file that cannot be opened gives an empty string, not an error, so callers have to check what
// they parse from it.
std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ObservatoryPlay, AnUntouchedPlayFailsAsTheTowerPhaseOpens) {
    const char* pictures = std::getenv("ZV_STORY_PICTURES");
    // With the manual clock, game time moves by the step given to Frame, so minutes of play run as
    // fast as the machine allows. Graphics are switched on just for the pictures.
    HostOptions options;
    options.offscreen = true;
    options.manualClock = true;
    options.graphics = pictures != nullptr;
    options.width = pictures ? 1280 : 320;
    options.height = pictures ? 720 : 180;
    std::string error;
    auto host = Host::Create(options, error);
    ASSERT_TRUE(host) << error;
    World& world = host->GetWorld();
    if (pictures) {
        const std::filesystem::path folder = ZV_CONTENT_DIR;
        // Exceptions are off: bad or missing JSON gives a discarded value, which is_object turns
        // down before the catalogue path is read.
        const auto doc = nlohmann::json::parse(Read(folder / "content.json"), nullptr, false);
        Catalog catalog;
        // Parse returns something that converts to false on success, hence the negation.
        if (doc.is_object() && !Catalog::Parse(Read(folder / doc.value("catalog", "")), catalog)) {
            world.Service<Assets>().SetCatalog(std::move(catalog), folder);
        }
    }
    // The cross-scene state of this play only; it stops being the instance when the test ends.
    GlobalStaticInfo info;
    ASSERT_TRUE(info.OnEnable()) << "another cross-scene state is still the instance";
    GlobalStaticInfo::IsBattleScene = false;
    GlobalStaticInfo::IsChallengeScene = false;
    // Chapter and track are chosen before PrepareObservatoryPlay, which installs the plugin for
    // chapter four only.
    info.selectedChapter = "chapter4";
    info.SetSelectedTrackAndChart("s/observatory", 1);
    // The save is global and may hold the progress of an earlier test.
    TheSave() = SaveState();
    DictStorage(TheSave()).UpsertObsProgress(-1);

    ParsaZorv parser;
    parser.Execute(Read(std::string(ZV_STORY_FIXTURES) + "/../../../assets/tracks/observatory/invaded.chart"));
    ASSERT_TRUE(parser.chart);
    Messenger::ChartHandle = std::shared_ptr<Chart>(std::move(parser.chart));
    // 230 seconds of silence outlast the expected failure before 125 s, so the end of the clip
    // cannot be what stops the play.
    Messenger::AudioHandle = std::make_shared<audio::AudioClip>(
        "silence", std::vector<float>(static_cast<std::size_t>(230 * audio::kSampleRate) * audio::kChannels, 0.0f));
    PrepareObservatoryPlay("s/observatory");
    ASSERT_NE(GameControl::playModePlugin, nullptr);

    world.Scenes().Define("GamePlay", BuildGamePlay);
    world.Scenes().Load("Scenes/GamePlay");
    const double dt = 1.0 / 30;
    host->Frame(dt);
    Scene* scene = world.Scenes().Find("GamePlay");
    ASSERT_NE(scene, nullptr);
    GameControl& game = *scene->FindRoot("GameControl")->GetComponent<GameControl>();
    auto* plugin = static_cast<GameplayObservatoryPlugin*>(GameControl::playModePlugin);
    // The set-piece is looked for after a second frame, when the scene found above has run once
    // more.
    host->Frame(dt);
    ASSERT_NE(plugin->Piece(), nullptr);
    const float moments[] = {45.0f, 112.6f, 114.0f, 117.0f};
    std::size_t picture = 0;
    bool prepared = false;
    // 30 * 240 is 7200 frames, or 240 seconds of game time, so the loop ends even if no record
    // ever comes.
    for (long frame = 0; frame < 30L * 240 && !game.Record(); ++frame) {
        const float now = game.DrawClock();
        // The phase is noted on the way, because the play has left Prepare by the time the loop
        // ends.
        if (plugin->Piece() && plugin->Piece()->Phase() == ObservatorySetPiece::State::Prepare) prepared = true;
        // The index is tested before moments is read, so nothing is read past the fourth entry.
        // Each moment is taken once, at the first frame that reaches or passes it.
        if (pictures && picture < std::size(moments) && now >= moments[picture]) {
            std::filesystem::create_directories(pictures);
            host->RequestScreenshot(std::filesystem::path(pictures) / ("observatory-" + std::to_string(picture) + ".png"));
            ++picture;
        }
        host->Frame(dt);
    }
    ASSERT_TRUE(game.Record()) << "the play did not end";
    EXPECT_TRUE(prepared);
    EXPECT_TRUE(plugin->Piece()->IsFailed());
    // Nothing was earned in Prepare, so nothing was taken off the first tower.
    EXPECT_EQ(plugin->Piece()->TowerPoints()[0], ObservatorySetPiece::kFull);
    EXPECT_LT(game.DrawClock(), 125.0f);  // it failed as the towers took over, not at the song's end
    world.Scenes().UnloadAll();
    host->Frame(dt);
    // Preparing another track removes the plugin. It and the two handles are static and would
    // otherwise reach the next test.
    PrepareObservatoryPlay("s/firstlight");
    Messenger::ChartHandle.reset();
    Messenger::AudioHandle.reset();
}

}  // namespace
}  // namespace zv::story
