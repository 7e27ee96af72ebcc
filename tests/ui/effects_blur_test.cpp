// The blurred still behind an overlay: its pictures, its passes and what each showing adds and takes back.
#include "effects_fixture.h"
#include "engine/render/camera.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/raw_image.h"
#include "engine/widgets_fixture.h"
#include "ui/effects/bg_blur.h"
#include "ui/effects/render_control.h"

#include <gtest/gtest.h>

#include <limits>

namespace zv {
namespace {

using testing_support::FakeGpu;
using testing_support::WidgetWorld;

struct BlurWorld {
    WidgetWorld w;
    std::shared_ptr<FakeGpu> gpu = std::make_shared<FakeGpu>();
    Object* overlay = nullptr;
    ui::BGBlur* blur = nullptr;

    explicit BlurWorld(int passes, int iterations, bool mute = false) {
        w.GetWorld().SetService<ui::EffectGpu>(gpu);
        overlay = &w.canvas->AddChild("Overlay");
        overlay->SetActive(false);
        overlay->AddComponent<RawImage>();
        blur = &overlay->AddComponent<ui::BGBlur>();
        auto material = ui::MakeBlurMaterial();
        material->passes.resize(size_t(passes), ui::EffectShader::BlurHorizontal);
        blur->processor = material;
        blur->iterations = iterations;
        blur->doMute = mute;
    }
};

TEST(EffectsBlurTest, EveryPassOfEveryRoundRunsAndEachIntermediatePictureGoesBackAtOnce) {
    BlurWorld b(2, 3);
    b.overlay->SetActive(true);
    EXPECT_LE(b.w.GetWorld().Time().timeScale, std::numeric_limits<float>::min());
    EXPECT_GT(b.w.GetWorld().Time().timeScale, 0.0f);
    EXPECT_TRUE(b.gpu->captures.empty());  // the still is taken at the end of the frame
    b.w.Frame();
    ASSERT_EQ(b.gpu->captures.size(), 1u);
    ASSERT_EQ(b.gpu->blits.size(), 6u);
    const uint64_t still = b.gpu->captures[0];
    EXPECT_EQ(b.gpu->blits[0].source, still);
    for (size_t i = 1; i < 6; ++i) {
        EXPECT_EQ(b.gpu->blits[i].source, b.gpu->blits[i - 1].dest);  // each pass reads the one before
        EXPECT_EQ(b.gpu->blits[i].pass, int(i % 2));
    }
    // Held: the captured still and the result; every picture between them is already back.
    EXPECT_EQ(b.blur->OrigRt().id, still);
    EXPECT_EQ(b.blur->BlurRt().id, b.gpu->blits.back().dest);
    EXPECT_EQ(b.gpu->released.size(), 5u);  // six made by the passes, the last one kept: five back
    EXPECT_EQ(b.gpu->released.count(still), 0u);
    b.overlay->SetActive(false);
    EXPECT_FLOAT_EQ(b.w.GetWorld().Time().timeScale, 1.0f);
    EXPECT_TRUE(b.gpu->AllReleasedOnce());
    EXPECT_FALSE(b.blur->OrigRt());
}

TEST(EffectsBlurTest, WithoutAPassTheCapturedStillIsShownAndGoesBackOnce) {
    for (const auto& [passes, iterations] : {std::pair{0, 3}, std::pair{2, 0}}) {
        BlurWorld b(passes, iterations);
        b.overlay->SetActive(true);
        b.w.Frame();
        EXPECT_TRUE(b.gpu->blits.empty());
        EXPECT_EQ(b.blur->BlurRt().id, b.blur->OrigRt().id);
        b.overlay->SetActive(false);
        EXPECT_TRUE(b.gpu->AllReleasedOnce());
    }
}

TEST(EffectsBlurTest, HidingBeforeTheCaptureAndShowingAgainHandsBackEveryPictureOnce) {
    BlurWorld b(2, 1);
    b.overlay->SetActive(true);
    b.w.Frame();
    b.overlay->SetActive(false);  // the stills of the first showing go back
    b.overlay->SetActive(true);
    b.overlay->SetActive(false);  // hidden before its capture: the held picture goes back, nothing twice
    b.overlay->SetActive(true);
    b.w.Frame();
    b.overlay->SetActive(false);
    EXPECT_EQ(b.gpu->captures.size(), 2u);
    EXPECT_TRUE(b.gpu->AllReleasedOnce());
}

TEST(EffectsBlurTest, EachShowingMutesTheOtherScenesAndItsHidingTakesBackItsOwnMuterAndBackdrop) {
    BlurWorld b(1, 1, true);
    World& world = b.w.GetWorld();
    world.Scenes().Define("Game", [](Scene& scene) {
        scene.CreateRoot("Main").AddComponent<Camera>().cullingMask = 0x7;
        scene.CreateRoot("Hud").AddComponent<Canvas>();
    });
    world.Scenes().Load("Game", LoadMode::Additive);
    b.w.Frame();
    world.KeepAcrossLoads(*b.w.canvas);  // the overlay lives apart from the scene it silences
    Scene* game = world.Scenes().Find("Game");
    auto* main = game->FindRoot("Main")->GetComponent<Camera>();
    auto* hud = game->FindRoot("Hud")->GetComponent<Canvas>();
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing);
        b.overlay->SetActive(true);
        b.w.Frame();
        EXPECT_EQ(main->cullingMask, 0u);
        EXPECT_FALSE(hud->Enabled());
        ASSERT_EQ(b.overlay->GetComponents<ui::MuteRenderers>().size(), 1u);
        Object* orig = b.w.canvas->Child(0);
        ASSERT_TRUE(orig);
        EXPECT_EQ(orig->Name(), "orig");  // first, drawn behind the overlay
        EXPECT_EQ(orig->GetComponent<RawImage>() != nullptr, true);
        b.overlay->SetActive(false);
        EXPECT_EQ(main->cullingMask, 0x7u);
        EXPECT_TRUE(hud->Enabled());
        EXPECT_TRUE(b.overlay->GetComponents<ui::MuteRenderers>().empty());
        EXPECT_EQ(b.w.canvas->FindChild("orig"), nullptr);
    }
    EXPECT_TRUE(b.gpu->AllReleasedOnce());
}

}  // namespace
}  // namespace zv
