/*
 * Holds a local position, rotation and scale and derives the world matrix on demand. Setters mark
 * the matrix stale through Invalidate, which spreads to the children, and LocalToWorld rebuilds it
 * from the parent's matrix when next asked. World setters convert into the parent's space and then
 * use the local setters.
 */
#include "engine/scene/transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/object.h"

namespace zv {

void Transform::SetLocalPosition(const glm::vec3& position) {
    position_ = position;
    Invalidate();
}
void Transform::SetLocalRotation(const glm::quat& rotation) {
    rotation_ = rotation;
    Invalidate();
}
void Transform::SetLocalScale(const glm::vec3& scale) {
    scale_ = scale;
    Invalidate();
}
void Transform::SetLocalEuler(const glm::vec3& degrees) {
    SetLocalRotation(glm::quat(glm::radians(degrees)));
}
// The angles can differ from those passed to SetLocalEuler while describing the same rotation.
glm::vec3 Transform::LocalEuler() const {
    return glm::degrees(glm::eulerAngles(rotation_));
}

void Transform::Invalidate() {
    // This holds because LocalToWorld refreshes the parent before it clears its own flag.
    if (dirty_) return;  // descendants of a stale matrix are stale already
    dirty_ = true;
    for (const auto& child : owner_->Children()) child->GetTransform().Invalidate();
}

const glm::mat4& Transform::LocalToWorld() const {
    if (dirty_) {
        // Points are scaled first, then rotated, then moved: with scale 2 and position (1, 0, 0),
        // the point (1, 0, 0) lands on (3, 0, 0).
        glm::mat4 local = glm::translate(glm::mat4(1.0f), position_) * glm::mat4_cast(rotation_);
        local = glm::scale(local, scale_);
        const Object* parent = owner_->Parent();
        world_ = parent ? parent->GetTransform().LocalToWorld() * local : local;
        dirty_ = false;
    }
    return world_;
}

glm::mat4 Transform::WorldToLocal() const {
    return glm::inverse(LocalToWorld());
}
glm::vec3 Transform::Position() const {
    return glm::vec3(LocalToWorld()[3]);
}

// Multiplies the rotations up the chain instead of reading the matrix, which also contains scale.
glm::quat Transform::Rotation() const {
    const Object* parent = owner_->Parent();
    return parent ? parent->GetTransform().Rotation() * rotation_ : rotation_;
}

void Transform::SetPosition(const glm::vec3& world) {
    const Object* parent = owner_->Parent();
    // Under an unrotated parent at (10, 0, 0) with scale 2, the world position (14, 0, 0) becomes
    // the local (2, 0, 0).
    SetLocalPosition(parent ? glm::vec3(parent->GetTransform().WorldToLocal() * glm::vec4(world, 1.0f)) : world);
}

void Transform::SetRotation(const glm::quat& world) {
    const Object* parent = owner_->Parent();
    SetLocalRotation(parent ? glm::inverse(parent->GetTransform().Rotation()) * world : world);
}

glm::vec3 Transform::Forward() const {
    return Rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
}
glm::vec3 Transform::Up() const {
    return Rotation() * glm::vec3(0.0f, 1.0f, 0.0f);
}
glm::vec3 Transform::Right() const {
    return Rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
}

}  // namespace zv
