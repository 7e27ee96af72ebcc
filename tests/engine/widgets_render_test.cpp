// Widgets drawn by the real renderer on the offscreen driver: masks by their pixels, and a standing screen of
// many widgets by its draw calls and its allocations.
#include "allocation_counter.h"
#include "engine/render/camera.h"
#include "engine/render/render_device.h"
#include "engine/render/render_system.h"
#include "engine/render/texture.h"
#include "engine/widgets/event_system.h"
#include "engine/widgets/label.h"
#include "engine/widgets/soft_mask.h"
#include "widgets_fixture.h"

#include <fmt/format.h>

namespace zv {
namespace {

using testing_support::WidgetWorld;

// 640 x 360 pixels: a quarter of the canvas's units.
constexpr int kWidth = 640, kHeight = 360;

int Red(WidgetWorld& w, int x, int y) {
    const auto pixels = w.host->Device()->ReadPixels(0, 0, kWidth, kHeight);
    // Rows come top first; y counts from the bottom like the canvas.
    return pixels[(size_t(kHeight - 1 - y) * kWidth + size_t(x)) * 4];
}

Object& Filled(Object& parent, const char* name, glm::vec2 at, glm::vec2 size, Color color) {
    Object& box = WidgetWorld::Box(parent, name, at, size);
    box.AddComponent<Image>().color = color;
    return box;
}

TEST(WidgetRenderTest, StencilMaskShowsItsSubtreeInsideOrInvertedOutside) {
    for (bool inverted : {false, true}) {
        SCOPED_TRACE(inverted);
        WidgetWorld w(true, kWidth, kHeight);
        Object& mask = Filled(*w.canvas, "Mask", {0, 0}, {800, 800}, kWhite);
        auto& stencil = mask.AddComponent<StencilMask>();
        stencil.inverted = inverted;
        Object& red = Filled(mask, "Red", {0, 0}, {2560, 1440}, Color::Hex("#FF0000"));
        w.Frame();
        const int inside = Red(w, 320, 180), outside = Red(w, 20, 20);
        EXPECT_EQ(inside > 200, !inverted);
        EXPECT_EQ(outside > 200, inverted);
        // Touches follow what is shown: the hole of an inverted mask lets nothing of the subtree be hit.
        EventSystem& events = w.GetWorld().Service<EventSystem>();
        EXPECT_EQ(events.Hit({320, 180}) == &red, !inverted);
        EXPECT_EQ(events.Hit({20, 20}) == &red, inverted);
    }
}

TEST(WidgetRenderTest, SoftMaskFadesItsSubtreeOverTheBandAtEachEdge) {
    WidgetWorld w(true, kWidth, kHeight);
    Object& mask = WidgetWorld::Box(*w.canvas, "Mask", {0, 0}, {1000, 400});
    auto& soft = mask.AddComponent<SoftMask>();
    soft.feather = {200, 0, 200, 0};
    Object& white = Filled(mask, "White", {0, 0}, {2560, 1440}, kWhite);  // one quad, far larger than the mask
    w.Frame();
    // What the mask hides cannot be touched.
    EventSystem& events = w.GetWorld().Service<EventSystem>();
    EXPECT_EQ(events.Hit({320, 180}), &white);
    EXPECT_EQ(events.Hit({100, 180}), nullptr);
    // The mask spans pixels 195 to 445 across, 130 to 230 up; the bands are 50 pixels wide.
    const int ink = Red(w, 5, 5);
    EXPECT_LT(ink, 20);
    EXPECT_GT(Red(w, 320, 180), 250);
    EXPECT_NEAR(Red(w, 220, 180), (ink + 255) / 2, 12);  // halfway into the left band
    EXPECT_NEAR(Red(w, 420, 180), (ink + 255) / 2, 12);
    EXPECT_LT(Red(w, 197, 180), 40);
    EXPECT_EQ(Red(w, 190, 180), ink);  // cut outside
    EXPECT_EQ(Red(w, 320, 240), ink);
    soft.alpha = 0.0f;
    w.Frame();
    EXPECT_EQ(Red(w, 320, 180), ink);
}

TEST(WidgetRenderTest, AStandingScreenOf200ImagesAndLabelsTakesFewDrawCallsAndAllocatesNothing) {
    WidgetWorld w(true, 1280, 720);
    // A camera draws the world behind the canvas, as every screen of the game has one.
    w.GetWorld().CreateObject("Camera").AddComponent<Camera>();
    std::vector<uint32_t> pixels(64 * 64, 0xffffffffu);
    auto atlas = std::make_shared<Texture>(64, 64, TextureFormat::Rgba8, pixels.data());
    std::vector<SpritePtr> sprites;
    for (int i = 0; i < 4; ++i) {
        auto sprite = std::make_shared<Sprite>();
        sprite->texture = atlas;
        sprite->uv = {float(i % 2) * 0.5f, float(i / 2) * 0.5f, float(i % 2) * 0.5f + 0.5f, float(i / 2) * 0.5f + 0.5f};
        sprite->size = {32, 32};
        sprite->border = {8, 8, 8, 8};
        sprites.push_back(sprite);
    }
    for (int i = 0; i < 200; ++i) {
        const glm::vec2 at(float(i % 20) * 120 - 1140, float(i / 20) * 130 - 585);
        Object& cell = WidgetWorld::Box(*w.canvas, "Cell", at, {110, 120});
        auto& image = cell.AddComponent<Image>();
        image.sprite = sprites[size_t(i) % sprites.size()];
        image.type = i % 2 ? ImageType::Sliced : ImageType::Simple;
        Object& caption = WidgetWorld::Box(cell, "Caption", {0, 0}, {110, 40});
        auto& label = caption.AddComponent<Label>();
        label.size = 28;
        label.SetText(i % 3 ? fmt::format("No. {}", i) : fmt::format("夜{}", i));
    }
    w.Frames(3);
    const RenderSystem& render = w.GetWorld().Service<RenderSystem>();
    EXPECT_LE(render.LastDrawCalls(), 10);
    long allocations = 0;
    w.GetWorld().Service<RenderSystem>().SetDrawing(false);
    {
        testing_support::AllocationScope scope;
        w.Frames(5);
    }
    w.GetWorld().Service<RenderSystem>().SetDrawing(true);
    {
        testing_support::AllocationScope scope;
        w.Frames(5);
        allocations = scope.Count();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_LE(render.LastDrawCalls(), 10);
}

}  // namespace
}  // namespace zv
