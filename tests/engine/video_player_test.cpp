/*
 * Writes short clips whose pictures can be told apart by their grey, then checks that the decoder
 * and the player show the right one at the right time. The fixture writes the clip, a player opens
 * it, the test moves a manual clock, an outside time or the mixer, and Update brings the player to
 * that moment. Most players here decode inline, so one Update is enough to see the result; one
 * test uses a worker thread and has to poll. The later tests feed damaged, cut or pictureless
 * files and expect an end or a reported failure.
 */
#include "base/clock.h"
#include "base/log.h"
#include "engine/audio/audio_pump.h"
#include "engine/audio/media_input.h"
#include "engine/audio/mixer.h"
#include "engine/audio_test_media.h"
#include "engine/video/video_decoder.h"
#include "engine/video/video_player.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <thread>

namespace zv::video {
namespace {

using testing::GreyOfFrame;
using testing::PictureSpec;
using testing::Sine;
using testing::SoundSpec;
using testing::TempFolder;
using testing::WriteMedia;

// Which written frame a decoded picture shows, by its grey (studio-range luma turned into full-range RGB).
int FrameShown(const VideoFrame& frame) {
    // Reads the red byte of the middle pixel, away from the edges. For a 64 x 48 picture that is
    // (24 * 64 + 32) * 4 = byte 6272.
    const int red = frame.rgba[(static_cast<std::size_t>(frame.height / 2) * frame.width + frame.width / 2) * 4];
    for (int index = 0; index < 64; ++index) {
        // Studio range puts black at 16 and white at 235, so 219 steps spread over 255: a luma of
        // 126 becomes about 128.
        const double expected = (GreyOfFrame(index) - 16) * 255.0 / 219.0;
        // The codecs are lossy, so a grey may be off by up to 4. The lowest matching index wins,
        // which works only while the greys of neighbouring frames lie further apart than that.
        if (std::abs(red - expected) <= 4.0) return index;
    }
    // No index matches an expected frame then, so a wrong picture fails the comparison in the
    // caller.
    return -1;
}

class VideoFile : public ::testing::Test {
protected:
    void Write(const std::string& codec, bool withSound) {
        std::optional<SoundSpec> sound;
        if (withSound) sound = SoundSpec{.codec = "libopus", .samples = Sine(48000, 2, 300.0f, 0.3f)};
        // Ten pictures at 10 a second: picture n is shown from n / 10 s on, and the clip lasts one
        // second. The times in the tests rest on this.
        WriteMedia(path, "webm", sound, PictureSpec{.codec = codec, .frameCount = 10, .fps = 10});
    }
    TempFolder folder;
    // Built from `folder`, so it has to be declared after it.
    std::filesystem::path path = folder / "clip.webm";
};

class VideoDecoderCodecs : public VideoFile, public ::testing::WithParamInterface<const char*> {};

TEST_P(VideoDecoderCodecs, GivesEveryPictureInOrderWithItsTime) {
    Write(GetParam(), false);
    VideoDecoder decoder(std::make_unique<audio::MediaInput>(path));
    EXPECT_EQ(decoder.Width(), 64);
    EXPECT_EQ(decoder.Height(), 48);
    EXPECT_NEAR(decoder.FrameDuration(), 0.1, 1e-9);
    for (int index = 0; index < 10; ++index) {
        const std::optional<VideoFrame> frame = decoder.Next();
        ASSERT_TRUE(frame) << index;
        EXPECT_NEAR(frame->time, index * 0.1, 1e-3);
        ASSERT_EQ(frame->rgba.size(), 64u * 48u * 4u);
        EXPECT_EQ(FrameShown(*frame), index);
        EXPECT_EQ(frame->rgba[3], 255) << "opaque";
    }
    // The decoder has run dry here, and the seek must make it usable again.
    EXPECT_FALSE(decoder.Next());
    decoder.Seek(0.0);
    EXPECT_EQ(FrameShown(*decoder.Next()), 0);
}

// A test name may hold only letters, digits and underscores, so the codec name with its hyphen
// cannot serve as one.
INSTANTIATE_TEST_SUITE_P(Video, VideoDecoderCodecs, ::testing::Values("libvpx", "libvpx-vp9"),
                         [](const auto& info) { return std::string(info.param).find("vp9") != std::string::npos ? "Vp9" : "Vp8"; });

TEST_F(VideoFile, FollowsAnOutsideTimeForwardAndBackAndReportsItsEndOnce) {
    Write("libvpx", false);
    ManualClock clock;
    VideoPlayer player(clock, nullptr, VideoDecoding::Inline);
    int ends = 0;
    player.onEnd = [&] { ++ends; };
    player.OpenFile(path);
    EXPECT_EQ(player.State(), VideoState::Loading);
    player.Play();
    struct Step {
        double time;
        int shown;
        bool fresh;
    };
    // A time shows the picture whose tenth of a second it lies in: 0.25 gives picture 2. At 0.27
    // that picture is still up, so nothing is fresh, while 0.05 jumps back to picture 0.
    const Step steps[] = {{0.0, 0, true},  {0.25, 2, true}, {0.27, 2, false}, {0.3, 3, true},
                          {0.05, 0, true}, {0.71, 7, true}, {0.99, 9, true}};
    for (const Step& step : steps) {
        player.FollowTime(step.time);
        player.Update();
        ASSERT_TRUE(player.Frame()) << step.time;
        EXPECT_EQ(FrameShown(*player.Frame()), step.shown) << step.time;
        EXPECT_EQ(player.TakeNewFrame(), step.fresh) << step.time;
        // Asking takes the mark away, so a second question about the same picture gets no.
        EXPECT_FALSE(player.TakeNewFrame());
        EXPECT_EQ(player.State(), VideoState::Playing);
    }
    EXPECT_EQ(ends, 0);
    // 1.0 is where the last picture's tenth of a second runs out. The second Update proves that
    // the end is not reported again.
    player.FollowTime(1.0);
    player.Update();
    player.Update();
    EXPECT_EQ(player.State(), VideoState::Ended);
    EXPECT_EQ(ends, 1);
}

TEST_F(VideoFile, PlaysOnItsClockAndLoops) {
    Write("libvpx-vp9", false);
    // Starting at 100 shows that the position counts from Play and not from the clock's own zero.
    ManualClock clock(100.0);
    VideoPlayer player(clock, nullptr, VideoDecoding::Inline);
    int ends = 0;
    player.onEnd = [&] { ++ends; };
    player.SetLoop(true);
    player.OpenFile(path);
    player.Update();
    EXPECT_EQ(player.State(), VideoState::Ready);
    // WebM tells the start of the last picture, or its end.
    EXPECT_THAT(player.Duration(), ::testing::AllOf(::testing::Ge(0.89), ::testing::Le(1.01)));
    player.Play();
    clock.Advance(0.45);
    player.Update();
    EXPECT_EQ(FrameShown(*player.Frame()), 4);
    player.Pause();
    // These five seconds must not count: the position stays at 0.45, which is why 0.6 more makes
    // 1.05 below.
    clock.Advance(5.0);
    player.Update();
    EXPECT_EQ(FrameShown(*player.Frame()), 4) << "a pause holds the picture";
    player.Play();
    clock.Advance(0.6);  // 1.05: past the end
    player.Update();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(player.State(), VideoState::Playing) << "a loop goes on";
    // Picture 2 means the loop began again at 0 and then ran for 0.25 s. Had the 0.05 s of
    // overshoot been carried over, the time would be at the edge of picture 3.
    clock.Advance(0.25);
    player.Update();
    EXPECT_EQ(FrameShown(*player.Frame()), 2);
}

TEST_F(VideoFile, FollowsItsSoundOnTheMixerClock) {
    Write("libvpx", true);
    ManualClock clock;
    audio::Mixer mixer;
    audio::AudioPump pump(mixer, clock);
    VideoPlayer player(clock, &mixer, VideoDecoding::Inline);
    player.OpenFile(path);
    player.Update();
    player.Play();
    std::vector<float> out(2 * 512);
    // The manual clock never moves in this test, so only the rendered sound can carry the time
    // forward. At a rate of 48000, 30 blocks of 512 would be 0.32 s, which is picture 3.
    for (int i = 0; i < 30; ++i) mixer.Render(out.data(), 512);  // the sound card runs ahead of the frame clock
    player.Update();
    const double heard = 30.0 * 512 / audio::kSampleRate;
    EXPECT_NEAR(player.Time(), heard, 1e-9);
    EXPECT_EQ(FrameShown(*player.Frame()), static_cast<int>(heard * 10));
}

TEST_F(VideoFile, DecodesOnAWorkerThread) {
    Write("libvpx", false);
    ManualClock clock;
    VideoPlayer player(clock);
    player.Open(std::make_shared<const std::vector<std::byte>>(testing::ReadBytes(path)), "clip in memory");
    player.Play();
    clock.Advance(0.35);
    // The worker delivers in its own time, so this polls with a bound instead of hanging when no
    // picture comes.
    for (int spins = 0; spins < 10'000'000 && !player.TakeNewFrame(); ++spins) {
        player.Update();
        std::this_thread::yield();
    }
    ASSERT_TRUE(player.Frame());
    EXPECT_EQ(player.State(), VideoState::Playing);
    // The first new picture may be an earlier one than picture 3, as the worker may not have got
    // that far, but never a later one than the clock allows.
    EXPECT_LE(FrameShown(*player.Frame()), 3);
}

TEST(VideoPlayer, ADamagedFileFailsWithALoggedErrorAndItsReason) {
    std::vector<std::string> errors;
    const auto sink = log::AddSink([&](const log::Record& r) {
        if (r.level == log::Level::Error) errors.emplace_back(r.text);
    });
    ManualClock clock;
    VideoPlayer player(clock, nullptr, VideoDecoding::Inline);
    std::string reported;
    player.onError = [&](const std::string& message) { reported = message; };
    std::vector<std::byte> garbage(5000);
    // A fixed pattern, 3, 100, 197, 38 and so on, wrapping at 256, so that each run sees the same
    // bytes.
    for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = std::byte(static_cast<unsigned char>(i * 97 + 3));
    player.Open(std::make_shared<const std::vector<std::byte>>(garbage), "video/broken");
    player.Play();
    player.Update();
    EXPECT_EQ(player.State(), VideoState::Failed);
    EXPECT_THAT(player.Error(), ::testing::HasSubstr("video/broken"));
    EXPECT_EQ(reported, player.Error());
    EXPECT_THAT(errors, ::testing::ElementsAre(::testing::HasSubstr("video/broken")));
    EXPECT_FALSE(player.Frame());
    player.Update();  // stays failed, quietly
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(VideoFile, ACutFileShowsWhatItHoldsAndThenEnds) {
    Write("libvpx", true);
    std::vector<std::byte> bytes = testing::ReadBytes(path);
    bytes.resize(bytes.size() / 2);
    ManualClock clock;
    audio::Mixer mixer;
    audio::AudioPump pump(mixer, clock);
    VideoPlayer player(clock, &mixer, VideoDecoding::Inline);
    bool ended = false;
    std::string error;
    player.onEnd = [&] { ended = true; };
    player.onError = [&](const std::string& message) { error = message; };
    player.Open(std::make_shared<const std::vector<std::byte>>(std::move(bytes)), "half.webm");
    player.Play();
    // At most 40 steps of 0.05 s, twice the length of the whole clip, so a player that never stops
    // fails the test rather than hanging it.
    for (int frame = 0; frame < 40 && !ended && error.empty(); ++frame) {
        clock.Advance(0.05);
        pump.Pump();
        player.Update();
    }
    EXPECT_TRUE(ended || !error.empty()) << "it says how it stopped";
    EXPECT_TRUE(player.State() == VideoState::Ended || player.State() == VideoState::Failed);
}

TEST_F(VideoFile, RandomDamagePlaysToAnEndOrFailsNeverCrashes) {
    Write("libvpx-vp9", true);
    const std::vector<std::byte> good = testing::ReadBytes(path);
    std::mt19937 random(11);
    for (int round = 0; round < 30; ++round) {
        std::vector<std::byte> bad = good;
        std::uniform_int_distribution<std::size_t> where(0, bad.size() - 1);
        // Hits one to six places, more as the rounds go on within each group of six. The mask is
        // never zero, so a hit changes its byte, though a second hit on the same place puts it
        // back.
        for (int flip = 0; flip < 1 + round % 6; ++flip) bad[where(random)] ^= std::byte(1 + round * 7 % 255);
        ManualClock clock;
        audio::Mixer mixer;
        audio::AudioPump pump(mixer, clock);
        VideoPlayer player(clock, &mixer, VideoDecoding::Inline);
        player.Open(std::make_shared<const std::vector<std::byte>>(std::move(bad)), "damaged");
        player.Play();
        for (int frame = 0; frame < 60 && player.State() != VideoState::Ended && player.State() != VideoState::Failed; ++frame) {
            clock.Advance(0.05);
            pump.Pump();
            player.Update();
            if (const VideoFrame* shown = player.Frame()) {
                // Damage may change the size a picture claims, but its buffer must still match
                // that size.
                ASSERT_EQ(shown->rgba.size(), static_cast<std::size_t>(shown->width) * shown->height * 4);
            }
        }
        EXPECT_TRUE(player.State() == VideoState::Ended || player.State() == VideoState::Failed) << round;
    }
}

TEST(VideoPlayer, AFileWithoutPicturesFails) {
    TempFolder folder;
    // Without a picture spec the file holds sound alone, so it is well formed and fails only for
    // its lack of pictures.
    WriteMedia(folder / "sound.webm", "webm", SoundSpec{.codec = "libopus", .samples = Sine(4800, 2, 300.0f, 0.3f)});
    ManualClock clock;
    VideoPlayer player(clock, nullptr, VideoDecoding::Inline);
    player.OpenFile(folder / "sound.webm");
    player.Update();
    EXPECT_EQ(player.State(), VideoState::Failed);
    EXPECT_THAT(player.Error(), ::testing::HasSubstr("no pictures"));
}

}  // namespace
}  // namespace zv::video
