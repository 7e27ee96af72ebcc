#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "packs/music/attacks.h"
#include "packs/music/loudness.h"
#include "packs/music/opus_codec.h"
#include "packs/music/render.h"
#include "packs/music/score.h"
#include "packs/sound/sound_effect.h"

namespace zv::packs::music {
namespace {

constexpr double kOnsetTolerance = 0.005;  // seconds: a chart note must meet its sound this closely

// First frame after `from` where the sound rises sharply: its level over the next millisecond passes `threshold`
// (linear) and is four times what it was 5 ms before, so a note still ringing is not taken for the next one.
std::optional<std::size_t> Onset(const Pcm& pcm, std::size_t from, float threshold) {
    constexpr std::size_t kWindow = kSampleRate / 1000;
    constexpr std::size_t kLookBack = kSampleRate / 200;
    const auto level = [&](std::size_t at) {
        float peak = 0;
        for (std::size_t i = at; i < std::min(at + kWindow, pcm.Frames()); ++i) {
            peak = std::max({peak, std::abs(pcm.samples[i * 2]), std::abs(pcm.samples[i * 2 + 1])});
        }
        return peak;
    };
    for (std::size_t i = std::max(from, kLookBack); i < pcm.Frames(); ++i) {
        const float now = level(i);
        if (now > threshold && now > 4.0f * level(i - kLookBack)) return i;
    }
    return std::nullopt;
}

// Isolated rim shots and plucks, one a beat apart after a bar of silence, at 100 BPM.
const char* kSparseScore = R"(
tempo 100
voice drums kit=0 reverb=0
voice pluck program=45 low=c4 reverb=0
pattern drums hits
  rim x.......x.......
pattern pluck notes
  . . . . c5 . . . . . . . c5 . . .
section quiet 1
section s 2
  drums hits
  pluck notes
form quiet s
)";

TEST(Audio, DecodedOnsetsMeetTheScoreWithinFiveMilliseconds) {
    const std::filesystem::path font = FindSoundFont();
    ASSERT_FALSE(font.empty()) << "the General MIDI sound font is not installed";
    const Score score = ParseScore(kSparseScore, "sparse.score");
    Pcm pcm = RenderScore(score, {.soundFont = font, .tailSeconds = 1.0, .fadeSeconds = 0.2});
    Normalise(pcm, -16.0, 0.84f);
    const Pcm decoded = DecodeAudio(EncodeOggOpus(pcm, 128000));
    ASSERT_GE(decoded.Frames(), pcm.Frames());
    const float threshold = 0.05f * SamplePeak(decoded);
    std::size_t searchFrom = 0;
    for (const Note& note : score.notes) {
        const double expected = score.Seconds(note.pulse);
        searchFrom = std::max<std::size_t>(searchFrom, static_cast<std::size_t>(std::max(0.0, expected - 0.1) * kSampleRate));
        const std::optional<std::size_t> onset = Onset(decoded, searchFrom, threshold);
        ASSERT_TRUE(onset) << "no sound for the note at " << expected << " s";
        EXPECT_NEAR(static_cast<double>(*onset) / kSampleRate, expected, kOnsetTolerance) << "note at pulse " << note.pulse;
        searchFrom = *onset + kSampleRate / 4;
    }
}

TEST(Audio, AttacksTellSharpVoicesFromSwellingOnes) {
    const Score score = ParseScore(R"(
tempo 100
voice drums kit=0 reverb=0
voice pad program=89 low=c4 reverb=0
pattern drums hits
  rim x.......x.......
pattern pad swell
  . . . . c - - . . . . . c - - .
section quiet 1
section s 2
  chords C
  drums hits
  pad swell
form quiet s
)", "attacks.score");
    const std::vector<VoiceAttack> attacks = MeasureAttacks(score, FindSoundFont());
    ASSERT_EQ(attacks.size(), 2u);
    EXPECT_EQ(attacks[0].notes, 4);
    EXPECT_EQ(attacks[0].withinWindow, 1.0);
    EXPECT_LT(std::abs(attacks[0].medianDelay), kOnsetWindow);
    EXPECT_GE(attacks[1].notes, 1);  // later ones rise out of the last one's long release and are not measured
    EXPECT_GT(attacks[1].medianDelay, 0.02);  // a warm pad swells in over tens of milliseconds
}

TEST(Audio, NormaliseReachesTheTargetWithoutPassingTheCeiling) {
    Pcm pcm;
    // A quiet tone with sparse loud spikes: loudness needs gain, the spikes need limiting.
    for (int i = 0; i < kSampleRate * 5; ++i) {
        const float tone = 0.05f * std::sin(2.0f * 3.14159265f * 220.0f * static_cast<float>(i) / kSampleRate);
        const float spike = (i % (kSampleRate / 2)) < 24 ? 0.9f : 0.0f;
        pcm.samples.push_back(tone + spike);
        pcm.samples.push_back(tone - spike);
    }
    const double reached = Normalise(pcm, -14.0, 0.84f);
    EXPECT_NEAR(reached, -14.0, 0.3);
    EXPECT_NEAR(IntegratedLoudness(pcm), reached, 1e-9);
    EXPECT_LE(SamplePeak(pcm), 0.84f + 1e-6f);
}

TEST(Audio, EncodingIsRepeatable) {
    const Score score = ParseScore(kSparseScore, "sparse.score");
    const Pcm pcm = RenderScore(score, {.soundFont = FindSoundFont(), .tailSeconds = 0.5, .fadeSeconds = 0.2});
    const Pcm again = RenderScore(score, {.soundFont = FindSoundFont(), .tailSeconds = 0.5, .fadeSeconds = 0.2});
    EXPECT_EQ(pcm.samples, again.samples);
    EXPECT_EQ(EncodeOggOpus(pcm, 96000), EncodeOggOpus(again, 96000));
    EXPECT_THROW((void)DecodeAudio("OggS but not really"), std::runtime_error);
}

TEST(SoundEffect, StartsOnItsFirstSamplesOrIsRefused) {
    const std::vector<float> tap = RenderSoundEffect("length 0.05\nlayer sine freq=2000 decay=0.01\n", "tap.sfx");
    EXPECT_LE(LeadingSilence(tap), static_cast<std::size_t>(kMaxLeadingSilenceFrames));
    EXPECT_EQ(tap.size(), 2400u);
    EXPECT_THROW((void)RenderSoundEffect("length 0.05\nlayer sine freq=2000 delay=0.01\n", "late.sfx"), std::runtime_error);
    EXPECT_THROW((void)RenderSoundEffect("length 0.05\nlayer organ\n", "odd.sfx"), std::runtime_error);
    const std::string wav = EncodeWav(tap, kEffectSampleRate);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(wav.size(), 44u + tap.size() * 2);
}

}  // namespace
}  // namespace zv::packs::music
