/*
 * Covers what moves the DSP clock: a manual clock, a sound device, or the silent clock that takes
 * over when a device does not open or is lost. AudioPump turns elapsed time into whole buffers,
 * and AudioOutput::Update is where a lost device is noticed and replaced. FakeDevice has no
 * callback, so the test renders for it with RenderBuffers; once the silent clock runs, tests wait
 * with AwaitDspFrames instead.
 */
#include "base/clock.h"
#include "base/log.h"
#include "engine/audio/audio_filter.h"
#include "engine/audio/audio_output.h"
#include "engine/audio/audio_pump.h"
#include "engine/audio/mixer.h"
#include "engine/audio/sound_device.h"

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
    // The 475 frames are not lost: 0.11 s in all is 5280 frames, which completes the eleventh
    // buffer of 480.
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
    ManualClock manual;
    AudioOutput output(mixer, ManualAudioClock{manual});
    EXPECT_FALSE(output.Info().device);
    EXPECT_EQ(output.Info().sampleRate, kSampleRate);
    manual.Advance(1.0);
    output.Update();
    // Integer division rounds down to whole buffers: 48000 / 512 is 93, and 93 * 512 = 47616
    // frames.
    EXPECT_EQ(mixer.DspFrames(), kSampleRate / kMaxBufferFrames * kMaxBufferFrames);
    EXPECT_EQ(count->frames, mixer.DspFrames()) << "filters run on the silent clock too";
}

// Kept outside FakeDevice because the device itself is handed over to AudioOutput. The test sets
// and reads these flags through a shared reference, so the state must be declared before the
// output and outlive it.
struct FakeDeviceState {
    bool opens = true;
    bool lost = false;
    bool stopped = false;
};

// A sound card the test renders for by hand.
class FakeDevice final : public SoundDevice {
public:
    explicit FakeDevice(FakeDeviceState& state) : state_(state) {}
    bool Start(Mixer&) override { return state_.opens; }
    bool Lost() const override { return state_.lost; }
    void Stop() override { state_.stopped = true; }
    int BufferCount() const override { return 3; }

private:
    FakeDeviceState& state_;
};

// Plays the part of the device's callback. Use it only while the fake device is active, because
// after a handover the silent clock's thread renders.
void RenderBuffers(Mixer& mixer, int count) {
    std::vector<float> buffer(kMaxBufferFrames * kChannels);
    for (int i = 0; i < count; ++i) mixer.Render(buffer.data(), kMaxBufferFrames);
}

// Returns without a failure when the spin limit is reached, so callers check DspFrames themselves
// afterwards.
void AwaitDspFrames(const Mixer& mixer, Frames frames) {
    // The silent clock runs on its own thread by the machine's time: wait for it, without a wall-clock bound.
    for (long spins = 0; spins < 2'000'000'000L && mixer.DspFrames() < frames; ++spins) std::this_thread::yield();
}

TEST(AudioOutput, ALostDeviceHandsTheClockOverToTheSilentClock) {
    std::vector<std::string> warnings;
    const auto sink = log::AddSink([&](const log::Record& r) {
        if (r.level == log::Level::Warning) warnings.emplace_back(r.text);
    });
    FakeDeviceState device;
    Mixer mixer;
    ManualClock real;
    AudioOutput output(mixer, real, std::make_unique<FakeDevice>(device));
    EXPECT_TRUE(output.Info().device);
    EXPECT_EQ(output.Info().bufferCount, 3);
    RenderBuffers(mixer, 10);
    output.Update();
    EXPECT_TRUE(output.Info().device);
    device.lost = true;
    output.Update();
    EXPECT_TRUE(device.stopped) << "the device renders no more before the silent clock starts";
    EXPECT_FALSE(output.Info().device);
    EXPECT_THAT(warnings, ::testing::ElementsAre(::testing::HasSubstr("lost")));
    // The device left the clock at 10 buffers, 5120 frames; the two more, up to 6144, can only
    // come from the silent clock.
    AwaitDspFrames(mixer, 12 * kMaxBufferFrames);
    EXPECT_GE(mixer.DspFrames(), 12 * kMaxBufferFrames) << "the DSP clock goes on from where the device left it";
}

TEST(AudioOutput, ADeviceThatStopsCallingBackCountsAsLost) {
    FakeDeviceState device;
    Mixer mixer;
    ManualClock real;
    AudioOutput output(mixer, real, std::make_unique<FakeDevice>(device));
    RenderBuffers(mixer, 1);
    output.Update();
    real.Advance(0.4);
    output.Update();
    EXPECT_TRUE(output.Info().device) << "0.4 s without a buffer may be a stall";
    RenderBuffers(mixer, 1);
    real.Advance(0.4);
    output.Update();
    EXPECT_TRUE(output.Info().device) << "a buffer came in between";
    // The wait counts from the Update that saw the new buffer, at 0.8 s. At 1.25 s it is 0.45 s
    // and still allowed; at 1.35 s it is 0.55 s and the device counts as lost.
    real.Advance(0.45);
    output.Update();
    EXPECT_TRUE(output.Info().device);
    real.Advance(0.1);
    output.Update();
    EXPECT_FALSE(output.Info().device) << "0.55 s without a buffer";
    EXPECT_TRUE(device.stopped);
}

TEST(AudioOutput, ADeviceThatDoesNotOpenLeavesTheSilentClock) {
    FakeDeviceState device{.opens = false};
    Mixer mixer;
    ManualClock real;
    AudioOutput output(mixer, real, std::make_unique<FakeDevice>(device));
    EXPECT_FALSE(output.Info().device);
    AwaitDspFrames(mixer, kMaxBufferFrames);
    EXPECT_GE(mixer.DspFrames(), kMaxBufferFrames);
}

// Points SDL at a sound driver that does not exist while it lives.
class NoSoundDriver {
public:
    NoSoundDriver() {
        // Copied into a string because the setenv that follows may invalidate the pointer from
        // getenv.
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) old_ = old;
        setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    }
    ~NoSoundDriver() {
        // An empty optional means the variable was not set before, so it is removed and not left
        // as an empty string.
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
    // Declared before the output so that the setting is in place when the output is built and is
    // undone only after the output is gone.
    NoSoundDriver noDriver;
    Mixer mixer;
    SteadyClock real;
    AudioOutput output(mixer, real);
    EXPECT_FALSE(output.Info().device);
    EXPECT_THAT(errors, ::testing::ElementsAre(::testing::HasSubstr("silent")));
    AwaitDspFrames(mixer, 2 * kMaxBufferFrames);
    EXPECT_GE(mixer.DspFrames(), 2 * kMaxBufferFrames);
    output.Update();  // harmless without a device
}

}  // namespace
}  // namespace zv::audio
