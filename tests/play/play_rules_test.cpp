/*
 * Gathers the small rules around a running play: pausing, the score on screen, the life bar, the
 * display settings, the choice of background and the drawing clock. Most are plain functions from
 * inputs to an answer. PauseDetector, LifeBarState and RootTimeVar are objects whose answers
 * depend on earlier calls or on values they read anew, so there the order of the lines matters.
 */
#include "engine/platform/preferences.h"
#include "play/judge/play_score.h"
#include "play/life_bar_state.h"
#include "play/pause_detector.h"
#include "play/play_settings.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(PauseDetectorTest, NeedsBothButtonsWithinTheWindow) {
    PauseDetector same;
    EXPECT_FALSE(same.Press(0, 1.0f));  // the very first press never pauses
    EXPECT_FALSE(same.Press(0, 1.1f));  // the same button twice
    PauseDetector pair;
    EXPECT_FALSE(pair.Press(0, 1.0f));
    EXPECT_TRUE(pair.Press(1, 1.2f));
    PauseDetector slow;
    EXPECT_FALSE(slow.Press(0, 1.0f));
    // 0.31 s after the first press is too late, whereas 0.2 s was in time above.
    EXPECT_FALSE(slow.Press(1, 1.31f));
    // The late press was kept as the new first one: button 0 follows it by 0.09 s, so the pair
    // counts.
    EXPECT_TRUE(slow.Press(0, 1.4f));
}

TEST(PauseGuideTest, NeverStartsInABattleOrOnTheCalibrationTrack) {
    PauseGuideCheck open;
    open.pausingAllowed = open.logicallyPlaying = true;
    EXPECT_TRUE(ShouldStartPauseGuide(open));
    // Pointers to members let one loop raise a single flag at a time on a copy that would
    // otherwise start the guide.
    for (bool PauseGuideCheck::*flag : {&PauseGuideCheck::battle, &PauseGuideCheck::calibration, &PauseGuideCheck::read,
                                        &PauseGuideCheck::activatedThisPlay}) {
        PauseGuideCheck check = open;
        check.*flag = true;
        EXPECT_FALSE(ShouldStartPauseGuide(check));
    }
    PauseGuideCheck stopped = open;
    stopped.logicallyPlaying = false;
    EXPECT_FALSE(ShouldStartPauseGuide(stopped));
}

TEST(RollingScoreTest, HalfTheGapAFrameAndASnap) {
    EXPECT_FLOAT_EQ(RollScore(0.0f, 1'000'000, 1.0f / 60.0f), 500'000.0f);
    // Halving alone would never arrive; with a gap of 0.5 the score jumps to its target.
    EXPECT_FLOAT_EQ(RollScore(999'999.5f, 1'000'000, 1.0f / 60.0f), 1'000'000.0f);
    EXPECT_FLOAT_EQ(RollScore(0.0f, 1'000, 1.0f), 1'000.0f);  // a long frame closes it at once
}

TEST(PlayScoreTest, ScoreAndBestReachable) {
    // The fourth count takes off 10'000 apiece before the division: (10'100'000 - 30'000) / 10 =
    // 1'007'000.
    EXPECT_EQ(ScoreOf({10, 0, 0, 3}, 10), (10 * 1'010'000 - 30'000) / 10);
    // With no notes the answer is 0 and no division by the note count may happen.
    EXPECT_EQ(ScoreOf({0, 0, 0, 0}, 0), 0);
    // Three of ten notes are judged, and the other seven count as full marks. The 1'000'000 is one
    // full mark less the 10'000 of the fourth count, which gives (7'070'000 + 1'500'000) / 10 =
    // 857'000.
    EXPECT_EQ(BestReachableScore({1, 1, 1, 1}, 10), (7 * 1'010'000 + 1'000'000 + 500'000) / 10);
    EXPECT_EQ(BestReachableScore({}, 0), 0);
}

TEST(LifeBarStateTest, FollowsAndPulsesBelowThirtyPercent) {
    LifeBarState bar;
    // 99.9999 percent is cut to 99, not rounded up to 100.
    bar.SetValue(999'999);
    EXPECT_EQ(bar.Percent(), "99");
    bar.SetValue(500'000);
    bar.Step(1.0f / 60.0f);
    EXPECT_NEAR(bar.Current(), 0.075f, 1e-6f);  // from 0: 15 % of the gap
    for (int i = 0; i < 60; ++i) bar.Step(1.0f / 60.0f);
    // After 61 steps of 15 % a gap of about 0.000025 would remain, so exact equality needs the bar
    // to snap at the end.
    EXPECT_EQ(bar.Current(), 0.5f);
    bar.SetValue(0);
    EXPECT_EQ(bar.Percent(), "0");
    // Falling by 15 % a step, the bar goes from 0.5 to about 0.26 in four steps, so 20 are ample.
    for (int i = 0; i < 20 && !bar.InDanger(); ++i) bar.Step(1.0f / 60.0f);
    EXPECT_TRUE(bar.InDanger());
}

TEST(PlaySettingsTest, ABottomDisplayOutsideTheModesShowsTheCombo) {
    EXPECT_EQ(BottomDisplayOf(3), BottomDisplayMode::Infinity);
    EXPECT_EQ(BottomDisplayOf(7), BottomDisplayMode::Combo);
    EXPECT_EQ(BottomDisplayOf(-1), BottomDisplayMode::Combo);
}

TEST(PlaySettingsTest, ParticleSizesComeFromTheSceneDataEveryTime) {
    Preferences preferences;
    preferences.SetInt("global_background_particle_size", 5);
    preferences.SetInt("global_background_particle_alpha", 15);
    const PlaySettings settings = PlaySettings::Read(preferences);
    const ParticleLook first = ParticleLookOf(2.0f, 4.0f, settings);
    // The sizes are worked out from the scene's 2 and 4 each time. Scaling the previous result
    // instead would halve 1 again to 0.5.
    const ParticleLook again = ParticleLookOf(2.0f, 4.0f, PlaySettings::Read(preferences));
    EXPECT_FLOAT_EQ(first.minSize, 1.0f);
    EXPECT_FLOAT_EQ(first.maxSize, 2.0f);
    EXPECT_FLOAT_EQ(again.minSize, first.minSize);
    EXPECT_FLOAT_EQ(first.alpha, 1.0f);
}

TEST(PlaySettingsTest, DefaultsReachAndAspect) {
    // Empty preferences, so each value read here is a default.
    const PlaySettings settings = PlaySettings::Read(Preferences());
    EXPECT_EQ(settings.noteAppearDistance, 110);
    EXPECT_FLOAT_EQ(settings.GlobalNoteSizeEdge(), 1.2f);
    const CameraReach reach = ReachOf(90);
    EXPECT_FLOAT_EQ(reach.fogStart, 60.0f);
    EXPECT_FLOAT_EQ(reach.canvasDistance, 84.0f);
    // With mode 0 the screen's own shape decides: 2560 / 1080 is about 2.37 and wide, 1600 / 1200
    // is about 1.33 and not.
    EXPECT_TRUE(AspectOf(0, 2560, 1080).wide);
    EXPECT_FALSE(AspectOf(0, 1600, 1200).wide);
    EXPECT_FLOAT_EQ(AspectOf(1, 2560, 1080).fieldOfView, 92.0f);
    EXPECT_FLOAT_EQ(AspectOf(2, 1600, 1200).fieldOfView, 90.0f);
}

}  // namespace
}  // namespace zv

#include "play/background_key.h"

namespace zv {
namespace {

TEST(BackgroundKeyTest, RulesInOrderThenGroupsThenChaotic) {
    BackgroundTables tables;
    tables.ownBackground = {"s/own"};
    // A rule that returns nullopt passes the track on to the next step.
    tables.rules.push_back([](const std::string& t) -> std::optional<std::string> {
        return t == "s/stormyrage" ? std::optional<std::string>("stormyrage") : std::nullopt;
    });
    tables.typeParameter = [](const std::string& t) -> std::optional<std::string> {
        return t == "s/typed" ? std::optional<std::string>("typedfolder") : std::nullopt;
    };
    // "s/night" is in both groups and "s/own" also has its own background, so these two entries
    // show which source wins.
    tables.groups = {{"singledark", {"s/night", "s/own"}}, {"future", {"s/night"}}};
    EXPECT_EQ(BackgroundKeyOf({"s/plain", false, 0}, tables), "main01");
    EXPECT_EQ(BackgroundKeyOf({"/special/x", true, 0}, tables), "main00");
    EXPECT_EQ(BackgroundKeyOf({"s/stormyrage", false, 0}, tables), "stormyrage");
    EXPECT_EQ(BackgroundKeyOf({"s/typed", false, 0}, tables), "typedfolder");
    EXPECT_EQ(BackgroundKeyOf({"s/night", false, 0}, tables), "singledark");  // the first group that holds it
    EXPECT_EQ(BackgroundKeyOf({"s/own", false, 0}, tables), "singledark");    // groups come after the chain
    // The last field set to 4 overrides even the group that won one line above.
    EXPECT_EQ(BackgroundKeyOf({"s/own", false, 4}, tables), "datamining");
}

}  // namespace
}  // namespace zv

#include "play/draw_clock.h"

namespace zv {
namespace {

TEST(DrawClockTest, TheVideoOffsetMovesTheDrawingOnlyAndTheClockCannotBeSet) {
    float audio = -1.5f;
    double chartOffset = 0.25;
    float drawOffset = 0.0f;
    // Audio time and chart offset come through callbacks, and the draw offset is followed as the
    // variable changes, so the clock keeps no copy of them. The locals must therefore outlive it.
    RootTimeVar clock([&] { return audio; }, [&] { return chartOffset; }, 0.02f, drawOffset);
    EXPECT_FLOAT_EQ(clock.Value(), -1.5f - 0.25f - 0.02f);
    const float judgeBefore = clock.JudgeTime();
    drawOffset = 0.1f;
    // -1.77 becomes -1.67 for drawing while the judge time stays put; otherwise a video setting
    // would shift the judgement of touches.
    EXPECT_FLOAT_EQ(clock.Value(), -1.5f - 0.25f - 0.02f + 0.1f);
    EXPECT_FLOAT_EQ(clock.JudgeTime(), judgeBefore);
    clock.Set(99.0f);
    audio = 10.0f;
    chartOffset = 0.5;  // read at every read
    // 10 - 0.5 - 0.02 + 0.1 = 9.58: the 99 passed to Set has left no trace.
    EXPECT_FLOAT_EQ(clock.Value(), 10.0f - 0.5f - 0.02f + 0.1f);
}

}  // namespace
}  // namespace zv
