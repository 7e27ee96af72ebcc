/*
 * Checks the conversions between pulses, seconds and depth on charts parsed from short texts. Two
 * separate lists feed them: beat shifts give the tempo that links pulses to seconds, and speed
 * changes give the depth reached at a time, so either can be tested without the other. The last
 * tests leave the chart aside and check the arithmetic beneath, namely bars and beat fractions of
 * a beat shift and the values of a power curve.
 */
#include "chart_test_support.h"
#include "content/chart/beat_shift_event.h"
#include "content/chart/power_curve.h"
#include "content/chart/speed_change_event.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

namespace zv {
namespace {

using testing::Parse;

TEST(MusicTime, OneSegmentConvertsBothWays) {
    const auto parser = Parse("InitBeat,120,4\n");
    const MusicTimeZ& time = parser->chart->musicTimeZ;
    // A beat is 5040 pulses, which at 120 beats a minute lasts half a second.
    EXPECT_DOUBLE_EQ(time.PulseToTime(5040), 0.5);
    EXPECT_DOUBLE_EQ(time.PulseToTime(20160), 2.0);
    // Before the start, PulseToTime and BPMOfTime carry the first segment backwards, whereas
    // TryTimeToPulse gives nothing.
    EXPECT_DOUBLE_EQ(time.PulseToTime(-5040), -0.5);
    EXPECT_EQ(time.TimeToPulse(0.25), 2520);
    EXPECT_DOUBLE_EQ(time.BPMOfTime(-1), 120);
    EXPECT_FALSE(time.TryTimeToPulse(-0.1));  // before the first segment
}

TEST(MusicTime, PulsesRoundHalfToEven) {
    // One beat a minute makes 5040 / 60 = 84 pulses a second, so 2.5 / 84 seconds falls exactly
    // between pulses 2 and 3.
    const auto parser = Parse("InitBeat,1,4\n");
    const MusicTimeZ& time = parser->chart->musicTimeZ;
    EXPECT_EQ(time.TimeToPulse(2.5 / 84), 2);
    EXPECT_EQ(time.TimeToPulse(3.5 / 84), 4);
}

TEST(MusicTime, TwoSegments) {
    const auto parser = Parse("InitBeat,120,4\nCreateBeatShift,2,60,4\n");
    const MusicTimeZ& time = parser->chart->musicTimeZ;
    EXPECT_DOUBLE_EQ(time.PulseToTime(20160), 2.0);
    // The second segment starts at 2 s on pulse 20160; one more beat at 60 beats a minute adds
    // 5040 pulses and a full second.
    EXPECT_DOUBLE_EQ(time.PulseToTime(25200), 3.0);
    EXPECT_EQ(time.TimeToPulse(3.0), 25200);
    EXPECT_DOUBLE_EQ(time.BPMOfTime(1.999), 120);
    // The boundary itself belongs to the later segment.
    EXPECT_DOUBLE_EQ(time.BPMOfTime(2.0), 60);
}

TEST(MusicTime, NoBeatShiftsFailsTimesButNotDepths) {
    const Chart chart;
    EXPECT_THROW(static_cast<void>(chart.musicTimeZ.PulseToTime(0)), GameSystemException);
    EXPECT_THROW(static_cast<void>(chart.musicTimeZ.BPMOfTime(0)), GameSystemException);
    // Without speed changes depth is simply the time, travelled at speed 1.
    EXPECT_FLOAT_EQ(chart.musicTimeZ.TimeToZ(3.25), 3.25f);
    EXPECT_FLOAT_EQ(chart.musicTimeZ.SpeedOfTime(3.25), 1.0f);
}

TEST(MusicTime, DepthThroughOneSpeedChange) {
    // The change starts at 10 s, lasts 2 s and goes from speed 1 to 2 in a straight line. Depth 0
    // lies at its start, so times before it are negative. One second in, the depth is 1 + 0.25; at
    // the end it is 2 s at an average of 1.5, or 3.
    const auto straight = Parse("SpeedChangeQ,10,2,1,2,0\n");
    const MusicTimeZ& a = straight->chart->musicTimeZ;
    EXPECT_FLOAT_EQ(a.TimeToZ(10), 0.0f);
    EXPECT_FLOAT_EQ(a.TimeToZ(11), 1.25f);
    EXPECT_FLOAT_EQ(a.TimeToZ(12), 3.0f);
    EXPECT_FLOAT_EQ(a.TimeToZ(13), 5.0f);
    EXPECT_FLOAT_EQ(a.TimeToZ(0), -10.0f);
    EXPECT_FLOAT_EQ(a.SpeedOfTime(9), 1.0f);
    EXPECT_FLOAT_EQ(a.SpeedOfTime(11), 1.5f);
    EXPECT_FLOAT_EQ(a.SpeedOfTime(12), 2.0f);

    const auto curved = Parse("SpeedChangeQ,10,2,1,2,1\n");
    const MusicTimeZ& b = curved->chart->musicTimeZ;
    // Here the speed rises with the square of the progress: 1 + 1/12 after one second.
    EXPECT_NEAR(b.TimeToZ(11), 1.0833f, 1e-4f);
    EXPECT_NEAR(b.TimeToZ(12), 2.6667f, 1e-4f);
    EXPECT_FLOAT_EQ(b.SpeedOfTime(11), 1.25f);
}

TEST(MusicTime, BetweenChangesTheLastEndSpeedHolds) {
    const auto parser = Parse("SpeedChangeQ,10,2,1,2,0\nSpeedChangeQ,20,1,2,1,0\n");
    const MusicTimeZ& time = parser->chart->musicTimeZ;
    EXPECT_FLOAT_EQ(time.TimeToZ(16) - time.TimeToZ(15), 2.0f);
    // From 12 s to 20 s the speed stays 2, so the second change starts at depth 3 + 16 = 19.
    EXPECT_FLOAT_EQ(time.SpeedChanges()[1].startDepth, time.TimeToZ(12) + 2.0f * 8.0f);
}

// A change of no duration would divide 0 by 0; it travels nothing and the speed jumps at once.
TEST(MusicTime, AChangeOfNoDurationJumpsToItsEndSpeed) {
    const auto parser = Parse("SpeedChangeQ,5,0,1,3,0.5\n");
    const MusicTimeZ& time = parser->chart->musicTimeZ;
    EXPECT_FLOAT_EQ(time.TimeToZ(5), 0.0f);
    EXPECT_FLOAT_EQ(time.TimeToZ(6), 3.0f);
    EXPECT_FLOAT_EQ(time.SpeedOfTime(5.001), 3.0f);
    for (double t : {0.0, 5.0, 7.0, 100.0}) EXPECT_TRUE(std::isfinite(time.TimeToZ(t))) << t;
    // Changes after it still get a defined start depth.
    const auto two = Parse("SpeedChangeQ,5,0,1,3,0\nSpeedChangeQ,6,2,3,1,0\n");
    // The second change starts one second after the jump, at depth 3.
    EXPECT_FLOAT_EQ(two->chart->musicTimeZ.TimeToZ(6), 3.0f);
}

TEST(MusicTime, DerivedValuesFollowRemovals) {
    auto parser = Parse("InitBeat,120,4\nCreateBeatShift,2,60,4\nSpeedChangeQ,1,1,1,2,0\n");
    Chart& chart = *parser->chart;
    chart.pSystem.End();
    EXPECT_TRUE(chart.musicTimeZ.BeatShifts().empty());
    EXPECT_TRUE(chart.musicTimeZ.SpeedChanges().empty());
    // If the removed change still counted, 4 s would lie at 1.5 + 2 * 2 = 5.5.
    EXPECT_FLOAT_EQ(chart.musicTimeZ.TimeToZ(4), 4.0f);
}

TEST(MusicTime, HumanifyPulseReducesTheBeatFraction) {
    using P = std::pair<int, int>;
    EXPECT_EQ(BeatShiftEvent::HumanifyPulse(2520), P(1, 2));
    EXPECT_EQ(BeatShiftEvent::HumanifyPulse(7560), P(3, 2));
    EXPECT_EQ(BeatShiftEvent::HumanifyPulse(1680), P(1, 3));
    // The sign stays on the numerator.
    EXPECT_EQ(BeatShiftEvent::HumanifyPulse(-1260), P(-1, 4));
    EXPECT_EQ(BeatShiftEvent::HumanifyPulse(0), P(0, 1));
    EXPECT_EQ(BeatShiftEvent::HumanifyPulse(5040), P(1, 1));
    EXPECT_EQ(BeatShiftEvent::HumanifyPulse(35), P(1, 144));
    // The smallest int has no positive counterpart, so negating it as an int while reducing would
    // overflow. The common divisor with 5040 is 16, which leaves 315 below.
    EXPECT_EQ(BeatShiftEvent::HumanifyPulse(std::numeric_limits<int>::min()), P(-134217728, 315));
}

TEST(MusicTime, BarArithmeticOfASegment) {
    const BeatShiftEvent shift(nullptr, 0, 120, 20160, false);
    EXPECT_EQ(shift.BarOf(45000), 2);
    // 45000 is two bars of 20160 and 4680 over; the remainder keeps the sign of the pulse.
    EXPECT_EQ(shift.RemainderOf(-45000), -4680);
    const BeatShiftEvent empty(nullptr, 0, 120, 0, false);
    // A bar length of 0 cannot be divided by, so the pulse stays in bar 0 and is wholly remainder.
    EXPECT_EQ(empty.BarOf(45000), 0);
    EXPECT_EQ(empty.RemainderOf(45000), 45000);
    const BeatShiftEvent backwards(nullptr, 0, 120, -1, false);
    // Dividing the smallest int by -1 overflows, and in C++ its remainder is undefined as well, so
    // this case needs its own answer.
    EXPECT_EQ(backwards.RemainderOf(std::numeric_limits<int>::min()), 0);
}

TEST(SpeedCurves, PowerCurveValues) {
    // The value is (1 - alpha) * x + alpha * x squared for order 2, so alpha -1 at 0.5 gives 1 -
    // 0.25 = 0.75. The extra parentheses keep the comma in the braces from splitting the macro's
    // arguments.
    EXPECT_FLOAT_EQ((PowerCurve{2, 0}.Evaluate(0.5f)), 0.5f);
    EXPECT_FLOAT_EQ((PowerCurve{2, 0}.Integrate(0.5f)), 0.125f);
    EXPECT_FLOAT_EQ((PowerCurve{2, 0}.Integrate(1)), 0.5f);
    EXPECT_FLOAT_EQ((PowerCurve{2, 1}.Evaluate(0.5f)), 0.25f);
    EXPECT_FLOAT_EQ((PowerCurve{2, 1}.Integrate(1)), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ((PowerCurve{2, 0.5f}.Evaluate(0.5f)), 0.375f);
    EXPECT_NEAR((PowerCurve{2, 0.5f}.Integrate(1)), 5.0f / 12.0f, 1e-6f);
    EXPECT_FLOAT_EQ((PowerCurve{2, -1}.Evaluate(0.5f)), 0.75f);
    // Whatever alpha is, the curve ends at 1, so a speed change meets its end speed exactly.
    for (float alpha : {-1.0f, 0.0f, 0.3f, 1.0f}) {
        EXPECT_FLOAT_EQ((PowerCurve{2, alpha}.Evaluate(1)), 1.0f);
        EXPECT_FLOAT_EQ((PowerCurve{2, alpha}.Integrate(0)), 0.0f);
    }
    EXPECT_EQ((PowerCurve{2, 0.5f}), (PowerCurve{2, 0.5f}));
    EXPECT_NE((PowerCurve{2, 0.5f}), (PowerCurve{3, 0.5f}));
    EXPECT_EQ((PowerCurve{2, 0.5f}.ToString()), "PowerCurve { order = 2, alpha = 0.5 }");
}

}  // namespace
}  // namespace zv
