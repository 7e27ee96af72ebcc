/*
 * Drops, bounces, spins and throws ballistic bodies in a world moved by a manual clock, and checks
 * their positions and velocities against simple mechanics. Body places a piece and Run moves the
 * clock and the world together in short frames, while the bodies advance in the world's fixed
 * steps. The last two tests aim a body at a breakable surface and watch whether the surface breaks
 * and what its child pieces receive.
 */
#include "base/clock.h"
#include "engine/anim/ballistic_body.h"
#include "engine/anim/breakable_surface.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <numbers>
#include <vector>

namespace zv {
namespace {

constexpr double kStep = 0.02;  // the world's fixed step

class BallisticTest : public ::testing::Test {
protected:
    BallisticTest() : world_(clock_) {}
    void Run(double seconds, double frame = 0.01) {
        // The small margin absorbs the rounding of repeated addition, which could otherwise let
        // one frame too many through. The default frame is half a fixed step, so a step comes due
        // on every second frame.
        for (double t = 0.0; t < seconds - 1e-9; t += frame) {
            clock_.Advance(frame);
            world_.Step(frame);
        }
    }
    BallisticBody& Body(const glm::vec3& at) {
        Object& object = world_.CreateObject("piece");
        object.GetTransform().SetPosition(at);
        return object.AddComponent<BallisticBody>();
    }
    ManualClock clock_;
    World world_;
};

TEST_F(BallisticTest, FallsUnderGravityInFixedSteps) {
    BallisticBody& body = Body({0, 100, 0});
    body.velocity = {2, 0, 0};
    Run(0.01);  // the start frame: no fixed step has come yet
    Run(1.0);
    // Velocity first, then position, in 50 steps: y falls by g dt^2 n(n+1)/2.
    const double n = 1.0 / kStep;
    // With n = 50 this is 9.81 * 0.0004 * 1275, about 5.0.
    const double fall = 9.81 * kStep * kStep * n * (n + 1.0) / 2.0;
    const glm::vec3 at = body.GetTransform().Position();
    EXPECT_NEAR(at.y, 100.0 - fall, 0.1);
    EXPECT_NEAR(at.x, 2.0, 0.05);
    // One step changes the speed by 9.81 * 0.02, about 0.2, so this tolerance allows for one step
    // more or less.
    EXPECT_NEAR(body.velocity.y, -9.81, 0.25);
}

TEST_F(BallisticTest, StandsStillWhileTimeIsStopped) {
    BallisticBody& body = Body({0, 5, 0});
    world_.MutableTime().timeScale = 0.0f;
    Run(1.0);
    EXPECT_EQ(body.GetTransform().Position(), glm::vec3(0, 5, 0));
}

TEST_F(BallisticTest, BouncesLowerEachTimeAndSettlesOnTheGround) {
    BallisticBody& body = Body({0, 3, 0});
    body.radius = 0.5f;
    body.ground = GroundPlane{.height = 0.0f, .restitution = 0.5f, .friction = 0.2f};
    std::vector<float> peaks;
    float lowest = 10.0f;
    float previous = 3.0f;
    // Starts false so that the release height of 3 is not taken for a peak.
    bool rising = false;
    for (int i = 0; i < 600; ++i) {
        Run(0.02, 0.02);
        const float y = body.GetTransform().Position().y;
        lowest = std::min(lowest, y);
        // A peak is the height just before the first drop after a rise, which previous still
        // holds.
        if (rising && y < previous) peaks.push_back(previous);
        rising = y > previous;
        previous = y;
    }
    // The position is that of the centre, so touching the ground means y = radius. A step that
    // would sink the body has to be corrected before the position can be read.
    EXPECT_GE(lowest, 0.5f);
    ASSERT_GE(peaks.size(), 2u);
    EXPECT_LT(peaks[1], peaks[0]);
    EXPECT_LT(peaks[0], 3.0f);
    EXPECT_TRUE(body.Resting());
    EXPECT_FLOAT_EQ(body.GetTransform().Position().y, 0.5f);
}

TEST_F(BallisticTest, SpinsAboutItsAngularVelocityAndPlanarBodiesStayInTheirPlane) {
    BallisticBody& body = Body({0, 0, 0});
    body.gravityScale = 0.0f;
    body.angularDrag = 0.0f;
    // A quarter turn per second about z, so after 1 s the body's x axis points along y. Drag is
    // off, as it would leave the turn short.
    body.angularVelocity = {0, 0, std::numbers::pi_v<float> / 2.0f};
    body.planar = true;
    body.velocity = {1, 0, 3};
    // Planar movement has to discard this spin about x as well as the velocity of 3 along z;
    // either would show in the checks below.
    body.angularVelocity.x = 5.0f;
    Run(0.01);
    Run(1.0);
    const glm::vec3 right = body.GetTransform().Rotation() * glm::vec3(1, 0, 0);
    EXPECT_NEAR(right.x, 0.0f, 1e-3f);
    EXPECT_NEAR(right.y, 1.0f, 1e-3f);
    EXPECT_EQ(body.GetTransform().Position().z, 0.0f);
}

TEST_F(BallisticTest, AProjectileShattersTheWallTheSameWayEveryTime) {
    auto shatter = [this](uint32_t seed) {
        Object& wall = world_.CreateObject("blackWall");
        auto& surface = wall.AddComponent<BreakableSurface>();
        surface.halfExtents = {2, 2};
        surface.seed = seed;
        for (int i = 0; i < 4; ++i) {
            Object& piece = wall.AddChild("shard");
            // The low bit of i picks the side in x and the next bit the side in y, which puts the
            // four pieces in the four quadrants. The checks below decode i in the same way.
            piece.GetTransform().SetLocalPosition({i % 2 ? 1.0f : -1.0f, i / 2 ? 1.0f : -1.0f, 0.0f});
        }
        BallisticBody& projectile = Body({0.2f, 0.1f, 20.0f});
        projectile.gravityScale = 0.0f;
        projectile.velocity = {0, 0, -9};
        projectile.radius = 0.1f;
        surface.AddHitter(projectile);
        int breaks = 0;
        glm::vec3 where{0.0f};
        std::vector<glm::vec3> launched;  // the velocities the pieces were given
        Connection heard = surface.broke.Connect([&](const glm::vec3& p) {
            ++breaks;
            where = p;
            // Read while the signal is being sent, so the pieces must have their bodies and
            // velocities by then, and gravity has not yet altered them.
            for (size_t i = 0; i < wall.ChildCount(); ++i) {
                launched.push_back(wall.Child(i)->GetComponent<BallisticBody>()->velocity);
            }
        });
        // At 9 units per second the 20 units take about 2.2 s: still 2 short after 2 s, through
        // the wall by 3 s.
        Run(2.0);
        EXPECT_FALSE(surface.Broken());
        Run(1.0);
        EXPECT_TRUE(surface.Broken());
        EXPECT_EQ(breaks, 1);
        EXPECT_NEAR(where.z, 0.0f, 0.2f);
        Run(0.5);
        for (size_t i = 0; i < wall.ChildCount(); ++i) {
            const glm::vec3 at = wall.Child(i)->GetTransform().Position();
            // Outwards from the impact, on along the hit, and falling.
            EXPECT_GT((at.x - 0.2f) * (i % 2 ? 1.0f : -1.0f), 1.0f) << i;
            EXPECT_LT(at.z, 0.0f);
            // Uses the launch velocity because gravity soon pulls the upper pieces down, whatever
            // direction they started in.
            EXPECT_GT(launched.at(i).y * (i / 2 ? 1.0f : -1.0f), 0.0f) << i;
        }
        // Removes both, so the next run meets neither old pieces nor an old projectile.
        world_.Destroy(wall);
        world_.Destroy(projectile.GetObject());
        return launched;
    };
    const auto first = shatter(7);
    const auto again = shatter(7);
    const auto other = shatter(8);
    // Exact equality, although the second run starts later on the world's clock: the velocities
    // may depend on the seed and the hit, but not on the time.
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
}

TEST_F(BallisticTest, ABodyThatMissesLeavesTheWallWhole) {
    Object& wall = world_.CreateObject("wall");
    auto& surface = wall.AddComponent<BreakableSurface>();
    wall.AddChild("shard");
    BallisticBody& stray = Body({5.0f, 0.0f, 2.0f});
    stray.gravityScale = 0.0f;
    // Crosses the wall's plane after 0.5 s, but at x = 5, outside the surface's default extents.
    stray.velocity = {0, 0, -4};
    surface.AddHitter(stray);
    Run(2.0);
    EXPECT_FALSE(surface.Broken());
    // Pieces get their bodies when the wall breaks, so an unbroken wall's piece has none.
    EXPECT_EQ(wall.Child(0)->GetComponent<BallisticBody>(), nullptr);
}

}  // namespace
}  // namespace zv
