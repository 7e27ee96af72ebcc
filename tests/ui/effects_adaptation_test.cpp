// Fitting the reference layout to the display: canvas scales, clamped anchors, sizes from the screen and fields
// of view held across aspects.
#include "engine/render/camera.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets_fixture.h"
#include "ui/effects/screen_adaptation.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

using testing_support::WidgetWorld;

TEST(EffectsAdaptationTest, TheScalersKeepTheReferenceLayoutInsideTheDisplay) {
    const glm::vec2 reference{1920, 1080};
    struct Case {
        glm::vec2 display;
        float matchWidth, clamped;
    };
    for (const Case& c : {Case{{2400, 1080}, 1.0f, 1.0f}, Case{{1440, 1080}, 0.75f, 1.0f},
                          Case{{1920, 1080}, 1.0f, 1.0f}, Case{{960, 1080}, 0.5f, 1.0f}}) {
        SCOPED_TRACE(c.display.x);
        EXPECT_FLOAT_EQ(ui::MatchWidthScale(c.display, reference), c.matchWidth);
        EXPECT_FLOAT_EQ(ui::ClampedScale(c.display, reference), c.clamped);
    }
    // On a canvas: the canvas takes the scaler's value, raised to 0.01 at least, and its own scale again once
    // the scaler goes.
    WidgetWorld w(false, 24, 10);
    Canvas* canvas = w.canvas->GetComponent<Canvas>();
    canvas->referenceResolution = {2560, 1440};
    auto& scaler = w.canvas->AddComponent<ui::ClampedMatchWidthScaler>();
    w.Frame();
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.01f);
    EXPECT_FLOAT_EQ(scaler.ScaleFactor(), 0.01f);
    w.host->SetScreenSize(1440, 1080);
    w.Frame();
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.5625f);
    EXPECT_FLOAT_EQ(canvas->CanvasSize().x, 2560.0f);  // the whole width of the layout, and more height
    w.GetWorld().Destroy(scaler);
    w.Frame();
    EXPECT_NE(canvas->ScaleFactor(), 0.5625f);
}

TEST(EffectsAdaptationTest, TheScalersReferencePixelsPerUnitSetsTheSizeOfSlicedBorders) {
    // A 30-pixel sprite: a red frame 10 pixels wide round a black middle, sliced at the frame.
    std::vector<uint32_t> pixels(30 * 30);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 30; ++x) {
            const bool frame = x < 10 || x >= 20 || y < 10 || y >= 20;
            pixels[size_t(y * 30 + x)] = frame ? 0xff0000ffu : 0xff000000u;
        }
    }
    // 640 x 360 pixels show the 2560 x 1440 units at a quarter: the 800-unit image spans pixels 220 to 420.
    for (const auto& [reference, red] : {std::pair{100.0f, false}, std::pair{200.0f, true}}) {
        SCOPED_TRACE(reference);
        WidgetWorld w(true, 640, 360);
        auto sprite = std::make_shared<Sprite>();  // made once the host's drawing has begun
        sprite->texture = std::make_shared<Texture>(30, 30, TextureFormat::Rgba8, pixels.data());
        sprite->size = {30, 30};
        sprite->border = {10, 10, 10, 10};
        auto& scaler = w.canvas->AddComponent<ui::ClampedMatchWidthScaler>();
        scaler.referencePixelsPerUnit = reference;
        Object& box = WidgetWorld::Box(*w.canvas, "Framed", {0, 0}, {800, 800});
        auto& image = box.AddComponent<Image>();
        image.sprite = sprite;
        image.type = ImageType::Sliced;
        image.pixelsPerUnit = 0.05f;  // the 10-pixel frame is 200 units (50 pixels) at the default reference
        w.Frames(2);
        EXPECT_FLOAT_EQ(w.canvas->GetComponent<Canvas>()->referencePixelsPerUnit, reference);
        // 75 pixels in from the left edge: in the middle at 100, still in the frame, now 100 pixels wide, at 200.
        const auto shot = w.host->Device()->ReadPixels(0, 0, 640, 360);
        const uint8_t r = shot[(size_t(359 - 180) * 640 + 295) * 4];
        EXPECT_EQ(r > 200, red) << int(r);
        EXPECT_GT(shot[(size_t(359 - 180) * 640 + 225) * 4], 200);  // the frame's outer edge either way
    }
}

TEST(EffectsAdaptationTest, AClampedAnchorNarrowsToACentredBandOnlyWhenTheDisplayIsWider) {
    const glm::vec2 clamped = ui::ClampedAnchor::ClampedX({2400, 1080}, {16, 9}, {0, 1});
    EXPECT_NEAR(clamped.x, 0.1f, 1e-6f);
    EXPECT_NEAR(clamped.y, 0.9f, 1e-6f);
    EXPECT_EQ(ui::ClampedAnchor::ClampedX({1920, 1080}, {16, 9}, {0.2f, 0.7f}), glm::vec2(0.2f, 0.7f));
    WidgetWorld w(false, 2400, 1080);
    Object& band = WidgetWorld::Box(*w.canvas, "Band", {0, 0}, {0, 0});
    auto& clamp = band.AddComponent<ui::ClampedAnchor>();
    clamp.canvas = w.canvas->GetComponent<Canvas>();
    clamp.anchorMin = {0, 0.25f};
    clamp.anchorMax = {1, 0.75f};
    auto* rect = band.GetComponent<RectTransform>();
    w.Frame();
    EXPECT_NEAR(rect->anchorMin.x, 0.1f, 1e-6f);
    EXPECT_NEAR(rect->anchorMax.x, 0.9f, 1e-6f);
    EXPECT_FLOAT_EQ(rect->anchorMin.y, 0.25f);
    w.Frames(3);
    EXPECT_EQ(clamp.Adaptations(), 1);  // nothing to do while the display stays
    w.host->SetScreenSize(1920, 1080);
    w.Frame();
    EXPECT_EQ(clamp.Adaptations(), 2);
    EXPECT_EQ(rect->anchorMin, glm::vec2(0, 0.25f));
    EXPECT_EQ(rect->anchorMax, glm::vec2(1, 0.75f));
}

TEST(EffectsAdaptationTest, ASizeSetterSizesFromTheScreensPixels) {
    WidgetWorld w(false, 1600, 900);
    Object& element = WidgetWorld::Box(*w.canvas, "Element", {0, 0}, {10, 10});
    element.SetActive(false);
    auto& setter = element.AddComponent<ui::UISizeSetter>();
    setter.screenRatio = 0.25f;
    setter.delta = 12;
    setter.axis = ui::Axis::Vertical;
    element.SetActive(true);
    EXPECT_FLOAT_EQ(element.GetComponent<RectTransform>()->sizeDelta.y, 0.25f * 900 + 12);
    EXPECT_FLOAT_EQ(element.GetComponent<RectTransform>()->sizeDelta.x, 10.0f);
}

TEST(EffectsAdaptationTest, FieldsOfViewKeepTheHorizontalViewBelowTheThresholdAndTheVerticalAbove) {
    EXPECT_NEAR(ui::HorizontalToVerticalFov(90.0f, 2.0f), 53.13f, 0.01f);
    EXPECT_NEAR(ui::VerticalToHorizontalFov(ui::HorizontalToVerticalFov(70.0f, 1.5f), 1.5f), 70.0f, 1e-3f);
    WidgetWorld w(false, 1440, 1080);
    Object& rig = w.GetWorld().CreateObject("Rig");
    auto& camera = rig.AddComponent<Camera>();
    camera.fieldOfView = 60.0f;
    auto& switcher = rig.AddComponent<ui::HORVERTSwitcher>();
    w.host->SetScreenSize(1920, 1080);
    switcher.Reset();  // the authoring step at 16:9
    const float hfov = switcher.horizontalFOV;
    EXPECT_NEAR(hfov, ui::VerticalToHorizontalFov(60.0f, 1920.0f / 1080.0f), 1e-4f);
    // At the threshold both branches agree; below it the vertical view grows; above it stays.
    EXPECT_NEAR(switcher.VerticalFovAt(switcher.horThresh), 60.0f, 1e-3f);
    EXPECT_NEAR(switcher.VerticalFovAt(switcher.horThresh - 1e-4f), 60.0f, 1e-2f);
    EXPECT_FLOAT_EQ(switcher.VerticalFovAt(2.4f), switcher.VerticalFovAt(switcher.horThresh));
    w.host->SetScreenSize(1440, 1080);
    w.Frame();
    EXPECT_NEAR(camera.fieldOfView, ui::HorizontalToVerticalFov(hfov, 4.0f / 3.0f), 1e-3f);
    EXPECT_GT(camera.fieldOfView, 70.0f);
    auto& vertical = rig.AddComponent<ui::VertMinusCameraFOV>();
    vertical.horizontalFOV = 90.0f;
    switcher.SetEnabled(false);
    w.host->SetScreenSize(2000, 1000);
    w.Frame();
    EXPECT_NEAR(camera.fieldOfView, 53.13f, 0.01f);
}

}  // namespace
}  // namespace zv
