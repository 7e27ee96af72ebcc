#include "base/clock.h"
#include "base/log.h"
#include "engine/audio/audio_filter.h"
#include "engine/audio/audio_output.h"
#include "engine/audio/audio_pump.h"
#include "engine/audio/mixer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

namespace zv::audio {
namespace {

TEST(AudioPump, RendersTheWholeBuffersTheClockCallsFor) {
    Mixer mixer;
    ManualClock clock(5.0);  // the pump counts from the clock's reading when it is made
    AudioPump pump(mixer, clock, 480);
    EXPECT_EQ(pump.Pump(), 0);
    clock.Advance(0.1);  // 4,800 frames: ten buffers
    EXPECT_EQ(pump.Pump(), 10);
    EXPECT_EQ(mixer.DspFrames(), 4800);
    clock.Advance(0.0099);  // 475 frames: not yet a whole buffer
    EXPECT_EQ(pump.Pump(), 0);
    clock.Advance(0.0001);
    EXPECT_EQ(pump.Pump(), 1);
    EXPECT_DOUBLE_EQ(mixer.DspSeconds(), 0.11);
}

TEST(AudioOutput, AManualClockDrivesTheMixerWithoutADevice) {
    class Count : public AudioFilter {
    public:
        void Process(const FilterBuffer& buffer) override { frames += buffer.FrameCount(); }
        Frames frames = 0;
    };
    Mixer mixer;
    auto count = std::make_shared<Count>();
    mixer.AddOutputFilter(count);
    ManualClock real;
    ManualClock manual;
    AudioOutput output(mixer, real, &manual);
    EXPECT_FALSE(output.Info().device);
    EXPECT_EQ(output.Info().sampleRate, kSampleRate);
    manual.Advance(1.0);
    output.Update();
    EXPECT_EQ(mixer.DspFrames(), kSampleRate / kMaxBufferFrames * kMaxBufferFrames);
    EXPECT_EQ(count->frames, mixer.DspFrames()) << "filters run on the silent clock too";
}

// Points SDL at a sound driver that does not exist while it lives.
class NoSoundDriver {
public:
    NoSoundDriver() {
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) old_ = old;
        setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    }
    ~NoSoundDriver() {
        if (old_) {
            setenv("SDL_AUDIODRIVER", old_->c_str(), 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
    }

private:
    std::optional<std::string> old_;
};

TEST(AudioOutput, WithoutADeviceASilentClockCarriesOnAndTheReasonIsLogged) {
    std::vector<std::string> errors;
    const auto sink = log::AddSink([&](const log::Record& r) {
        if (r.level == log::Level::Error) errors.emplace_back(r.text);
    });
    NoSoundDriver noDriver;
    Mixer mixer;
    SteadyClock real;
    AudioOutput output(mixer, real);
    EXPECT_FALSE(output.Info().device);
    EXPECT_THAT(errors, ::testing::ElementsAre(::testing::HasSubstr("silent")));
    // The silent clock runs on its own thread by the machine's time: wait for its first buffers.
    for (long spins = 0; spins < 2'000'000'000L && mixer.DspFrames() < 2 * kMaxBufferFrames; ++spins) {
        std::this_thread::yield();
    }
    EXPECT_GE(mixer.DspFrames(), 2 * kMaxBufferFrames);
    output.Update();  // harmless without a device
}

}  // namespace
}  // namespace zv::audio
