/*
 * Checks the small accessors that change one axis of a transform or one channel of a colour and
 * leave the rest as it was.
 */
#include "ui/common/accessors.h"

#include "base/clock.h"
#include "engine/render/material.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>

namespace zv::ui {
namespace {

TEST(Accessors, OneAxisChangesAndTheOthersStay) {
    ManualClock clock;
    World world(clock);
    Object& parent = world.CreateObject("parent");
    parent.GetTransform().SetLocalPosition({10, 0, 0});
    Object& child = parent.AddChild("child");
    child.GetTransform().SetLocalPosition({1, 2, 3});
    TD td(child.GetTransform());
    td.SetLocalPositionY(5);
    EXPECT_EQ(child.GetTransform().LocalPosition(), glm::vec3(1, 5, 3));
    // The parent stands at x 10 with no turn or scale, so world x 12 becomes local x 2.
    td.SetPositionX(12);  // world space: the parent's offset comes off
    EXPECT_FLOAT_EQ(child.GetTransform().LocalPosition().x, 2.0f);
    // Axes count from 0 to 2, so 3 is refused with an exception.
    EXPECT_THROW(td.ChangeLocalScale(3, 1), std::out_of_range);
    EXPECT_EQ(child.GetTransform().LocalScale(), glm::vec3(1));
}

TEST(Accessors, AChannelWriteKeepsTheOthers) {
    Material material;
    material.color = {1, 0.5f, 0, 1};
    // The accessor is bound to the material itself: SetA shows in material.color without any
    // writing back.
    CD cd = CD::Of(material);
    cd.SetA(0.2f);
    EXPECT_EQ(material.color, (Color{1, 0.5f, 0, 0.2f}));
    EXPECT_FLOAT_EQ(cd.g(), 0.5f);
}

}  // namespace
}  // namespace zv::ui
