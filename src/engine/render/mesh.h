// Runtime meshes: vertices and triangles that game code builds and changes, drawn through a material.
#pragma once

#include <memory>
#include <vector>

#include "engine/anim/tintable.h"
#include "engine/render/material.h"
#include "engine/render/renderable.h"
#include "engine/render/vertex.h"

namespace zv {

struct Mesh {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    void Clear() {
        vertices.clear();
        indices.clear();
    }
};

// Draws a mesh in its object's space. Lit meshes shade by their normals (the snakes of the play).
class MeshRenderer : public ComponentOf<MeshRenderer, Renderable> {
public:
    std::shared_ptr<Mesh> mesh;
    MaterialPtr material;
    bool lit = false;

    void Draw(DrawContext& context) override;

private:
    std::vector<Vertex> scratch_;
};

// A flat sprite facing the object's forward axis, `size` world units across, centred on the object.
class SpriteRenderer : public ComponentOf<SpriteRenderer, Renderable>, public Tintable {
public:
    [[nodiscard]] glm::vec4 Tint() const override { return {color.r, color.g, color.b, color.a}; }
    void SetTint(const glm::vec4& c) override { color = {c.r, c.g, c.b, c.a}; }

    std::shared_ptr<const struct Sprite> sprite;
    Color color = kWhite;
    glm::vec2 size{1.0f, 1.0f};
    Blend blend = Blend::Alpha;
    bool depthTest = true;

    void Draw(DrawContext& context) override;
};

// A strip of segments through points with a width and a colour gradient along its length.
class LineRenderer : public ComponentOf<LineRenderer, Renderable> {
public:
    std::vector<glm::vec3> points;  // in the object's space unless worldSpace
    bool worldSpace = false;
    bool loop = false;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = kWhite;
    Color endColor = kWhite;
    Blend blend = Blend::Alpha;
    // Lines face the camera: each segment is widened across the view direction.
    void Draw(DrawContext& context) override;

private:
    std::vector<Vertex> vertices_;
    std::vector<uint32_t> indices_;
};

}  // namespace zv
