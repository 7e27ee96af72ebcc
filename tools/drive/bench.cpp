#include "bench.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "allocation_counter.h"
#include "touch_script.h"
#include "base/clock.h"
#include "content/chart/chart.h"
#include "content/chart/parsa_zorv.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_format.h"
#include "engine/host/host.h"
#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "engine/render/render_device.h"
#include "engine/render/render_system.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"
#include "play/audio/audio_touch_timeline_matcher.h"
#include "play/audio/enhanced_audio_source.h"
#include "play/audio/song_clock.h"
#include "play/audio/song_voice.h"
#include "play/game_control.h"
#include "play/game_play.h"
#include "play/judge_frame.h"
#include "play/messenger.h"

namespace zv {
namespace {

using SteadyTime = std::chrono::steady_clock;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr double kFrame = 1.0 / 60.0;
constexpr int kFingers = 10;
constexpr double kNotesPerSecond = 30.0;
constexpr int kMeasuredFrames = 720;  // twelve seconds of play, after the first second
constexpr double kAudioSeconds = 40.0;

double Milliseconds(SteadyTime::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double Percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<size_t>(std::ceil(share * static_cast<double>(values.size()))) - 1;
    return values[std::min(index, values.size() - 1)];
}

// A chart of `notes` notes at 30 a second at 120 beats a minute: space taps and links, edge taps and links over
// all four edges, and a snake every two beats, spread over the frame.
std::string DenseChart(int notes) {
    constexpr int kBeat = 5040;
    const int step = static_cast<int>(std::lround(kBeat * 2.0 / kNotesPerSecond));  // 120 bpm: two beats a second
    std::string text = "InitBeat,120,4\n";
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(1.5f, 10.5f), y(1.5f, 7.5f), along(1.0f, 8.0f);
    for (int i = 0; i < notes; ++i) {
        const int pulse = kBeat * 2 + i * step;
        switch (i % 6) {
            case 0:
            case 1: text += fmt::format("S,0,{:.2f},{:.2f},{}\n", x(random), y(random), pulse); break;
            case 2: text += fmt::format("S,1,{:.2f},{:.2f},{}\n", x(random), y(random), pulse); break;
            case 3: text += fmt::format("E,0,{},{:.2f},{}\n", i % 4, along(random), pulse); break;
            case 4: text += fmt::format("E,1,{},{:.2f},{}\n", (i / 6) % 4, along(random), pulse); break;
            default: text += fmt::format("S,0,{:.2f},{:.2f},{}\n", x(random), y(random), pulse); break;
        }
        if (i % 60 == 0) {
            text += "BeginSnake\n";
            for (int k = 0; k < 3; ++k) {
                text += fmt::format("SQ,{:.2f},{:.2f},0,{}\n", x(random), y(random), pulse + k * kBeat / 2);
            }
            text += "EndSnake\n";
        }
    }
    return text;
}

std::shared_ptr<Chart> Parse(const std::string& text) {
    ParsaZorv parser;
    parser.Execute(text);
    return std::shared_ptr<Chart>(std::move(parser.chart));
}

std::unique_ptr<Host> MakeHost() {
    HostOptions options;
    options.offscreen = true;
    options.manualClock = true;
    options.width = kWidth;
    options.height = kHeight;
    options.vsync = false;
    std::string error;
    auto host = Host::Create(options, error);
    if (!host) std::fprintf(stderr, "%s\n", error.c_str());
    return host;
}

// Waits for the draws of the frame to be done, so that a frame's wall time includes its pixels.
void FinishDrawing(Host& host) {
    if (RenderDevice* device = host.Device()) (void)device->ReadPixels(0, 0, 1, 1);
}

struct PlayFigures {
    std::vector<double> cpuMs;        // frame start to the draw phase (the first GL call)
    std::vector<double> wallMs;       // the whole frame, drawing finished
    std::vector<double> allocations;  // per frame
    int mostDrawCalls = 0;
    double loadMs = 0.0;  // chart text to the first play frame
    bool ok = false;
};

// Plays `chartText` in the real play scene with ten fingers sweeping the frame and measures each frame.
PlayFigures MeasurePlay(const std::string& chartText) {
    PlayFigures figures;
    auto host = MakeHost();
    if (!host) return figures;
    World& world = host->GetWorld();
    world.Scenes().Define("GamePlay", BuildGamePlay);

    const auto loadStart = SteadyTime::now();
    Messenger::ChartHandle = Parse(chartText);
    Messenger::AudioHandle = std::make_shared<audio::AudioClip>(
        "silence",
        std::vector<float>(static_cast<size_t>(kAudioSeconds * audio::kSampleRate) * audio::kChannels, 0.0f));
    world.Scenes().Load("Scenes/GamePlay");
    host->Frame(kFrame);
    FinishDrawing(*host);
    figures.loadMs = Milliseconds(SteadyTime::now() - loadStart);

    Scene* scene = world.Scenes().Find("GamePlay");
    if (!scene || !scene->FindRoot("GameControl") || !scene->FindRoot("CameraRig")) return figures;
    GameControl& game = *scene->FindRoot("GameControl")->GetComponent<GameControl>();
    const Camera& camera = *scene->FindRoot("CameraRig")->GetComponent<Camera>();

    SteadyTime::time_point frameStart, drawStart;
    Connection marker = world.AddSystem(FramePhase::Draw, -1'000'000, [&drawStart] { drawStart = SteadyTime::now(); });

    // Until the song sounds, then a second more.
    for (int i = 0; i < 600 && !game.enhancedAudioSource->Song().isLogicallyPlaying(); ++i) host->Frame(kFrame);
    for (int i = 0; i < 60; ++i) host->Frame(kFrame);

    auto fingerAt = [&](int finger, int frame) {
        const double a = frame * 0.05 + finger * 0.628;
        const glm::vec2 point{6.0f + 4.5f * static_cast<float>(std::cos(a)),
                              4.5f + 3.2f * static_cast<float>(std::sin(a * 1.3))};
        return ScreenOfJudgePoint(camera, point, kWidth, kHeight);
    };
    for (int f = 0; f < kFingers; ++f) {
        const glm::vec2 p = fingerAt(f, 0);
        host->Input().Inject({TouchPhase::Began, 1000 + f, p.x, p.y, host->Manual()->Seconds()});
    }
    for (int frame = 1; frame <= kMeasuredFrames; ++frame) {
        for (int f = 0; f < kFingers; ++f) {
            const glm::vec2 p = fingerAt(f, frame);
            host->Input().Inject({TouchPhase::Moved, 1000 + f, p.x, p.y, host->Manual()->Seconds()});
        }
        const uint64_t allocationsBefore = AllocationCount();
        frameStart = SteadyTime::now();
        drawStart = frameStart;
        host->Frame(kFrame);
        const uint64_t allocationsAfter = AllocationCount();
        FinishDrawing(*host);
        const auto frameEnd = SteadyTime::now();
        figures.cpuMs.push_back(Milliseconds(drawStart - frameStart));
        figures.wallMs.push_back(Milliseconds(frameEnd - frameStart));
        figures.allocations.push_back(static_cast<double>(allocationsAfter - allocationsBefore));
        figures.mostDrawCalls = std::max(figures.mostDrawCalls, world.Service<RenderSystem>().LastDrawCalls());
    }
    Messenger::ChartHandle.reset();
    Messenger::AudioHandle.reset();
    figures.ok = true;
    return figures;
}

// Resident and peak resident memory of this process, in megabytes, from the kernel's account of it.
struct Memory {
    double residentMb = 0.0;
    double peakMb = 0.0;
};
Memory ReadMemory() {
    Memory memory;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        long kb = 0;
        if (std::sscanf(line.c_str(), "VmRSS: %ld kB", &kb) == 1) memory.residentMb = kb / 1024.0;
        if (std::sscanf(line.c_str(), "VmHWM: %ld kB", &kb) == 1) memory.peakMb = kb / 1024.0;
    }
    return memory;
}

struct PlaysMemory {
    double peakMb = 0.0;
    double growthMb = 0.0;  // resident after the last play over after the fifth
    bool ok = false;
};

// Thirty plays one after another in one host, each a fresh play scene of its own parsed chart and song, played
// to its end by a perfect player and drawn at a small size: what the process keeps from one play to the next.
PlaysMemory MeasurePlaysMemory() {
    constexpr int kPlays = 30;
    constexpr int kFifth = 5;
    constexpr int kNotes = 150;  // five seconds of notes
    constexpr double kSongSeconds = 9.0;
    PlaysMemory result;
    std::ofstream("/proc/self/clear_refs") << "5";  // the peak counts from here
    HostOptions options;
    options.offscreen = true;
    options.manualClock = true;
    options.width = 320;
    options.height = 180;
    options.vsync = false;
    std::string error;
    auto host = Host::Create(options, error);
    if (!host) return result;
    World& world = host->GetWorld();
    world.Scenes().Define("GamePlay", BuildGamePlay);
    double afterFifth = 0.0;
    for (int play = 1; play <= kPlays; ++play) {
        Messenger::ChartHandle = Parse(DenseChart(kNotes));
        Messenger::AudioHandle = std::make_shared<audio::AudioClip>(
            "silence",
            std::vector<float>(static_cast<size_t>(kSongSeconds * audio::kSampleRate) * audio::kChannels, 0.0f));
        const std::vector<ScriptLine> script = PerfectTouches(*Messenger::ChartHandle);
        world.Scenes().Load("Scenes/GamePlay");
        host->Frame(kFrame);
        Scene* scene = world.Scenes().Find("GamePlay");
        if (!scene || !scene->FindRoot("GameControl") || !scene->FindRoot("CameraRig")) return result;
        Ref<GameControl> game = scene->FindRoot("GameControl")->GetComponent<GameControl>();
        const Camera& camera = *scene->FindRoot("CameraRig")->GetComponent<Camera>();
        size_t next = 0;
        // The lead-in, the song and the end of play's hold.
        const int frames = static_cast<int>((kSongSeconds + 6.0) / kFrame);
        for (int frame = 0; frame < frames && game; ++frame) {
            const double judgeNext = game->JudgeClock() + kFrame;
            const double inputNext = host->Manual()->Seconds() + kFrame;
            const bool running = game->enhancedAudioSource->Song().isLogicallyPlaying();
            while (running && next < script.size() && script[next].time <= judgeNext) {
                const ScriptLine& line = script[next++];
                const glm::vec2 pixel = ScreenOfJudgePoint(camera, {line.x, line.y}, options.width, options.height);
                host->Input().Inject({line.phase, line.id, pixel.x, pixel.y, inputNext - (judgeNext - line.time)});
            }
            host->Frame(kFrame);
        }
        Messenger::ChartHandle.reset();
        Messenger::AudioHandle.reset();
        if (play == kFifth) afterFifth = ReadMemory().residentMb;
    }
    world.Scenes().Define("Empty", [](Scene&) {});
    world.Scenes().Load("Empty");
    host->Frame(kFrame);
    const Memory end = ReadMemory();
    result.peakMb = end.peakMb;
    result.growthMb = end.residentMb - afterFifth;
    result.ok = true;
    return result;
}

// Four blended full-screen quads over the same texture, at the play's size: the yardstick of the fill figure.
double MeasureQuads() {
    auto host = MakeHost();
    if (!host) return 0.0;
    World& world = host->GetWorld();
    world.Scenes().Define("Quads", [](Scene& scene) {
        World::Batch batch(scene.GetWorld());
        scene.CreateRoot("Camera").AddComponent<Camera>();
        Object& root = scene.CreateRoot("Canvas");
        root.AddComponent<Canvas>();
        for (int i = 0; i < 4; ++i) {
            Object& quad = root.AddChild("Quad");
            auto& rect = quad.AddComponent<RectTransform>();
            rect.anchorMin = {0.0f, 0.0f};
            rect.anchorMax = {1.0f, 1.0f};
            quad.AddComponent<Image>().color = Color::Hex("#8F9BC4").WithAlpha(0.5f);
        }
    });
    world.Scenes().Load("Quads");
    for (int i = 0; i < 30; ++i) host->Frame(kFrame);
    std::vector<double> wall;
    for (int i = 0; i < 240; ++i) {
        const auto start = SteadyTime::now();
        host->Frame(kFrame);
        FinishDrawing(*host);
        wall.push_back(Milliseconds(SteadyTime::now() - start));
    }
    return Percentile(wall, 0.5);
}

// A voice on a DSP clock that drifts from the stopwatch.
struct DriftingVoice final : SongVoice {
    double dsp = 0.0;
    double position = 0.0;
    std::optional<double> playAt;
    float volume = 1.0f;
    [[nodiscard]] bool HasClip() const override { return true; }
    [[nodiscard]] double Length() const override { return 3600.0; }
    [[nodiscard]] bool IsPlaying() const override { return playAt.has_value(); }
    [[nodiscard]] double Position() const override { return PositionAt(dsp); }
    [[nodiscard]] double PositionAt(double dspTime) const {
        return playAt && dspTime > *playAt ? position + (dspTime - *playAt) : position;
    }
    void SetPosition(double seconds) override { position = seconds; }
    void PlayScheduled(double at) override { playAt = at; }
    void Stop() override { playAt.reset(); }
    [[nodiscard]] float Volume() const override { return volume; }
    void SetVolume(float v) override { volume = v; }
    [[nodiscard]] double DspNow() const override { return dsp; }
};

// Ten simulated minutes: callbacks of 512 frames that come up to 3 ms early or late, a DSP clock 100 ppm fast,
// and a game frame every 1/60 s reading the song clock against where the sound really is.
double MeasureClockError() {
    constexpr double kDrift = 1.0 + 100e-6;
    constexpr double kBuffer = 512.0 / audio::kSampleRate;
    ManualClock watch{0.0};
    DriftingVoice voice;
    AudioTouchTimelineMatcher matcher{watch, watch};
    EnhancedAudioSource song{voice, matcher};
    std::vector<float> samples(512 * 2, 0.0f);
    std::mt19937 random(11);
    std::uniform_real_distribution<double> jitter(-0.003, 0.003);
    matcher.Update(audio::kSampleRate);

    double nextCallback = 0.0;  // true time of the next buffer's nominal start
    double nextFrame = 0.0;
    double callbackDue = jitter(random);
    bool started = false;
    std::vector<double> errors;
    const double end = 600.0;
    while (nextFrame < end) {
        // Whichever comes first: a callback (late by its jitter) or a game frame.
        if (nextCallback + callbackDue <= nextFrame) {
            const double now = nextCallback + callbackDue;
            watch.Set(now);
            voice.dsp = nextCallback * kDrift;
            audio::FilterBuffer buffer;
            buffer.samples = samples;
            buffer.dspFrame = audio::SecondsToFrames(voice.dsp);
            matcher.Process(buffer);
            nextCallback += kBuffer / kDrift;
            callbackDue = jitter(random);
            continue;
        }
        watch.Set(nextFrame);
        voice.dsp = nextFrame * kDrift;
        matcher.Update(audio::kSampleRate);
        song.Update();
        if (!started && nextFrame >= 1.0) {
            song.InitialPauseStateRemoval();
            song.Play(0.0f, 0.5);
            started = true;
        }
        if (started && song.isPlaying() && nextFrame > 5.0) {
            errors.push_back(std::abs(song.time() - voice.PositionAt(nextFrame * kDrift)) * 1000.0);
        }
        nextFrame += kFrame;
    }
    return Percentile(errors, 0.99);
}

double MedianParseMs(const std::string& text) {
    std::vector<double> times;
    for (int i = 0; i < 7; ++i) {
        const auto start = SteadyTime::now();
        (void)Parse(text);
        times.push_back(Milliseconds(SteadyTime::now() - start));
    }
    return Percentile(times, 0.5);
}

}  // namespace

int RunBench() {
    const std::string dense = DenseChart(2000);
    const PlayFigures play = MeasurePlay(dense);
    const PlayFigures shortPlay = MeasurePlay(DenseChart(500));
    const PlayFigures longPlay = MeasurePlay(DenseChart(20000));
    if (!play.ok || !shortPlay.ok || !longPlay.ok) {
        std::fprintf(stderr, "the play scene did not start\n");
        return 1;
    }
    const double quadsMs = MeasureQuads();
    // Last, so that the heap the thirty plays leave behind does not lie under the frame figures; its peak counts
    // from its own start.
    const PlaysMemory memory = MeasurePlaysMemory();
    if (!memory.ok) {
        std::fprintf(stderr, "the thirty plays did not run\n");
        return 1;
    }
    nlohmann::ordered_json out;
    out["frameCpuP99Ms"] = Percentile(play.cpuMs, 0.99);
    out["longChartRatio"] = Percentile(longPlay.cpuMs, 0.5) / std::max(1e-9, Percentile(shortPlay.cpuMs, 0.5));
    out["allocationsPerFrame"] = Percentile(play.allocations, 0.5);
    out["drawCalls"] = play.mostDrawCalls;
    out["fillRatio"] = quadsMs > 0.0 ? Percentile(play.wallMs, 0.5) / quadsMs : 0.0;
    out["clockErrorP99Ms"] = MeasureClockError();
    out["parseRatio"] = MedianParseMs(DenseChart(20000)) / std::max(1e-9, MedianParseMs(DenseChart(2000)));
    out["playLoadMs"] = play.loadMs;
    out["peakRssMb"] = memory.peakMb;
    out["rssGrowthMb"] = memory.growthMb;
    out["frameCpuMedianMs"] = Percentile(play.cpuMs, 0.5);
    out["frameWallMedianMs"] = Percentile(play.wallMs, 0.5);
    out["quadsWallMedianMs"] = quadsMs;
    std::printf("%s\n", out.dump(1).c_str());
    return 0;
}

}  // namespace zv
