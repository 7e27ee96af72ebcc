// The particle controller: smooth speed changes that reach the particles in flight, and the fade that ends in a
// cleared system.
#include "engine/particles/particle_system.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets_fixture.h"
#include "ui/effects/particle_controller.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace zv {
namespace {

using testing_support::WidgetWorld;

struct Dust {
    WidgetWorld w;
    ParticleSystem* system = nullptr;
    ui::ParticleController* controller = nullptr;
    // A rate of zero leaves Emit as the only source of particles, so tests control the count
    // unless they set a rate themselves. Both ends of the start speed are 4, which gives every
    // particle the same speed.
    Dust() {
        Object& object = w.GetWorld().CreateObject("Dust");
        system = &object.AddComponent<ParticleSystem>();
        system->startSpeed = {4.0f, 4.0f};
        system->rateOverTime = 0.0f;
        system->shape = EmitShape::Sphere;
        system->maxParticles = 50;
        controller = &object.AddComponent<ui::ParticleController>();
    }
    // Compares lengths, because a sphere sends particles in different directions. With no
    // particles alive it checks nothing.
    void Expect(float speed) {
        for (const Particle& p : system->Particles()) EXPECT_NEAR(glm::length(p.velocity), speed, 1e-3f);
    }
};

TEST(EffectsParticlesTest, NothingShowsBeforePlayAndPlayOnAPlayingSystemChangesNothing) {
    Dust d;
    d.w.Frames(3);
    EXPECT_FALSE(d.system->IsPlaying());
    EXPECT_EQ(d.controller->initialSpeed, 4.0f);
    d.controller->Play();
    d.system->Emit(5);
    // Had the second start restarted the system, the five particles emitted just before would be
    // gone.
    d.controller->SetPlay();
    EXPECT_TRUE(d.system->IsPlaying());
    EXPECT_EQ(d.system->ParticleCount(), 5u);
}

TEST(EffectsParticlesTest, ASpeedChangeMovesEveryLiveParticleAndASecondOneStartsWhereTheFirstStands) {
    Dust d;
    d.controller->Play();
    d.w.Frame();
    d.system->Emit(20);
    d.system->Particles()[0].velocity = {0, 0, 0};  // at rest: stays at rest
    // Goes from 1 to 2 within one second. Thirty frames are half of that, so the multiplier stands
    // near 1.5 and particles that began at 4 move at about 6.
    d.controller->ChangeSpeed(2.0f, 1.0f);
    for (int i = 0; i < 30; ++i) d.w.Frame();
    EXPECT_NEAR(d.controller->currentSpeedMultiplier, 1.5f, 0.02f);
    const float now = d.controller->currentSpeedMultiplier;
    EXPECT_EQ(d.system->Particles()[0].velocity, glm::vec3(0.0f));
    for (size_t i = 1; i < d.system->Particles().size(); ++i) {
        EXPECT_NEAR(glm::length(d.system->Particles()[i].velocity), 4.0f * now, 0.1f);
    }
    d.controller->SetSpeed(1.0f, 1.0f);  // from about 1.5, not from 1
    d.w.Frame();
    d.w.Frame();
    EXPECT_GT(d.controller->currentSpeedMultiplier, 1.4f);
    // Together with the two frames before, this outlasts the one second change, so the multiplier
    // and the start speed are back at exactly 1 and 4.
    for (int i = 0; i < 80; ++i) d.w.Frame();
    EXPECT_FLOAT_EQ(d.controller->currentSpeedMultiplier, 1.0f);
    EXPECT_FLOAT_EQ(d.system->startSpeed.min, 4.0f);
    // With a duration of zero the change is complete when the call returns; no frame runs before
    // the checks.
    d.controller->ChangeSpeed(0.0f, 0.0f);
    EXPECT_FLOAT_EQ(d.controller->currentSpeedMultiplier, 0.0f);
    d.Expect(0.0f);
    // A larger system gets a larger buffer on the next update.
    d.system->maxParticles = 120;
    // The buffer follows maxParticles, here from 50 to 120, and not the number of particles alive.
    d.controller->UpdateAllParticlesSpeed();
    EXPECT_EQ(d.controller->particles.size(), 120u);
}

TEST(EffectsParticlesTest, AFadeStopsEmittingFadesNewParticlesAndClearsOnceTheLastHasDied) {
    Dust d;
    d.system->startLifetime = {0.5f, 0.5f};
    d.system->rateOverTime = 30.0f;
    d.controller->Play();
    d.w.Frames(10);
    ASSERT_GT(d.system->ParticleCount(), 0u);
    // Emission stops at once while the alpha runs down over half a second: 15 frames are a quarter
    // of a second, so it stands near 0.5. The 60 frames after that outlast both the fade and the
    // 0.5 second lifetime.
    d.controller->StopAndFadeOut(0.5f);
    EXPECT_FALSE(d.system->IsPlaying());
    d.w.Frames(15);
    EXPECT_NEAR(d.system->startColorA.a, 0.5f, 0.05f);
    d.w.Frames(60);
    EXPECT_EQ(d.system->ParticleCount(), 0u);
    EXPECT_FALSE(d.system->IsAlive());
    EXPECT_LT(d.system->startColorA.a, 0.05f);  // not restored: the show sets it again when it wants
    // With no fade time only the last particles' deaths are waited for.
    d.system->startColorA.a = 1.0f;
    d.controller->Play();
    d.w.Frames(5);
    // The alpha is left at 1, and the 40 frames cover the half second that the youngest particle
    // still has to live.
    d.controller->StopAndFadeOut(0.0f);
    EXPECT_FLOAT_EQ(d.system->startColorA.a, 1.0f);
    d.w.Frames(40);
    EXPECT_EQ(d.system->ParticleCount(), 0u);
}

}  // namespace
}  // namespace zv
