#include "play/views/dot_graph.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(DotGraph, BurstsOfThreeThenAPauseAndFlushStopsThem) {
    DotGraphManager manager;
    manager.randomFactor = [] { return 0.5f; };
    const float frame = 0.01f;
    std::vector<float> shots;
    size_t seen = 0;
    float t = 0.0f;
    for (int i = 0; i < 400; ++i) {
        t += frame;
        manager.Step(frame);
        if (manager.Dots().size() > seen) shots.push_back(t);
        seen = manager.Dots().size();
    }
    ASSERT_GE(shots.size(), 4u);
    EXPECT_NEAR(shots[0], 0.51f, 0.011f);  // the first pause ends at once, then half a second
    EXPECT_NEAR(shots[1] - shots[0], 0.25f, 0.011f);
    EXPECT_NEAR(shots[2] - shots[1], 0.25f, 0.011f);
    EXPECT_GT(shots[3] - shots[2], 1.3f);  // the pause between bursts
    manager.Flush();
    EXPECT_TRUE(manager.Dots().empty());
    for (int i = 0; i < 300; ++i) manager.Step(frame);
    EXPECT_TRUE(manager.Dots().empty());
    manager.Shoot(0.11f, 0.43f);  // on demand still works
    EXPECT_EQ(manager.Dots().size(), 1u);
    EXPECT_NEAR(manager.Dots()[0].Zoom(), 10.0f, 1e-5f);
    manager.Step(2.0f);  // past its life in one frame: gone in that frame
    EXPECT_TRUE(manager.Dots().empty());
}

}  // namespace
}  // namespace zv
