// Flat vector shapes as triangles: cut-corner outlines, gradient fills, lines, glows and soft blobs. The kit's
// graphics build everything they draw from these, in their own local canvas units.
#pragma once

#include "engine/render/color.h"
#include "engine/render/vertex.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace zv::kit {

// Which corners of a rectangle are cut at 45 degrees.
enum Corner : uint8_t { kTopLeft = 1, kTopRight = 2, kBottomRight = 4, kBottomLeft = 8 };
inline constexpr uint8_t kOppositeCorners = kTopLeft | kBottomRight;

struct ShapeMesh {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    void Clear() {
        vertices.clear();
        indices.clear();
    }
};

// A colour that runs from `from` to `to` along a direction across a shape.
struct Fill {
    Color from;
    Color to;
    glm::vec2 direction{0.0f, -1.0f};  // `from` at the far end against this direction; (0,-1): top to bottom
};

// The outline of a rectangle (x, y: bottom-left) with the given corners cut, counter-clockwise.
void CutRectOutline(std::vector<glm::vec2>& out, glm::vec2 origin, glm::vec2 size, float cut, uint8_t corners);

// Convex polygons only (outlines from CutRectOutline are).
void AddFill(ShapeMesh& mesh, std::span<const glm::vec2> polygon, const Fill& fill);
// A closed line of `width` centred on the outline, or inside it when `inside` is set.
void AddStroke(ShapeMesh& mesh, std::span<const glm::vec2> polygon, float width, Color color, bool inside = true);
// A soft band from the outline outward over `reach`, from `color` to transparent.
void AddGlow(ShapeMesh& mesh, std::span<const glm::vec2> polygon, float reach, Color color);
// A round blob: `centre` colour in the middle, transparent at `radius`; `squash` scales it vertically.
void AddBlob(ShapeMesh& mesh, glm::vec2 centre, float radius, Color color, float squash = 1.0f, int segments = 48);
// An axis-aligned rectangle with a colour per corner: bottom-left, top-left, top-right, bottom-right.
void AddRect(ShapeMesh& mesh, glm::vec2 origin, glm::vec2 size, const Color (&corners)[4]);
void AddRect(ShapeMesh& mesh, glm::vec2 origin, glm::vec2 size, Color color);
// A line segment of `width` with square ends.
void AddSegment(ShapeMesh& mesh, glm::vec2 a, glm::vec2 b, float width, Color color);
// A ring (or part of one) between two radii, `startDegrees` counter-clockwise from +x.
void AddArc(ShapeMesh& mesh, glm::vec2 centre, float radius, float width, float startDegrees, float sweepDegrees,
            Color color);

}  // namespace zv::kit
