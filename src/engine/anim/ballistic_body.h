// Ballistic bodies: pieces that fly under gravity with a velocity and a spin, and bounce on a flat ground,
// integrated in fixed steps. Enough for debris and projectiles; there are no collisions between bodies.
#pragma once

#include <glm/vec3.hpp>
#include <optional>

#include "engine/scene/component.h"

namespace zv {

// The plane y = height in world space.
struct GroundPlane {
    float height = 0.0f;
    float restitution = 0.3f;  // the part of the falling speed kept in a bounce
    float friction = 0.4f;     // the part of the sliding speed and spin lost in a bounce
};

class BallisticBody : public ComponentOf<BallisticBody> {
public:
    glm::vec3 velocity{0.0f};         // metres per second, world space
    glm::vec3 angularVelocity{0.0f};  // radians per second about world axes
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    float gravityScale = 1.0f;
    float drag = 0.0f;          // the part of the speed lost per second
    float angularDrag = 0.05f;  // the part of the spin lost per second
    float radius = 0.5f;        // how far above the ground its centre rests
    std::optional<GroundPlane> ground;
    bool planar = false;     // 2D: stays in its z plane and turns about z only
    bool kinematic = false;  // moved by code alone

    // Adds to the velocity at once (a push that knows no mass).
    void Push(const glm::vec3& deltaVelocity) { velocity += deltaVelocity; }
    [[nodiscard]] bool Resting() const { return resting_; }

    // One step of `dt` seconds; FixedUpdate calls it with the world's fixed step.
    void Integrate(float dt);

    [[nodiscard]] const char* TypeName() const override { return "BallisticBody"; }

protected:
    void FixedUpdate() override;

private:
    bool resting_ = false;
};

}  // namespace zv
