// Position, rotation and scale of an object relative to its parent, with the world matrix cached until a change.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace zv {

class Object;

class Transform {
public:
    explicit Transform(Object& owner) : owner_(&owner) {}

    [[nodiscard]] const glm::vec3& LocalPosition() const { return position_; }
    [[nodiscard]] const glm::quat& LocalRotation() const { return rotation_; }
    [[nodiscard]] const glm::vec3& LocalScale() const { return scale_; }
    void SetLocalPosition(const glm::vec3& position);
    void SetLocalRotation(const glm::quat& rotation);
    void SetLocalScale(const glm::vec3& scale);
    void SetLocalEuler(const glm::vec3& degrees);
    [[nodiscard]] glm::vec3 LocalEuler() const;

    [[nodiscard]] const glm::mat4& LocalToWorld() const;
    [[nodiscard]] glm::mat4 WorldToLocal() const;
    [[nodiscard]] glm::vec3 Position() const;
    [[nodiscard]] glm::quat Rotation() const;
    void SetPosition(const glm::vec3& world);
    void SetRotation(const glm::quat& world);
    [[nodiscard]] glm::vec3 Forward() const;
    [[nodiscard]] glm::vec3 Up() const;
    [[nodiscard]] glm::vec3 Right() const;

    // Marks this and every descendant's cached matrix stale.
    void Invalidate();

private:
    Object* owner_;
    glm::vec3 position_{0.0f};
    glm::quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale_{1.0f};
    mutable glm::mat4 world_{1.0f};
    mutable bool dirty_ = true;
};

}  // namespace zv
