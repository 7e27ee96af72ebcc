// The effects drawn by the real renderer on the offscreen driver, judged by their pixels: the blurred still, the
// worn display's copy and colour drift, the pillarbox's bars and the scan line.
#include "engine/render/camera.h"
#include "engine/render/render_device.h"
#include "engine/scene/object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/widgets/canvas.h"
#include "effects_fixture.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/raw_image.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets_fixture.h"
#include "ui/effects/bg_blur.h"
#include "ui/effects/graphic_effects.h"
#include "ui/effects/input/input_widgets.h"
#include "ui/effects/pillarbox.h"
#include "ui/effects/retro_crt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace zv {
namespace {

using testing_support::WidgetWorld;

constexpr int kWidth = 640, kHeight = 360;

struct Pixels {
    std::vector<uint8_t> data;
    int width, height;
    // y counts from the bottom, like the canvas.
    [[nodiscard]] std::array<int, 3> At(int x, int y) const {
        const size_t i = (size_t(height - 1 - y) * size_t(width) + size_t(x)) * 4;
        return {data[i], data[i + 1], data[i + 2]};
    }
};

Pixels Read(WidgetWorld& w, int width = kWidth, int height = kHeight) {
    return {w.host->Device()->ReadPixels(0, 0, width, height), width, height};
}

// The canvas is 2560 units across at 640 pixels: four units a pixel.
Object& Filled(Object& parent, const char* name, glm::vec2 at, glm::vec2 size, Color color) {
    Object& box = WidgetWorld::Box(parent, name, at, size);
    box.AddComponent<Image>().color = color;
    return box;
}

TEST(EffectsRenderTest, TheOverlayShowsABlurredStillOfTheScreenAsItWasWhenItOpened) {
    for (const int iterations : {0, 2}) {
        SCOPED_TRACE(iterations);
        WidgetWorld w(true, kWidth, kHeight);
        Filled(*w.canvas, "Black", {0, 0}, {2560, 1440}, kBlack);
        Filled(*w.canvas, "White", {640, 0}, {1280, 1440}, kWhite);  // the right half, from pixel 320
        w.Frame();
        Object& overlay = WidgetWorld::Box(*w.canvas, "Overlay", {0, 0}, {2560, 1440});
        overlay.AddComponent<RawImage>();
        auto& blur = overlay.AddComponent<ui::BGBlur>();
        blur.processor = ui::MakeBlurMaterial(2.0f);
        blur.iterations = iterations;
        w.Frame();  // captured at the end of this frame
        w.canvas->FindChild("White")->SetActive(false);  // the live screen changes; the still does not
        w.Frame();
        const Pixels p = Read(w);
        EXPECT_GT(p.At(600, 180)[0], 250);  // far from the edge: as it was
        EXPECT_LT(p.At(40, 180)[0], 5);
        const int nearEdge = p.At(316, 180)[0];
        if (iterations == 0) {
            EXPECT_LT(nearEdge, 5);  // unblurred: the edge is sharp
            EXPECT_GT(p.At(322, 180)[0], 250);
        } else {
            EXPECT_GT(nearEdge, 20);  // the white spreads across the edge, fading
            EXPECT_LT(nearEdge, 128);
            EXPECT_GT(p.At(324, 180)[0], 128);
            EXPECT_LT(p.At(324, 180)[0], 250);
        }
    }
}

struct CameraWorld {
    WidgetWorld w{true, kWidth, kHeight};
    Camera* camera = nullptr;
    ui::RetroCRTEffect* crt = nullptr;
    CameraWorld() {
        w.canvas->SetActive(false);
        Object& rig = w.GetWorld().CreateObject("Rig");
        camera = &rig.AddComponent<Camera>();
        camera->backgroundColor = kBlack;
        // The camera's own picture: white on the right half, drawn by a canvas standing in front of it.
        Object& screenObject = w.GetWorld().CreateObject("Screen");
        auto& screen = screenObject.AddComponent<Canvas>();
        screen.mode = CanvasMode::ScreenCamera;
        screen.worldCamera = camera;
        Object& white = WidgetWorld::Box(screenObject, "White", {0, 0}, {0, 0});
        white.GetComponent<RectTransform>()->SetAnchors({0.5f, 0}, {1, 1});
        white.AddComponent<Image>().color = kWhite;
        crt = &rig.AddComponent<ui::RetroCRTEffect>();
    }
};

TEST(EffectsRenderTest, TheWornDisplayWithEveryStageOffIsAnExactCopyOfTheCamerasPicture) {
    CameraWorld plain;
    plain.w.GetWorld().Destroy(*plain.crt);
    plain.w.Frames(2);
    const Pixels expected = Read(plain.w);
    CameraWorld worn;
    worn.crt->enableColorDisplace = false;
    worn.crt->enableVHSNoise = false;
    worn.crt->enableOffsetNoise = false;
    worn.w.Frames(2);
    EXPECT_EQ(Read(worn.w).data, expected.data);
    EXPECT_GT(expected.At(500, 180)[1], 250);
}

TEST(EffectsRenderTest, ColourDriftShiftsRedAndBlueApartWhileGreenStays) {
    CameraWorld c;
    c.crt->enableVHSNoise = false;
    c.crt->enableLaneGlitch = false;
    c.crt->colorDisplaceRate = 0.0f;
    c.crt->colorDisplaceLimit = 1.0f;
    c.crt->_colorDisplaceR = {0.05f, 0.0f};   // red read 32 pixels to the right
    c.crt->_colorDisplaceB = {-0.05f, 0.0f};  // blue read 32 pixels to the left
    c.w.Frames(2);
    const Pixels p = Read(c.w);
    const auto left = p.At(305, 180);   // black, but red comes from the white to its right
    const auto right = p.At(335, 180);  // white, but blue comes from the black to its left
    EXPECT_GT(left[0], 150);
    EXPECT_LT(left[1], 5);
    EXPECT_LT(left[2], 5);
    EXPECT_LT(right[2], 5);
    EXPECT_GT(right[1], 150);
    EXPECT_EQ(c.crt->_colorDisplaceR, glm::vec2(0.05f, 0.0f));
}

TEST(EffectsRenderTest, OnAWideScreenTheCamerasDrawInACentred16By9AreaAndMarkedOnesFill) {
    for (const bool blocked : {false, true}) {
        SCOPED_TRACE(blocked);
        constexpr int kWide = 936, kTall = 432;  // 2340 by 1080, scaled
        WidgetWorld w(true, kWide, kTall);
        w.canvas->SetActive(false);
        Scene& scene = w.GetWorld().Scenes().EnsureActive();
        ui::CameraResolution& service = ui::BuildPillarbox(scene);
        Object& rig = w.GetWorld().CreateObject("Rig");
        auto& camera = rig.AddComponent<Camera>();
        camera.backgroundColor = Color::Hex("#FF0000");
        if (blocked) rig.AddComponent<ui::CameraResizeBlocking>();
        w.Frame();
        Object& side = service.extraInfoCanvas->GetObject();
        EXPECT_TRUE(side.ActiveSelf());  // the bars get their canvas
        side.SetActive(false);           // only the cameras are judged here
        w.Frame();
        const Pixels p = Read(w, kWide, kTall);
        EXPECT_GT(p.At(kWide / 2, kTall / 2)[0], 250);
        // The bar is (936 - 768) / 2 = 84 pixels wide.
        EXPECT_EQ(p.At(20, kTall / 2)[0] > 250, blocked);
        EXPECT_EQ(p.At(kWide - 20, kTall / 2)[0] > 250, blocked);
        EXPECT_GT(p.At(90, kTall / 2)[0], 250);
        w.GetWorld().Destroy(service.GetObject());
    }
}

TEST(EffectsRenderTest, TheScanLineLightsItsTailBehindTheLineAndNothingAhead) {
    WidgetWorld w(true, kWidth, kHeight);
    Filled(*w.canvas, "Ink", {0, 0}, {2560, 1440}, kBlack);
    Object& sweep = Filled(*w.canvas, "Sweep", {0, 0}, {1600, 1200}, kWhite);
    auto& scan = sweep.AddComponent<ui::UIScanline>();
    scan.scanOrigin = {0.5f, 0.5f, 0.0f};
    scan.scanDirection = {0.0f, -1.0f, 0.0f};  // sweeping down: the tail is above
    scan.scanTail = 0.4f;
    w.Frames(2);
    const Pixels p = Read(w);
    const int behind = p.At(320, 180 + 30)[1];  // above the line, in its tail
    const int ahead = p.At(320, 180 - 40)[1];   // below the line: not yet swept
    const int line = std::max({p.At(320, 180)[1], p.At(320, 181)[1], p.At(320, 179)[1]});
    EXPECT_GT(behind, 40);
    EXPECT_LT(ahead, 5);
    EXPECT_GT(line, 200);
}

TEST(EffectsRenderTest, ALinkTapFindsTheLinkUnderTheFingerAndOpensOnlyWebAddresses) {
    testing_support::EffectLog log;
    WidgetWorld w(true, kWidth, kHeight);
    Object& text = WidgetWorld::Box(*w.canvas, "Text", {0, 0}, {800, 200});
    auto& label = text.AddComponent<Label>();
    label.size = 80.0f;
    label.raycastTarget = true;
    label.SetText("<link=javascript:run>tap</link> and more words");
    auto& opener = text.AddComponent<ui::TMPLinkOpen>();
    w.Frames(2);
    // The box spans pixels 220 to 420 across; the link is its first word.
    const std::string* link = opener.LinkUnder({232, 180});
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(*link, "javascript:run");
    EXPECT_EQ(opener.LinkUnder({405, 180}), nullptr);
    PointerEvent tap;
    tap.position = {232, 180};
    opener.OnPointerClick(tap);  // refused: not a web address, so nothing is handed to the browser
    const bool refused = std::any_of(log.warnings.begin(), log.warnings.end(), [](const std::string& line) {
        return line.find("\"javascript:run\" is not a web address") != std::string::npos;
    });
    EXPECT_TRUE(refused);
}

}  // namespace
}  // namespace zv
