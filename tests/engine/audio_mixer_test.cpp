/*
 * Drives Mixer and AudioSource on a single thread: a test makes requests as the game thread would,
 * then calls Render in place of the sound card, so the outcome can be checked to the frame.
 * Requests reach the sound at a later Render, while Mixer::Update hands over waiting requests and
 * frees what the audio side has let go. RampClip gives each frame its own value, which lets a test
 * read the clip position straight from the output; ConstantClip serves where only level or length
 * matters.
 */
#include "base/log.h"
#include "engine/audio/audio_filter.h"
#include "engine/audio/mixer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

namespace zv::audio {
namespace {

// Frame f of the clip is (f + 1) / 1024 on the left and the negative on the right: never zero, easy to place.
ClipPtr RampClip(int frames) {
    std::vector<float> samples;
    for (int f = 0; f < frames; ++f) {
        samples.push_back(static_cast<float>(f + 1) / 1024.0f);
        samples.push_back(-static_cast<float>(f + 1) / 1024.0f);
    }
    return std::make_shared<const AudioClip>("ramp", std::move(samples));
}

ClipPtr ConstantClip(int frames, float value) {
    return std::make_shared<const AudioClip>("constant", std::vector<float>(static_cast<std::size_t>(frames) * 2, value));
}

// Renders `frames` frames in device-sized buffers and returns the left channel.
std::vector<float> RenderLeft(Mixer& mixer, int frames, int bufferFrames = kMaxBufferFrames) {
    std::vector<float> left;
    std::vector<float> buffer(static_cast<std::size_t>(bufferFrames) * kChannels);
    while (frames > 0) {
        // The last buffer may be shorter: 1300 frames in buffers of 512 are rendered as 512, 512
        // and 276. The mixer keeps its state between calls, so a later call carries on where this
        // one ended.
        const int n = std::min(frames, bufferFrames);
        mixer.Render(buffer.data(), n);
        for (int f = 0; f < n; ++f) left.push_back(buffer[static_cast<std::size_t>(f) * kChannels]);
        frames -= n;
    }
    return left;
}

// Returns -1 when all is silent, so a caller that uses the result as an index has to assert on it
// first.
int FirstSounding(const std::vector<float>& samples) {
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (samples[i] != 0.0f) return static_cast<int>(i);
    }
    return -1;
}

struct StartCase {
    const char* name;
    int renderedBefore;  // frames rendered before the request
    void (*request)(AudioSource&);
    int expectedFirst;  // index into everything rendered
};

class ScheduledStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(ScheduledStart, FirstSoundingFrameIsExact) {
    const StartCase& c = GetParam();
    Mixer mixer;
    AudioSource source = mixer.CreateSource();
    source.SetClip(RampClip(4000));
    std::vector<float> all = RenderLeft(mixer, c.renderedBefore);
    c.request(source);
    EXPECT_TRUE(source.IsPlaying()) << "playing from the request on, also while the start waits";
    const std::vector<float> after = RenderLeft(mixer, 6000);
    all.insert(all.end(), after.begin(), after.end());
    // The mixer's clock starts at 0, so an index into `all` is also a DSP frame. This has to be an
    // ASSERT: with -1 the loop below would read before the vector.
    ASSERT_EQ(FirstSounding(all), c.expectedFirst);
    for (int k = 0; k < 100; ++k) ASSERT_FLOAT_EQ(all[c.expectedFirst + k], (k + 1) / 1024.0f) << "clip frame " << k;
}

// At 48000 frames a second, 0.0625 s is frame 3000 and 0.01 s is 480 frames. A start already past
// falls to the next buffer, so frame 10, asked for after 1024 frames, sounds at 1024.
INSTANTIATE_TEST_SUITE_P(
    Mixer, ScheduledStart,
    ::testing::Values(
        StartCase{"InsideFirstBuffer", 0, [](AudioSource& s) { s.PlayAt(100); }, 100},
        StartCase{"OnBufferEdge", 0, [](AudioSource& s) { s.PlayAt(512); }, 512},
        StartCase{"SeveralBuffersAhead", 0, [](AudioSource& s) { s.PlayAt(1037); }, 1037},
        StartCase{"InSeconds", 0, [](AudioSource& s) { s.PlayScheduled(0.0625); }, 3000},
        StartCase{"AlreadyPassedStartsAtOnce", 1024, [](AudioSource& s) { s.PlayAt(10); }, 1024},
        StartCase{"DelayedFromTheBufferThatTakesIt", 1024, [](AudioSource& s) { s.PlayDelayed(0.01); }, 1024 + 480},
        StartCase{"NowIsTheNextBuffer", 512, [](AudioSource& s) { s.Play(); }, 512}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Mixer, SampleExactStartHoldsForAnyBufferSize) {
    for (const int bufferFrames : {1, 64, 441, 512}) {
        Mixer mixer;
        AudioSource source = mixer.CreateSource();
        source.SetClip(ConstantClip(100, 0.5f));
        source.PlayAt(777);
        const std::vector<float> left = RenderLeft(mixer, 2000, bufferFrames);
        EXPECT_EQ(FirstSounding(left), 777) << bufferFrames;
        // The clip covers frames 777 to 876, as 777 + 99 = 876.
        EXPECT_EQ(left[876], 0.5f);
        EXPECT_EQ(left[877], 0.0f) << "a 100-frame clip ends after 100 frames";
        EXPECT_EQ(mixer.DspFrames(), 2000);
    }
}

class RecordingFilter : public AudioFilter {
public:
    struct Call {
        Frames dspFrame;
        int frames;
        float loudest;
    };
    // Only measures and never changes the samples, so it can sit anywhere in a filter chain
    // without altering the mix.
    void Process(const FilterBuffer& buffer) override {
        float loudest = 0.0f;
        for (const float v : buffer.samples) loudest = std::max(loudest, std::abs(v));
        calls.push_back({buffer.dspFrame, buffer.FrameCount(), loudest});
    }
    std::vector<Call> calls;
};

TEST(Mixer, FiltersRunForEveryBufferInSilenceToo) {
    Mixer mixer;
    AudioSource source = mixer.CreateSource();  // no clip, never played
    auto onSource = std::make_shared<RecordingFilter>();
    auto onOutput = std::make_shared<RecordingFilter>();
    // The seven calls fit in the reserved space, so push_back does not allocate inside Render.
    onSource->calls.reserve(64);
    onOutput->calls.reserve(64);
    source.AddFilter(onSource);
    mixer.AddOutputFilter(onOutput);
    std::vector<float> buffer(2048 * kChannels);
    for (int i = 0; i < 4; ++i) mixer.Render(buffer.data(), 256);
    mixer.Render(buffer.data(), 1300);  // more than one mix: split, never above the limit
    // Four renders of 256 bring the clock to 1024. The 1300 frames after them are mixed as 512 +
    // 512 + 276, which start at 1024, 1536 and 2048, with one filter call for each part.
    const std::vector<Frames> expectedStarts{0, 256, 512, 768, 1024, 1536, 2048};
    const std::vector<int> expectedSizes{256, 256, 256, 256, 512, 512, 276};
    for (const auto* filter : {onSource.get(), onOutput.get()}) {
        ASSERT_EQ(filter->calls.size(), expectedStarts.size());
        for (std::size_t i = 0; i < expectedStarts.size(); ++i) {
            EXPECT_EQ(filter->calls[i].dspFrame, expectedStarts[i]);
            EXPECT_EQ(filter->calls[i].frames, expectedSizes[i]);
            EXPECT_EQ(filter->calls[i].loudest, 0.0f);
        }
    }
}

TEST(Mixer, FilterSeesTheSourceAfterItsVolumeAndMayChangeIt) {
    class Halve : public AudioFilter {
        void Process(const FilterBuffer& buffer) override {
            for (float& v : buffer.samples) v *= 0.5f;
        }
    };
    Mixer mixer;
    AudioSource source = mixer.CreateSource();
    auto seen = std::make_shared<RecordingFilter>();
    source.SetClip(ConstantClip(1000, 0.8f));
    source.SetVolume(0.5f);
    source.AddFilter(seen);
    source.AddFilter(std::make_shared<Halve>());
    source.Play();
    const std::vector<float> left = RenderLeft(mixer, 256);
    // The first filter sees 0.8 * 0.5 = 0.4, and the second halves that to 0.2 at the output.
    // Filters thus run after the volume, in the order they were added.
    EXPECT_FLOAT_EQ(seen->calls.at(0).loudest, 0.4f);
    EXPECT_FLOAT_EQ(left[0], 0.2f);
    source.RemoveFilter(seen.get());
    RenderLeft(mixer, 256);
    EXPECT_EQ(seen->calls.size(), 1u) << "a removed filter is called no more";
}

TEST(Mixer, LoopWrapsToTheClipStartWithoutAGap) {
    Mixer mixer;
    AudioSource source = mixer.CreateSource();
    source.SetClip(RampClip(300));
    source.SetLoop(true);
    source.Play();
    const std::vector<float> left = RenderLeft(mixer, 1500);
    // Frame 300 must read 1 / 1024 again. That wrap falls inside a 512-frame buffer, so one Render
    // has to join the clip's end to its start.
    for (int f = 0; f < 1500; ++f) ASSERT_FLOAT_EQ(left[f], (f % 300 + 1) / 1024.0f) << f;
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(source.PositionFrames(), 0) << "1500 frames are five whole turns";
}

TEST(Mixer, SeekBeforeAndDuringPlay) {
    Mixer mixer;
    AudioSource source = mixer.CreateSource();
    source.SetClip(RampClip(2000));
    source.SetPositionFrames(100);
    EXPECT_EQ(source.PositionFrames(), 100) << "the game thread reads its own request at once";
    source.Play();
    std::vector<float> left = RenderLeft(mixer, 200);
    // Position 100 is the 101st frame, hence 101 / 1024.
    EXPECT_FLOAT_EQ(left[0], 101 / 1024.0f);
    EXPECT_EQ(source.PositionFrames(), 300);
    source.SetPositionSeconds(50.0 / kSampleRate);
    left = RenderLeft(mixer, 10);
    EXPECT_FLOAT_EQ(left[0], 51 / 1024.0f);
    source.SetPositionFrames(1'000'000);
    EXPECT_EQ(source.PositionFrames(), 2000) << "a seek past the end stops at the end";
}

TEST(Mixer, ClipEndStopsTheSourceAndRewindsIt) {
    Mixer mixer;
    AudioSource source = mixer.CreateSource();
    source.SetClip(ConstantClip(600, 0.25f));
    source.Play();
    const std::vector<float> left = RenderLeft(mixer, 1024);
    EXPECT_EQ(left[599], 0.25f);
    EXPECT_EQ(left[600], 0.0f);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.PositionFrames(), 0);
    // No seek is needed, because reaching the end has already set the position back to 0.
    source.Play();
    EXPECT_EQ(RenderLeft(mixer, 1)[0], 0.25f) << "it plays again from the start";
}

TEST(Mixer, SettingAClipAgainRestartsItOnTheSameVoice) {
    Mixer mixer;
    AudioSource source = mixer.CreateSource();
    const ClipPtr clip = RampClip(5000);
    source.SetClip(clip);
    source.Play();
    RenderLeft(mixer, 1000);
    // Setting the same pointer is not a no-op: the source stops and rewinds at once, before any
    // further Render.
    source.SetClip(clip);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.PositionFrames(), 0);
    source.Play();
    EXPECT_FLOAT_EQ(RenderLeft(mixer, 1)[0], 1 / 1024.0f);
}

TEST(Mixer, PauseKeepsThePositionAndStopRewinds) {
    Mixer mixer;
    AudioSource source = mixer.CreateSource();
    source.SetClip(RampClip(5000));
    source.Play();
    RenderLeft(mixer, 1000);
    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(source.IsPaused());
    EXPECT_EQ(FirstSounding(RenderLeft(mixer, 1000)), -1);
    // The 1000 frames rendered during the pause moved the mixer's clock but not the source, so
    // UnPause goes on with the 1001st frame.
    EXPECT_EQ(source.PositionFrames(), 1000);
    source.UnPause();
    EXPECT_FLOAT_EQ(RenderLeft(mixer, 1)[0], 1001 / 1024.0f);
    source.Stop();
    EXPECT_EQ(source.PositionFrames(), 0);
    EXPECT_EQ(FirstSounding(RenderLeft(mixer, 512)), -1);
}

TEST(Mixer, OneShotsMixAndTheOldestGivesWayWhenAllSound) {
    Mixer mixer;
    mixer.PlayOneShot(ConstantClip(10'000, 0.25f));
    mixer.PlayOneShot(ConstantClip(10'000, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(RenderLeft(mixer, 1)[0], 0.5f);
    // Silent clips fill the remaining voices without changing the sum, and at 10,000 frames none
    // ends during the test. One more then pushes out the first one-shot and leaves 0.5 * 0.5 =
    // 0.25 from the second.
    for (int i = 0; i < kOneShotVoices - 2; ++i) mixer.PlayOneShot(ConstantClip(10'000, 0.0f));
    mixer.PlayOneShot(ConstantClip(10'000, 0.0f));  // takes the voice of the first
    EXPECT_FLOAT_EQ(RenderLeft(mixer, 1)[0], 0.25f);
}

TEST(Mixer, ReleasedClipsAndFiltersAreFreedOnTheGameThreadOnceTheAudioThreadPassed) {
    Mixer mixer;
    AudioSource source = mixer.CreateSource();
    auto clip = ConstantClip(100, 0.1f);
    std::weak_ptr<const AudioClip> watch = clip;
    // Moving the pointer in leaves the test without a reference, so `watch` expires when the mixer
    // side drops the last one.
    source.SetClip(std::move(clip));
    source.Play();
    // The order matters from here: SetClip asks for the release, Render lets the audio side give
    // the clip up, and the next Update destroys it. Freeing inside Render would put a deallocation
    // on the audio thread.
    source.SetClip(nullptr);
    mixer.Update();
    EXPECT_FALSE(watch.expired()) << "the audio thread has not yet let go";
    RenderLeft(mixer, 16);
    EXPECT_FALSE(watch.expired()) << "only the game thread frees";
    mixer.Update();
    EXPECT_TRUE(watch.expired());
}

TEST(Mixer, AThrowingFilterIsRemovedAndLoggedWhileTheMixGoesOn) {
    class Throwing : public AudioFilter {
        void Process(const FilterBuffer&) override { throw std::runtime_error("broken"); }
    };
    std::vector<std::string> errors;
    const auto sink = log::AddSink([&](const log::Record& r) {
        if (r.level == log::Level::Error) errors.emplace_back(r.text);
    });
    Mixer mixer;
    AudioSource source = mixer.CreateSource();
    auto throwing = std::make_shared<Throwing>();
    std::weak_ptr<Throwing> watch = throwing;
    source.AddFilter(std::move(throwing));
    source.SetClip(ConstantClip(2000, 0.5f));
    source.Play();
    // The exception stays inside Render, and the source still sounds in the very buffer where the
    // filter threw.
    EXPECT_EQ(RenderLeft(mixer, 512)[0], 0.5f);
    // Two rounds of Render and Update are given for the filter to be taken out, logged once and
    // freed.
    mixer.Update();
    RenderLeft(mixer, 512);
    mixer.Update();
    EXPECT_THAT(errors, ::testing::ElementsAre(::testing::HasSubstr("filter")));
    EXPECT_TRUE(watch.expired());
}

TEST(Mixer, SourcesRunOutLoudly) {
    std::vector<std::string> errors;
    const auto sink = log::AddSink([&](const log::Record& r) {
        if (r.level == log::Level::Error) errors.emplace_back(r.text);
    });
    Mixer mixer;
    std::vector<AudioSource> sources;
    // The handles must be kept, since destroying an AudioSource gives its voice back, as the
    // pop_back below relies on. The vector moves them as it grows, and that must not free a voice.
    for (int i = 0; i < kMaxSources; ++i) sources.push_back(mixer.CreateSource());
    AudioSource extra = mixer.CreateSource();
    EXPECT_FALSE(extra);
    extra.Play();  // harmless
    EXPECT_FALSE(extra.IsPlaying());
    EXPECT_EQ(errors.size(), 1u);
    sources.pop_back();
    EXPECT_TRUE(mixer.CreateSource()) << "a freed voice is taken again";
}

TEST(Mixer, MoreRequestsThanTheQueueHoldsAreKeptInOrder) {
    Mixer mixer;
    AudioSource source = mixer.CreateSource();
    source.SetClip(RampClip(10'000));
    // The last seek goes to frame 9999, whose value is 10,000 / 1024, about 9.77. A lower first
    // value would mean that Play overtook a seek. The level is above 1.0, so the check also relies
    // on Render not clamping its output.
    for (int i = 0; i < 10'000; ++i) source.SetPositionFrames(i);
    source.Play();
    std::vector<float> left;
    for (int i = 0; i < 4; ++i) {
        left.push_back(RenderLeft(mixer, 1)[0]);  // takes what the queue holds
        mixer.Update();                           // hands over more
    }
    const int first = FirstSounding(left);
    ASSERT_GE(first, 1) << "the queue holds fewer requests than were made";
    EXPECT_FLOAT_EQ(left[first], 10'000 / 1024.0f) << "the last seek, then the play, in the order asked";
}

}  // namespace
}  // namespace zv::audio
