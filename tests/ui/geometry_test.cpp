#include "ui/common/geometry.h"

#include "base/clock.h"
#include "engine/render/sprite.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/image.h"

#include <gtest/gtest.h>

namespace zv::ui {
namespace {

TEST(Geometry, PartialWritesRotationsAndNormalisedPositions) {
    ManualClock clock;
    World world(clock);
    Object& object = world.CreateObject("o");
    object.GetTransform().SetLocalPosition({1, 2, 3});
    SetLocalPosition(object.GetTransform(), std::nullopt, 4.0f, std::nullopt);
    EXPECT_EQ(object.GetTransform().LocalPosition(), glm::vec3(1, 4, 3));
    const glm::vec2 turned = RotatedBy({1, 0}, 90);
    EXPECT_NEAR(turned.x, 0.0f, 1e-6f);
    EXPECT_NEAR(turned.y, 1.0f, 1e-6f);
    EXPECT_FALSE(IsValidNormalizedCoos({1, 0.5f}));
    EXPECT_TRUE(IsValidNormalizedCoos({0, 0}));

    auto& rect = object.AddComponent<RectTransform>();
    rect.sizeDelta = {200, 100};
    rect.Layout(Rect{0, 0, 1000, 1000});
    const glm::vec3 at = object.GetTransform().Position();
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
    Shrink(image, {1080, 1920});
    EXPECT_EQ(object.GetComponent<RectTransform>()->sizeDelta, glm::vec2(1080, 2160));
}

}  // namespace
}  // namespace zv::ui
