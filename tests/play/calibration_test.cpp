/*
 * Tests the calibration logic without a screen, by handing it clock readings and taps directly.
 * UpdateClock must come before a tap, because the tap is judged against the latest reading. Two
 * measuring steps, video and then audio, collect records, and a third lets the player check and
 * correct the result. Save moves from one step to the next and stores the offsets at the end. The
 * last test covers the estimate that turns records into one offset.
 */
#include "engine/platform/preferences.h"
#include "play/calibration/offset_calibration.h"
#include "play/calibration/offset_estimate.h"

#include <gtest/gtest.h>

#include <vector>

namespace zv {
namespace {

// One tap per loop at the beat plus `late` seconds, on the step's own clock.
void TapLoops(OffsetCalibration& calibration, int loops, double late, bool audioClock, int firstLoop = 0) {
    for (int k = firstLoop; k < firstLoop + loops; ++k) {
        const double t = k * OffsetCalibration::loopTime + OffsetCalibration::zeroTimePoint + late;
        // The first argument feeds the video clock and the second the audio clock. Only the clock
        // of the step being measured carries the time.
        calibration.UpdateClock(audioClock ? 0.0 : t, audioClock ? t : 0.0);
        calibration.Tap(0.0);
        calibration.AfterTaps();
    }
}

TEST(Calibration, LateTapsOfBothStepsAreStoredAsTheOffsets) {
    Preferences preferences;
    OffsetCalibration calibration(preferences, EnterFrom::Settings);
    calibration.UpdateClock(0.0, 0.0);  // the video clock starts here
    TapLoops(calibration, 8, 0.05, false);
    ASSERT_TRUE(calibration.SaveInteractable());
    // Save answers false while it only moves on to the next step, and true when the calibration is
    // finished.
    EXPECT_FALSE(calibration.Save());
    TapLoops(calibration, 8, 0.08, true);
    EXPECT_FALSE(calibration.Save());
    EXPECT_EQ(calibration.CurrentStep(), 2);
    EXPECT_TRUE(calibration.Save());
    EXPECT_NEAR(preferences.GetFloat("global_draw_ofs"), 0.05f, 1e-6f);
    EXPECT_NEAR(preferences.GetFloat("global_ofs_set_v3"), 0.08f, 1e-6f);
}

TEST(Calibration, OneTapPerLoopAndOnlyNearTheBeat) {
    Preferences preferences;
    OffsetCalibration calibration(preferences, EnterFrom::Settings);
    calibration.UpdateClock(0.0, 0.0);
    calibration.UpdateClock(1.5, 0.0);
    EXPECT_TRUE(calibration.Tap(0.0).accepted);
    EXPECT_FALSE(calibration.Tap(0.0).accepted);  // same loop
    // The beats here fall at 1.5, 3.5 and 5.5. The limit lies between 0.29 and 0.31 seconds from
    // the beat, and a refused tap does not use up its loop, so the next one at 3.79 still counts.
    calibration.UpdateClock(3.5 + 0.31, 0.0);
    EXPECT_FALSE(calibration.Tap(0.0).accepted);  // too far off in the video step
    calibration.UpdateClock(3.5 + 0.29, 0.0);
    EXPECT_TRUE(calibration.Tap(0.0).accepted);
    calibration.UpdateClock(5.5, 0.0);
    // The argument shifts the tap against the reading: 5.5 less 0.01 is 0.01 before the beat,
    // recorded as a negative value.
    EXPECT_TRUE(calibration.Tap(-0.01).accepted);  // a touch stamped before the reading counts as early
    EXPECT_NEAR(calibration.StepRecords(0).back(), -0.01, 1e-9);
}

TEST(Calibration, TheNextStepButtonWaitsForRecordsInBothMeasuringSteps) {
    Preferences preferences;
    OffsetCalibration calibration(preferences, EnterFrom::Settings);
    EXPECT_FALSE(calibration.SaveInteractable());
    calibration.UpdateClock(0.0, 0.0);
    TapLoops(calibration, 6, 0.01, false);
    EXPECT_TRUE(calibration.SaveInteractable());
    calibration.Save();
    // The audio step starts with no records: the button must not carry over from the video step.
    EXPECT_FALSE(calibration.SaveInteractable());
    TapLoops(calibration, 5, 0.0, true);
    EXPECT_FALSE(calibration.SaveInteractable());  // five taps are not enough
    // Starting at loop 5 continues the count of the five taps before, so the sixth falls in a loop
    // of its own.
    TapLoops(calibration, 1, 0.0, true, 5);
    EXPECT_TRUE(calibration.SaveInteractable());
}

TEST(Calibration, BeforeTheTutorialEachMeasuringStepAdvancesAfterEightTaps) {
    Preferences preferences;
    OffsetCalibration calibration(preferences, EnterFrom::BeforeIntro);
    EXPECT_EQ(calibration.MaxTapCount(), 8);
    calibration.UpdateClock(0.0, 0.0);
    TapLoops(calibration, 7, 0.0, false);
    EXPECT_EQ(calibration.CurrentStep(), 0);
    // No Save is called in this test: the eighth accepted tap is what moves the step on.
    TapLoops(calibration, 1, 0.0, false, 7);
    EXPECT_EQ(calibration.CurrentStep(), 1);
    TapLoops(calibration, 8, 0.0, true);
    EXPECT_EQ(calibration.CurrentStep(), 2);
}

TEST(Calibration, CheckStepMarksTapsAndSuggestsAClampedCorrection) {
    Preferences preferences;
    OffsetCalibration calibration(preferences, EnterFrom::Settings);
    // Save advances even without records. Only the button, through SaveInteractable, holds the
    // player back.
    calibration.Save();
    calibration.Save();
    ASSERT_EQ(calibration.CurrentStep(), 2);
    calibration.UpdateClock(0.0, 1.6);
    EXPECT_EQ(calibration.Tap(0.0).mark, TapMark::Late);
    EXPECT_TRUE(calibration.UpSuggestionInteractable());
    // The tap at 1.6 was 0.1 after the beat at 1.5, and the suggestion adds just that much to the
    // sound offset. Once applied it is used up.
    calibration.ApplyUpSuggestion();
    EXPECT_NEAR(calibration.SoundOffset(), 0.1f, 1e-5f);
    EXPECT_FALSE(calibration.UpSuggestionInteractable());
    // The track stands at 1.55, and less the offset of 0.1 that reads 1.45, which is early. At 1.6
    // it reads 1.5, right on the beat.
    calibration.UpdateClock(0.0, 1.5 + 0.1 - 0.05);  // the clock now runs 0.1 behind the track
    EXPECT_EQ(calibration.Tap(0.0).mark, TapMark::Early);
    calibration.UpdateClock(0.0, 1.5 + 0.1);
    EXPECT_EQ(calibration.Tap(0.0).mark, TapMark::OnTime);
    // Twenty steps of 0.1 would take the offset to 2.1, so the exact comparison shows that it
    // stops at the limit.
    for (int i = 0; i < 20; ++i) calibration.AddAudio(0.1f);
    EXPECT_EQ(calibration.SoundOffset(), OffsetCalibration::kMaxOffset);
}

TEST(Calibration, SwitchingTheHitSoundOnAfterEnteringMutedGivesTheDefaultVolume) {
    for (float entered : {0.0f, 0.6f}) {
        Preferences preferences;
        // The volume is stored before the calibration is built, so it is what the player entered
        // with. Switching on brings back 0.6, but after entering with 0 it gives 1.
        preferences.SetFloat("hitSoundVolume", entered);
        OffsetCalibration calibration(preferences, EnterFrom::Settings);
        calibration.HitSoundOff();
        EXPECT_FALSE(calibration.IsHitSoundOn());
        calibration.HitSoundOn();
        EXPECT_TRUE(calibration.IsHitSoundOn());
        EXPECT_EQ(preferences.GetFloat("hitSoundVolume"), entered > 0 ? entered : 1.0f);
    }
}

TEST(Calibration, ConsensusIgnoresStrayTaps) {
    const std::vector<double> records{0.05, 0.051, 0.049, 0.05, 0.3, -0.2, 0.052};
    const OffsetEstimate estimate = RANSAC(records, 0.04, 0.06);
    // The five close records add up to 0.252, which makes 0.0504. The strays nearly cancel out, as
    // all seven average about 0.0503, so the inlier count shows more plainly that they were left
    // out.
    EXPECT_NEAR(estimate.mean, 0.0504, 1e-4);
    EXPECT_EQ(estimate.inliers, 5);
    EXPECT_EQ(estimate.spread, 5);
    // An empty list is allowed and simply has no inliers.
    EXPECT_EQ(RANSAC({}, 0.04, 0.06).inliers, 0);
}

}  // namespace
}  // namespace zv
