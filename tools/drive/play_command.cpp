/*
 * Runs one chart through the play scene on an offscreen host and reports the record that comes
 * out. The touches are read from a file or derived from the chart, and either way they become one
 * list of script lines sorted by time. The frame loop then advances the game by a fixed step and
 * injects the lines as the judge clock reaches them, until the scene holds a record or the frames
 * run out. The record goes to stdout, while failures print to stderr and return 1.
 */
#include "play_command.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <vector>

#include "base/durable_file.h"
#include "content/chart/chart.h"
#include "content/chart/note_event.h"
#include "content/chart/parsa_zorv.h"
#include "engine/audio/audio_clip.h"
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
#include "touch_script.h"

namespace zv {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;
constexpr double kTailSeconds = 2.0;        // silence after the last note
constexpr double kLongestSong = 30 * 60.0;  // a longer chart is played for this long
constexpr double kPatienceSeconds = 60.0;   // after the song, the end of play must come within this

// Looks at every note, so the list needs no order; a chart without notes gives 0.
double LastNoteTime(const Chart& chart) {
    double last = 0.0;
    for (const NoteEvent* note : chart.noteEvents) last = std::max(last, note->ToTimeDouble());
    return last;
}

}  // namespace

int RunPlayCommand(const PlayCommandOptions& options) {
    std::string error;
    const std::optional<std::string> chartText = ReadWholeFile(options.chart);
    if (!chartText) {
        std::fprintf(stderr, "cannot read %s\n", options.chart.string().c_str());
        return 1;
    }
    // The two sides are equal when both sources are given or when neither is, so exactly one of
    // them gets past this.
    if (options.perfect == !options.touches.empty()) {
        std::fprintf(stderr, "play wants either --touches FILE or --perfect\n");
        return 1;
    }
    std::vector<ScriptLine> script;
    if (!options.perfect) {
        const std::optional<std::string> touchText = ReadWholeFile(options.touches);
        if (!touchText) {
            std::fprintf(stderr, "cannot read %s\n", options.touches.string().c_str());
            return 1;
        }
        if (!ParseTouches(*touchText, script, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
    }
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(options.fps >= 1.0 && options.fps <= 1000.0)) {
        std::fprintf(stderr, "--fps wants 1 to 1000\n");
        return 1;
    }
    ParsaZorv parser;
    try {
        parser.Execute(*chartText);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::shared_ptr<Chart> chart(std::move(parser.chart));
    if (options.perfect) script = PerfectTouches(*chart);
    // The length counts from the chart's own start: a last note at 95 s with startAt 5 gives 95 -
    // 5 + 2 = 92 s. The lower clamp leaves a chart without notes the 2 s tail.
    const double songSeconds =
        std::clamp(LastNoteTime(*chart) - chart->startAt + kTailSeconds, kTailSeconds, kLongestSong);

    HostOptions hostOptions;
    hostOptions.offscreen = true;
    hostOptions.manualClock = true;
    hostOptions.graphics = options.draw;
    // ScreenOfJudgePoint gets the same two constants below; they must agree with the host's size
    // for a touch to land on its judge point.
    hostOptions.width = kWidth;
    hostOptions.height = kHeight;
    auto host = Host::Create(hostOptions, error);
    if (!host) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    World& world = host->GetWorld();
    Messenger::ChartHandle = chart;
    // The cast cuts to whole samples before the channels are multiplied in, so every channel gets
    // the same number.
    Messenger::AudioHandle = std::make_shared<audio::AudioClip>(
        "silence",
        std::vector<float>(static_cast<std::size_t>(songSeconds * audio::kSampleRate) * audio::kChannels, 0.0f));
    world.Scenes().Define("GamePlay", BuildGamePlay);
    world.Scenes().Load("Scenes/GamePlay");
    const double dt = 1.0 / options.fps;
    host->Frame(dt);
    Scene* scene = world.Scenes().Find("GamePlay");
    GameControl& game = *scene->FindRoot("GameControl")->GetComponent<GameControl>();
    const Camera& camera = *scene->FindRoot("CameraRig")->GetComponent<Camera>();
    std::size_t next = 0;
    // The limit is in game time, not wall time: a 92 s song at 60 fps gets (92 + 60) * 60 = 9120
    // frames.
    const long frames = static_cast<long>((songSeconds + kPatienceSeconds) * options.fps);
    for (long frame = 0; frame < frames && !game.Record(); ++frame) {
        // A scripted moment on the judge clock becomes the input-clock stamp of the same moment.
        const double judgeNext = game.JudgeClock() + dt;
        const double inputNext = host->Manual()->Seconds() + dt;
        // While the song is not playing, next stays where it is, so lines that are due wait
        // instead of being dropped.
        const bool running = game.enhancedAudioSource->Song().isLogicallyPlaying();
        while (running && next < script.size() && script[next].time <= judgeNext) {
            const ScriptLine& s = script[next++];
            const glm::vec2 pixel = ScreenOfJudgePoint(camera, {s.x, s.y}, kWidth, kHeight);
            // The stamp lies as far before the frame's end as the line does on the judge clock:
            // with judgeNext 10.010, a line at 10.000 and inputNext 12.500, it is 12.490. Timing
            // is thus not rounded to frames.
            host->Input().Inject({s.phase, s.id, pixel.x, pixel.y, inputNext - (judgeNext - s.time)});
        }
        host->Frame(dt);
    }
    if (!game.Record()) {
        std::fprintf(stderr, "the play did not end\n");
        return 1;
    }
    const BestScoreItem& r = *game.Record();
    // The ordered type keeps the keys in the order they are set here.
    nlohmann::ordered_json out;
    out["decrypted"] = r.decrypted;
    out["received"] = r.received;
    out["lost"] = r.lost;
    out["decryptedEarly"] = r.decryptedEarly;
    out["decryptedLate"] = r.decryptedLate;
    out["receivedEarly"] = r.receivedEarly;
    out["receivedLate"] = r.receivedLate;
    out["maxCombo"] = r.maxCombo;
    out["score"] = r.score;
    out["flags"] = r.flags;
    std::printf("%s\n", out.dump().c_str());
    return 0;
}

}  // namespace zv
