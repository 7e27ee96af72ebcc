// The worn display's state from frame to frame: channel drift within its limit, lanes that are born, drift, age
// and die, and the tape noise's scroll.
#include "ui/effects/retro_crt.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace zv {
namespace {

// The effect's stepping needs no object: a free-standing component with its own copy of the material.
struct Crt {
    ui::RetroCRTEffect effect;
    Crt() {
        effect._tempMat = ui::MakeCrtMaterial();
        effect.random.Seed(7);
    }
};

TEST(EffectsCrtTest, ChannelOffsetsWanderButNeverPassTheirLimitAndStandStillInAFrameOfNoTime) {
    Crt c;
    c.effect.colorDisplaceLimit = 0.01f;
    c.effect.colorDisplaceRate = 0.5f;  // fast enough to press against the limit
    for (int i = 0; i < 500; ++i) {
        c.effect.StepColorDisplace(1.0f / 60.0f);
        ASSERT_LE(glm::length(c.effect._colorDisplaceR), 0.01f + 1e-6f);
        ASSERT_LE(glm::length(c.effect._colorDisplaceB), 0.01f + 1e-6f);
    }
    const glm::vec4 written = c.effect._tempMat->GetVector("_RBOffset");
    EXPECT_EQ(written, glm::vec4(c.effect._colorDisplaceR, c.effect._colorDisplaceB));
    const glm::vec2 r = c.effect._colorDisplaceR;
    c.effect.StepColorDisplace(0.0f);
    EXPECT_EQ(c.effect._colorDisplaceR, r);
}

TEST(EffectsCrtTest, LanesAreBornAtMostOneAFrameDriftWithinTheirRangeAndDieBelowZeroLife) {
    Crt c;
    c.effect.glitchRate = 400.0f;  // a birth nearly every frame
    size_t most = 0;
    for (int frame = 0; frame < 600; ++frame) {
        const size_t before = c.effect._glitchLanes.size();
        const auto draws = c.effect.StepLanes(1.0f / 60.0f);
        EXPECT_LE(draws.size(), before + 1);
        for (const ui::GlitchLane& lane : c.effect._glitchLanes) {
            ASSERT_GE(lane.baseV.y, lane.resetV.y);
            ASSERT_LE(lane.baseV.y, lane.resetV.y + c.effect.glitchDrift + 1e-6f);
            ASSERT_GE(lane.life, 0.0f);
            ASSERT_GE(lane.sizeY, c.effect.glitchSizeRange.x);
            ASSERT_LE(lane.sizeY, c.effect.glitchSizeRange.y);
        }
        most = std::max(most, c.effect._glitchLanes.size());
    }
    EXPECT_GT(most, 10u);
    // A frame of no time: no birth, no drift, no ageing; the lanes are still drawn with fresh windows.
    c.effect.glitchRate = 3.0f;
    c.effect._glitchGenCounter = 0.5f;  // the fast births above left more than one birth owed
    const std::vector<ui::GlitchLane> before = c.effect._glitchLanes;
    const float counter = c.effect._glitchGenCounter;
    const auto draws = c.effect.StepLanes(0.0f);
    ASSERT_EQ(c.effect._glitchLanes.size(), before.size());
    EXPECT_EQ(draws.size(), before.size());
    EXPECT_FLOAT_EQ(c.effect._glitchGenCounter, counter);
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_FLOAT_EQ(c.effect._glitchLanes[i].baseV.y, before[i].baseV.y);
        EXPECT_FLOAT_EQ(c.effect._glitchLanes[i].life, before[i].life);
    }
    // A lane at exactly zero life lives one more frame.
    c.effect._glitchLanes = {ui::GlitchLane{{0, 0.5f}, {0, 0.5f}, 0.05f, 0.0f, 0.0f}};
    c.effect.glitchRate = 0.0f;
    (void)c.effect.StepLanes(0.0f);
    EXPECT_EQ(c.effect._glitchLanes.size(), 1u);
    (void)c.effect.StepLanes(0.01f);
    EXPECT_TRUE(c.effect._glitchLanes.empty());
}

TEST(EffectsCrtTest, TapeNoiseScrollsWithinZeroToOneAndWrapsBothWays) {
    Crt c;
    c.effect.VHSYAccelRate = 0.0f;  // a steady speed
    c.effect._vhsTilingdY = 0.9f;
    c.effect._vhsTilingY = 0.95f;
    c.effect.StepVhs(0.1f);
    EXPECT_NEAR(c.effect._vhsTilingY, 0.04f, 1e-5f);
    c.effect._vhsTilingdY = -0.9f;
    c.effect.StepVhs(0.1f);
    EXPECT_NEAR(c.effect._vhsTilingY, 0.95f, 1e-5f);
    const auto* noise = c.effect._tempMat->FindTexture("_VHSTex");
    ASSERT_TRUE(noise);
    EXPECT_NEAR(noise->scaleOffset.w, 0.95f, 1e-5f);
    c.effect.VHSYAccelRate = 50.0f;
    for (int i = 0; i < 1000; ++i) {
        c.effect.StepVhs(1.0f / 30.0f);
        ASSERT_GE(c.effect._vhsTilingY, 0.0f);
        ASSERT_LE(c.effect._vhsTilingY, 1.0f);
        ASSERT_LE(std::abs(c.effect._vhsTilingdY), c.effect.VHSYVeloLimit);
    }
    c.effect.offsetLimit = 0.1f;
    c.effect.offsetLaneSize = 0.05f;
    c.effect.StepOffsetNoise();
    const glm::vec4 band = c.effect._tempMat->GetVector("_BNRegion");
    EXPECT_NEAR(band.y - band.x, 0.05f, 1e-6f);
    EXPECT_NEAR(band.y, 1.0f - band.w, 1e-6f);
    EXPECT_LE(band.w, 0.1f);
}

}  // namespace
}  // namespace zv
