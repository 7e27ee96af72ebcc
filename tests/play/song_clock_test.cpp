// The song clock on hand-driven clocks: a stopwatch, and a DSP clock that the fake voice and the buffers share.
#include "base/clock.h"
#include "engine/audio/audio_format.h"
#include "play/audio/audio_latency_bound_predictor.h"
#include "play/audio/audio_touch_timeline_matcher.h"
#include "play/audio/enhanced_audio_source.h"
#include "play/audio/song_voice.h"

#include <vector>

#include <gtest/gtest.h>

namespace zv {
namespace {

struct FakeVoice final : SongVoice {
    const double* dsp = nullptr;
    bool clip = true;
    double position = 0.0;
    // Set from the moment of scheduling, so IsPlaying is true while the start still lies ahead.
    // Position moves only once the DSP clock has passed it: with position 10 and playAt 4.5, a
    // clock at 5.0 gives 10.5.
    std::optional<double> playAt;
    float volume = 0.8f;
    [[nodiscard]] bool HasClip() const override { return clip; }
    [[nodiscard]] double Length() const override { return 120.0; }
    [[nodiscard]] bool IsPlaying() const override { return playAt.has_value(); }
    [[nodiscard]] double Position() const override {
        return playAt && *dsp > *playAt ? position + (*dsp - *playAt) : position;
    }
    void SetPosition(double seconds) override { position = seconds; }
    void PlayScheduled(double at) override { playAt = at; }
    void Stop() override { playAt.reset(); }
    [[nodiscard]] float Volume() const override { return volume; }
    void SetVolume(float v) override { volume = v; }
    [[nodiscard]] double DspNow() const override { return *dsp; }
};

constexpr int kFrames = 512;

struct SongRig {
    ManualClock watch{100.0};
    double dsp = 3.0;  // the DSP clock runs on its own origin
    AudioTouchTimelineMatcher matcher{watch, watch};
    FakeVoice voice;
    EnhancedAudioSource song{voice, matcher};
    std::vector<float> samples = std::vector<float>(kFrames * 2, 0.0f);

    SongRig() {
        voice.dsp = &dsp;
        matcher.Update(48000);
    }
    void Callback() {
        audio::FilterBuffer buffer;
        buffer.samples = samples;
        buffer.dspFrame = audio::SecondsToFrames(dsp);
        matcher.Process(buffer);
    }
    // Advances both clocks in buffer steps, a callback each.
    void Run(double seconds) {
        const double step = static_cast<double>(kFrames) / audio::kSampleRate;
        // Runs whole buffers, so it can overshoot by almost one: at 48000 frames a second, 512
        // frames are 10.7 ms, just inside the tolerances of 0.011 s below. The 1e-9 keeps rounding
        // from adding a further step.
        for (double done = 0.0; done + 1e-9 < seconds; done += step) {
            watch.Advance(step);
            dsp += step;
            // Both clocks move before the callback, and the song updates after it, so it reads the
            // newest match of the two.
            Callback();
            song.Update();
        }
    }
};

TEST(TimelineMatcherTest, WindowLengthIsAboutTwoSecondsOfCallbacks) {
    EXPECT_EQ(AudioTouchTimelineMatcher::WindowLength(48000, 1024), 93);
    // Two seconds at 8000 and 4096 would be 3 callbacks, but the length does not go that low and
    // gives 10. The case above is 96000 / 1024 = 93.75, cut to 93.
    EXPECT_EQ(AudioTouchTimelineMatcher::WindowLength(8000, 4096), 10);
}

TEST(TimelineMatcherTest, SongTimelineRunsUpToTheScheduledPosition) {
    SongRig rig;
    rig.Run(1.0);
    EXPECT_NEAR(rig.matcher.ExactDspTime(), rig.dsp, 1e-6);
    const double d = rig.matcher.ExactDspTime() + 2.0;
    // Position 30 is set to sound at d, two seconds ahead, so the song timeline now reads 30 - 2 =
    // 28.
    rig.matcher.MusicStartPoint(d, 30.0);
    EXPECT_NEAR(rig.matcher.audioTime.Timeline(), 28.0, 1e-6);
    rig.Run(2.0);
    EXPECT_NEAR(rig.matcher.audioTime.Timeline(), 30.0, 0.011);
}

TEST(TimelineMatcherTest, AGapInCallbacksStartsTheAverageOver) {
    SongRig rig;
    rig.Run(1.0);
    // Half a second without callbacks, after which the DSP clock has moved on further than the stopwatch.
    rig.watch.Advance(0.5);
    // The distance between the clocks jumps by 0.2 s. One new value averaged into a long window
    // would leave the result nearly 0.2 s behind.
    rig.dsp += 0.7;
    rig.Callback();
    EXPECT_NEAR(rig.matcher.ExactDspTime(), rig.dsp, 1e-6);  // not a blend with the old window
}

TEST(TimelineMatcherTest, ABurstOfBuffersAfterAStallReadsTheNewestOne) {
    SongRig rig;
    rig.Run(1.0);
    // A second's stall, then the buffers of that second rendered at one moment.
    rig.watch.Advance(1.0);
    const double step = static_cast<double>(kFrames) / audio::kSampleRate;
    const double target = rig.dsp + 1.0;
    while (rig.dsp + step <= target + 1e-9) {
        rig.dsp += step;
        // The stopwatch stands still through all of these, so the buffers carry different DSP
        // times for one moment. An average over them would lie about half a second back.
        rig.Callback();
    }
    EXPECT_NEAR(rig.matcher.ExactDspTime(), rig.dsp, 1e-6);
}

TEST(EnhancedAudioSourceTest, LeadInRunsTheClockUpAndStaysSilent) {
    SongRig rig;
    rig.Run(0.5);
    EXPECT_FLOAT_EQ(rig.song.time(), -1.5f);  // the initial pause
    rig.song.InitialPauseStateRemoval();
    rig.song.Play(10.0f, 1.5);
    // The clock starts the lead-in below the start position, at 10 - 1.5 = 8.5. Until it reaches
    // 10 the song counts as logically playing, while isPlaying stays false.
    EXPECT_NEAR(rig.song.time(), 8.5f, 0.001f);
    EXPECT_TRUE(rig.song.isLogicallyPlaying());
    EXPECT_FALSE(rig.song.isPlaying());
    EXPECT_EQ(rig.voice.volume, 0.0f);
    rig.Run(1.52);
    EXPECT_TRUE(rig.song.isPlaying());
    EXPECT_EQ(rig.voice.volume, 0.8f);
    EXPECT_NEAR(rig.song.time(), 10.02f, 0.012f);
}

TEST(EnhancedAudioSourceTest, PauseFreezesThroughTheResumeLeadIn) {
    SongRig rig;
    rig.song.InitialPauseStateRemoval();
    rig.song.Play(40.0f, 0.0);
    rig.Run(2.3);
    rig.song.Pause();
    const float paused = rig.song.time();
    EXPECT_NEAR(paused, 42.3f, 0.011f);
    EXPECT_FALSE(rig.song.isLogicallyPlaying());
    rig.song.Unpause(3.0);
    // 2.9 s of the 3 s lead-in leave the time exactly where it was; the further 0.2 s reach past
    // its end, so 0.1 s is added.
    rig.Run(2.9);
    EXPECT_EQ(rig.song.time(), paused);
    rig.Run(0.2);
    EXPECT_GT(rig.song.time(), paused);
    EXPECT_NEAR(rig.song.time(), paused + 0.1f, 0.012f);
}

TEST(EnhancedAudioSourceTest, APlayDuringALeadInKeepsTheSavedVolume) {
    SongRig rig;
    rig.song.InitialPauseStateRemoval();
    rig.song.Play(0.0f, 1.5);
    rig.Run(0.5);
    rig.song.Play(5.0f, 1.5);  // muted now: this must not become the volume to restore
    rig.Run(1.6);
    EXPECT_TRUE(rig.song.isPlaying());
    EXPECT_EQ(rig.voice.volume, 0.8f);
}

TEST(AudioLatencyBoundPredictorTest, BoundWithoutTheNativePath) {
    const DspBufferConfig config{512, 4, 48000};
    const double u = 512.0 * 4 / 48000.0;
    EXPECT_DOUBLE_EQ(AudioLatencyBoundPredictor::Predict(true, false, config), u);
    // The buffers hold 2048 / 48000 s, about 42.7 ms. With the first argument false another 58.7
    // ms come on top, about 101 ms in all.
    EXPECT_NEAR(AudioLatencyBoundPredictor::Predict(false, false, config), u + 0.0587, 0.0001);
    EXPECT_EQ(AudioLatencyBoundPredictor::Ms(0.0587), "59ms");
    const auto [text, bound] = AudioLatencyBoundPredictor::DebugString(false, config);
    EXPECT_NE(text.find("Buffer: 512*4@48000"), std::string::npos);
    EXPECT_NE(text.find("T: " + AudioLatencyBoundPredictor::Ms(bound)), std::string::npos);
}

}  // namespace
}  // namespace zv
