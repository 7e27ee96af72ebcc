// A sprite: a region of a texture, with the borders that nine-slicing keeps unstretched.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>

#include "engine/render/texture.h"

namespace zv {

struct Sprite {
    TexturePtr texture;
    glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};  // u0, v0, u1, v1
    glm::vec2 size{0.0f, 0.0f};            // pixels
    glm::vec4 border{0.0f};                // left, bottom, right, top, in pixels
    std::string name;
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace zv
