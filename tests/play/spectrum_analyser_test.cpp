/*
 * Drives PFBAnalyzer with made-up sample buffers and checks the band levels it gives back. Sine
 * builds interleaved tones and Feed hands them over as one filter buffer. The analyser renews its
 * levels at multiples of 2048 frames, so the tests feed whole multiples when they need new levels
 * and fewer frames when nothing may change. Levels stay between 0 and 1, and one thread may read
 * them while another runs Process.
 */
#include "engine/audio/audio_filter.h"
#include "play/audio/spectrum_analyser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <utility>
#include <thread>
#include <vector>

namespace zv {
namespace {

void Feed(PFBAnalyzer& analyser, std::vector<float>& samples, int channels) {
    audio::FilterBuffer buffer;
    buffer.samples = samples;
    buffer.channels = channels;
    analyser.Process(buffer);
}

// Only the first channel of each frame gets the tone; the others stay 0. firstFrame moves the
// phase on, so consecutive buffers join without a jump.
std::vector<float> Sine(int frames, int channels, double hz, float amplitude, int firstFrame = 0) {
    std::vector<float> out(static_cast<size_t>(frames * channels), 0.0f);
    for (int f = 0; f < frames; ++f)
        out[static_cast<size_t>(f * channels)] =
            amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * (f + firstFrame) / 48000.0));
    return out;
}

TEST(SpectrumAnalyser, SilenceReadsZeroAndAShortBufferChangesNothing) {
    PFBAnalyzer analyser;
    auto loud = Sine(16384, 2, 1000.0, 0.5f);
    Feed(analyser, loud, 2);
    float before = 0.0f;
    for (int k = 0; k < analyser.BandCount(); ++k) before = std::max(before, analyser.Band(k));
    EXPECT_GT(before, 0.2f);
    // The loud buffer was 8 * 2048 frames, so the count stands at the start of a block and 1000
    // more frames do not complete one.
    auto shortSilence = std::vector<float>(2 * 1000, 0.0f);  // passes no multiple of 2048
    Feed(analyser, shortSilence, 2);
    float after = 0.0f;
    for (int k = 0; k < analyser.BandCount(); ++k) after = std::max(after, analyser.Band(k));
    EXPECT_EQ(after, before);
    auto silence = std::vector<float>(2 * 16384, 0.0f);
    Feed(analyser, silence, 2);
    for (int k = 0; k < analyser.BandCount(); ++k) EXPECT_EQ(analyser.Band(k), 0.0f) << k;
}

TEST(SpectrumAnalyser, ATonePeaksInItsBandAndOnlyTheFirstChannelCounts) {
    PFBAnalyzer analyser;
    auto tone = Sine(16384, 2, 1000.0, 0.5f);
    for (size_t i = 1; i < tone.size(); i += 2) tone[i] = 0.9f;  // loud junk on the second channel
    Feed(analyser, tone, 2);
    // 1 kHz lies in band k where exp(ln 40 + (ln 17000 - ln 40) k / 50) <= 1000.
    const int expected = static_cast<int>(std::log(1000.0 / 40.0) / std::log(17000.0 / 40.0) * 50.0);
    int loudest = 0;
    for (int k = 0; k < analyser.BandCount(); ++k)
        if (analyser.Band(k) > analyser.Band(loudest)) loudest = k;
    // The tone is expected at 50 * ln 25 / ln 425 = 26.6, cut to 26; one band to either side is
    // accepted.
    EXPECT_NEAR(loudest, expected, 1);
    EXPECT_LT(analyser.Band(analyser.BandCount() - 1), 0.3f);
}

TEST(SpectrumAnalyser, BandsReadWhileTheAudioThreadWrites) {
    // Under the thread sanitizer this shows the bands are shared without a race.
    PFBAnalyzer analyser;
    std::thread audioThread([&] {
        for (int i = 0; i < 20; ++i) {
            auto tone = Sine(2048, 2, 200.0 * (i + 1), 0.5f, i * 2048);
            Feed(analyser, tone, 2);
        }
    });
    float seen = 0.0f;
    for (int i = 0; i < 2000; ++i)
        for (int k = 0; k < analyser.BandCount(); ++k) seen = std::max(seen, analyser.Band(k));
    audioThread.join();
    EXPECT_LE(seen, 1.0f);
    EXPECT_EQ(analyser.Band(-1), 0.0f);
    EXPECT_EQ(analyser.Band(50), 0.0f);
}

TEST(SpectrumAnalyser, ABandRangeThatIsNoLogScaleFallsBackAndNoBandsShowNothing) {
    // None of these ranges gives a usable logarithmic scale: a start of zero, an end below the
    // start, both negative. A NaN level would fail both comparisons below.
    for (auto [start, end] : {std::pair{0.0f, 100.0f}, std::pair{500.0f, 100.0f}, std::pair{-3.0f, -1.0f}}) {
        PFBAnalyzer analyser(10, start, end);
        auto tone = Sine(16384, 2, 1000.0, 0.5f);
        Feed(analyser, tone, 2);
        for (int k = 0; k < analyser.BandCount(); ++k) {
            EXPECT_GE(analyser.Band(k), 0.0f);
            EXPECT_LE(analyser.Band(k), 1.0f);
        }
    }
    PFBAnalyzer none(0);
    auto tone = Sine(4096, 2, 1000.0, 0.5f);
    Feed(none, tone, 2);
    EXPECT_EQ(none.BandCount(), 0);
}

TEST(SpectrumAnalyser, TheWindowIsASincOverFourLobesEachSide) {
    EXPECT_NEAR(PFBAnalyzer::Window(0), 0.0f, 1e-6f);
    EXPECT_NEAR(PFBAnalyzer::Window(PFBAnalyzer::kBankSize - 1), 0.0f, 1e-6f);
    // The sinc is zero where its fourth lobe ends on either side and reaches 1 in the middle.
    EXPECT_GT(PFBAnalyzer::Window(PFBAnalyzer::kBankSize / 2), 0.99f);
}

}  // namespace
}  // namespace zv
