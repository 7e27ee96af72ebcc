#include "play/effects/judgement_effects.h"
#include "play/views/background_rules.h"
#include "play/views/field_background.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <glm/trigonometric.hpp>
#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(BackgroundRules, TheDefaultCylinderGridHas91ArcPointsOnItsRadius) {
    const CylinderGrid grid;
    const auto arc = grid.ArcPoints();
    ASSERT_EQ(arc.size(), 91u);
    EXPECT_NEAR(arc.front().x, -30.0f, 1e-4f);
    EXPECT_NEAR(arc.front().z, -25.0f, 1e-4f);
    EXPECT_NEAR(arc[45].z, 5.0f, 1e-4f);  // straight ahead, at radius past the core
    const auto line = grid.Polyline();
    EXPECT_EQ(line.size() % 2, 0u);
    for (const auto& p : line) EXPECT_LE(std::abs(p.y), 3.0f + 1.1f);
}

TEST(BackgroundRules, FloorLinesStreamTowardTheCameraAndFade) {
    float offset = 0.0f;
    const FloorLines first = StepGridFloor(offset, 0.1f);
    EXPECT_EQ(first.count, 11);
    EXPECT_NEAR(offset, 1.0f, 1e-6f);
    EXPECT_NEAR(first.lines[0].z, -1.0f, 1e-6f);
    EXPECT_EQ(first.lines[0].alpha, 1.0f);
    EXPECT_EQ(first.lines[10].alpha, 0.0f);  // 40 units away, past the fade
    StepGridFloor(offset, 0.35f);
    EXPECT_NEAR(offset, 0.5f, 1e-5f);  // wrapped within one spacing
}

TEST(BackgroundRules, DarkLayersDeepenWithDepth) {
    const auto layers = BlackFrameLayers(10, 50, 20);
    ASSERT_EQ(layers.size(), 3u);
    EXPECT_NEAR(layers[2].scale.x, 1.2f, 1e-6f);
    EXPECT_NEAR(layers[2].alpha, 0.14f, 1e-6f);
    EXPECT_TRUE(BlackFrameLayers(10, 50, 0).empty());
}

TEST(JudgementEffects, PoolsReturnByTimerAndAMissShowsNothing) {
    JudgementEffects effects;
    effects.Hit({0, 0}, 3, EJudgeResult::Decrypted, kWhite, 1.2f, 0.0f);
    effects.Hit({1, 1}, std::nullopt, EJudgeResult::Received, kWhite, 1.1f, 0.0f);
    effects.Hit({1, 1}, std::nullopt, EJudgeResult::Lost, kWhite, 1.1f, 0.0f);
    EXPECT_EQ(effects.LiveBursts(0.1f), 2);
    EXPECT_EQ(effects.LiveCones(0.1f), 5);  // one for the edge note, four around the space note
    EXPECT_EQ(effects.LiveCones(JudgementEffects::kConeSeconds), 0);
    effects.CornerCones({6, 4.5f}, 1.0f);
    EXPECT_EQ(effects.LiveCones(1.0f), 8);
    for (int i = 0; i < JudgementEffects::kBursts * 2; ++i) effects.Hit({0, 0}, 0, EJudgeResult::Decrypted, kWhite, 1, 2.0f);
    EXPECT_EQ(effects.LiveBursts(2.0f), JudgementEffects::kBursts);  // a full pool takes its oldest again
    // Light cones are never taken back early: the pool is full and stays so until their timers run out.
    EXPECT_EQ(effects.LiveCones(2.0f), JudgementEffects::kCones);
    effects.CornerCones({6, 4.5f}, 2.1f);
    EXPECT_EQ(effects.LiveCones(2.1f), JudgementEffects::kCones);
    effects.CornerCones({6, 4.5f}, 2.0f + JudgementEffects::kConeSeconds);
    EXPECT_EQ(effects.LiveCones(2.0f + JudgementEffects::kConeSeconds), 8);
    EXPECT_EQ(LightConeColor(EJudgeResult::Decrypted), kWhite);
    EXPECT_EQ(NoteEffectStyleOf(7), NoteEffectStyle::Rays);
    EXPECT_EQ(NoteEffectStyleOf(2), NoteEffectStyle::Sparks);
}

}  // namespace
}  // namespace zv

namespace zv {
namespace {

TEST(BackgroundRules, ACrawlingLightStepsOneBoxAtATimeAndLeavesWithItsTrail) {
    const CylinderGrid grid;
    const float s = glm::radians(grid.boxAngle) * grid.radius;
    const glm::vec2 middle = BackgroundFlashLight::MiddleCell(grid);
    EXPECT_NEAR(middle.x, 0.0f, 1e-5f);
    EXPECT_NEAR(middle.y, s * 2.0f - 3.0f, 1e-5f);

    // Each light starts on the edge it crawls away from.
    EXPECT_NEAR(BackgroundFlashLight::AtEdge(grid, 0, 10, 1).Position().x, -90.0f, 1e-5f);
    EXPECT_NEAR(BackgroundFlashLight::AtEdge(grid, 1, 10, 1).Position().y, -3.0f, 1e-5f);
    EXPECT_NEAR(BackgroundFlashLight::AtEdge(grid, 2, 10, 1).Position().x, 90.0f, 1e-4f);
    EXPECT_NEAR(BackgroundFlashLight::AtEdge(grid, 3, 10, 1).Position().y, s * 5.0f - 3.0f, 1e-4f);

    BackgroundFlashLight light(grid, middle, 0);
    EXPECT_EQ(light.Step(0.1f), 0);
    EXPECT_EQ(light.Step(0.1f), 1);
    ASSERT_EQ(light.Quads().size(), 1u);
    EXPECT_NEAR(light.Quads()[0].theta, 0.0f, 1e-5f);
    EXPECT_NEAR(light.Position().x, 2.0f, 1e-5f);
    EXPECT_EQ(light.Step(5.0f), 1);  // a long frame still makes one step
    int steps = 2;
    while (light.Alive() && steps < 200) steps += light.Step(0.15f);
    EXPECT_EQ(light.Quads().size(), 9u);  // the trail keeps its nine boxes
    EXPECT_NEAR(light.GradientAt(8), 0.0f, 1e-6f);  // the newest
    EXPECT_NEAR(light.GradientAt(0), 8.0f / 9.0f, 1e-6f);
    // Gone once the trail's extent (ten boxes either side) has left the grid's 90 degrees.
    EXPECT_NEAR(light.Position().x, 110.0f, 1e-3f);
    EXPECT_EQ(steps, 55);
}

TEST(BackgroundRules, MeterBinsWidenByHalfOctavesAndLightByLevel) {
    std::array<float, 512> ones;
    ones.fill(1.0f);
    const auto bins = MeterBins(ones);
    EXPECT_NEAR(bins[0], 0.5f, 1e-6f);
    EXPECT_NEAR(bins[1], 1.0f / 1.414f, 1e-6f);
    EXPECT_NEAR(bins[3], std::sqrt(2.0f), 1e-5f);   // samples 2 and 3
    EXPECT_NEAR(bins[4], 1.0f, 1e-5f);              // sample 4 alone
    EXPECT_NEAR(bins[17], std::sqrt(512.0f - 362.0f), 1e-4f);
    std::array<float, 18> quiet{};
    quiet.fill(0.01f);  // -40 dB
    EXPECT_FALSE(MeterCellShown(quiet, false, 0, 0));
    EXPECT_TRUE(MeterCellShown(bins, false, 2, 5));  // 0 dB lights the whole column
    EXPECT_FALSE(MeterCellShown(std::array<float, 18>{}, true, 0, 0));
    std::array<float, 18> edge{};
    edge.fill(std::pow(10.0f, -26.0f / 20.0f));  // -26 dB: the right meter's first column (bin 9) lights at level 0
    EXPECT_TRUE(MeterCellShown(edge, true, 0, 0));
    EXPECT_FALSE(MeterCellShown(edge, true, 0, 1));
}

TEST(BackgroundRules, TrianglesKeepToOpenAnglesAndPicturesGiveTheirMainColour) {
    EXPECT_TRUE(TriangleAnglesWithin({0, 0}, {1, 0}, {0.5f, 0.866f}));
    EXPECT_FALSE(TriangleAnglesWithin({0, 0}, {1, 0}, {0.5f, 0.1f}));  // a flat one
    EXPECT_FALSE(TriangleAnglesWithin({0, 0}, {1, 0}, {0.0f, 0.1f}));  // a sharp one
    EXPECT_NEAR(HeronArea({0, 0}, {1, 0}, {0, 1}), 0.5f, 1e-5f);

    std::vector<Rgb3> black(32 * 32, Rgb3{0, 0, 0});
    const Rgb3 none = MainColorOf(black);
    EXPECT_EQ(none.r, 0.0f);
    EXPECT_EQ(none.b, 0.0f);
    std::vector<Rgb3> mixed(32 * 32, Rgb3{0.1f, 0.2f, 0.8f});
    for (std::size_t i = 0; i < 600; ++i) mixed[i] = {0.5f, 0.0f, 0.0f};  // dim red, the most of the picture
    const Rgb3 main = MainColorOf(mixed);
    EXPECT_NEAR(main.r, 0.95f * 0.5f / 0.501f, 1e-4f);
    EXPECT_EQ(main.g, 0.0f);
    EXPECT_EQ(MainColorOf({}).r, 0.45f);  // nothing to count: the default blue
}

}  // namespace
}  // namespace zv

namespace zv {
namespace {

TEST(BackgroundRules, SpeedChangeParticlesStreamAheadOfAChangeAndHoldWhileSuppressed) {
    const SpeedWindow changes[] = {{10.0, 12.0, 2.0f}, {20.0, 21.0, 0.5f}};
    float suppress = 0.0f;
    // Well before any change: still, and living as long as the far plane takes to cross.
    SpeedHint hint = SpeedChangeHintAt(5.0, 1.0f, 1.0f, 90.0f, changes, suppress, 1.0f / 60);
    EXPECT_TRUE(hint.emitting);
    EXPECT_EQ(hint.speedMultiplier, 0.0f);
    EXPECT_NEAR(hint.startLifetime, (1.3f * 90.0f + 10.0f) / 90.0f, 1e-5f);
    // 0.4 s ahead of a speed-up they stream forward, ahead of a slow-down backward.
    EXPECT_NEAR(SpeedChangeHintAt(9.7, 1.0f, 1.0f, 90.0f, changes, suppress, 0.0f).speedMultiplier, 90.0f * 0.33f, 1e-4f);
    EXPECT_NEAR(SpeedChangeHintAt(19.8, 1.0f, 1.0f, 90.0f, changes, suppress, 0.0f).speedMultiplier, -90.0f * 0.33f, 1e-4f);
    EXPECT_EQ(SpeedChangeHintAt(9.5, 1.0f, 1.0f, 90.0f, changes, suppress, 0.0f).speedMultiplier, 0.0f);
    // A near standstill caps the lifetime at 12 s.
    EXPECT_EQ(SpeedChangeHintAt(5.0, 0.001f, 1.0f, 90.0f, changes, suppress, 0.0f).startLifetime, 12.0f);

    // Suppressed for 60 s of frames, then emitting again.
    suppress = 60.0f;
    int held = 0;
    for (int frame = 0; frame < 61 * 60; ++frame)
        held += !SpeedChangeHintAt(5.0, 1.0f, 1.0f, 90.0f, changes, suppress, 1.0f / 60).emitting;
    EXPECT_NEAR(held, 60 * 60, 2);
    EXPECT_TRUE(SpeedChangeHintAt(5.0, 1.0f, 1.0f, 90.0f, changes, suppress, 1.0f / 60).emitting);
}

TEST(FieldBackground, ABurstCrawlsBothWaysLeavingCopiesThatGoAndTheGridRefillsByChance) {
    FieldBackground background;
    background.FixedStep();
    EXPECT_EQ(background.Lights(), 1);  // an empty grid always gets a light
    background.Burst();
    background.Step(0.0f, 0.0, 1.0f, 1.0f, 90.0f);
    EXPECT_EQ(background.Lights(), 1 + 2 + 4);  // two bursting lights, each with a copy up and one down
    // Each step of a bursting light leaves two copies that go after 4 s, unless they leave the grid first.
    int most = 0;
    for (int frame = 0; frame < 60 * 12; ++frame) {
        background.Step(1.0f / 60, 0.0, 1.0f, 1.0f, 90.0f);
        most = std::max(most, background.Lights());
    }
    EXPECT_GT(most, 12);
    // All burst lights have crawled off the grid by now; only the background's own remain, at most the cap.
    EXPECT_LE(background.Lights(), FieldBackgroundLook{}.maxFlashLights);
    for (int step = 0; step < 50 * 120; ++step) background.FixedStep();
    EXPECT_LE(background.Lights(), FieldBackgroundLook{}.maxFlashLights);
    EXPECT_GE(background.Lights(), 1);
}

TEST(FieldBackground, StreaksRunOnlyAheadOfASpeedChangeAndTrianglesDriftAway) {
    FieldBackground background;
    background.SetView(2.0f, 16.0f / 9.0f);
    background.SetSpeedChanges({{10.0, 12.0, 2.0f}});
    for (int frame = 0; frame < 60; ++frame) background.Step(1.0f / 60, 5.0, 1.0f, 1.0f, 90.0f);
    EXPECT_EQ(background.LiveStreaks(), 0);
    for (int frame = 0; frame < 20; ++frame) background.Step(1.0f / 60, 9.8, 1.0f, 1.0f, 90.0f);
    EXPECT_GT(background.LiveStreaks(), 0);
    EXPECT_GT(background.Hint().speedMultiplier, 0.0f);
    FieldBackground::supressParticles = 60.0f;
    FieldBackground held;
    held.SetSpeedChanges({{10.0, 12.0, 2.0f}});
    for (int frame = 0; frame < 20; ++frame) held.Step(1.0f / 60, 9.8, 1.0f, 1.0f, 90.0f);
    EXPECT_EQ(held.LiveStreaks(), 0);
    FieldBackground::supressParticles = 0.0f;

    // Among many changes only the near ones count, also after the clock went back.
    FieldBackground many;
    std::vector<SpeedWindow> changes;
    for (int k = 0; k < 1000; ++k) changes.push_back({10.0 * k + 5.0, 10.0 * k + 6.0, k % 2 == 0 ? 2.0f : 0.5f});
    many.SetSpeedChanges(changes);
    many.Step(1.0f / 60, 9004.7, 1.0f, 1.0f, 90.0f);
    EXPECT_GT(many.Hint().speedMultiplier, 0.0f);  // change 900 speeds up
    many.Step(1.0f / 60, 9008.0, 1.0f, 1.0f, 90.0f);
    EXPECT_EQ(many.Hint().speedMultiplier, 0.0f);
    many.Step(1.0f / 60, 14.8, 1.0f, 1.0f, 90.0f);
    EXPECT_LT(many.Hint().speedMultiplier, 0.0f);  // back at change 1, which slows down

    // Triangles come by chance, two at most, and leave the view within their lifetime and a little more.
    int most = 0;
    for (int step = 0; step < 50 * 60; ++step) {
        background.FixedStep();
        if (step % 2 == 0) background.Step(0.04f, 5.0, 1.0f, 1.0f, 90.0f);
        most = std::max(most, background.Triangles());
    }
    EXPECT_GE(most, 1);
    EXPECT_LE(most, 2);
}

TEST(JudgementEffects, ALightConeFliesIntoTheDepthAndFadesWithinItsSecond) {
    const HitLightConeLook start = HitLightConeAt(0.0f), middle = HitLightConeAt(0.5f), end = HitLightConeAt(1.0f);
    EXPECT_EQ(start.movingDepth, 0.0f);
    EXPECT_GT(middle.movingDepth, 40.0f);  // eased out: more than half way at half time
    EXPECT_EQ(end.movingDepth, 80.0f);
    EXPECT_EQ(start.staticAlpha, 1.0f);
    EXPECT_EQ(end.staticAlpha, 0.0f);
    EXPECT_EQ(end.movingAlpha, 0.0f);
    EXPECT_GT(middle.movingAlpha, middle.staticAlpha);
    EXPECT_EQ(JudgementEffects::kConeSeconds, 1.0f);
}

}  // namespace
}  // namespace zv
