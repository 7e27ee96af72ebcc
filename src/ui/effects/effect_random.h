// The random draws of the effects: uniform values in [0, 1], ranges and points inside the unit circle. Each
// component keeps its own, so that a test can seed it.
#pragma once

#include <glm/vec2.hpp>

#include <cmath>
#include <cstdint>
#include <random>

namespace zv::ui {

class EffectRandom {
public:
    explicit EffectRandom(uint32_t seed = 0x5EEDu) : engine_(seed) {}
    void Seed(uint32_t seed) { engine_.seed(seed); }

    // Uniform in [0, 1], both ends included.
    float Value() { return float(engine_() - engine_.min()) / float(engine_.max() - engine_.min()); }
    float Range(float a, float b) { return a + (b - a) * Value(); }
    int Index(int count) { return count <= 1 ? 0 : std::min(int(Value() * float(count)), count - 1); }
    // Uniform over the disc of radius 1.
    glm::vec2 InsideUnitCircle() {
        const float radius = std::sqrt(Value());
        const float angle = Value() * 6.2831853f;
        return {radius * std::cos(angle), radius * std::sin(angle)};
    }

private:
    std::minstd_rand engine_;
};

}  // namespace zv::ui
