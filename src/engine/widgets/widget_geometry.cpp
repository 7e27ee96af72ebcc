/*
 * Three stateless helpers: one takes a screen pixel through the canvas and then through the
 * inverse of a rectangle's transform, one resolves anchors against a parent box, and one advances
 * a spring whose velocity the caller keeps between calls.
 */
#include "engine/widgets/widget_geometry.h"

#include <algorithm>
#include <glm/mat4x4.hpp>

#include "engine/scene/object.h"
#include "engine/widgets/canvas.h"

namespace zv {

bool ScreenToLocal(const RectTransform& rect, const glm::vec2& pixel, glm::vec2& local) {
    const Canvas* canvas = rect.GetObject().GetComponentInParent<Canvas>();
    // Both failures return before `local` is written, so the caller's value survives them.
    if (!canvas) return false;
    glm::vec2 world;
    if (!canvas->ScreenToCanvas(pixel, world)) return false;
    const glm::vec4 point = glm::inverse(rect.GetTransform().LocalToWorld()) * glm::vec4(world, 0, 1);
    local = {point.x, point.y};
    return true;
}

Rect PlacedRect(const RectTransform& rect, const Rect& parent) {
    const float minX = parent.x + parent.width * rect.anchorMin.x;
    const float maxX = parent.x + parent.width * rect.anchorMax.x;
    const float minY = parent.y + parent.height * rect.anchorMin.y;
    const float maxY = parent.y + parent.height * rect.anchorMax.y;
    // With anchors 0 and 1 in a parent that starts at 0 and is 100 wide, a sizeDelta of -20 gives
    // a width of 80; with pivot 0.5 and no offset the box then starts at 50 - 40 = 10.
    const float width = (maxX - minX) + rect.sizeDelta.x;
    const float height = (maxY - minY) + rect.sizeDelta.y;
    const float pivotX = minX + (maxX - minX) * rect.pivot.x + rect.anchoredPosition.x;
    const float pivotY = minY + (maxY - minY) * rect.pivot.y + rect.anchoredPosition.y;
    return {pivotX - rect.pivot.x * width, pivotY - rect.pivot.y * height, width, height};
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    // A critically damped spring, integrated in closed form (a Padé approximation of the exponential).
    smoothTime = std::max(smoothTime, 1e-4f);
    // For current 100, target 0, no velocity, smoothTime 0.1 and a step of 0.016 s, omega is 20,
    // decay about 0.726 and the result about 95.9.
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // Never pass the target.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        velocity = deltaTime > 0.0f ? (result - target) / deltaTime : 0.0f;
    }
    return result;
}

}  // namespace zv
