// Each stage show with its track on the real play scene: a perfect player from the first note to the record.
// The show must be chosen, every cue must fire and the play must end cleared with the best score.
// With ZV_SHOW_PICTURES set to a folder the run draws and writes a picture of each show at several moments.
#include "i18n/csv_io.h"
#include "content/chart/chart.h"
#include "content/chart/note_event.h"
#include "content/chart/parsa_zorv.h"
#include "core/handover/global_static_info.h"
#include "engine/audio/audio_clip.h"
#include "engine/assets/assets.h"
#include "engine/assets/catalog.h"
#include "engine/host/host.h"
#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "play/audio/enhanced_audio_source.h"
#include "play/audio/song_clock.h"
#include "play/game_control.h"
#include "play/game_play.h"
#include "play/judge_frame.h"
#include "play/messenger.h"
#include "play/shows/pln_cast.h"
#include "play/shows/show_launch.h"
#include "play/shows/show_timeline.h"
#include "play/shows/track_event_controller.h"
#include "touch_script.h"
#include "ui/common/ui_text.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace zv::shows {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;
constexpr double kFps = 30.0;

GlobalStaticInfo& Info() {
    static GlobalStaticInfo info;
    // A static initializer runs once, and it comes after info because of the order of the two
    // lines. Every test in this process thus shares one enabled object.
    static const bool enabled = info.OnEnable();
    (void)enabled;
    return info;
}

// A file that cannot be opened yields an empty string, which the caller checks for.
std::string ReadChart(const std::string& folder) {
    std::ifstream in(std::string(ZV_SOURCE_DIR) + "/assets/tracks/" + folder + "/invaded.chart");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// For pictures, the built content and the English interface texts, so the shows draw their own art and words.
void LoadContentAndTexts(World& world) {
    const std::filesystem::path folder = ZV_CONTENT_DIR;
    std::ifstream index(folder / "content.json");
    std::stringstream indexText;
    indexText << index.rdbuf();
    // With exceptions turned off, broken JSON gives a discarded value, which is not an object and
    // so ends the loading quietly.
    const auto doc = nlohmann::json::parse(indexText.str(), nullptr, false);
    if (!doc.is_object()) return;
    std::ifstream catalogFile(folder / doc.value("catalog", ""));
    std::stringstream catalogText;
    catalogText << catalogFile.rdbuf();
    Catalog catalog;
    if (Catalog::Parse(catalogText.str(), catalog)) return;
    world.Service<Assets>().SetCatalog(std::move(catalog), folder);
    // Static because the lookup below captures nothing and is still called after this function has
    // returned.
    static std::map<std::string, std::string> texts;
    std::ifstream csv(std::string(ZV_ASSETS_DIR) + "/files/translation.csv");
    for (std::string line; std::getline(csv, line);) {
        const std::vector<std::string> fields = i18n::CsvIO::SplitLine(line, ';');
        // Column 0 holds the key and column 4 the text; shorter rows are skipped, so the index
        // stays in range. If a key comes twice, the later row wins.
        if (fields.size() >= 5) texts[fields[0]] = fields[4];
    }
    ui::SetTextLookup([](std::string_view key) {
        auto it = texts.find(std::string(key));
        return it == texts.end() ? std::string() : it->second;
    });
}

struct ShowCase {
    const char* folder;
    const char* address;
    TrackMark mark;
};

// Runs the whole game once per show. The chart and a silent clip go in through Messenger, the real
// scene is built, and a script of perfect touches is injected frame by frame until GameControl
// holds a record. Only then are the show's cues and the score checked.
class StageShowPlay : public ::testing::TestWithParam<ShowCase> {};

TEST_P(StageShowPlay, PlaysFromStartToEndAndScores) {
    const ShowCase& c = GetParam();
    // Without the variable the run needs neither graphics nor content, and the picture code below
    // is skipped.
    const char* pictures = std::getenv("ZV_SHOW_PICTURES");
    HostOptions options;
    options.offscreen = true;
    options.manualClock = true;
    options.graphics = pictures != nullptr;
    options.width = pictures != nullptr ? 1280 : kWidth;
    options.height = pictures != nullptr ? 720 : kHeight;
    std::string error;
    auto host = Host::Create(options, error);
    ASSERT_TRUE(host) << error;
    const int width = options.width;
    const int height = options.height;

    // These globals outlive a test, so each show resets them before its scene is built.
    Info().selectedChapter.reset();
    Info().Reappearance = false;
    GlobalStaticInfo::IsBattleScene = false;
    GlobalStaticInfo::IsChallengeScene = false;
    const std::string text = ReadChart(c.folder);
    ASSERT_FALSE(text.empty()) << c.folder;
    ParsaZorv parser;
    parser.Execute(text);
    std::shared_ptr<Chart> chart(std::move(parser.chart));
    double last = 0.0;
    // The latest time is searched for, so the notes need not be in order of time.
    for (const NoteEvent* note : chart->noteEvents) last = std::max(last, note->ToTimeDouble());
    // Six seconds of silence follow the last note: with a last note at 100 s and a start at 2 s
    // the clip lasts 104 s.
    const double songSeconds = last - chart->startAt + 6.0;
    Messenger::ChartHandle = chart;
    // The length is cut to whole sample frames before it is multiplied by the channels, so each
    // channel gets the same number of samples.
    Messenger::AudioHandle = std::make_shared<audio::AudioClip>(
        "silence", std::vector<float>(static_cast<std::size_t>(songSeconds * audio::kSampleRate) * audio::kChannels, 0.0f));
    // Chart, clip and launch data are all in place before the scene is loaded further down.
    PrepareShowPlay(c.address, 1);

    World& world = host->GetWorld();
    if (pictures != nullptr) LoadContentAndTexts(world);
    world.Scenes().Define("GamePlay", BuildGamePlay);
    world.Scenes().Load("Scenes/GamePlay");
    const double dt = 1.0 / kFps;
    host->Frame(dt);
    Scene* scene = world.Scenes().Find("GamePlay");
    ASSERT_NE(scene, nullptr);
    GameControl& game = *scene->FindRoot("GameControl")->GetComponent<GameControl>();
    const Camera& camera = *scene->FindRoot("CameraRig")->GetComponent<Camera>();
    auto& manager = *scene->FindRoot("StageShow")->GetComponent<GameShowTimelineManager>();
    // The show is checked after a second frame, which gives the scene's objects time to choose it.
    host->Frame(dt);
    ASSERT_EQ(manager.CurrentSong(), c.mark);
    EXPECT_EQ(GameControl::stageShow, &manager);
    // The night of "la noche" is an animation of its own, without track events or cues.
    const bool night = c.mark == TrackMark::Pln;
    if (!night) {
        ASSERT_NE(manager.Controller(), nullptr);
    }

    const std::vector<ScriptLine> script = PerfectTouches(*chart);
    std::vector<TimePoint> none;
    // Holds pointers to the manager's own list, not a copy, because the run marks its cues as
    // fired and the marks are read at the end. The night gets an empty list, so its cue check has
    // nothing to go through.
    std::vector<std::vector<TimePoint>*> lists{night ? &none : manager.CuesOf(c.mark)};
    std::vector<double> moments;
    // A picture is taken 1.2 s after its cue, when the effect is under way: a cue at 30 s gives
    // 31.2 s.
    for (const TimePoint& cue : *lists[0]) moments.push_back(cue.InvokeTime + 1.2);
    if (night) moments = {2.0, 12.0, songSeconds * 0.5, songSeconds - 8.0};
    std::size_t nextTouch = 0;
    std::size_t nextPicture = 0;
    // An upper limit of the song plus 60 s, so a play that never ends fails the test and does not
    // hang it: 104 s allow 4920 frames.
    const long frames = static_cast<long>((songSeconds + 60.0) * kFps);
    bool started = false;
    for (long frame = 0; frame < frames && !game.Record(); ++frame) {
        // Both clocks are looked up one step ahead, as the touches injected now are handled by the
        // frame that follows.
        const double judgeNext = game.JudgeClock() + dt;
        const double inputNext = host->Manual()->Seconds() + dt;
        const bool running = game.enhancedAudioSource->Song().isLogicallyPlaying();
        // Several touches may fall into one frame, hence a loop. None are sent before the song
        // runs, because the judge clock is not yet meaningful for the script.
        while (running && nextTouch < script.size() && script[nextTouch].time <= judgeNext) {
            const ScriptLine& s = script[nextTouch++];
            // The script is in judge coordinates, so each point is projected through the camera as
            // it stands in this frame.
            const glm::vec2 pixel = ScreenOfJudgePoint(camera, {s.x, s.y}, width, height);
            // The touch keeps its exact time within the frame, moved from the judge clock to the
            // input clock. With judgeNext at 10.00, a touch at 9.98 and inputNext at 50.00, the
            // stamp is 49.98.
            host->Input().Inject({s.phase, s.id, pixel.x, pixel.y, inputNext - (judgeNext - s.time)});
        }
        if (pictures != nullptr && nextPicture < moments.size() && manager.CurrentTime() >= moments[nextPicture]) {
            std::filesystem::create_directories(pictures);
            host->RequestScreenshot(std::filesystem::path(pictures) /
                                    (std::string(c.folder) + "-" + std::to_string(nextPicture) + ".png"));
            ++nextPicture;
        }
        host->Frame(dt);
        // Remembered once seen, so the flag need not still be up when the play ends.
        if (manager.Controller() != nullptr && manager.Controller()->StartRun) started = true;
        // The night has no track events to watch, so its cast becoming active counts as the start.
        if (night && manager.CastObj && manager.CastObj->ActiveSelf()) started = true;
    }
    ASSERT_TRUE(game.Record()) << "the play did not end";
    EXPECT_TRUE(started) << "the show's cues never started its track events";
    if (night) {
        // The night ran the whole song: every star came out and the moon crossed the sky.
        const PlnCast* cast = manager.CastObj ? manager.CastObj->GetComponent<PlnCast>() : nullptr;
        ASSERT_NE(cast, nullptr);
        const PlnCast::Look look = cast->LookAt(cast->Elapsed());
        EXPECT_GT(cast->Elapsed(), songSeconds - 10.0);
        EXPECT_EQ(look.starsOut, static_cast<int>(cast->stars.size()));
        EXPECT_GT(look.moonPath, 0.9f);
        // One particular frame must be hidden by the end; at() throws if the list has fewer than
        // five entries.
        EXPECT_FALSE(manager.Frames.at(4)->ActiveSelf());
    }
    for (const TimePoint& cue : *lists[0]) EXPECT_TRUE(cue.IsDown) << cue.Name << " at " << cue.InvokeTime << " never fired";
    const auto& record = *game.Record();
    EXPECT_EQ(record.lost, 0);
    EXPECT_EQ(record.received, 0);
    EXPECT_GT(record.decrypted, 0);
    EXPECT_GE(record.score, 1000000) << c.folder;
    // Equal numbers mean that the combo was never broken, not just that nothing was lost.
    EXPECT_EQ(record.maxCombo, record.decrypted);
    // The record, game, manager and camera are references into the scene, so everything that reads
    // them has to come before this.
    world.Scenes().UnloadAll();
    host->Frame(dt);
    EXPECT_EQ(GameControl::stageShow, nullptr) << "the port is cleared with the scene";
    // The handles are static and would otherwise keep the chart and the long silent clip alive
    // into the next show.
    Messenger::ChartHandle.reset();
    Messenger::AudioHandle.reset();
    ui::SetTextLookup(nullptr);
}

// The folder names become the test names, for which gtest accepts only letters, digits and
// underscores, so a new folder must keep to these.
INSTANTIATE_TEST_SUITE_P(Shows, StageShowPlay,
                         ::testing::Values(ShowCase{"zavarozize", "s/zavarozize", TrackMark::Aby},
                                           ShowCase{"zozuv", "s/zozuv", TrackMark::ZOZUV},
                                           ShowCase{"observatory", "s/observatory", TrackMark::Obs},
                                           ShowCase{"vodedadavuz", "s/vodedadavuz", TrackMark::Lox},
                                           ShowCase{"wheelof4tune", "s/wheelof4tune", TrackMark::W4t},
                                           ShowCase{"zorvanelanoche", "s/zorvanelanoche", TrackMark::Pln}),
                         [](const ::testing::TestParamInfo<ShowCase>& info) { return std::string(info.param.folder); });

}  // namespace
}  // namespace zv::shows
