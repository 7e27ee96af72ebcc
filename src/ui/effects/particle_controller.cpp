/*
 * Steers a particle system through two routines, one for speed and one for fading out, each held
 * in its own handle so that a new request replaces the running one. Speeds are multipliers of
 * initialSpeed, which OnCreated reads from the system. Each speed step sets the start speed for
 * new particles and rewrites the velocity of the live ones.
 */
#include "ui/effects/particle_controller.h"

#include "engine/scene/object.h"
#include "engine/scene/world.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace zv::ui {

void ParticleController::OnCreated() {
    auto* system = GetObject().GetComponent<ParticleSystem>();
    if (!system) return;
    // Stays unset when the object has no particle system, which is why the other methods check
    // System() before using it.
    system_ = system;
    initialSpeed = system->startSpeed.min;  // the configured constant speed
    // Nothing shows before Play: the systems neither start by themselves nor keep what they had.
    for (ParticleSystem* each : GetObject().GetComponentsInChildren<ParticleSystem>(true)) each->playOnAwake = false;
    StopWithChildren(true);
}

void ParticleController::StopWithChildren(bool clear) {
    for (ParticleSystem* each : GetObject().GetComponentsInChildren<ParticleSystem>(true)) each->Stop(clear);
}

void ParticleController::SetStartSpeed(float speed) {
    if (ParticleSystem* system = System()) system->startSpeed = {speed, speed};
}

void ParticleController::Play() {
    ParticleSystem* system = System();
    if (system && !system->IsPlaying()) system->Play();
}

void ParticleController::ChangeSpeed(float targetSpeed, float transitionTime) {
    speedChange_.Stop();
    speedChange_ = StartRoutine(ChangeSpeedRoutine(targetSpeed, transitionTime));
}

Routine ParticleController::ChangeSpeedRoutine(float targetSpeed, float transitionTime) {
    // Starts from the multiplier in force, so a change that interrupts another continues smoothly.
    // From 1 to 2 over one second, 0.25 s gives 1.25, and an initialSpeed of 4 becomes 5.
    const float start = currentSpeedMultiplier;
    float elapsed = 0.0f;
    while (elapsed < transitionTime) {
        const float m = start + (targetSpeed - start) * std::clamp(elapsed / transitionTime, 0.0f, 1.0f);
        currentSpeedMultiplier = m;
        SetStartSpeed(m * initialSpeed);
        UpdateAllParticlesSpeed();
        elapsed += float(GetWorld().Time().deltaTime);
        co_await NextFrame{};
    }
    // Lands on the exact target after the last partial step. A transition time of zero or less
    // skips the loop and its division and comes straight here.
    currentSpeedMultiplier = targetSpeed;
    SetStartSpeed(targetSpeed * initialSpeed);
    UpdateAllParticlesSpeed();
}

void ParticleController::UpdateAllParticlesSpeed() {
    ParticleSystem* system = System();
    if (!system) return;
    const auto capacity = size_t(std::max(system->maxParticles, 0));
    if (particles.size() < capacity) particles.assign(capacity, Particle{});
    std::vector<Particle>& live = system->Particles();
    const size_t n = std::min(live.size(), particles.size());
    std::copy_n(live.begin(), n, particles.begin());
    const float speed = initialSpeed * currentSpeedMultiplier;
    for (size_t i = 0; i < n; ++i) {
        const glm::vec3 v = particles[i].velocity;
        const float length = glm::length(v);
        // A particle at rest has no direction, so it stays at rest instead of being divided by
        // zero. Otherwise only the length changes: (3, 4, 0) at speed 10 becomes (6, 8, 0).
        const glm::vec3 direction = length > 0.00001f ? v / length : glm::vec3(0.0f);
        particles[i].velocity = direction * speed;
    }
    std::copy_n(particles.begin(), n, live.begin());
}

void ParticleController::StopAndFadeOut(float fadeTime) {
    fade_.Stop();
    fade_ = StartRoutine(FadeOutAndStopRoutine(fadeTime));
}

Routine ParticleController::FadeOutAndStopRoutine(float fadeTime) {
    StopWithChildren(false);
    ParticleSystem* system = System();
    if (!system) co_return;
    const float a0 = system->startColorA.a;
    const float b0 = system->startColorB.a;
    float elapsed = 0.0f;
    while (elapsed < fadeTime) {
        const float left = 1.0f - std::clamp(elapsed / fadeTime, 0.0f, 1.0f);
        // Looked up again in each pass because the system may have been destroyed while the
        // routine waited for the next frame.
        if ((system = System()) == nullptr) co_return;
        system->startColorA.a = a0 * left;
        system->startColorB.a = b0 * left;
        elapsed += float(GetWorld().Time().deltaTime);
        co_await NextFrame{};
    }
    while (true) {
        if ((system = System()) == nullptr) co_return;
        // Only this object's own system is counted; once it is empty, the children are cleared
        // along with it.
        if (system->ParticleCount() == 0) {
            StopWithChildren(true);
            co_return;
        }
        co_await NextFrame{};
    }
}

}  // namespace zv::ui
