// The story scene's music and sounds from the built content, measured at the mixer's output while a story runs:
// each one the scene offers is heard and does not clip, and a story's own music plays under its text and fades
// out before the story ends.
#include "base/durable_file.h"
#include "engine/assets/assets.h"
#include "engine/assets/catalog.h"
#include "engine/audio/audio_filter.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/mixer.h"
#include "engine/scene/object.h"
#include "engine/widgets_fixture.h"
#include "story/player/scripter.h"
#include "story/player/story_scene_layout.h"
#include "story/road_fixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <thread>
#include <cmath>
#include <filesystem>
#include <vector>

namespace zv::story {
namespace {

constexpr int kWindowsPerSecond = 10;

// The output's peak and mean square in windows of a tenth of a second of DSP time.
class Meter : public audio::AudioFilter {
public:
    struct Window {
        float peak = 0;
        double energy = 0;
        int frames = 0;
        [[nodiscard]] double Rms() const { return frames ? std::sqrt(energy / (2.0 * frames)) : 0.0; }
    };
    Meter() { windows_.resize(600 * kWindowsPerSecond); }
    void Process(const audio::FilterBuffer& buffer) override {
        const int frames = buffer.FrameCount();
        for (int i = 0; i < frames; ++i) {
            const auto at = static_cast<std::size_t>((buffer.dspFrame + i) * kWindowsPerSecond / buffer.sampleRate);
            if (at >= windows_.size()) return;
            Window& w = windows_[at];
            for (int c = 0; c < buffer.channels; ++c) {
                const float s = buffer.samples[static_cast<std::size_t>(i * buffer.channels + c)];
                w.peak = std::max(w.peak, std::fabs(s));
                w.energy += double(s) * s;
            }
            ++w.frames;
        }
    }
    // Windows from `from` to `to` seconds of DSP time.
    [[nodiscard]] std::vector<Window> Between(double from, double to) const {
        const auto first = static_cast<std::size_t>(from * kWindowsPerSecond);
        const auto last = std::min(windows_.size(), static_cast<std::size_t>(to * kWindowsPerSecond));
        return first < last ? std::vector<Window>(windows_.begin() + long(first), windows_.begin() + long(last))
                            : std::vector<Window>{};
    }

private:
    std::vector<Window> windows_;
};

float Peak(const std::vector<Meter::Window>& windows) {
    float peak = 0;
    for (const auto& w : windows) peak = std::max(peak, w.peak);
    return peak;
}

double Rms(const std::vector<Meter::Window>& windows) {
    double energy = 0;
    long frames = 0;
    for (const auto& w : windows) energy += w.energy, frames += w.frames;
    return frames ? std::sqrt(energy / (2.0 * double(frames))) : 0.0;
}

class StorySound : public ::testing::Test {
protected:
    void SetUp() override {
        const std::filesystem::path folder = ZV_CONTENT_DIR;
        const auto index = nlohmann::json::parse(ReadWholeFile(folder / "content.json").value_or("{}"), nullptr, false);
        const auto text = ReadWholeFile(folder / index.value("catalog", std::string("none")));
        ASSERT_TRUE(text) << "build the content first";
        Catalog catalog;
        ASSERT_FALSE(Catalog::Parse(*text, catalog));
        world.GetWorld().Service<Assets>().SetCatalog(std::move(catalog), folder);
        mixer().AddOutputFilter(meter);
        scripter = BuildStoryScene(*world.canvas, nullptr).scripter;
        scripter->onEnd = [this] { ended = true; };
    }
    void TearDown() override { mixer().RemoveOutputFilter(meter.get()); }
    audio::Mixer& mixer() { return world.GetWorld().Service<AudioService>().Mixer(); }
    double Now() { return mixer().DspSeconds(); }
    // One frame, after waiting out the loads on the workers in tiny frames, as a slow device would.
    void Frame() {
        Assets& assets = world.GetWorld().Service<Assets>();
        for (int wait = 0; wait < 20000 && assets.Pending() > 0; ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            world.Frame(0.0001);
        }
        world.Frame();
    }
    // Frames until the story ends, at most `bound` seconds.
    void RunToEnd(double bound) {
        for (int i = 0; i < int(bound * 60) && !ended; ++i) Frame();
    }

    zv::testing_support::WidgetWorld world;
    std::shared_ptr<Meter> meter = std::make_shared<Meter>();
    Scripter* scripter = nullptr;
    bool ended = false;
};

TEST_F(StorySound, EverySoundTheSceneOffersIsHeardWithoutClipping) {
    scripter->SetAutoMode(true);
    std::string script;
    for (const auto& [key, address] : StorySoundAddresses()) {
        const bool music = address.starts_with("music/");
        script += (music ? "PlayBGM " : "PlaySE ") + key + " 1\nWait 2.5\n" + (music ? "SetBGMVolume 0\n" : "") + "Wait 0.5\n";
    }
    scripter->Play(script, "SOUNDS", "");
    ASSERT_NE(scripter->Player(), nullptr);
    // When each sound's clip finished, and each music's volume went to nothing, in DSP seconds. Waiting out a
    // load runs the mixer ahead of the story's clock, so the music's silence is measured from its own clip.
    std::vector<double> starts;
    std::vector<double> silenced;
    int last = 0;
    for (int i = 0; i < 60 * 60 && !scripter->Player()->Finished(); ++i) {
        Frame();
        const StoryPlayer& player = *scripter->Player();
        for (; last < player.CurrentClip(); ++last) {
            const Clip& done = player.Clips()[static_cast<std::size_t>(last)];
            if (std::holds_alternative<PlaySEClip>(done) || std::holds_alternative<PlayBGMClip>(done)) {
                starts.push_back(Now());
            }
            if (std::holds_alternative<SetBGMVolumeClip>(done)) silenced.push_back(Now());
        }
    }
    ASSERT_TRUE(scripter->Player()->Finished());
    ASSERT_EQ(starts.size(), StorySoundAddresses().size());
    auto start = starts.begin();
    auto silence = silenced.begin();
    for (const auto& [key, address] : StorySoundAddresses()) {
        const double at = *start++ - 0.05;
        const auto heard = meter->Between(at, at + 2.4);
        EXPECT_GT(Peak(heard), 0.05f) << key;  // about -26 dBFS: clearly heard
        EXPECT_LT(Peak(heard), 1.0f) << key;
        EXPECT_GT(Rms(meter->Between(at, at + 0.4)), 0.003) << key << " should sound at once";
        // Before the next one the scene is quiet again: a sound that looped or stayed on would carry over.
        double quiet = at + 2.7;
        if (address.starts_with("music/")) {
            ASSERT_NE(silence, silenced.end()) << key;
            quiet = *silence++ + 0.2;
        }
        EXPECT_LT(Peak(meter->Between(quiet, quiet + 0.25)), 0.02f) << key << " carries on";
    }
}

TEST_F(StorySound, AStoryPlaysItsMusicUnderTheTextAndFadesItBeforeTheEnd) {
    const std::string script = testing_support::ReadFixture("../../../assets/files/story/scripts/en.json");
    const auto stories = nlohmann::json::parse(script);
    scripter->SetAutoMode(true);
    const double before = Now();
    scripter->Play(stories.at("4-8").get<std::string>(), "4-8", "");
    RunToEnd(120);
    ASSERT_TRUE(ended);
    const double end = Now();
    ASSERT_GT(end - before, 6.0);
    // From a second in to the last few seconds the music is there, at a level heard under the text (-40 dBFS and
    // up) and never clipping, the chime included.
    const auto reading = meter->Between(before + 1.0, end - 4.0);
    EXPECT_GT(Rms(reading), 0.01);
    EXPECT_LT(Peak(meter->Between(before, end)), 1.0f);
    int quiet = 0;
    for (const auto& w : reading) quiet += w.Rms() < 0.002 ? 1 : 0;
    EXPECT_LE(quiet, 2) << "the music drops out while the story is read";
    // The fade has taken it down by the end.
    EXPECT_LT(Rms(meter->Between(end - 0.3, end)), Rms(reading) / 4);
}

}  // namespace
}  // namespace zv::story
