/*
 * Short scripts are played against a recording stage, and the tests check what the stage holds
 * after measured stretches of time. The fixture runs a frame in a fixed order: a tap if there is
 * one, then Update, then LateUpdate. Music fades move by separate FixedStep calls, so they stand
 * still unless a test makes them. Results depend on the number of frames as well as their length,
 * which is why many short frames are mixed with single long ones. Two plain tests cover typing
 * length, portrait anchors and the backlog without a player.
 */
#include "story/player/story_player.h"

#include "recording_stage.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zv::story {
namespace {

constexpr float kFrame = 1.0f / 60;

class StoryPlayerTest : public ::testing::Test {
protected:
    // Stays void because ASSERT_TRUE returns without a value. The load error is dereferenced only
    // for a failed assertion, when the streamed message is evaluated.
    void Start(std::string_view script) {
        ASSERT_TRUE(player.Load(script)) << *player.LoadError();
        player.Begin();
    }
    void Frame(bool tap = false, float seconds = kFrame) {
        // The tap goes in before Update so that this same frame acts on it.
        if (tap) player.Tap(false);
        player.Update(seconds, false);
        player.LateUpdate();
    }
    // Long enough to finish any clip that only switches something.
    void Step() { Frame(false, 0.05f); }
    // Rounds up to whole frames: 0.02 s runs two of them, 0.033 s in all.
    void Frames(float seconds) {
        for (float t = 0; t < seconds; t += kFrame) Frame();
    }

    RecordingStage stage;
    // The player is built from the stage, so the stage must stay declared above it; it then also
    // outlives the player.
    StoryPlayer player{stage};
};

TEST(StoryTiming, TypingLengthHasTwoKnees) {
    const PlayerTuning tuning;
    // Between the knees a unit takes 0.05 s, so 12 units take 0.6 s. Short texts are held at 0.3
    // s, which 6 units just reach, and 100 units take 1.03 s instead of 5. Speed divides after the
    // lower limit: 10 units at speed 2 give 0.5 / 2 = 0.25 s, below 0.3.
    const struct {
        int units;
        float speed;
        float seconds;
    } cases[] = {{1, 1, 0.3f}, {6, 1, 0.3f}, {10, 1, 0.5f}, {12, 1, 0.6f}, {10, 2, 0.25f}, {100, 1, 1.03f}};
    for (const auto& c : cases) {
        EXPECT_NEAR(TypingLength(c.units, c.speed, tuning), c.seconds, 0.01f) << c.units;
    }
    EXPECT_FLOAT_EQ(PortraitAnchorX("r"), 0.684f);
    EXPECT_FLOAT_EQ(PortraitAnchorX("L"), 0.316f);
    // Case matters here: "Mid" and "mid" are two anchors, 0.01 apart.
    EXPECT_FLOAT_EQ(PortraitAnchorX("Mid"), 0.5f);
    EXPECT_FLOAT_EQ(PortraitAnchorX("mid"), 0.51f);
}

TEST_F(StoryPlayerTest, ManualModeWaitsForATapAfterAText) {
    Start("DefaultText 0123456789\n\nNewText next");
    Frame();  // the forced first clip: the clear completes
    EXPECT_EQ(stage.text, "");
    Frame(false, 0.25f);  // half of the 0.5 s typing
    EXPECT_EQ(stage.text, "01234");
    Frames(0.4f);
    EXPECT_EQ(stage.text, "0123456789");
    EXPECT_TRUE(player.Waiting());
    Frames(5);
    EXPECT_TRUE(stage.hint);
    EXPECT_EQ(stage.text, "0123456789");
    Frame(true);
    EXPECT_FALSE(player.Waiting());
    Frame(false, 0.1f);  // the auto-only pause is skipped; the text fades out
    EXPECT_EQ(stage.text, "0123456789");
    // The fade lasts 0.2 s, so 0.1 s leaves half the alpha. The text itself stays until the fade
    // is over.
    EXPECT_NEAR(stage.textAlpha, 0.5f, 0.01f);
    Frames(0.6f);
    EXPECT_EQ(stage.text, "next");
    EXPECT_EQ(stage.textAlpha, 1.0f);
}

TEST_F(StoryPlayerTest, AutoModeReadsOnWithoutTaps) {
    player.autoMode = true;
    Start("DefaultText 0123456789\n\nWait 0\nNoCharacter");
    Frame();
    Frames(0.5f + 0.02f);
    EXPECT_EQ(stage.text, "0123456789");
    Frames(1.1f);  // the reading pause is 1.2 s
    EXPECT_EQ(stage.ends, 0);
    // 1.1 s and 0.3 s make 1.4 s, past the 1.2 s pause, so the story ends with no tap.
    Frames(0.3f);
    EXPECT_EQ(stage.ends, 1);
    EXPECT_EQ(stage.events, std::vector<std::string>{"storyend"});
}

TEST_F(StoryPlayerTest, ATapShowsTheWholeBlockAndIsNotCarriedOn) {
    Start("NoCharacter\nAddText a long line of text that takes a while\n\nAddText second block");
    Frame();  // the forced first clip
    Frame();
    EXPECT_NE(stage.text, "a long line of text that takes a while");
    // A tap during typing completes the block and enters the wait at once; it takes a second tap
    // to leave it.
    Frame(true);
    EXPECT_EQ(stage.text, "a long line of text that takes a while");
    EXPECT_TRUE(player.Waiting());
    Frame(true);  // leaves the wait, nothing more
    EXPECT_FALSE(player.Waiting());
    Frame();
    // The next block types from its first character, replacing the shown text.
    EXPECT_EQ(stage.text, "");
    EXPECT_FALSE(player.Waiting());
}

TEST_F(StoryPlayerTest, ManualModeSkipsOneAutoOnlyClipPerFrame) {
    Start("Wait 0\nPause 1\nPause 1\nNoCharacter");
    Frame();  // the wait
    Frame();  // the first pause is skipped, the second starts
    Frames(0.9f);
    // The speaker stays unset until NoCharacter runs, which shows that the second pause is still
    // holding the story.
    EXPECT_FALSE(stage.speaker.has_value());
    EXPECT_EQ(player.CurrentClip(), 2);
    Frames(0.2f);
    EXPECT_GT(player.CurrentClip(), 2);
}

TEST_F(StoryPlayerTest, ClipsOfNoLengthShowTheirEndState) {
    Start("Wait 0\nBGDim 0\nStartBGShake 2\nEndBGShake 0 2\nBGIn 0\nBGDim 0");
    Frame();
    Frame(false, 0.05f);
    // Progress taken as time over length would be 0 / 0 here, and the NaN would reach the stage's
    // alpha.
    EXPECT_FALSE(std::isnan(stage.backgroundAlpha));
    EXPECT_EQ(stage.backgroundAlpha, 0.0f);
    Frame(false, 0.05f);
    EXPECT_EQ(stage.backgroundJitter, std::optional<float>(2.0f));
    Frame(false, 0.05f);  // the shake ends at once
    EXPECT_FALSE(stage.backgroundJitter.has_value());
    Frame(false, 0.05f);
    EXPECT_EQ(stage.backgroundAlpha, 1.0f);
    // The alpha is spoilt by hand, so the 0 expected below can only come from the last BGDim being
    // applied again by an update of zero seconds.
    stage.backgroundAlpha = 0.5f;
    player.Update(0, false);  // seeking a zero-length clip at zero
    EXPECT_EQ(stage.backgroundAlpha, 0.0f);
}

TEST_F(StoryPlayerTest, ShakeAndOverlayFades) {
    Start("Wait 0\nEndBGShake 1 2\nOverlayOn 1\nOverlayOff");
    Frame();
    Frame(false, 0.5f);
    // Half of the one-second ending has passed, so the strength of 2 has come down to about 1.
    EXPECT_NEAR(*stage.backgroundJitter, 1.0f, 0.05f);
    Frame(false, 0.51f);
    EXPECT_FALSE(stage.backgroundJitter.has_value());  // at rest, jitter off
    Frame(false, 0.25f);
    // The overlay rises to 0.5 over 0.5 s, so 0.25 s gives 0.25. The extra hundredth in the next
    // frame carries it past the end, where it must stop at 0.5.
    EXPECT_FLOAT_EQ(stage.overlays[1], 0.25f);
    Frame(false, 0.26f);
    EXPECT_FLOAT_EQ(stage.overlays[1], 0.5f);
    // Set by hand because the script only raised overlay 1. From 0.5 it falls to nothing in 0.3 s,
    // so 0.15 s leaves 0.25.
    stage.overlays[0] = 0.5f;
    Frame(false, 0.15f);
    EXPECT_FLOAT_EQ(stage.overlays[0], 0.25f);
    Frame(false, 0.16f);
    EXPECT_FLOAT_EQ(stage.overlays[0], 0.0f);  // off always addresses overlay 0
    EXPECT_FLOAT_EQ(stage.overlays[1], 0.5f);
}

TEST_F(StoryPlayerTest, NewMusicIsNotTakenDownByAnEarlierFade) {
    Start("PlayBGM tide 0.8\nEaseOutBGM 2\nPlayBGM storm 0.6\nWait 5");
    Frame();
    EXPECT_EQ(stage.music, std::optional<std::string>("tide"));
    for (int i = 0; i < 2; ++i) {
        Step();
        player.FixedStep(0.02f);
    }
    EXPECT_LT(stage.musicVolume, 0.8f);  // the fade runs
    Step();
    EXPECT_EQ(stage.music, std::optional<std::string>("storm"));
    // These 200 steps make 4 s, twice the old fade's length. Had that fade outlived the change of
    // music, it would have pulled storm below 0.6.
    for (int i = 0; i < 200; ++i) player.FixedStep(0.02f);
    EXPECT_FLOAT_EQ(stage.musicVolume, 0.6f);
    EXPECT_FALSE(player.MusicFading());
}

TEST_F(StoryPlayerTest, AFadeTakesTheMusicToSilence) {
    Start("PlayBGM tide 0.8\nEaseOutBGM 1\nWait 5");
    Frame();
    Step();
    // The fade is linear from the current volume: half of its one second takes 0.8 to 0.4.
    player.FixedStep(0.5f);
    EXPECT_FLOAT_EQ(stage.musicVolume, 0.4f);
    player.FixedStep(0.5f);
    EXPECT_FLOAT_EQ(stage.musicVolume, 0.0f);
    EXPECT_FALSE(player.MusicFading());
}

TEST_F(StoryPlayerTest, AFadeOfNoLengthSilencesTheMusicAtOnce) {
    Start("PlayBGM tide 0.8\nEaseOutBGM 0\nWait 5");
    Frame();
    Step();
    // No FixedStep has run, so the clip itself must bring the volume to zero instead of leaving it
    // to the fade.
    EXPECT_FLOAT_EQ(stage.musicVolume, 0.0f);
    EXPECT_FALSE(player.MusicFading());
}

TEST_F(StoryPlayerTest, ABackgroundStillLoadingHoldsItsClipAndAFailedOneLetsThePlayerOn) {
    stage.pictures["bg/slow"] = PictureLoad::Loading;
    stage.pictures["bg/gone"] = PictureLoad::Failed;
    Start("ChangeBackground bg/slow\nChangeBackground bg/gone\nNoCharacter");
    // Both backgrounds are asked for before the first Update, including the one that will fail.
    EXPECT_EQ(stage.preloaded, (std::vector<std::string>{"bg/slow", "bg/gone"}));
    Frames(1);
    EXPECT_EQ(player.CurrentClip(), 0);
    stage.pictures["bg/slow"] = PictureLoad::Ready;
    Frame();
    EXPECT_EQ(stage.shownBackground, "bg/slow");
    Frames(0.2f);
    // The failed picture does not replace the one on show, yet its clip still ends.
    EXPECT_EQ(stage.shownBackground, "bg/slow");
    EXPECT_EQ(stage.ends, 1);
}

TEST_F(StoryPlayerTest, ABlockTypedAtSpeedZeroStillEndsInAutoMode) {
    player.autoMode = true;
    // Neither 0 nor -1 can serve as a divisor for a typing length. Both blocks must still finish,
    // and the story end, within the one second below.
    Start("NoCharacter\nSpeedAddText 0 words\n\nSpeedAddText -1 more\n\nWait 0");
    Frames(1);
    EXPECT_EQ(stage.text, "more");
    EXPECT_EQ(stage.ends, 1);
}

TEST_F(StoryPlayerTest, MissingSoundsAndOverlaysDoNotStopTheStory) {
    Start("PlaySE nothing 1\nPlayBGM nothing 1\nOverlayOn 7\nPlaySE ding 1\nSelectText2 a|b");
    Frames(1);
    EXPECT_EQ(stage.sounds, std::vector<std::string>{"ding"});
    EXPECT_FALSE(stage.music.has_value());
    ASSERT_EQ(stage.choices.size(), 1u);
    // The text is split at the bar into two choices. The story then ends without one being picked.
    EXPECT_EQ(stage.choices[0], (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(stage.ends, 1);
}

TEST_F(StoryPlayerTest, PortraitsAddOrReplace) {
    ParseOptions options;
    // With this name set, a portrait line for LOG goes to the log portrait, and its emote arrives
    // as a pair of variant names joined by "&".
    options.logSpeakerName = "LOG";
    ASSERT_TRUE(player.Load("Tachie ON mira a L\nTachie ADD oren b R\nTachie ON LOG 默认 Mid\nWait 0\n"
                            "Tachie ON mira a L\nTachie ON oren b R\nTachie off",
                            options));
    player.Begin();
    Step();
    Step();
    EXPECT_EQ(stage.portraits, (std::vector<std::string>{"mira", "oren"}));
    Step();
    EXPECT_EQ(stage.portraits, (std::vector<std::string>{"log:1-0w&1-2w"}));
    // Three steps pass the wait, mira and oren. As the second ON replaces instead of adding, only
    // oren is left.
    Step();
    Step();
    Step();
    EXPECT_EQ(stage.portraits, (std::vector<std::string>{"oren"}));
    Step();
    EXPECT_TRUE(stage.portraits.empty());
}

TEST_F(StoryPlayerTest, AScriptThatCannotBeReadPlaysNothing) {
    // The first block is readable, but the bad number in the last line rejects the whole script,
    // so not even hello is played.
    EXPECT_FALSE(player.Load("NewText hello\n\nWait soon"));
    ASSERT_TRUE(player.LoadError());
    player.Begin();
    Frames(1);
    EXPECT_EQ(stage.ends, 0);
    EXPECT_TRUE(player.Finished());
}

TEST_F(StoryPlayerTest, TapsDuringATransitionAreDropped) {
    Start("AddText words\n\nNoCharacter");
    // The flag is true for both the tap and the update, so the story must stay on its first clip.
    player.Tap(true);
    player.Update(kFrame, true);
    player.LateUpdate();
    EXPECT_FALSE(stage.hint);
    EXPECT_EQ(player.CurrentClip(), 0);
}

TEST(StoryBacklog, OneEntryPerSpeakersRun) {
    const ParsedScript script = ParseScript(
        "Character Mira\nAddText 【one】\n\nAddText two\n\nAddText three\n\nCharacter Oren\nAddText four\n\n"
        "NoCharacter\nAddText five");
    ASSERT_FALSE(script.error);
    const auto entries = Backlog(script.clips, 5);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].speaker, "Mira");
    // Three blocks by one speaker are joined without a separator, and the brackets around the
    // first are dropped.
    EXPECT_EQ(entries[0].text, "onetwothree");
    EXPECT_EQ(entries[1].speaker, "Oren");
    EXPECT_EQ(entries[1].text, "four");
    // A bound beyond the last clip is allowed and brings in the part without a speaker as an entry
    // of its own.
    const auto all = Backlog(script.clips, 100);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[2].speaker, "");
}

}  // namespace
}  // namespace zv::story
