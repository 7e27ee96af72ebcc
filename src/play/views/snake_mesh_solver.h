// Builds a snake's body once, at play start: for each pair of consecutive points, the hull of a flat
// cross-section at each, cut every 35 depth units so that the band has vertex rings along its length, with
// world positions, normals for lighting and uvs that run along the path.
#pragma once

#include "play/views/frame_geometry.h"

#include <array>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace zv {

class Chart;
class SnakeEventGroup;
class SnakeSubEvent;

class SnakeMeshSolver {
public:
    struct Solution {
        std::vector<glm::vec3> vertices;  // world positions
        std::vector<int> indices;         // three per triangle
        std::vector<glm::vec2> uvs;
        std::vector<glm::vec3> normals;
        // One entry per pair of points that made geometry, for drawing only: its first vertex, its depths, and
        // how far its path moves in x and y per unit of depth, so the field can cut the band at the judge line.
        struct Piece {
            size_t firstVertex;
            float za;
            float zb;
            glm::vec2 slope;
        };
        std::vector<Piece> pieces;
    };

    // The four world corners of a point's cross-section, and its depth.
    struct CrossSection {
        std::array<glm::vec3, 4> corners;
        float z;
    };
    [[nodiscard]] static CrossSection SetRT(const SnakeSubEvent& point, const Chart& chart, const FrameGeometry& frame);

    // Fewer than two points, or all at one depth, give an empty solution. Main thread: the cut shares buffers.
    [[nodiscard]] static Solution Solve(const Chart& chart, const SnakeEventGroup& snake, const FrameGeometry& frame);

    static constexpr float kPieceLength = 35.0f;  // depth units between vertex rings
    static constexpr float kUvLength = 23.845194f;
};

}  // namespace zv
