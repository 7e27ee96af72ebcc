#include "play/effects/judgement_effects.h"
#include "play/views/background_rules.h"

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
