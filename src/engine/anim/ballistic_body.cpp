/*
 * Moves a body in fixed steps: gravity and drag change the velocity first, and the new velocity
 * then moves the position. Ground contact is resolved after the move, and too weak a bounce sets a
 * resting flag that holds gravity off in later steps. Spin turns the body last.
 */
#include "engine/anim/ballistic_body.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace zv {
namespace {

constexpr float kRestSpeed = 0.05f;  // metres per second: a bounce slower than this settles on the ground
constexpr float kStillSpin = 1e-6f;  // radians per second treated as no spin

}  // namespace

void BallisticBody::FixedUpdate() {
    Integrate(float(GetWorld().Time().fixedDeltaTime));
}

void BallisticBody::Integrate(float dt) {
    if (kinematic || !(dt > 0.0f)) return;
    Transform& transform = GetTransform();
    if (!resting_) velocity += gravity * (gravityScale * dt);
    // The lower bound makes strong drag stop the body instead of reversing it: drag 80 at dt 0.02
    // would give -0.6.
    velocity *= std::max(0.0f, 1.0f - drag * dt);
    angularVelocity *= std::max(0.0f, 1.0f - angularDrag * dt);
    if (planar) {
        velocity.z = 0.0f;
        angularVelocity.x = 0.0f;
        angularVelocity.y = 0.0f;
    }
    glm::vec3 position = transform.Position() + velocity * dt;
    if (ground) {
        const float floor = ground->height + radius;
        if (position.y <= floor) {
            position.y = floor;
            if (velocity.y < 0.0f) {
                velocity.y = -velocity.y * ground->restitution;
                const float keep = 1.0f - ground->friction;
                velocity.x *= keep;
                velocity.z *= keep;
                angularVelocity *= keep;
            }
            // With restitution 0.3, landing at 4 m/s rebounds at 1.2; landing at 0.1 rebounds at
            // 0.03 and settles.
            resting_ = velocity.y < kRestSpeed;
            if (resting_) velocity.y = 0.0f;
        } else {
            // A resting body pushed upward gets here, so gravity acts on it again from the next
            // step.
            resting_ = false;
        }
    }
    transform.SetPosition(position);
    const float spin = glm::length(angularVelocity);
    if (spin > kStillSpin) {
        const glm::quat turn = glm::angleAxis(spin * dt, angularVelocity / spin);
        transform.SetRotation(glm::normalize(turn * transform.Rotation()));
    }
}

}  // namespace zv
