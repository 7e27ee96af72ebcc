// Particle systems: emitted by rate, by bursts or one at a time, moved and faded over their lives, drawn as
// camera-facing quads (optionally animated over a sheet of frames). Live particles can be read and edited.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <optional>
#include <random>
#include <vector>

#include "engine/anim/curve.h"
#include "engine/anim/gradient.h"
#include "engine/render/color.h"
#include "engine/render/draw_list.h"
#include "engine/render/renderable.h"
#include "engine/render/sprite.h"

namespace zv {

struct Particle {
    glm::vec3 position{0.0f};  // in the system's space (see simulateInWorld)
    glm::vec3 velocity{0.0f};
    float rotation = 0.0f;  // degrees about the view axis
    float angularVelocity = 0.0f;
    float startSize = 1.0f;
    Color startColor = kWhite;
    float lifetime = 1.0f;
    float age = 0.0f;
    uint32_t seed = 0;
};

// A value picked between two bounds for each new particle.
struct Range {
    float min = 1.0f;
    float max = 1.0f;
};

enum class EmitShape : uint8_t { Point, Sphere, Cone, Box, Circle };

struct Burst {
    float time = 0.0f;  // seconds into the cycle
    int count = 10;
};

class ParticleSystem : public ComponentOf<ParticleSystem, Renderable> {
public:
    // Main
    float duration = 5.0f;
    bool looping = true;
    bool playOnAwake = true;
    Range startLifetime{1.0f, 1.0f};
    Range startSpeed{1.0f, 1.0f};
    Range startSize{0.2f, 0.2f};
    Range startRotation{0.0f, 0.0f};
    Range angularVelocity{0.0f, 0.0f};
    Color startColorA = kWhite;
    Color startColorB = kWhite;  // each particle picks between A and B
    float gravity = 0.0f;        // units per second squared, along -y
    float drag = 0.0f;           // velocity lost per second, as a fraction
    float simulationSpeed = 1.0f;
    bool useUnscaledTime = false;
    bool simulateInWorld = false;  // particles stay where they were born when the system moves
    int maxParticles = 1000;
    // Emission
    float rateOverTime = 10.0f;
    std::vector<Burst> bursts;
    // Shape
    EmitShape shape = EmitShape::Cone;
    float radius = 0.5f;
    float angle = 25.0f;  // cone half-angle, degrees
    glm::vec3 boxSize{1.0f};
    // Over lifetime (time 0..1 of each particle's life)
    std::optional<Gradient> colorOverLifetime;
    std::optional<Curve> sizeOverLifetime;
    // Rendering
    std::shared_ptr<const Sprite> sprite;
    Blend blend = Blend::Additive;
    int sheetColumns = 1;  // frames of a texture sheet, played over each life
    int sheetRows = 1;
    float sheetCycles = 1.0f;

    void Play();
    void Stop(bool clear = false);
    void Pause() { paused_ = true; }
    void Clear() { particles_.clear(); }
    // Emits `count` particles now, whatever the rate.
    void Emit(int count);
    void Simulate(float seconds);  // advances by hand (also while paused)
    [[nodiscard]] bool IsPlaying() const { return playing_ && !paused_; }
    [[nodiscard]] bool IsAlive() const { return playing_ || !particles_.empty(); }
    [[nodiscard]] size_t ParticleCount() const { return particles_.size(); }
    // Seconds into the current cycle.
    [[nodiscard]] float Time() const { return time_; }
    // Live particles, to read or change in place.
    [[nodiscard]] std::vector<Particle>& Particles() { return particles_; }
    void SetSeed(uint32_t seed) { random_.seed(seed); }

    void Draw(DrawContext& context) override;

protected:
    void Start() override;
    void Update() override;

private:
    void Step(float dt);
    void Spawn(int count);
    float Pick(const Range& range);

    std::vector<Particle> particles_;
    std::vector<Vertex> vertices_;
    std::vector<uint32_t> indices_;
    std::minstd_rand random_{12345};
    float time_ = 0.0f;
    float emitDebt_ = 0.0f;
    size_t nextBurst_ = 0;
    bool playing_ = false;
    bool paused_ = false;
};

}  // namespace zv
