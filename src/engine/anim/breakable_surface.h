// A surface that shatters: its children are the pieces. When a watched body passes through its plane inside its
// extents, or when Break is called, every piece gets a ballistic body and flies off from the point of impact,
// the same way every time for the same seed.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <vector>

#include "base/signal.h"
#include "engine/anim/ballistic_body.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace zv {

class BreakableSurface : public ComponentOf<BreakableSurface> {
public:
    BreakableSurface() = default;
    // A copy is whole again and watches no hitter.
    BreakableSurface(const BreakableSurface& other)
        : ComponentOf<BreakableSurface>(other),
          halfExtents(other.halfExtents),
          pushSpeed(other.pushSpeed),
          falloff(other.falloff),
          carry(other.carry),
          spin(other.spin),
          seed(other.seed),
          ground(other.ground) {}

    glm::vec2 halfExtents{1.0f, 1.0f};  // of the surface in its local x-y plane
    float pushSpeed = 4.0f;             // metres per second given to a piece at the point of impact
    float falloff = 1.0f;               // metres from the impact at which the push has halved
    float carry = 0.3f;                 // the part of the hitter's velocity the pieces take on
    float spin = 6.0f;                  // radians per second, the most a piece turns
    uint32_t seed = 1337;
    std::optional<GroundPlane> ground;  // given to the pieces

    // Breaks the surface when `hitter` passes through it.
    void AddHitter(BallisticBody& hitter);
    // Breaks now (once), from a point in world space, hit at `hitVelocity`.
    void Break(const glm::vec3& point, const glm::vec3& hitVelocity);
    [[nodiscard]] bool Broken() const { return broken_; }

    Signal<void(const glm::vec3&)> broke;  // the point of impact

    [[nodiscard]] const char* TypeName() const override { return "BreakableSurface"; }

protected:
    void FixedUpdate() override;

private:
    struct Hitter {
        Ref<BallisticBody> body;
        std::optional<float> side;  // its local z at the last step
    };
    std::vector<Hitter> hitters_;
    bool broken_ = false;
};

}  // namespace zv
