/*
 * Snaps a scroll list to its entries: the end of a drag picks the nearest step and starts a glide
 * there, and the next drag clears isAutoCorrecting, which the glide checks each frame.
 */
#include "collection/widgets/magnet_scroll_rect.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace zv {

namespace {
int CountObjects(const Object& o) {
    int n = 1;
    for (const auto& child : o.Children()) n += CountObjects(*child);
    return n;
}
}  // namespace

int MagnetScrollRect::StepCount() const {
    if (!content) return 0;
    const int objects = CountObjects(content->GetObject());
    // The content object itself is taken off first: five entries make 21 objects, so 20 / 4 - 1 =
    // 4 steps. Empty content gives -1, which SnapTarget treats as nowhere to go.
    return (objects - 1) / 4 - 1;
}

std::optional<float> MagnetScrollRect::SnapTarget(float y, int steps) {
    // A single entry (or none) has no step to glide to; 0 / 0 would leave the position not a number.
    if (steps <= 0) return std::nullopt;
    // With 4 steps, 0.6 becomes 2.4, rounds to 2 and lands on 0.5.
    return std::nearbyint(y * static_cast<float>(steps)) / static_cast<float>(steps);
}

void MagnetScrollRect::OnBeginDrag(PointerEvent& event) {
    isOk_ = true;
    isAutoCorrecting = false;
    ScrollView::OnBeginDrag(event);
}

void MagnetScrollRect::OnEndDrag(PointerEvent& event) {
    ScrollView::OnEndDrag(event);
    isAutoCorrecting = true;
    const auto target = SnapTarget(VerticalNormalizedPosition(), StepCount());
    if (target) StartRoutine(Glide(0.0f, *target));
}

Routine MagnetScrollRect::Glide(float tx, float ty) {
    if (VerticalNormalizedPosition() == ty) co_return;
    double elapsed = 0.0;
    while (elapsed < kGlideSeconds) {
        if (!isAutoCorrecting) co_return;
        elapsed += GetWorld().Time().deltaTime;
        const float t = static_cast<float>(std::clamp(elapsed / kGlideSeconds, 0.0, 1.0));
        const glm::vec2 p = NormalizedPosition();
        // The share t applies to the distance still left, not to the starting distance, so the
        // glide closes in faster than a linear one.
        SetNormalizedPosition({p.x + t * (tx - p.x), p.y + t * (ty - p.y)});
        co_await NextFrame{};
    }
    StopMovement();
    SetNormalizedPosition({tx, ty});
}

}  // namespace zv
