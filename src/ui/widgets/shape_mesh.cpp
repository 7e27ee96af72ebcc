/*
 * Builds flat shapes from coloured triangles appended to a mesh, so several shapes can share one
 * and later calls follow earlier ones in the index list. Indices count from the start of the whole
 * mesh, not of the shape. Polygons are expected convex and counter-clockwise, as CutRectOutline
 * makes them: fills fan out from the first corner, while strokes and glows are bands set off along
 * the corner miters.
 */
#include "ui/widgets/shape_mesh.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zv::kit {
namespace {

constexpr float kSolid = float(Shading::Solid);

uint32_t Push(ShapeMesh& mesh, glm::vec2 p, Color color) {
    mesh.vertices.push_back(Vertex{{p.x, p.y, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, color.Packed(), kSolid});
    return uint32_t(mesh.vertices.size() - 1);
}

void Triangle(ShapeMesh& mesh, uint32_t a, uint32_t b, uint32_t c) {
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// The outward miter offset at each corner of a counter-clockwise convex polygon, one unit wide.
glm::vec2 Miter(std::span<const glm::vec2> polygon, size_t i) {
    const size_t n = polygon.size();
    const glm::vec2 prev = polygon[(i + n - 1) % n];
    const glm::vec2 here = polygon[i];
    const glm::vec2 next = polygon[(i + 1) % n];
    auto outward = [](glm::vec2 a, glm::vec2 b) {
        const glm::vec2 d = glm::normalize(b - a);
        // A clockwise quarter turn: the bottom edge runs along (1, 0) and gives (0, -1), which
        // points out of a counter-clockwise polygon.
        return glm::vec2{d.y, -d.x};
    };
    const glm::vec2 n1 = outward(prev, here);
    const glm::vec2 n2 = outward(here, next);
    const glm::vec2 sum = n1 + n2;
    const float length = glm::length(sum);
    // Opposite normals cancel where the outline doubles back, and the division below would then be
    // by nearly zero.
    if (length < 1e-4f) return n1;
    const glm::vec2 m = sum / length;
    // Dividing by the cosine keeps the band equally wide along both edges: at a square corner the
    // dot is about 0.707 and the offset 1.414 long. The floor of 0.25 limits spikes at sharp
    // corners to 4 units.
    return m / std::max(glm::dot(m, n1), 0.25f);
}

// A band between the outline moved by `near` and by `far` along the miters, coloured from one to the other.
void AddBand(ShapeMesh& mesh, std::span<const glm::vec2> polygon, float near, float far, Color nearColor,
             Color farColor) {
    const size_t n = polygon.size();
    if (n < 3) return;
    // Corner i owns two vertices, near at first + 2i and far right after it; the modulo below
    // joins the last corner to the first.
    const uint32_t first = uint32_t(mesh.vertices.size());
    for (size_t i = 0; i < n; ++i) {
        const glm::vec2 m = Miter(polygon, i);
        Push(mesh, polygon[i] + m * near, nearColor);
        Push(mesh, polygon[i] + m * far, farColor);
    }
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t j = (i + 1) % uint32_t(n);
        const uint32_t a = first + 2 * i, b = first + 2 * i + 1, c = first + 2 * j, d = first + 2 * j + 1;
        Triangle(mesh, a, b, d);
        Triangle(mesh, a, d, c);
    }
}

}  // namespace

void CutRectOutline(std::vector<glm::vec2>& out, glm::vec2 origin, glm::vec2 size, float cut, uint8_t corners) {
    out.clear();
    // Half the shorter side is the limit, so cuts at neighbouring corners cannot cross: a cut of
    // 30 on a 100 x 40 rectangle becomes 20.
    cut = std::clamp(cut, 0.0f, 0.5f * std::min(size.x, size.y));
    const float l = origin.x, b = origin.y, r = origin.x + size.x, t = origin.y + size.y;
    auto corner = [&](Corner which, glm::vec2 at, glm::vec2 before, glm::vec2 after) {
        if ((corners & which) && cut > 0.0f) {
            out.push_back(at + before * cut);
            out.push_back(at + after * cut);
        } else {
            out.push_back(at);
        }
    };
    // Corners run counter-clockwise from the bottom left, and `before` points back along the
    // arriving edge; swapping the two would make the outline cross itself.
    corner(kBottomLeft, {l, b}, {0, 1}, {1, 0});
    corner(kBottomRight, {r, b}, {-1, 0}, {0, 1});
    corner(kTopRight, {r, t}, {0, -1}, {-1, 0});
    corner(kTopLeft, {l, t}, {1, 0}, {0, -1});
}

void AddFill(ShapeMesh& mesh, std::span<const glm::vec2> polygon, const Fill& fill) {
    if (polygon.size() < 3) return;
    // A zero direction falls back to straight down, which puts `from` at the top edge, where the
    // dot product is smallest.
    glm::vec2 direction = glm::length(fill.direction) > 0 ? glm::normalize(fill.direction) : glm::vec2{0, -1};
    float low = INFINITY, high = -INFINITY;
    for (glm::vec2 p : polygon) {
        low = std::min(low, glm::dot(p, direction));
        high = std::max(high, glm::dot(p, direction));
    }
    const float span = std::max(high - low, 1e-3f);
    const uint32_t first = uint32_t(mesh.vertices.size());
    for (glm::vec2 p : polygon) Push(mesh, p, Color::Lerp(fill.from, fill.to, (glm::dot(p, direction) - low) / span));
    for (uint32_t i = 1; i + 1 < polygon.size(); ++i) Triangle(mesh, first, first + i, first + i + 1);
}

void AddStroke(ShapeMesh& mesh, std::span<const glm::vec2> polygon, float width, Color color, bool inside) {
    if (inside) {
        AddBand(mesh, polygon, -width, 0.0f, color, color);
    } else {
        AddBand(mesh, polygon, -0.5f * width, 0.5f * width, color, color);
    }
}

void AddGlow(ShapeMesh& mesh, std::span<const glm::vec2> polygon, float reach, Color color) {
    // The band starts at the outline and goes outwards, so a translucent fill has no glow behind
    // it.
    AddBand(mesh, polygon, 0.0f, reach, color, color.WithAlpha(0.0f));
}

void AddBlob(ShapeMesh& mesh, glm::vec2 centre, float radius, Color color, float squash, int segments) {
    const uint32_t middle = Push(mesh, centre, color);
    // Two rings give a softer fall-off than a straight fade to the edge.
    constexpr float kInner = 0.45f;
    // At 45% of the radius a straight fade would still have 55% of the alpha; 45% here makes the
    // drop steeper near the middle.
    const Color halfway = color.WithAlpha(color.a * 0.45f);
    const Color edge = color.WithAlpha(0.0f);
    const uint32_t first = uint32_t(mesh.vertices.size());
    for (int i = 0; i < segments; ++i) {
        const float angle = 2.0f * std::numbers::pi_v<float> * float(i) / float(segments);
        const glm::vec2 unit{std::cos(angle) * radius, std::sin(angle) * radius * squash};
        Push(mesh, centre + unit * kInner, halfway);
        Push(mesh, centre + unit, edge);
    }
    for (uint32_t i = 0; i < uint32_t(segments); ++i) {
        const uint32_t j = (i + 1) % uint32_t(segments);
        const uint32_t a = first + 2 * i, b = first + 2 * i + 1, c = first + 2 * j, d = first + 2 * j + 1;
        Triangle(mesh, middle, a, c);
        Triangle(mesh, a, b, d);
        Triangle(mesh, a, d, c);
    }
}

// For a positive size the colours go bottom left, top left, top right, bottom right.
void AddRect(ShapeMesh& mesh, glm::vec2 origin, glm::vec2 size, const Color (&corners)[4]) {
    const uint32_t a = Push(mesh, origin, corners[0]);
    const uint32_t b = Push(mesh, origin + glm::vec2{0, size.y}, corners[1]);
    const uint32_t c = Push(mesh, origin + size, corners[2]);
    const uint32_t d = Push(mesh, origin + glm::vec2{size.x, 0}, corners[3]);
    Triangle(mesh, a, b, c);
    Triangle(mesh, a, c, d);
}

void AddRect(ShapeMesh& mesh, glm::vec2 origin, glm::vec2 size, Color color) {
    AddRect(mesh, origin, size, {color, color, color, color});
}

void AddSegment(ShapeMesh& mesh, glm::vec2 a, glm::vec2 b, float width, Color color) {
    const float length = glm::length(b - a);
    if (length <= 0.0f) return;
    // Half the width is added beyond each end too: a segment 10 long and 4 wide covers 14 x 4, so
    // segments that share an end point overlap there.
    const glm::vec2 along = (b - a) / length * (0.5f * width);
    const glm::vec2 across{-along.y, along.x};
    const uint32_t i0 = Push(mesh, a - along - across, color);
    const uint32_t i1 = Push(mesh, a - along + across, color);
    const uint32_t i2 = Push(mesh, b + along + across, color);
    const uint32_t i3 = Push(mesh, b + along - across, color);
    Triangle(mesh, i0, i1, i2);
    Triangle(mesh, i0, i2, i3);
}

void AddArc(ShapeMesh& mesh, glm::vec2 centre, float radius, float width, float startDegrees, float sweepDegrees,
            Color color) {
    // About one segment per 4 degrees: a sweep of 90 gives 22, and a short one still gets 4. An
    // arc does not wrap round, so the loop makes one more pair of points than segments.
    const int segments = std::max(4, int(std::abs(sweepDegrees) / 4.0f));
    const uint32_t first = uint32_t(mesh.vertices.size());
    for (int i = 0; i <= segments; ++i) {
        const float angle = (startDegrees + sweepDegrees * float(i) / float(segments)) * std::numbers::pi_v<float> /
                            180.0f;
        const glm::vec2 unit{std::cos(angle), std::sin(angle)};
        Push(mesh, centre + unit * (radius - 0.5f * width), color);
        Push(mesh, centre + unit * (radius + 0.5f * width), color);
    }
    for (uint32_t i = 0; i < uint32_t(segments); ++i) {
        const uint32_t a = first + 2 * i;
        Triangle(mesh, a, a + 1, a + 3);
        Triangle(mesh, a, a + 3, a + 2);
    }
}

}  // namespace zv::kit
