// How the world is shown: the rendering resolution, multisampling, vertical sync and the frame-rate target.
// Set them any time; the renderer and the host read them every frame.
#pragma once

#include <glm/vec2.hpp>
#include <optional>

namespace zv {

struct DisplaySettings {
    int vsyncCount = 0;        // 0: no vertical sync; 1 or more: wait for that many refreshes
    int antiAliasing = 0;      // multisample count: 0, 2, 4 or 8
    int targetFrameRate = 60;  // frames a second at most; 0 or less: as fast as it goes
    // The size the cameras render at, scaled to the window afterwards; none: the window's own size.
    std::optional<glm::ivec2> resolution;
};

}  // namespace zv
