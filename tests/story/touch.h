// Where a player would touch an interface object: the middle of its rectangle on the screen.
#pragma once

#include "engine/scene/object.h"
#include "engine/widgets/rect_transform.h"

#include <glm/vec2.hpp>

namespace zv::testing_support {

inline glm::vec2 ScreenCentre(const Object& object) {
    const auto* rect = object.GetComponent<RectTransform>();
    if (rect == nullptr) return {-1, -1};
    glm::vec3 corners[4];
    rect->WorldCorners(corners);
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
}

}  // namespace zv::testing_support
