// The snapping list and the pan-and-zoom picture.
#include <gtest/gtest.h>

#include <cmath>

#include "collection/widgets/magnet_scroll_rect.h"
#include "collection/widgets/touch_input_handler.h"
#include "engine/host/host.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/rect_transform.h"

namespace zv {
namespace {

TEST(MagnetScrollRect, SnapTargets) {
    // Half way between two entries goes to the even step.
    EXPECT_FLOAT_EQ(*MagnetScrollRect::SnapTarget(0.5f, 1), 0.0f);
    EXPECT_FLOAT_EQ(*MagnetScrollRect::SnapTarget(0.375f, 4), 0.5f);  // 1.5 steps: step 2
    EXPECT_FLOAT_EQ(*MagnetScrollRect::SnapTarget(0.625f, 4), 0.5f);  // 2.5 steps: step 2
    EXPECT_FLOAT_EQ(*MagnetScrollRect::SnapTarget(0.7f, 4), 0.75f);
    // A list of one entry has no step: no glide, and no position that is not a number.
    EXPECT_FALSE(MagnetScrollRect::SnapTarget(0.3f, 0).has_value());
}

struct WidgetHost : ::testing::Test {
    std::unique_ptr<Host> host;
    void SetUp() override {
        HostOptions options;
        options.graphics = false;
        options.offscreen = true;
        options.manualClock = true;
        std::string error;
        host = Host::Create(options, error);
        ASSERT_TRUE(host) << error;
    }
};

TEST_F(WidgetHost, TheListCountsFourObjectsAnEntryAndGlidesOnlyWithSteps) {
    World& world = host->GetWorld();
    Object& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    Object& viewport = canvas.AddChild("Viewport");
    viewport.AddComponent<RectTransform>().sizeDelta = {400, 300};
    Object& content = viewport.AddChild("Content");
    auto& rect = content.AddComponent<RectTransform>();
    rect.sizeDelta = {400, 900};
    auto& list = viewport.AddComponent<MagnetScrollRect>();
    list.content = &rect;
    EXPECT_EQ(list.StepCount(), -1);  // no entry
    for (int i = 0; i < 3; ++i) {
        Object& entry = content.AddChild("Entry");
        for (const char* part : {"Back", "Avatar", "Mark"}) entry.AddChild(part);
    }
    EXPECT_EQ(list.StepCount(), 2);
}

TEST_F(WidgetHost, PinchScalesFromItsStartAndStopsAtItsBounds) {
    World& world = host->GetWorld();
    Object& picture = world.CreateObject("Picture");
    auto& rect = picture.AddComponent<RectTransform>();
    picture.GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    auto& handler = world.CreateObject("Canvas").AddComponent<TouchInputHandler>();
    handler.currentTachie = &picture;
    handler.rectTransform = &rect;
    handler.zoomSpeed = 0.25f;
    using P = TouchInputHandler::Phase;

    // One finger pans by twice its motion.
    handler.Step({{P::Began, {100, 100}}});
    handler.Step({{P::Moved, {110, 95}}});
    EXPECT_EQ(rect.anchoredPosition, glm::vec2(20, -10));
    handler.Step({{P::Ended, {110, 95}}});

    // Two fingers spreading by 160 units scale by 0.25 x 160 / 80 = 0.5.
    rect.anchoredPosition = {0, 0};
    handler.Step({{P::Stationary, {0, 0}}, {P::Began, {100, 0}}});
    handler.Step({{P::Stationary, {0, 0}}, {P::Moved, {260, 0}}});
    EXPECT_FLOAT_EQ(picture.GetTransform().LocalScale().x, 1.5f);
    EXPECT_FLOAT_EQ(picture.GetTransform().LocalScale().y, 1.5f);
    // The picture follows the midpoint: 80 units, times the new scale over the old.
    EXPECT_FLOAT_EQ(rect.anchoredPosition.x, 120.0f);
    // Holding still keeps the scale: it is measured from the pinch's start.
    handler.Step({{P::Stationary, {0, 0}}, {P::Moved, {260, 0}}});
    EXPECT_FLOAT_EQ(picture.GetTransform().LocalScale().x, 1.5f);
    // A spread that would reach 2 changes nothing for that frame.
    const glm::vec2 before = rect.anchoredPosition;
    handler.Step({{P::Stationary, {0, 0}}, {P::Moved, {420, 0}}});
    EXPECT_FLOAT_EQ(picture.GetTransform().LocalScale().x, 1.5f);
    EXPECT_EQ(rect.anchoredPosition, before);
    // Lifting one finger starts no pan until the other begins a new touch.
    handler.Step({{P::Moved, {50, 50}}});
    EXPECT_EQ(rect.anchoredPosition, before);
}

}  // namespace
}  // namespace zv
