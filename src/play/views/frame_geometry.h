// Where the 12 by 9 judge frame stands in the world: centred on the depth axis at depth 0, x scaled by the
// aspect layout (1 standard, 1.2 wide). Views placed by normalised anchors and offsets land through it.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace zv {

struct FrameGeometry {
    static constexpr float kWidth = 12.0f;
    static constexpr float kHeight = 9.0f;
    float scaleX = 1.0f;

    // A normalised anchor, plus an offset in frame units, at a depth.
    [[nodiscard]] glm::vec3 ToWorld(glm::vec2 anchor, glm::vec2 offset, float depth) const {
        return {((anchor.x - 0.5f) * kWidth + offset.x) * scaleX, (anchor.y - 0.5f) * kHeight + offset.y, depth};
    }
};

}  // namespace zv
