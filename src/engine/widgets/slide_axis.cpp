/*
 * Converts screen points to places along a sliding area. GrabOffset is taken once at the press,
 * and its result is passed to Fraction on each later move so that the handle keeps its place under
 * the finger.
 */
#include "engine/widgets/slide_axis.h"

#include <algorithm>

#include "engine/widgets/rect_transform.h"
#include "engine/widgets/widget_geometry.h"

namespace zv::slide_axis {

std::optional<float> GrabOffset(const RectTransform* handle, glm::vec2 screen, SlideDirection direction) {
    glm::vec2 local;
    if (!handle || !ScreenToLocal(*handle, screen, local) || !handle->LocalRect().Contains(local)) return std::nullopt;
    const int axis = Axis(direction);
    return local[axis] - handle->LocalRect().Center()[axis];
}

std::optional<float> Fraction(const RectTransform& area, glm::vec2 screen, SlideDirection direction, float grabOffset,
                              float handleShare) {
    glm::vec2 local;
    if (!ScreenToLocal(area, screen, local)) return std::nullopt;
    const int axis = Axis(direction);
    const Rect& r = area.LocalRect();
    const float start = axis == 0 ? r.x : r.y;
    const float length = axis == 0 ? r.width : r.height;
    const float span = length * (1.0f - handleShare);
    // A handle that fills its area has nowhere to go, and the division below needs a positive
    // span.
    if (span <= 0.0f) return std::nullopt;
    // The handle's centre follows the finger; its first half-length is where the value starts.
    const float half = length * handleShare * 0.5f;
    // An area from -200 to 200 with a share of 0.25 has span 300 and half 50, so a finger at 0
    // gives 150 / 300 = 0.5.
    float n = std::clamp((local[axis] - grabOffset - start - half) / span, 0.0f, 1.0f);
    if (Reversed(direction)) n = 1.0f - n;
    return n;
}

}  // namespace zv::slide_axis
