/*
 * Builds the mesh of a snake as a row of pieces, one between each two neighbouring events. SetRT
 * places a rectangular cross-section in world space for an event; Solve joins two of them into a
 * hull, cuts it into rings along z, and appends it to the common solution with its own normals and
 * texture coordinates. Pairs at practically the same depth give no piece, and fewer than two
 * events give an empty solution.
 */
#include "play/views/snake_mesh_solver.h"

#include "content/chart/chart.h"
#include "content/chart/convex_parallel_plane_cut.h"
#include "content/chart/note_event.h"
#include "content/chart/snake_event_group.h"
#include "play/views/note_view_helper.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace zv {
namespace {

// The corners go round the square, so 0 and 2 are opposite. Solve relies on this to find a
// section's centre.
constexpr std::array<glm::vec2, 4> kUnitSquare{{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}};
constexpr glm::vec2 kSectionScale{NoteViewHelper::EdgeLeScale, 0.22500023f};
constexpr float kOffsetStretch = 1.6f;  // the cross-section sits further out than a note on its edge
constexpr float kSameDepth = 0.0001f;
constexpr float kCutEps1 = 5.0f;
constexpr float kCutEps2 = 0.5f;
// The hull is built by the same cut with one plane a unit behind the piece, so that no face lies on it.
constexpr float kHullEps = 0.00001f;
// A segment of absurd length (a chart may hold any tempo) gets no more rings than this: the band stays whole.
constexpr size_t kMaxRings = 1024;

}  // namespace

// The edge nearest to the event decides both the turn of the section and the direction in which it
// is pushed out from its anchor. The depth comes from the event's pulse, so all four corners share
// one z.
SnakeMeshSolver::CrossSection SnakeMeshSolver::SetRT(const SnakeSubEvent& p, const Chart& chart,
                                                     const FrameGeometry& frame) {
    const int edge = NoteViewHelper::NearestEdge(p.X(), p.Y());
    const glm::vec2 anchor{p.NormalizedX(), p.NormalizedY()};
    const auto anchoring = NoteViewHelper::SetAchorR(edge, frame.scaleX, anchor);
    const float z = chart.PulseToZ(p.pulse);
    const glm::vec3 centre = frame.ToWorld(anchor, anchoring.anchorOffset * kOffsetStretch, z);
    const float angle = glm::radians(NoteViewHelper::edgeRotations[static_cast<size_t>(edge)]);
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    CrossSection section{{}, z};
    for (size_t i = 0; i < 4; ++i) {
        const glm::vec2 local = kUnitSquare[i] * kSectionScale;
        // An ordinary rotation in the frame's plane: a turn of 90 degrees takes (x, y) to (-y, x).
        const glm::vec2 turned{local.x * c - local.y * s, local.x * s + local.y * c};
        // The frame's x scale stretches the whole frame, cross-sections included.
        section.corners[i] = centre + glm::vec3(turned.x * frame.scaleX, turned.y, 0.0f);
    }
    return section;
}

SnakeMeshSolver::Solution SnakeMeshSolver::Solve(const Chart& chart, const SnakeEventGroup& snake,
                                                 const FrameGeometry& frame) {
    Solution solution;
    float vOffset = 0.0f;
    std::vector<glm::vec3> verts;
    std::vector<glm::vec3> nors;
    std::vector<int> idxs;
    // The first test covers an empty group, the second stops at the last event, which has no
    // partner.
    for (auto it = snake.begin(); it != snake.end() && std::next(it) != snake.end(); ++it) {
        const CrossSection a = SetRT(**it, chart, frame);
        const CrossSection b = SetRT(**std::next(it), chart, frame);
        const float za = a.z;
        const float zb = b.z;
        // Later steps divide by zb - za, so a pair this close has to be skipped before them.
        if (std::fabs(za - zb) <= kSameDepth) continue;

        verts.assign(a.corners.begin(), a.corners.end());
        verts.insert(verts.end(), b.corners.begin(), b.corners.end());
        nors.clear();
        idxs.clear();
        // The plane satisfies z + distance = 0. With depths 10 and 22 the distance is -9, which
        // puts it at z = 9, one unit before the nearer end.
        const CutPlane behind{{0.0f, 0.0f, 1.0f}, 1.0f - std::min(za, zb)};
        ConvexParallelPlaneCut({behind}).InplaceCut(verts, nors, idxs, kHullEps, kHullEps);

        // Rings are placed only where depth rises from a to b; otherwise the piece keeps its plain
        // hull.
        if (za < zb) {
            std::vector<CutPlane> planes;
            // Repeated addition, as the rings have always been placed.
            for (float d = za; d < zb; d += kPieceLength) {
                planes.push_back({{0.0f, 0.0f, 1.0f}, -d});
                // Far out, a float can be too coarse for the step: 16777216 + 1 is still 16777216.
                // The loop would then never reach zb.
                if (d + kPieceLength <= d || planes.size() >= kMaxRings) break;  // no step forward
            }
            ConvexParallelPlaneCut(std::move(planes)).InplaceCut(verts, nors, idxs, kCutEps1, kCutEps2);
        }

        // Taken before this piece's vertices are appended. If 40 are there already, the piece's
        // index 3 becomes 43.
        const int ofs = static_cast<int>(solution.vertices.size());
        const glm::vec2 centreA = (glm::vec2(a.corners[0]) + glm::vec2(a.corners[2])) * 0.5f;
        const glm::vec2 centreB = (glm::vec2(b.corners[0]) + glm::vec2(b.corners[2])) * 0.5f;
        // The last value is the centre's drift per unit of depth: 3 units sideways over a depth of
        // 12 give 0.25.
        solution.pieces.push_back({solution.vertices.size(), za, zb, (centreB - centreA) / (zb - za)});
        solution.vertices.insert(solution.vertices.end(), verts.begin(), verts.end());
        solution.normals.insert(solution.normals.end(), nors.begin(), nors.end());
        for (int index : idxs) solution.indices.push_back(index + ofs);

        // The smallest x and the largest y of a section form the corner from which the texture is
        // measured. The line between these corners at both ends is the piece's texture axis.
        auto minX = [](const CrossSection& s) {
            return std::min({s.corners[0].x, s.corners[1].x, s.corners[2].x, s.corners[3].x});
        };
        auto maxY = [](const CrossSection& s) {
            return std::max({s.corners[0].y, s.corners[1].y, s.corners[2].y, s.corners[3].y});
        };
        const float minXa = minX(a);
        const float maxYa = maxY(a);
        const float dx = minX(b) - minXa;
        const float dy = maxY(b) - maxYa;
        const float dz = zb - za;
        const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
        const glm::vec3 n = length > 0.00001f ? glm::vec3(dx, dy, dz) / length : glm::vec3(0.0f);
        const float lengths = glm::length(n);
        float theta = 0.0f;
        if (lengths >= 1e-15f) theta = glm::degrees(std::acos(std::clamp(n.x / lengths, -1.0f, 1.0f)));
        // The sine of the angle between that axis and the x direction. A piece running straight
        // along z has n = (0, 0, 1), so the angle is 90 degrees and the factor 1; the more it
        // leans sideways, the smaller the factor.
        const float sigma = std::sin(glm::radians(theta));
        for (const glm::vec3& v : verts) {
            // The vertex's share of the way from a to b, which moves the reference corner along
            // with the slanting piece.
            const float f = za == zb ? 0.0f : std::clamp((v.z - za) / dz, 0.0f, 1.0f);
            const float u =
                sigma * ((v.x - (minXa + dx * f)) + (v.y - (maxYa + dy * f))) / NoteViewHelper::EdgeLeScale;
            // The distance along the axis in units of kUvLength. For a straight piece this is just
            // (v.z - za) / kUvLength plus the offset.
            const float w = vOffset + (n.x * (v.x - minXa) + n.y * (v.y - maxYa) + n.z * (v.z - za)) / kUvLength;
            solution.uvs.emplace_back(u, w);
        }
        // The first piece made starts at 0 and those after it at 0.5; skipped pairs do not count.
        vOffset = 0.5f;
    }
    return solution;
}

}  // namespace zv
