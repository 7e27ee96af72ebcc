#include "base/clock.h"
#include "engine/audio/audio_filter.h"
#include "engine/audio/audio_output.h"
#include "engine/audio/audio_pump.h"
#include "engine/audio/mixer.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace zv::audio
