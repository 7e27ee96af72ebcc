// Geometry helpers of the note field: flat quads, rings, discs and diamonds in the frame plane or on a wall,
// written straight into a draw list in one shading, so the whole field batches into a few draws.
#pragma once

#include "engine/render/color.h"
#include "engine/render/draw_list.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace zv {

class Texture;

class FieldPainter {
public:
    // `origin`: where the frame's centre stands in the world; every shape is given relative to it.
    FieldPainter(DrawList& list, const Texture* glow, glm::vec2 origin = {0.0f, 0.0f})
        : list_(list), glow_(glow), origin_(origin, 0.0f) {}

    // Blend for what follows: alpha (solid shapes, lit meshes) or additive (glows, shines, rays).
    void SetAdditive(bool additive) { additive_ = additive; }

    void Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d, const Color& color);
    // A soft round glow facing the camera, `radius` world units.
    void Glow(const glm::vec3& at, float radius, const Color& color);
    // Shapes in a plane of constant depth; `angle` in degrees.
    void Rect(glm::vec2 centre, glm::vec2 half, float z, float angle, const Color& color);
    void RectRing(glm::vec2 centre, glm::vec2 half, float z, float angle, float width, const Color& color);
    void Diamond(glm::vec2 centre, float radius, float z, const Color& color);
    void DiamondRing(glm::vec2 centre, float radius, float z, float width, const Color& color);
    void Disc(glm::vec2 centre, float radius, float z, const Color& color);
    void Ring(glm::vec2 centre, float radius, float z, float width, const Color& color);
    // A line segment in a plane of constant depth.
    void Segment(glm::vec2 from, glm::vec2 to, float z, float width, const Color& color);
    // A line along depth on a wall: `across` is the wall's in-plane direction perpendicular to depth.
    void DepthLine(glm::vec2 at, glm::vec2 across, float zFrom, float zTo, float width, const Color& color);
    // A lit mesh, already placed relative to the origin.
    void LitMesh(const struct Vertex* vertices, size_t vertexCount, const uint32_t* indices, size_t indexCount);

    [[nodiscard]] DrawState State() const;

private:
    DrawList& list_;
    const Texture* glow_;
    bool additive_ = false;
    glm::vec3 origin_;
};

// The painter's one texture: a soft round glow of kGlowSize square, over a strip of opaque white that solid and
// lit shapes sample, so that everything shares one texture and batches together.
inline constexpr int kGlowSize = 64;
inline constexpr int kGlowTextureHeight = kGlowSize + 8;
inline constexpr float kGlowTop = float(kGlowSize) / float(kGlowTextureHeight);
inline constexpr float kOpaqueV = (float(kGlowSize) + 4.0f) / float(kGlowTextureHeight);
// RGBA8 pixels of kGlowSize by kGlowTextureHeight.
void FillGlowPixels(unsigned char* rgba);

}  // namespace zv
