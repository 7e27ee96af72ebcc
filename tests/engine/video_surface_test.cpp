#include "base/clock.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/video/video_player.h"
#include "engine/video/video_surface.h"

#include <gtest/gtest.h>

#include <malloc.h>

namespace zv {
namespace {

// Bytes the C heap holds in use; every operator new of this program ends in malloc.
long HeapInUse() {
    return static_cast<long>(mallinfo2().uordblks);
}

// A player's clock goes with its surface: a scene that makes and drops video surfaces all day holds no more heap
// for them at the end than after the first few.
TEST(VideoSurfaceTest, ASurfaceLeavesNothingBehindOnceDestroyed) {
    if (HeapInUse() == 0) GTEST_SKIP() << "this heap does not report its use";
    ManualClock clock;
    World world(clock);
    auto cycle = [&world] {
        Object& object = world.CreateObject("video");
        auto& surface = object.AddComponent<VideoSurface>();
        EXPECT_EQ(surface.Player().State(), video::VideoState::Empty);
        world.Destroy(object);
        world.Step(1.0 / 60.0);
    };
    for (int i = 0; i < 64; ++i) cycle();  // the world's own tables grow to their working size
    const long before = HeapInUse();
    constexpr int kCycles = 4000;
    for (int i = 0; i < kCycles; ++i) cycle();
    // Anything kept per surface, however small, comes to at least 16 bytes a cycle.
    EXPECT_LT(HeapInUse() - before, kCycles * 4L);
}

}  // namespace
}  // namespace zv
