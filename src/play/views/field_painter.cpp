/*
 * Turns flat shapes into coloured vertices and hands them to a draw list. The straight-edged
 * shapes reduce to Quad, while round ones build indexed meshes and Glow builds a textured quad.
 * Quad, Glow, Disc and Ring each add origin_ once as they make vertices, so shapes built on Quad
 * must pass positions without it. The blend mode is read at the moment of each call, so it has to
 * be set before the shape is drawn.
 */
#include "play/views/field_painter.h"

#include "engine/render/vertex.h"

#include <array>
#include <cmath>
#include <span>

#include <glm/trigonometric.hpp>

namespace zv {
namespace {

constexpr int kCircleSegments = 28;
constexpr glm::vec3 kFacing{0.0f, 0.0f, -1.0f};

// Positive degrees turn x towards y: (1, 0) at 90 becomes (0, 1).
glm::vec2 Turn(glm::vec2 v, float degrees) {
    const float r = glm::radians(degrees);
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Every corner gets the same texture coordinate, so the picture adds no gradient and solid shapes
// can share one draw state with the glows.
Vertex Solid(const glm::vec3& p, uint32_t color) { return {p, {0.5f, kOpaqueV}, kFacing, color, float(Shading::Solid)}; }

}  // namespace

DrawState FieldPainter::State() const {
    DrawState state;
    state.picture = glow_;
    state.blend = additive_ ? Blend::Additive : Blend::Alpha;
    return state;
}

// Corners go in order round the outline. Passing the last one twice draws a triangle.
void FieldPainter::Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                        const Color& color) {
    const uint32_t packed = color.Packed();
    const Vertex corners[4] = {Solid(a + origin_, packed), Solid(b + origin_, packed), Solid(c + origin_, packed),
                               Solid(d + origin_, packed)};
    list_.AddQuad(State(), corners);
}

void FieldPainter::Glow(const glm::vec3& at, float radius, const Color& color) {
    const glm::vec3 centre = at + origin_;
    const uint32_t packed = color.Packed();
    const float s = float(Shading::Sprite);
    // The v coordinate stops at kGlowTop instead of 1 because the texture's rows from kGlowSize on
    // are solid, not part of the glow.
    const Vertex corners[4] = {
        {centre + glm::vec3(-radius, -radius, 0), {0, 0}, kFacing, packed, s},
        {centre + glm::vec3(-radius, radius, 0), {0, kGlowTop}, kFacing, packed, s},
        {centre + glm::vec3(radius, radius, 0), {1, kGlowTop}, kFacing, packed, s},
        {centre + glm::vec3(radius, -radius, 0), {1, 0}, kFacing, packed, s},
    };
    list_.AddQuad(State(), corners);
}

void FieldPainter::Rect(glm::vec2 centre, glm::vec2 half, float z, float angle, const Color& color) {
    auto at = [&](float x, float y) {
        // The offset is turned before the centre is added, so the rectangle spins about its own
        // centre.
        const glm::vec2 p = centre + Turn({x, y}, angle);
        return glm::vec3(p, z);
    };
    Quad(at(-half.x, -half.y), at(-half.x, half.y), at(half.x, half.y), at(half.x, -half.y), color);
}

void FieldPainter::RectRing(glm::vec2 centre, glm::vec2 half, float z, float angle, float width, const Color& color) {
    const float w = width * 0.5f;
    auto at = [&](float x, float y) { return glm::vec3(centre + Turn({x, y}, angle), z); };
    // The width straddles the outline: a half size of 5 with width 2 runs from 4 to 6. The four
    // sides meet along the corner diagonals without overlapping, since an overlap would show as a
    // brighter or denser patch with translucent colours.
    const float ox = half.x + w, oy = half.y + w, ix = half.x - w, iy = half.y - w;
    Quad(at(-ox, -oy), at(-ix, -iy), at(ix, -iy), at(ox, -oy), color);
    Quad(at(ox, -oy), at(ix, -iy), at(ix, iy), at(ox, oy), color);
    Quad(at(ox, oy), at(ix, iy), at(-ix, iy), at(-ox, oy), color);
    Quad(at(-ox, oy), at(-ix, iy), at(-ix, -iy), at(-ox, -oy), color);
}

void FieldPainter::Diamond(glm::vec2 centre, float radius, float z, const Color& color) {
    Quad({centre.x, centre.y - radius, z}, {centre.x - radius, centre.y, z}, {centre.x, centre.y + radius, z},
         {centre.x + radius, centre.y, z}, color);
}

void FieldPainter::DiamondRing(glm::vec2 centre, float radius, float z, float width, const Color& color) {
    // A ring of a square turned 45 degrees: its half size is the radius over the square root of two.
    const float half = radius / std::sqrt(2.0f);
    // Width is measured across a side, so the points reach further than half of it: radius 10 with
    // width 2 puts the outer tips at about 11.4.
    RectRing(centre, {half, half}, z, 45.0f, width, color);
}

void FieldPainter::Disc(glm::vec2 centre, float radius, float z, const Color& color) {
    const uint32_t packed = color.Packed();
    std::array<Vertex, kCircleSegments + 1> vertices;
    std::array<uint32_t, kCircleSegments * 3> indices;
    // A fan around the centre, which is vertex 0; the rim takes 1 to 28. This mesh bypasses Quad,
    // so the origin is added here.
    vertices[0] = Solid(glm::vec3(centre, z) + origin_, packed);
    for (int i = 0; i < kCircleSegments; ++i) {
        const float a = 2.0f * 3.14159265f * float(i) / kCircleSegments;
        vertices[size_t(i + 1)] =
            Solid(glm::vec3(centre.x + radius * std::cos(a), centre.y + radius * std::sin(a), z) + origin_, packed);
        indices[size_t(i * 3)] = 0;
        indices[size_t(i * 3 + 1)] = uint32_t(i + 1);
        // The modulo closes the fan: the last segment, i = 27, joins vertex 28 back to vertex 1.
        indices[size_t(i * 3 + 2)] = uint32_t((i + 1) % kCircleSegments + 1);
    }
    list_.AddMesh(State(), vertices, indices);
}

void FieldPainter::Ring(glm::vec2 centre, float radius, float z, float width, const Color& color) {
    const uint32_t packed = color.Packed();
    std::array<Vertex, kCircleSegments * 2> vertices;
    std::array<uint32_t, kCircleSegments * 6> indices;
    const float inner = radius - width * 0.5f, outer = radius + width * 0.5f;
    for (int i = 0; i < kCircleSegments; ++i) {
        const float a = 2.0f * 3.14159265f * float(i) / kCircleSegments;
        const glm::vec2 d{std::cos(a), std::sin(a)};
        // Inner points sit at even indices and outer ones at odd, so segment 0 uses vertices 0 to
        // 3 and the last one wraps round to 0 and 1.
        vertices[size_t(i * 2)] = Solid(glm::vec3(centre + d * inner, z) + origin_, packed);
        vertices[size_t(i * 2 + 1)] = Solid(glm::vec3(centre + d * outer, z) + origin_, packed);
        const uint32_t a0 = uint32_t(i * 2), a1 = a0 + 1;
        const uint32_t b0 = uint32_t(((i + 1) % kCircleSegments) * 2), b1 = b0 + 1;
        const uint32_t quad[6] = {a0, a1, b1, a0, b1, b0};
        for (int k = 0; k < 6; ++k) indices[size_t(i * 6 + k)] = quad[k];
    }
    list_.AddMesh(State(), vertices, indices);
}

void FieldPainter::Segment(glm::vec2 from, glm::vec2 to, float z, float width, const Color& color) {
    glm::vec2 along = to - from;
    const float length = std::sqrt(along.x * along.x + along.y * along.y);
    // A segment this short has no usable direction, and a zero length would divide by zero below,
    // so nothing is drawn.
    if (length < 1e-6f) return;
    // From (0, 0) to (4, 0) with width 2 this is (0, 1), giving a strip from y = -1 to y = 1. The
    // ends are square and stop at the given points.
    const glm::vec2 across = glm::vec2(-along.y, along.x) / length * (width * 0.5f);
    Quad({from - across, z}, {from + across, z}, {to + across, z}, {to - across, z}, color);
}

void FieldPainter::DepthLine(glm::vec2 at, glm::vec2 across, float zFrom, float zTo, float width, const Color& color) {
    // The direction is not normalised, so it must have unit length for the width to hold.
    const glm::vec2 half = across * (width * 0.5f);
    Quad({at - half, zFrom}, {at + half, zFrom}, {at + half, zTo}, {at - half, zTo}, color);
}

void FieldPainter::LitMesh(const Vertex* vertices, size_t vertexCount, const uint32_t* indices, size_t indexCount) {
    // Vertices go through as given, without origin_, so the caller must have placed them already.
    list_.AddMesh(State(), std::span<const Vertex>(vertices, vertexCount), std::span<const uint32_t>(indices, indexCount));
}

// The buffer must hold kGlowSize * kGlowTextureHeight * 4 bytes. Colour is white throughout and
// only alpha carries the shape.
void FillGlowPixels(unsigned char* rgba) {
    for (int y = 0; y < kGlowTextureHeight; ++y) {
        for (int x = 0; x < kGlowSize; ++x) {
            const float dx = (float(x) + 0.5f) / float(kGlowSize) * 2.0f - 1.0f;
            const float dy = (float(y) + 0.5f) / float(kGlowSize) * 2.0f - 1.0f;
            const float r = std::sqrt(dx * dx + dy * dy);
            // Alpha falls with the square of the distance left to the edge: at r = 0.5 it is 0.25,
            // stored as 64. Rows from kGlowSize on are fully opaque.
            const float falloff = y >= kGlowSize ? 1.0f : r >= 1.0f ? 0.0f : (1.0f - r) * (1.0f - r);
            unsigned char* p = rgba + (size_t(y) * size_t(kGlowSize) + size_t(x)) * 4;
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<unsigned char>(std::lround(falloff * 255.0f));
        }
    }
}

}  // namespace zv
