// The one vertex format that sprites, text, lines and meshes share, so that they batch together.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace zv {

// How the fragment shader reads a vertex's texture.
enum class Shading : uint8_t {
    Sprite = 0,   // picture texture times colour
    Glyph = 1,    // signed-distance glyph from the glyph atlas, in the colour
    Solid = 2,    // colour alone
    Lit = 3,      // picture texture times colour, lit by the normal, plus a rim glow
    Coverage = 4  // glyph atlas as plain coverage
};

struct Vertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec3 normal;
    uint32_t color;  // packed RGBA8
    float shading;   // a Shading value
};

}  // namespace zv
