/*
 * Turns anchors, pivot and offsets into a box in the object's own space plus a local position.
 * Layout must run after a change to those fields before LocalRect, WorldCorners or ContainsWorld
 * reflect it.
 */
#include "engine/widgets/rect_transform.h"

#include <glm/mat4x4.hpp>

#include "engine/scene/object.h"

namespace zv {

// Margins of left 10 and right 30 give a width delta of -40 and an offset of -10: in a parent from
// -100 to 100 the box runs from -90 to 70.
void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    sizeDelta = {-(left + right), -(bottom + top)};
    anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
}

void RectTransform::Layout(const Rect& parent) {
    const float minX = parent.x + parent.width * anchorMin.x;
    const float maxX = parent.x + parent.width * anchorMax.x;
    const float minY = parent.y + parent.height * anchorMin.y;
    const float maxY = parent.y + parent.height * anchorMax.y;
    const float width = (maxX - minX) + sizeDelta.x;
    const float height = (maxY - minY) + sizeDelta.y;
    // The reference point is where the pivot would sit with no offset.
    const float refX = minX + (maxX - minX) * pivot.x;
    const float refY = minY + (maxY - minY) * pivot.y;
    // The pivot is this space's origin, so a box 160 wide with pivot 0.5 starts at -80.
    rect_ = {-pivot.x * width, -pivot.y * height, width, height};
    Transform& transform = GetTransform();
    // Layout owns x and y only; the depth set elsewhere is kept.
    const glm::vec3 position(refX + anchoredPosition.x, refY + anchoredPosition.y, transform.LocalPosition().z);
    if (position != transform.LocalPosition()) transform.SetLocalPosition(position);
}

void RectTransform::WorldCorners(glm::vec3 (&corners)[4]) const {
    const glm::mat4& m = GetTransform().LocalToWorld();
    const Rect& r = rect_;
    corners[0] = glm::vec3(m * glm::vec4(r.x, r.y, 0, 1));
    corners[1] = glm::vec3(m * glm::vec4(r.x, r.y + r.height, 0, 1));
    corners[2] = glm::vec3(m * glm::vec4(r.x + r.width, r.y + r.height, 0, 1));
    corners[3] = glm::vec3(m * glm::vec4(r.x + r.width, r.y, 0, 1));
}

bool RectTransform::ContainsWorld(const glm::vec2& point) const {
    // Testing in the box's own space makes rotation and scale count.
    const glm::mat4 inverse = glm::inverse(GetTransform().LocalToWorld());
    const glm::vec4 local = inverse * glm::vec4(point, 0, 1);
    return rect_.Contains({local.x, local.y});
}

}  // namespace zv
