// Wraps one particle system so that a show can start it, change the speed of its particles smoothly (those in
// flight too) and stop it by fading new particles out and clearing it once the last one has died.
#pragma once

#include "engine/particles/particle_system.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <vector>

namespace zv::ui {

class ParticleController : public ComponentOf<ParticleController> {
public:
    std::vector<Particle> particles;  // the work buffer, as long as the system's maximum count
    float initialSpeed = 0.0f;
    float currentSpeedMultiplier = 1.0f;

    void Play();
    void SetPlay() { Play(); }
    void ChangeSpeed(float targetSpeed, float transitionTime);
    void SetSpeed(float targetSpeed, float time) { ChangeSpeed(targetSpeed, time); }
    void StopAndFadeOut(float fadeTime);
    // Every live particle moves at the current speed in its own direction.
    void UpdateAllParticlesSpeed();

    Routine ChangeSpeedRoutine(float targetSpeed, float transitionTime);
    Routine FadeOutAndStopRoutine(float fadeTime);

    [[nodiscard]] ParticleSystem* System() const { return system_.TryGet(); }

protected:
    void OnCreated() override;

private:
    void StopWithChildren(bool clear);
    void SetStartSpeed(float speed);
    Ref<ParticleSystem> system_;
    RoutineHandle speedChange_;
    RoutineHandle fade_;
};

}  // namespace zv::ui
