/*
 * Checks geometry helpers on transforms and rectangles small enough to work out by hand. The first
 * three tests need only a World on a manual clock, and where a rectangle must be laid out they
 * call Layout themselves, as no frame runs. The last one creates a whole offscreen Host, because
 * raycasts and input focus go through its EventSystem.
 */
#include "ui/common/geometry.h"

#include "base/clock.h"
#include "engine/host/host.h"
#include "engine/render/sprite.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/event_system.h"
#include "engine/widgets/image.h"
#include "engine/widgets/input_field.h"
#include "engine/widgets/pointer.h"

#include <gtest/gtest.h>

namespace zv::ui {
namespace {

TEST(Geometry, PartialWritesRotationsAndNormalisedPositions) {
    ManualClock clock;
    World world(clock);
    Object& object = world.CreateObject("o");
    object.GetTransform().SetLocalPosition({1, 2, 3});
    // A nullopt coordinate keeps its present value, so only y changes.
    SetLocalPosition(object.GetTransform(), std::nullopt, 4.0f, std::nullopt);
    EXPECT_EQ(object.GetTransform().LocalPosition(), glm::vec3(1, 4, 3));
    // The angle is in degrees and turns counterclockwise.
    const glm::vec2 turned = RotatedBy({1, 0}, 90);
    EXPECT_NEAR(turned.x, 0.0f, 1e-6f);
    EXPECT_NEAR(turned.y, 1.0f, 1e-6f);
    // The valid range includes 0 but excludes 1.
    EXPECT_FALSE(IsValidNormalizedCoos({1, 0.5f}));
    EXPECT_TRUE(IsValidNormalizedCoos({0, 0}));

    auto& rect = object.AddComponent<RectTransform>();
    rect.sizeDelta = {200, 100};
    rect.Layout(Rect{0, 0, 1000, 1000});
    const glm::vec3 at = object.GetTransform().Position();
    // The position is the centre of the 200 by 100 rectangle and (0, 0) is its lower left corner:
    // 0.5 + 50 / 200 = 0.75 and 0.5 - 25 / 100 = 0.25.
    const glm::vec2 inside = TransformScreenToNormalized(rect, {at.x + 50, at.y - 25});
    EXPECT_NEAR(inside.x, 0.75f, 1e-5f);
    EXPECT_NEAR(inside.y, 0.25f, 1e-5f);
}

TEST(Geometry, ShrinkCoversTheReferenceResolution) {
    ManualClock clock;
    World world(clock);
    Object& object = world.CreateObject("image");
    object.AddComponent<RectTransform>();
    auto& image = object.AddComponent<Image>();
    auto sprite = std::make_shared<Sprite>();
    sprite->size = {100, 200};
    image.sprite = sprite;
    // The sides need factors of 1080 / 100 = 10.8 and 1920 / 200 = 9.6. The larger one is used for
    // both, so the proportions stay and the height overshoots to 200 * 10.8 = 2160.
    Shrink(image, {1080, 1920});
    EXPECT_EQ(object.GetComponent<RectTransform>()->sizeDelta, glm::vec2(1080, 2160));
}

TEST(Geometry, PointerCastsAndOverlayPlacement) {
    ManualClock clock;
    World world(clock);
    Object& object = world.CreateObject("o");
    auto& rect = object.AddComponent<RectTransform>();
    rect.sizeDelta = {200, 100};
    rect.Layout(Rect{0, 0, 1000, 1000});
    const glm::vec3 at = object.GetTransform().Position();
    // Starts at values no result here has, so that the reset to zero on a failed cast shows.
    glm::vec2 normalized{9, 9};
    EXPECT_FALSE(CastsOn(nullptr, rect, normalized)) << "event data that is no pointer event";
    EXPECT_EQ(normalized, glm::vec2(0, 0));
    PointerEvent inside;
    inside.position = {at.x + 50, at.y - 25};
    EXPECT_TRUE(CastsOn(&inside, rect, normalized));
    EXPECT_NEAR(normalized.x, 0.75f, 1e-5f);
    PointerEvent outside;
    // 150 units from the centre is beyond the half width of 100, while y is still inside.
    outside.position = {at.x + 150, at.y};
    EXPECT_FALSE(CastsOn(&outside, rect, normalized));

    object.GetTransform().SetPosition({0, 0, 7});
    // The pivot moves to the upper left corner, which is then placed at x = 100 and y = 1080 - 40
    // = 1040.
    ScreenSpaceToOverlayRectTransform(Rect{100, 40, 300, 200}, rect, 1080);
    EXPECT_EQ(rect.pivot, glm::vec2(0, 1));
    EXPECT_EQ(rect.sizeDelta, glm::vec2(300, 200));
    EXPECT_EQ(object.GetTransform().Position(), glm::vec3(100, 1040, 7)) << "y from the top; z kept";
}

TEST(Geometry, RaycastAndInputFocusFollowTheEventSystem) {
    HostOptions options;
    options.offscreen = true;
    options.manualClock = true;
    options.width = 320;
    options.height = 180;
    std::string error;
    auto host = Host::Create(options, error);
    ASSERT_TRUE(host) << error;
    World& world = host->GetWorld();
    Object& root = world.CreateObject("Canvas");
    root.AddComponent<Canvas>();
    Object& box = root.AddChild("box");
    auto& rect = box.AddComponent<RectTransform>();
    // The box is larger than the 320 by 180 window in canvas units, so the miss at (4, 4) below
    // depends on the canvas being scaled down to the window.
    rect.sizeDelta = {1280, 720};
    box.AddComponent<Image>();
    auto& field = box.AddComponent<InputField>();
    // Nothing calls Layout by hand in this test, so a frame has to run before the first raycast.
    host->Frame(1.0 / 60);
    EventSystem& events = world.Service<EventSystem>();

    InterfaceHit hit;
    EXPECT_TRUE(TryRaycastEventSystem(events, {160, 90}, hit));
    EXPECT_EQ(hit.object, &box);
    // A miss must also clear the object that the earlier hit left in the same variable.
    EXPECT_FALSE(TryRaycastEventSystem(events, {4, 4}, hit));
    EXPECT_EQ(hit.object, nullptr);

    EXPECT_FALSE(IsFocusOnInputField(events));
    // Focus takes both steps: the box is selected in the event system, and its field is activated
    // to take input.
    events.SetSelected(&box);
    field.ActivateInputField();
    EXPECT_TRUE(IsFocusOnInputField(events));
    field.DeactivateInputField();
    EXPECT_FALSE(IsFocusOnInputField(events)) << "selected but not taking input";
}

}  // namespace
}  // namespace zv::ui
