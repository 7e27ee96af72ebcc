/*
 * Checks DecodeAudio, DecodeAudioFile and ClipLoader with media files written into temporary
 * folders, so expected lengths and levels come from the very samples that went in. A DecodeResult
 * holds either a ClipPtr or a DecodeError: success tests unwrap it through Expect, while failure
 * tests look at the error's text and the logged records. Damaged inputs start as good files whose
 * bytes are changed in memory, then reach the decoder through Share.
 */
#include "base/log.h"
#include "engine/audio/audio_decoder.h"
#include "engine/audio/clip_loader.h"
#include "engine/audio_test_media.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace zv::audio {
namespace {

using testing::ReadBytes;
using testing::Sine;
using testing::SoundSpec;
using testing::TempFolder;
using testing::WriteMedia;

std::shared_ptr<const std::vector<std::byte>> Share(std::vector<std::byte> bytes) {
    return std::make_shared<const std::vector<std::byte>>(std::move(bytes));
}

// A DecodeError becomes a non-fatal test failure with its message and a null clip, so callers must
// check the clip with ASSERT_TRUE before they use it.
ClipPtr Expect(const DecodeResult& result) {
    if (const auto* error = std::get_if<DecodeError>(&result)) {
        ADD_FAILURE() << error->message;
        return nullptr;
    }
    return std::get<ClipPtr>(result);
}

// Root mean square of one channel over the frames from `from` up to, but not including, `to`.
// Samples are interleaved. The range must lie inside the clip and hold at least one frame, or the
// division is by zero.
double Rms(const AudioClip& clip, int channel, Frames from, Frames to) {
    double sum = 0.0;
    for (Frames f = from; f < to; ++f) {
        const double v = clip.Samples()[f * kChannels + channel];
        sum += v * v;
    }
    return std::sqrt(sum / static_cast<double>(to - from));
}

TEST(AudioDecoder, WavAtTheMixerRateComesBackSampleForSample) {
    TempFolder folder;
    const std::vector<float> samples = Sine(4800, 2, 440.0f, 0.5f);
    WriteMedia(folder / "tone.wav", "wav", SoundSpec{.samples = samples});
    const ClipPtr clip = Expect(DecodeAudio(Share(ReadBytes(folder / "tone.wav")), "tone.wav"));
    ASSERT_TRUE(clip);
    ASSERT_EQ(clip->FrameCount(), 4800);
    // Allows about one step of a 16-bit sample for rounding. The frame count is asserted first,
    // which keeps this index inside the clip.
    for (std::size_t i = 0; i < samples.size(); ++i) ASSERT_NEAR(clip->Samples()[i], samples[i], 1.0 / 32767) << i;
    EXPECT_EQ(clip->Name(), "tone.wav");
}

struct ConvertCase {
    const char* name;
    const char* container;
    SoundSpec sound;
    double lengthTolerance;  // frames: Opus frames its sound in 20 ms packets
};

class AudioDecoderConverts : public ::testing::TestWithParam<ConvertCase> {};

TEST_P(AudioDecoderConverts, ToStereoAtTheMixerRate) {
    const ConvertCase& c = GetParam();
    TempFolder folder;
    const auto path = folder / (std::string("sound.") + c.container);
    WriteMedia(path, c.container, c.sound);
    const ClipPtr clip = Expect(DecodeAudioFile(path));
    ASSERT_TRUE(clip);
    // The sample count covers all channels: 44100 mono samples at 44100 Hz last 1 s and must come
    // back as 48000 frames.
    const double seconds = static_cast<double>(c.sound.samples.size()) / c.sound.channels / c.sound.sampleRate;
    EXPECT_NEAR(static_cast<double>(clip->FrameCount()), seconds * kSampleRate, c.lengthTolerance);
    // A sine of amplitude 0.5 has an RMS of 0.5 / sqrt(2), about 0.354. The 4800 frames around the
    // middle are 0.1 s, or 44 whole turns of 440 Hz, so no partial turn shifts the value.
    const Frames middle = clip->FrameCount() / 2;
    for (int channel = 0; channel < kChannels; ++channel) {
        EXPECT_NEAR(Rms(*clip, channel, middle - 2400, middle + 2400), 0.5 / std::sqrt(2.0), 0.03) << channel;
    }
}

INSTANTIATE_TEST_SUITE_P(
    AudioDecoder, AudioDecoderConverts,
    ::testing::Values(
        ConvertCase{"MonoWavAt44100", "wav", SoundSpec{.sampleRate = 44100, .channels = 1, .samples = Sine(44100, 1, 440.0f, 0.5f, 44100)}, 2},
        ConvertCase{"OpusInOgg", "ogg", SoundSpec{.codec = "libopus", .samples = Sine(48000, 2, 440.0f, 0.5f)}, 960},
        ConvertCase{"OpusInWebm", "webm", SoundSpec{.codec = "libopus", .samples = Sine(48000, 2, 440.0f, 0.5f)}, 960}),
    [](const auto& info) { return std::string(info.param.name); });

struct DamageCase {
    const char* name;
    std::vector<std::byte> (*damage)(std::vector<std::byte> good);
};

class AudioDecoderRefuses : public ::testing::TestWithParam<DamageCase> {};

TEST_P(AudioDecoderRefuses, ADamagedFileWithALoggedErrorAndNoClip) {
    TempFolder folder;
    WriteMedia(folder / "good.ogg", "ogg", SoundSpec{.codec = "libopus", .samples = Sine(48000, 2, 440.0f, 0.5f)});
    std::vector<std::string> errors;
    // The sink writes to `errors` by reference, so it is declared after the vector and destroyed
    // before it.
    const auto sink = log::AddSink([&](const log::Record& r) {
        if (r.level == log::Level::Error) errors.emplace_back(r.text);
    });
    const DecodeResult result = DecodeAudio(Share(GetParam().damage(ReadBytes(folder / "good.ogg"))), "music/bad.ogg");
    ASSERT_TRUE(std::holds_alternative<DecodeError>(result));
    EXPECT_THAT(std::get<DecodeError>(result).message, ::testing::HasSubstr("music/bad.ogg"));
    // One matcher in ElementsAre demands exactly one Error record, so a failure logged twice would
    // not pass.
    EXPECT_THAT(errors, ::testing::ElementsAre(::testing::HasSubstr("music/bad.ogg")));
}

INSTANTIATE_TEST_SUITE_P(
    AudioDecoder, AudioDecoderRefuses,
    ::testing::Values(
        DamageCase{"Empty", [](std::vector<std::byte>) { return std::vector<std::byte>{}; }},
        DamageCase{"Garbage",
                   [](std::vector<std::byte> good) {
                       // Repeatable bytes that start 7, 138, 13: the cast keeps the low eight
                       // bits, so 2 * 131 + 7 = 269 becomes 13.
                       for (std::size_t i = 0; i < good.size(); ++i) good[i] = std::byte(static_cast<unsigned char>(i * 131 + 7));
                       return good;
                   }},
        DamageCase{"CutInsideTheHeaders",
                   [](std::vector<std::byte> good) {
                       good.resize(60);
                       return good;
                   }},
        DamageCase{"HeadersWithoutSound", [](std::vector<std::byte> good) {
                       // Ogg Opus opens with two header pages; keep only those.
                       const std::string marker = "OggS";
                       std::size_t pages = 0;
                       // Cuts the file where the third page marker begins. The test i + 4 <= size
                       // keeps the four-byte compare in range, and ++pages runs only on a match.
                       // With fewer than three markers the bytes come back unchanged.
                       for (std::size_t i = 0; i + 4 <= good.size(); ++i) {
                           if (std::equal(marker.begin(), marker.end(), reinterpret_cast<const char*>(&good[i])) && ++pages == 3) {
                               good.resize(i);
                               break;
                           }
                       }
                       return good;
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AudioDecoder, RandomDamageGivesAClipOrAnErrorNeverACrash) {
    TempFolder folder;
    WriteMedia(folder / "good.webm", "webm", SoundSpec{.codec = "libopus", .samples = Sine(9600, 2, 440.0f, 0.5f)});
    WriteMedia(folder / "good.wav", "wav", SoundSpec{.samples = Sine(9600, 2, 440.0f, 0.5f)});
    const auto quiet = log::AddSink([](const log::Record&) {});
    for (const char* name : {"good.webm", "good.wav"}) {
        const std::vector<std::byte> good = ReadBytes(folder / name);
        std::mt19937 random(7);
        for (int round = 0; round < 40; ++round) {
            std::vector<std::byte> bad = good;
            std::uniform_int_distribution<std::size_t> where(0, bad.size() - 1);
            // Round 9, for example, makes 2 changes with the mask 10. The mask runs from 1 to 40
            // here and is never zero, so each XOR alters the byte it hits.
            for (int flip = 0; flip < 1 + round % 8; ++flip) bad[where(random)] ^= std::byte(1 + round % 255);
            const DecodeResult result = DecodeAudio(Share(std::move(bad)), name);
            if (const auto* clip = std::get_if<ClipPtr>(&result)) {
                EXPECT_GT((*clip)->FrameCount(), 0);
            } else {
                EXPECT_FALSE(std::get<DecodeError>(result).message.empty());
            }
        }
    }
}

TEST(AudioDecoder, AMissingFileIsAnErrorToo) {
    TempFolder folder;
    const DecodeResult result = DecodeAudioFile(folder / "nothing.wav");
    ASSERT_TRUE(std::holds_alternative<DecodeError>(result));
    EXPECT_THAT(std::get<DecodeError>(result).message, ::testing::HasSubstr("nothing.wav"));
}

TEST(ClipLoader, DecodesOffTheCallingThreadInOrder) {
    TempFolder folder;
    WriteMedia(folder / "a.wav", "wav", SoundSpec{.samples = Sine(480, 2, 440.0f, 0.5f)});
    ClipLoader loader;
    const auto good = loader.LoadFile(folder / "a.wav");
    const auto bad = loader.Load(Share({std::byte{1}, std::byte{2}}), "two bytes");
    const auto missing = loader.LoadFile(folder / "b.wav");
    // Only the last request is waited for, and it fails because b.wav was never written. The two
    // before it must be done by then, so their results are read below without waiting.
    EXPECT_TRUE(std::holds_alternative<DecodeError>(missing->Wait()));
    ASSERT_TRUE(good->Done()) << "requests finish in the order made";
    ASSERT_TRUE(bad->Done());
    EXPECT_EQ(std::get<ClipPtr>(*good->Result())->FrameCount(), 480);
    EXPECT_THAT(std::get<DecodeError>(*bad->Result()).message, ::testing::HasSubstr("two bytes"));
}

}  // namespace
}  // namespace zv::audio
