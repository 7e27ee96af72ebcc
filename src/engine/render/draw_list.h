// Draw lists: geometry gathered on the CPU in batches of compatible state, ready for one draw call each.
#pragma once

#include <cstdint>
#include <glm/vec4.hpp>
#include <span>
#include <vector>

#include "engine/render/vertex.h"

namespace zv {

class Texture;
class Program;
struct Material;

enum class Blend : uint8_t { Alpha, Additive, Premultiplied, Opaque };
// Masks: writers mark the stencil, testers draw only inside (or, inverted, outside) the mark.
enum class StencilMode : uint8_t { Off, Write, Inside, Outside };

struct DrawState {
    const Texture* picture = nullptr;    // nullptr: any picture will do (solid or glyph shading)
    const Texture* glyphs = nullptr;     // nullptr: any glyph atlas will do
    const Program* program = nullptr;    // nullptr: the standard program
    const Material* material = nullptr;  // named properties for `program`
    Blend blend = Blend::Alpha;
    StencilMode stencil = StencilMode::Off;
    uint8_t stencilRef = 0;
    bool depthTest = false;
    bool depthWrite = false;
    bool scissor = false;
    glm::ivec4 scissorRect{0};  // x, y, width, height in target pixels

    // Whether a draw in `other` can share a batch with this state (a missing texture matches any).
    [[nodiscard]] bool CompatibleWith(const DrawState& other) const;
    void Absorb(const DrawState& other);  // takes the textures this state lacked
};

struct Batch {
    DrawState state;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

class DrawList {
public:
    // Keeps the capacity: a list refilled with the same geometry every frame allocates nothing.
    void Clear();

    void AddQuad(const DrawState& state, const Vertex (&corners)[4]);  // corners in order around the quad
    void AddMesh(const DrawState& state, std::span<const Vertex> vertices, std::span<const uint32_t> indices);
    // Makes the next draw start a batch of its own, even when compatible (an order that must not merge).
    void Break() { broken_ = true; }

    [[nodiscard]] const std::vector<Vertex>& Vertices() const { return vertices_; }
    [[nodiscard]] const std::vector<uint32_t>& Indices() const { return indices_; }
    [[nodiscard]] const std::vector<Batch>& Batches() const { return batches_; }
    [[nodiscard]] bool Empty() const { return batches_.empty(); }

private:
    Batch& BatchFor(const DrawState& state);

    std::vector<Vertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<Batch> batches_;
    bool broken_ = false;
};

}  // namespace zv
