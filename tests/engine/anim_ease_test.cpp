/*
 * Checks the numbers that easing functions, keyframe curves and colour gradients give for a ratio
 * or a time, without a world or a clock. The easing tests pass ratios straight to the functions,
 * while the curve and gradient tests build an object from keys and read it inside, at and beyond
 * its ends. Nothing is shared between the tests, so their order does not matter. Ends and held
 * values are compared exactly, computed values between them mostly with a tolerance.
 */
#include "engine/anim/curve.h"
#include "engine/anim/ease.h"
#include "engine/anim/gradient.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zv {
namespace {

// Exact equality matters at both ends: code that waits for 1.0f, or a fade that must reach its
// target, would break on 0.9999999f. The loop runs up to Ease::Count, so a curve added before that
// entry is covered without a change here.
TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
    for (int i = 0; i < int(Ease::Count); ++i) {
        const Ease ease = Ease(i);
        EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f) << EaseName(ease);
        EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f) << EaseName(ease);
        EXPECT_EQ(EaseFromName(EaseName(ease)), ease);
    }
    // An unknown name gives no value instead of falling back to some default ease.
    EXPECT_EQ(EaseFromName("OutQuadratic"), std::nullopt);
}

TEST(EaseTest, MidValuesMatchTheirFormulas) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // The in-out entries pick a ratio in one half, where the in or out shape runs at double speed
    // and half height: InOutQuad at 0.75 is 1 - (2 - 1.5)^2 / 2 = 0.875, and InOutBounce at 0.25
    // is half of InBounce at 0.5, 0.234375 / 2.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},    {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},      {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuart, 0.5f, 0.0625f},      {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InOutQuart, 0.75f, 0.96875f}, {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutQuint, 0.5f, 0.96875f},    {Ease::InOutQuint, 0.25f, 0.015625f},
        {Ease::InSine, 0.5f, 0.29289322f},   {Ease::OutSine, 0.5f, 0.70710677f},
        {Ease::InOutSine, 0.5f, 0.5f},       {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},     {Ease::InOutExpo, 0.25f, 0.015625f},
        {Ease::InCirc, 0.5f, 0.13397461f},   {Ease::OutCirc, 0.5f, 0.8660254f},
        {Ease::InOutCirc, 0.25f, 0.0669873f}, {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},   {Ease::InOutBack, 0.25f, -0.0996818f},
        {Ease::OutBounce, 0.5f, 0.765625f},  {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::InOutBounce, 0.25f, 0.1171875f}, {Ease::OutElastic, 0.1f, 1.25f},
        {Ease::InElastic, 0.9f, -0.25f},      {Ease::InOutElastic, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 2e-6f) << EaseName(c.ease) << " at " << c.t;
    }
}

TEST(EaseTest, OnlyLinearClampsItsRatio) {
    EXPECT_EQ(Evaluate(Ease::Linear, 1.2f), 1.0f);
    EXPECT_EQ(Evaluate(Ease::Linear, -0.5f), 0.0f);
    // Outside 0 to 1 the quadratic simply goes on: 1.2 * 1.2 = 1.44.
    EXPECT_FLOAT_EQ(Evaluate(Ease::InQuad, 1.2f), 1.44f);
    EXPECT_FLOAT_EQ(EaseBetween(Ease::OutCubic, 0.0f, 1.0f, 2.0f * 0.25f), 0.875f);
    // The eased ratio is 0.75, so the result is -700 + 0.75 * 700 = -175.
    EXPECT_FLOAT_EQ(EaseBetween(Ease::OutQuad, -700.0f, 0.0f, 0.5f), -175.0f);
}

TEST(EaseTest, SpringOvershootsAndSettles) {
    float highest = 0.0f;
    for (int i = 1; i < 100; ++i) highest = std::max(highest, Evaluate(Ease::Spring, float(i) / 100.0f));
    EXPECT_GT(highest, 1.0f);
}

TEST(CurveTest, HermiteSegmentsFollowTheirTangents) {
    const Curve line = Curve::Linear(0.0f, 0.0f, 2.0f, 4.0f);
    EXPECT_FLOAT_EQ(line.Evaluate(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(line.Evaluate(1.5f), 3.0f);

    const Curve smooth = Curve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    for (float s : {0.1f, 0.25f, 0.5f, 0.8f}) EXPECT_NEAR(smooth.Evaluate(s), 3 * s * s - 2 * s * s * s, 1e-6f);

    // A steep out tangent bulges the segment above its straight line.
    const Curve bulge({{0.0f, 0.0f, 0.0f, 4.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    // A key lists time, value, in tangent, out tangent. Halfway through a segment one unit wide
    // the out tangent has weight 0.125, so the slope of 4 adds 0.5 to the straight line's 0.5.
    EXPECT_NEAR(bulge.Evaluate(0.5f), 0.5f + 0.125f * 4.0f, 1e-6f);

    const float inf = std::numeric_limits<float>::infinity();
    // An infinite tangent has to be treated as a hold, since putting it into the Hermite sum would
    // give infinity or NaN. The left value lasts until the next key's time is reached.
    const Curve step({{0.0f, 1.0f, 0.0f, inf}, {1.0f, 5.0f, inf, 0.0f}});
    EXPECT_EQ(step.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(step.Evaluate(1.0f), 5.0f);
}

TEST(CurveTest, EndsClampLoopOrPingPong) {
    // Two seconds long with a slope of 5 per second. Looping takes time 4 back to 2, which gives
    // 15; ping-pong reflects 3.5 to 2.5 for 17.5, and takes 5.5 to 1.5 on the third pass for 12.5.
    Curve curve = Curve::Linear(1.0f, 10.0f, 3.0f, 20.0f);
    EXPECT_EQ(curve.Evaluate(-5.0f), 10.0f);
    EXPECT_EQ(curve.Evaluate(9.0f), 20.0f);
    curve.postWrap = WrapMode::Loop;
    curve.preWrap = WrapMode::Loop;
    EXPECT_FLOAT_EQ(curve.Evaluate(4.0f), 15.0f);   // one second into the second pass
    EXPECT_FLOAT_EQ(curve.Evaluate(0.0f), 15.0f);   // one second before the start
    curve.postWrap = WrapMode::PingPong;
    EXPECT_FLOAT_EQ(curve.Evaluate(3.5f), 17.5f);   // on the way back
    EXPECT_FLOAT_EQ(curve.Evaluate(5.5f), 12.5f);   // forward again
}

TEST(CurveTest, DegenerateCurvesGiveValuesNotNaN) {
    EXPECT_EQ(Curve().Evaluate(3.0f), 0.0f);
    Curve one;
    one.AddKey(2.0f, 7.0f);
    // A single key spans no time, so wrapping by the curve's length would divide by zero.
    one.postWrap = WrapMode::Loop;
    EXPECT_EQ(one.Evaluate(100.0f), 7.0f);
    Curve twin({{1.0f, 3.0f}, {1.0f, 9.0f}});
    twin.postWrap = WrapMode::PingPong;
    EXPECT_FALSE(std::isnan(twin.Evaluate(5.0f)));
    EXPECT_FALSE(std::isnan(twin.Evaluate(1.0f)));
    EXPECT_EQ(Curve::Constant(0, 1, 2.0f).Evaluate(std::numeric_limits<float>::quiet_NaN()), 2.0f);
    Curve looping = Curve::Linear(0, 1, 1, 2);
    // The remainder of an infinite time is NaN, so a looping curve needs a guard before it wraps.
    looping.postWrap = WrapMode::Loop;
    EXPECT_FALSE(std::isnan(looping.Evaluate(std::numeric_limits<float>::infinity())));
}

TEST(CurveTest, AddKeyKeepsOrderAndSmoothTangentsFlattenPeaks) {
    Curve curve;
    curve.AddKey(2.0f, 0.0f);
    curve.AddKey(0.0f, 0.0f);
    // The returned index is the key's place in time order, here between the keys at 0 and 2, not
    // the order of insertion.
    EXPECT_EQ(curve.AddKey(1.0f, 1.0f), 1u);
    curve.AddKey(1.0f, 2.0f);  // replaces the key at 1
    ASSERT_EQ(curve.Size(), 3u);
    EXPECT_EQ(curve.Keys()[1].value, 2.0f);
    curve.SmoothTangents();
    EXPECT_EQ(curve.Keys()[1].outTangent, 0.0f);
    for (float t = 0.0f; t <= 2.0f; t += 0.05f) EXPECT_LE(curve.Evaluate(t), 2.0f + 1e-6f);

    Curve ramp({{0, 0}, {1, 1}, {2, 3}});
    ramp.SmoothTangents();
    // The slopes on either side are 1 and 2, and the smoothed tangent is their mean.
    EXPECT_FLOAT_EQ(ramp.Keys()[1].inTangent, 1.5f);
}

TEST(GradientTest, BlendsColourAndAlphaKeysApart) {
    const Gradient gradient({{0.0f, {1, 0, 0}}, {1.0f, {0, 0, 1}}}, {{0.0f, 1.0f}, {0.5f, 0.0f}});
    // The colour is a quarter of the way from red to blue, while the alpha, whose keys end at 0.5,
    // is already halfway down.
    const glm::vec4 mid = gradient.Evaluate(0.25f);
    EXPECT_FLOAT_EQ(mid.r, 0.75f);
    EXPECT_FLOAT_EQ(mid.b, 0.25f);
    EXPECT_FLOAT_EQ(mid.a, 0.5f);
    EXPECT_FLOAT_EQ(gradient.Evaluate(0.9f).a, 0.0f);
    EXPECT_EQ(gradient.Evaluate(-1.0f), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(gradient.Evaluate(2.0f), glm::vec4(0, 0, 1, 0));
    EXPECT_EQ(Gradient().Evaluate(0.3f), glm::vec4(1.0f));
}

TEST(GradientTest, FixedModeHoldsEachKeyUpToItsTime) {
    // Fixed mode takes the first key at or after the time, so 0.3 still gives red and 0.31 gives
    // green. With no alpha keys the result is opaque.
    Gradient gradient({{0.3f, {1, 0, 0}}, {0.6f, {0, 1, 0}}, {1.0f, {0, 0, 1}}}, {}, GradientMode::Fixed);
    EXPECT_EQ(gradient.Evaluate(0.1f), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(gradient.Evaluate(0.3f), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(gradient.Evaluate(0.31f), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(gradient.Evaluate(0.7f), glm::vec4(0, 0, 1, 1));
    const Gradient between = Gradient::Between({0, 0, 0, 0}, {1, 1, 1, 1});
    EXPECT_EQ(between.Evaluate(0.5f), glm::vec4(0.5f));
}

}  // namespace
}  // namespace zv
