/*
 * Watches bodies cross a rectangle in the surface's local x-y plane and, on the first hit, throws
 * the active children outward as ballistic bodies. Each fixed step compares a hitter's local z
 * with the one stored a step earlier, so the stored side must be updated even when the hitter is
 * outside the extents. Break can also be called directly; both ways share one flag, so the surface
 * breaks once.
 */
#include "engine/anim/breakable_surface.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include "engine/scene/object.h"

namespace zv {
namespace {

// A small generator of our own, so the pattern is the same with every standard library.
class Scatter {
public:
    explicit Scatter(uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    float Signed() {  // in [-1, 1]
        state_ = state_ * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly: 0 gives -1, the middle value 0, and the largest
        // just under 1.
        return float(state_ >> 8) / float(1u << 23) - 1.0f;
    }

private:
    uint32_t state_;
};

}  // namespace

void BreakableSurface::AddHitter(BallisticBody& hitter) {
    hitters_.push_back({Ref<BallisticBody>(&hitter), {}});
}

void BreakableSurface::FixedUpdate() {
    if (broken_) return;
    const glm::mat4 toLocal = GetTransform().WorldToLocal();
    for (Hitter& hitter : hitters_) {
        BallisticBody* body = hitter.body.TryGet();
        if (!body) continue;
        const glm::vec3 world = body->GetTransform().Position();
        const glm::vec3 local = glm::vec3(toLocal * glm::vec4(world, 1.0f));
        const std::optional<float> before = hitter.side;
        hitter.side = local.z;
        const bool touching = std::abs(local.z) <= body->radius;
        // Catches fast bodies: from z 0.8 to -0.7 with radius 0.5, neither position touches, but
        // the sign changed. A first step has no earlier side to compare.
        const bool crossed = before && (*before > 0.0f) != (local.z > 0.0f);
        const bool inside = std::abs(local.x) <= halfExtents.x && std::abs(local.y) <= halfExtents.y;
        if ((touching || crossed) && inside) {
            Break(world, body->velocity);
            // Listeners of broke may have called AddHitter and reallocated the vector, so the loop
            // must not go on.
            return;
        }
    }
    std::erase_if(hitters_, [](const Hitter& h) { return !h.body; });
}

void BreakableSurface::Break(const glm::vec3& point, const glm::vec3& hitVelocity) {
    if (broken_) return;
    // Set before any other work, so a listener of broke that calls Break again returns at once.
    broken_ = true;
    Object& surface = GetObject();
    const float speed = glm::length(hitVelocity);
    const glm::vec3 along = speed > 0.0f ? hitVelocity / speed : glm::vec3(0.0f, 0.0f, -1.0f);
    for (size_t i = 0; i < surface.ChildCount(); ++i) {
        Object* piece = surface.Child(i);
        if (!piece || !piece->ActiveSelf()) continue;
        // Seeded by child index, so skipping an inactive piece leaves the random numbers of the
        // others unchanged.
        Scatter scatter(seed + uint32_t(i) * 31u);
        BallisticBody* body = piece->GetComponent<BallisticBody>();
        if (!body) body = &piece->AddComponent<BallisticBody>();
        const glm::vec3 offset = piece->GetTransform().Position() - point;
        const float distance = glm::length(offset);
        const glm::vec3 away = distance > 0.0f ? offset / distance : along;
        // Mostly away from the impact, partly on along the hit, a little at random.
        const glm::vec3 jitter{scatter.Signed(), scatter.Signed(), scatter.Signed()};
        const glm::vec3 direction = glm::normalize(away + along + 0.25f * jitter);
        // With pushSpeed 4 and falloff 1, a piece 3 metres away gets 4 / (1 + 3) = 1 m/s.
        body->velocity = direction * (pushSpeed / (1.0f + distance / falloff)) + hitVelocity * carry;
        body->angularVelocity = glm::vec3(scatter.Signed(), scatter.Signed(), scatter.Signed()) * spin;
        body->ground = ground;
    }
    broke.Emit(point);
}

}  // namespace zv
