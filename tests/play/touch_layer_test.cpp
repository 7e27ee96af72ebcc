#include "play/judge/fluid_touch.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

FluidTouchExp Halving() {
    return FluidTouchExp([](glm::vec2 p) { return p * 0.5f; });
}

TEST(TouchLayerTest, DownAndUpInOnePumpIsGeneratedAndLeavesState) {
    FluidTouchExp source = Halving();
    source.Process({TouchPhase::Began, 1, 10, 20, 3.0});
    source.Process({TouchPhase::Moved, 1, 12, 20, 3.1});
    source.Process({TouchPhase::Ended, 1, 40, 40, 3.2});
    EXPECT_TRUE(source.state.empty());
    ASSERT_EQ(source.possible.count(1), 1u);
    const auto& touch = *source.possible.at(1);
    EXPECT_FALSE(touch.touch.onGoing);
    EXPECT_EQ(touch.startTime, 3.0);
    EXPECT_EQ(touch.lastEventTime, 3.2);
    // The move updated the position; the end did not.
    EXPECT_EQ(touch.userData.normalizedPosition, glm::vec2(6, 10));
}

TEST(TouchLayerTest, AnEndWithoutTrackedFingerDoesNotSwallowTheNextTouch) {
    FluidTouchExp source = Halving();
    // A finger-up whose finger-down was lost.
    source.Process({TouchPhase::Ended, 5, 10, 10, 1.0});
    EXPECT_EQ(source.possible.count(5), 1u);  // still announced
    EXPECT_TRUE(source.state.empty());
    // The next finger with that id is a new touch with its own start, not a move of the old one.
    source.Process({TouchPhase::Began, 5, 30, 30, 2.0});
    ASSERT_EQ(source.state.count(5), 1u);
    EXPECT_EQ(source.state.at(5)->startTime, 2.0);
    EXPECT_TRUE(source.possible.at(5)->touch.onGoing);
}

TEST(TouchLayerTest, FingersAreTrackedApartAndAReusedIdReplacesTheOldEntry) {
    FluidTouchExp source = Halving();
    source.Process({TouchPhase::Began, 1, 0, 0, 1.0});
    source.Process({TouchPhase::Began, 2, 8, 8, 1.0});
    EXPECT_EQ(source.state.size(), 2u);
    source.Process({TouchPhase::Ended, 1, 0, 0, 1.5});
    const auto old = source.possible.at(1);
    source.Process({TouchPhase::Began, 1, 4, 4, 2.0});
    EXPECT_NE(source.possible.at(1), old);
    EXPECT_EQ(source.possible.at(1)->startTime, 2.0);
}

}  // namespace
}  // namespace zv
