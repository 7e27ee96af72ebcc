/*
 * Checks outlines, strokes and fills by their geometry instead of by fixed vertex lists: point
 * count, area and winding for outlines, bounds for strokes, packed colours for fills. An outline
 * from CutRectOutline is the input of both AddStroke and AddFill.
 */
#include "ui/widgets/shape_mesh.h"

#include <gtest/gtest.h>

namespace zv::kit {
namespace {

// Twice the signed area: positive for a counter-clockwise outline.
float Winding(const std::vector<glm::vec2>& points) {
    float sum = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        // The modulo joins the last point to the first, which closes the outline.
        const glm::vec2 a = points[i], b = points[(i + 1) % points.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}

TEST(CutRectOutline, CutsOnlyTheAskedCornersAndStaysCounterClockwise) {
    struct Case {
        uint8_t corners;
        size_t points;
        float area;
    };
    // A 100 x 50 rectangle with 10-unit cuts loses 50 units of area per cut corner.
    for (const Case& c : {Case{0, 4, 5000}, Case{kOppositeCorners, 6, 4900},
                          Case{kTopLeft | kTopRight | kBottomLeft | kBottomRight, 8, 4800}}) {
        std::vector<glm::vec2> outline;
        CutRectOutline(outline, {0, 0}, {100, 50}, 10, c.corners);
        EXPECT_EQ(outline.size(), c.points);
        EXPECT_FLOAT_EQ(Winding(outline) * 0.5f, c.area);
    }
}

TEST(CutRectOutline, ACutNeverPassesHalfTheShortSide) {
    std::vector<glm::vec2> outline;
    // Half the short side is 10, so the 50 asked for has to be reduced.
    CutRectOutline(outline, {0, 0}, {100, 20}, 50, kOppositeCorners);
    EXPECT_GT(Winding(outline), 0.0f);
    for (glm::vec2 p : outline) {
        EXPECT_GE(p.y, 0.0f);
        EXPECT_LE(p.y, 20.0f);
    }
}

TEST(AddStroke, AnInsideLineStaysWithinTheOutline) {
    std::vector<glm::vec2> outline;
    CutRectOutline(outline, {0, 0}, {200, 100}, 24, kOppositeCorners);
    ShapeMesh mesh;
    AddStroke(mesh, outline, 3, kWhite);
    // Six indices, two triangles, for each outline edge: 6 points give 36.
    ASSERT_EQ(mesh.indices.size(), outline.size() * 6);
    for (const Vertex& v : mesh.vertices) {
        EXPECT_GE(v.position.x, -1e-3f);
        EXPECT_LE(v.position.x, 200.001f);
        EXPECT_GE(v.position.y, -1e-3f);
        EXPECT_LE(v.position.y, 100.001f);
    }
}

TEST(AddFill, TheGradientRunsFromOneEndToTheOther) {
    std::vector<glm::vec2> outline;
    CutRectOutline(outline, {0, 0}, {100, 100}, 0, 0);
    ShapeMesh mesh;
    // The direction points down, so the first colour belongs to the top. Without cuts the vertices
    // lie only at y 0 and 100, where the colours are unmixed.
    AddFill(mesh, outline, Fill{Color{1, 0, 0, 1}, Color{0, 0, 1, 1}, {0, -1}});
    for (const Vertex& v : mesh.vertices) {
        // Top is red, bottom is blue.
        const bool top = v.position.y > 50;
        EXPECT_EQ(v.color, (top ? Color{1, 0, 0, 1} : Color{0, 0, 1, 1}).Packed());
    }
}

}  // namespace
}  // namespace zv::kit
