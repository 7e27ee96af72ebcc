// Geometry shared by the widgets that follow a finger: screen pixels to a rectangle's own space, where a
// rectangle will sit before the next layout places it, and the critically damped glide the scroll views use.
#pragma once

#include <glm/vec2.hpp>

#include "engine/widgets/rect_transform.h"

namespace zv {

// The screen pixel in `rect`'s own space (pivot at the origin), through the canvas it is drawn on.
// False when there is no canvas above it or the pixel's ray misses the canvas plane.
[[nodiscard]] bool ScreenToLocal(const RectTransform& rect, const glm::vec2& pixel, glm::vec2& local);

// The box `rect` will take inside `parent` (the parent's local rect), in the parent's space, without moving it.
[[nodiscard]] Rect PlacedRect(const RectTransform& rect, const Rect& parent);

// Moves `current` towards `target`, arriving in about `smoothTime` seconds without overshoot; `velocity` is the
// caller's state, in units a second.
[[nodiscard]] float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);

}  // namespace zv
