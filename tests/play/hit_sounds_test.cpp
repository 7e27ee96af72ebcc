/*
 * Drives the hit-sound player with a hand-moved clock and checks the exact sequence of output
 * calls it makes, so no audio device is needed. The recording output is handed over to the player
 * and writes into a log the test keeps, which stays readable after the player is gone. Bookings
 * and the hold flag go in, Fire supplies the current volume and releases what is due, and the log
 * shows the result. Later tests check the preset clips themselves and the levels a real mixer
 * renders.
 */
#include "base/clock.h"
#include "play/audio/hit_sounds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zv {
namespace {

struct Recorded {
    std::vector<std::string> calls;
};

class RecordingOutput final : public HitSoundOutput {
public:
    explicit RecordingOutput(Recorded& into) : into_(into) {}
    void PlayHit(int slot, std::optional<float> volume) override {
        // std::to_string prints six decimals, so the expected strings must read "hit 0 @0.400000".
        // An empty volume is logged as "own", which keeps it distinct from a volume of zero.
        into_.calls.push_back("hit " + std::to_string(slot) + (volume ? " @" + std::to_string(*volume) : " own"));
    }
    void PlayLong(float volume) override { into_.calls.push_back("long @" + std::to_string(volume)); }
    void StopLong() override { into_.calls.push_back("stop long"); }

private:
    Recorded& into_;
};

// Member order matters: the player is declared last, so it is destroyed first, while the clock and
// the log its output writes to still exist.
struct Fixture {
    ManualClock clock;
    Recorded recorded;
    SEPlayer player{clock, std::make_unique<RecordingOutput>(recorded)};
};

TEST(HitSounds, TapSoundsAtOnceLinksAtTheirNoteTime) {
    Fixture f;
    // Slot 0 sounds inside Book despite its time of 0.3, and at full volume although Fire has not
    // yet supplied one.
    f.player.Book(0, 0.3);
    EXPECT_EQ(f.recorded.calls, std::vector<std::string>{"hit 0 @1.000000"});
    f.player.Book(1, 0.05);
    f.player.Fire(1.0f);
    EXPECT_EQ(f.recorded.calls.size(), 1u);  // not due yet
    f.clock.Advance(0.05);
    f.player.Fire(1.0f);
    EXPECT_EQ(f.recorded.calls.back(), "hit 1 @1.000000");
    EXPECT_FALSE(f.player.Booked(1));
}

TEST(HitSounds, BookingsOfOneFrameMergeAndAnOlderBookingSoundsAtOnce) {
    Fixture f;
    f.player.Book(1, 0.02);
    f.player.Book(1, 0.04);  // same frame: one sound, at the later time
    f.clock.Advance(0.03);
    f.player.Fire(1.0f);
    EXPECT_TRUE(f.recorded.calls.empty());
    f.player.Book(1, 0.10);  // the pending one from an earlier frame sounds now
    EXPECT_EQ(f.recorded.calls, std::vector<std::string>{"hit 1 @1.000000"});
    f.clock.Advance(0.05);
    f.player.Fire(1.0f);
    EXPECT_EQ(f.recorded.calls.size(), 1u);
    f.clock.Advance(0.06);
    f.player.Fire(1.0f);
    EXPECT_EQ(f.recorded.calls.size(), 2u);
}

TEST(HitSounds, TheVolumeHoldsForHitsAndHoldsButNotForVersa) {
    Fixture f;
    // With nothing booked, this call only sets the volume that the immediate hit below is played
    // at.
    f.player.Fire(0.4f);
    f.player.Book(0, 0);
    f.player.PlaySFXDynamic(3);
    // A held state, not an event: Fire starts the long sound when it finds the flag newly set and
    // stops it when it finds it cleared.
    f.player.LongSoundBook = true;
    f.player.Fire(0.4f);
    EXPECT_EQ(f.recorded.calls,
              (std::vector<std::string>{"hit 0 @0.400000", "hit 3 own", "long @0.400000"}));
    f.recorded.calls.clear();
    f.player.Fire(0.0f);  // still held: nothing new
    f.player.Book(0, 0);  // muted
    f.player.PlaySFXDynamic(3);
    f.player.LongSoundBook = false;
    f.player.Fire(0.0f);
    EXPECT_EQ(f.recorded.calls, (std::vector<std::string>{"hit 3 own", "stop long"}));
}

// Valid indices run from 0 to count - 1, so with no presets even 0 is refused.
TEST(HitSounds, APresetIndexOutsideThePresetsKeepsTheSceneClips) {
    EXPECT_EQ(ChoosePreset(1, 3), 1);
    EXPECT_EQ(ChoosePreset(3, 3), std::nullopt);
    EXPECT_EQ(ChoosePreset(-1, 3), std::nullopt);
    EXPECT_EQ(ChoosePreset(0, 0), std::nullopt);
}

TEST(HitSounds, AHoldStillSoundingStopsWithThePlayer) {
    Recorded recorded;
    ManualClock clock;
    {
        // The inner scope ends with the hold still on, so "stop long" can only come from the
        // player's destruction.
        SEPlayer player(clock, std::make_unique<RecordingOutput>(recorded));
        player.LongSoundBook = true;
        player.Fire(1.0f);
    }
    EXPECT_EQ(recorded.calls.back(), "stop long");
}

}  // namespace
}  // namespace zv

#include "play/audio/hit_sound_presets.h"

namespace zv {
namespace {

TEST(HitSoundPresets, EveryPresetHasItsOwnSoundsAndABadIndexKeepsTheSceneClips) {
    for (int i = 0; i < kHitSoundPresetCount; ++i) {
        const HitSoundClips clips = MakeHitSoundPreset(i);
        for (const auto& clip : clips.audioClips) {
            ASSERT_TRUE(clip);
            EXPECT_GT(clip->FrameCount(), 1000);
            float peak = 0.0f;
            // Samples are interleaved stereo, hence two per frame.
            for (int k = 0; k < clip->FrameCount() * 2; ++k) peak = std::max(peak, std::abs(clip->Samples()[k]));
            EXPECT_GT(peak, 0.1f);
            EXPECT_LE(peak, 1.0f);
        }
        ASSERT_TRUE(clips.longClip);
    }
    EXPECT_NE(MakeHitSoundPreset(0).audioClips[0]->Samples()[200], MakeHitSoundPreset(1).audioClips[0]->Samples()[200]);
    HitSoundClips scene;
    scene.longClip = std::make_shared<audio::AudioClip>("scene", std::vector<float>(4, 0.0f));
    EXPECT_EQ(LoadHitSoundConfig(-1, scene).longClip, scene.longClip);
    // The count itself is the first index past the end.
    EXPECT_EQ(LoadHitSoundConfig(kHitSoundPresetCount, scene).longClip, scene.longClip);
    EXPECT_NE(LoadHitSoundConfig(1, scene).longClip, scene.longClip);
}

}  // namespace
}  // namespace zv

#include "engine/audio/mixer.h"
#include "play/audio/hit_sound_mixer_output.h"

namespace zv {
namespace {

// The level of the left channel after the mixer renders `frames`.
float RenderedLevel(audio::Mixer& mixer, int frames) {
    std::vector<float> out(static_cast<size_t>(frames) * 2, 0.0f);
    mixer.Update();
    mixer.Render(out.data(), frames);
    // Left sample of the last frame: for 256 frames, index 510 of 512.
    return out[static_cast<size_t>(frames - 1) * 2];
}

TEST(HitSounds, OnTheMixerAHitAndAHoldPlayAtTheHitSoundVolumeForTheirWholeLength) {
    audio::Mixer mixer;
    HitSoundClips clips;
    // 48000 frames at a constant 0.5, so a rendered level is simply 0.5 times the volume. The test
    // renders 12800 frames in all, so no clip runs out midway.
    const auto steady = std::make_shared<audio::AudioClip>("steady", std::vector<float>(48000 * 2, 0.5f));
    for (auto& clip : clips.audioClips) clip = steady;
    clips.longClip = steady;
    MixerHitSoundOutput output(mixer, clips);
    output.PlayHit(0, 0.25f);
    EXPECT_NEAR(RenderedLevel(mixer, 256), 0.125f, 1e-4f);
    EXPECT_NEAR(RenderedLevel(mixer, 4096), 0.125f, 1e-4f);  // still at the hit-sound volume later on
    output.PlayHit(3, std::nullopt);                          // Versa: the source's own volume
    // 0.5, not 0.625: the slot 0 hit, though far from its end, must no longer add its 0.125.
    EXPECT_NEAR(RenderedLevel(mixer, 256), 0.5f, 1e-4f);
    output.PlayLong(0.5f);
    const float both = RenderedLevel(mixer, 4096);
    EXPECT_NEAR(both, 0.5f + 0.25f, 1e-3f);
    output.StopLong();
    // Stopping the hold removes only its 0.25; the hit carries on.
    EXPECT_NEAR(RenderedLevel(mixer, 4096), 0.5f, 1e-3f);
}

}  // namespace
}  // namespace zv
