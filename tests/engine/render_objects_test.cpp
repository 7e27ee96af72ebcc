/*
 * Checks particle systems and line renderers without a graphics device, by stepping a world and
 * looking at the geometry they produce. Stage supplies the world, a manual clock and a camera, and
 * its Draw method collects one renderable's vertices, indices and batches in a DrawList. Time
 * passes only through the steps that a test makes, so particle counts can be worked out exactly.
 */
#include "base/clock.h"
#include "engine/particles/particle_system.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/mesh.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

struct Stage {
    // The clock is declared before the world because members are built in that order and the world
    // is constructed from it. `camera` points into the world and is valid only as long as the
    // stage.
    ManualClock clock;
    World world{clock};
    Camera* camera = nullptr;
    Stage() {
        camera = &world.CreateObject("Camera").AddComponent<Camera>();
        camera->GetTransform().SetLocalPosition({0, 0, -10});
    }
    DrawList Draw(Renderable& renderable) {
        DrawList list;
        DrawContext context{list, *camera, 100, 100};
        renderable.Draw(context);
        return list;
    }
};

TEST(ParticlesTest, RateBurstsAndLifetimes) {
    Stage stage;
    auto& system = stage.world.CreateObject("fx").AddComponent<ParticleSystem>();
    system.rateOverTime = 10.0f;
    system.bursts = {{0.0f, 5}, {0.5f, 3}};
    system.duration = 1.0f;
    system.startLifetime = {2.0f, 2.0f};
    stage.world.Step(0.0);  // starts: plays on awake
    for (int i = 0; i < 10; ++i) stage.world.Step(0.1);  // one second: a whole cycle
    // 23 in all. Lifetimes are 2 seconds, so nothing emitted in this first second has died yet.
    EXPECT_EQ(system.ParticleCount(), 10u + 5u + 3u + 5u);  // the next cycle's first burst fires at its start
    system.Stop();
    // 2.5 seconds pass after the stop, longer than the 2-second lifetime, so even the youngest
    // particle is gone.
    for (int i = 0; i < 25; ++i) stage.world.Step(0.1);
    EXPECT_EQ(system.ParticleCount(), 0u);
    EXPECT_FALSE(system.IsAlive());
}

TEST(ParticlesTest, LiveParticlesCanBeEditedAndDrawAsQuads) {
    Stage stage;
    auto& system = stage.world.CreateObject("fx").AddComponent<ParticleSystem>();
    system.playOnAwake = false;
    // With no rate and no play on awake, the four emitted particles are the only ones. At speed 1
    // for 0.5 seconds each must reach y = 0.5.
    system.rateOverTime = 0.0f;
    system.shape = EmitShape::Point;
    system.Emit(4);
    for (Particle& p : system.Particles()) p.velocity = {0, 1, 0};
    system.Simulate(0.5f);
    for (const Particle& p : system.Particles()) EXPECT_NEAR(p.position.y, 0.5f, 1e-5f);
    DrawList list = stage.Draw(system);
    // Four particles with four corners each make 16 vertices.
    EXPECT_EQ(list.Vertices().size(), 16u);
    EXPECT_EQ(list.Batches().size(), 1u);
}

TEST(LineRendererTest, StripHasTwoVerticesAPointAndGradient) {
    Stage stage;
    auto& line = stage.world.CreateObject("line").AddComponent<LineRenderer>();
    line.points = {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}};
    line.startColor = Color::Hex("#FF0000");
    line.endColor = Color::Hex("#0000FF");
    DrawList list = stage.Draw(line);
    ASSERT_EQ(list.Vertices().size(), 6u);
    // Three points make two segments, each of two triangles: 2 * 2 * 3 = 12 indices over 6 shared
    // vertices.
    EXPECT_EQ(list.Indices().size(), 12u);
    // The packed colour keeps red in the lowest byte and blue in bits 16 to 23, so the strip
    // starts red and ends blue.
    EXPECT_EQ(list.Vertices().front().color & 0xff, 255u);
    EXPECT_EQ((list.Vertices().back().color >> 16) & 0xff, 255u);
}

}  // namespace
}  // namespace zv
