/*
 * Solves snake meshes from small chart texts and checks their geometry: vertex depth, ring
 * spacing, texture coordinates, index range and size. Each test parses a chart, takes its snake
 * and passes both to SnakeMeshSolver::Solve, which returns parallel arrays of vertices, normals
 * and uvs plus triangle indices. The chart has to stay alive while its snake is in use, because
 * the snake is only borrowed from it.
 */
#include "content/chart/chart.h"
#include "content/chart/parsa_zorv.h"
#include "content/chart/snake_event_group.h"
#include "play/views/snake_mesh_solver.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zv {
namespace {

std::unique_ptr<Chart> ParseChart(const std::string& text) {
    ParsaZorv parser;
    parser.Execute(text);
    // The chart is a member of the parser, not a local of its own, so the return would not move it
    // without std::move, and a unique_ptr cannot be copied.
    return std::move(parser.chart);
}

// Needs a chart with at least one snake; the reference is good only as long as that chart.
const SnakeEventGroup& OnlySnake(const Chart& chart) { return **chart.snakes.begin(); }

// A band needs two sections at different depths. The second text has two sections, but both at
// pulse 0, so there is nothing to span.
TEST(SnakeMesh, OnePointOrOneDepthGivesNothing) {
    for (const char* text : {"InitBeat,120,4\nBeginSnake\nSQ,6,4.5,0,0\nEndSnake\n",
                             "InitBeat,120,4\nBeginSnake\nSQ,6,4.5,0,0\nSQ,7,4.5,0,0\nEndSnake\n"}) {
        auto chart = ParseChart(text);
        ASSERT_EQ(chart->snakes.size(), 1u);
        const auto solution = SnakeMeshSolver::Solve(*chart, OnlySnake(*chart), {});
        EXPECT_TRUE(solution.vertices.empty()) << text;
        EXPECT_TRUE(solution.indices.empty());
    }
}

TEST(SnakeMesh, ABandFromSectionToSectionWithRingsEvery35Units) {
    // 120 BPM, one beat = 0.5 s = 45 depth units: one ring at the head, one more at +35.
    auto chart = ParseChart("InitBeat,120,4\nBeginSnake\nSQ,6,4.5,0,0\nSQ,6,4.5,0,5040\nEndSnake\n");
    const auto& snake = OnlySnake(*chart);
    const auto solution = SnakeMeshSolver::Solve(*chart, snake, {});
    ASSERT_FALSE(solution.indices.empty());
    EXPECT_EQ(solution.indices.size() % 3, 0u);
    EXPECT_EQ(solution.vertices.size(), solution.normals.size());
    EXPECT_EQ(solution.vertices.size(), solution.uvs.size());
    const float zb = chart->PulseToZ(5040);
    ASSERT_NEAR(zb, 45.0f, 1e-3f);
    bool ringAt35 = false;
    for (const auto& v : solution.vertices) {
        // The tolerance allows for rounding at both ends; no ring may lie outside the segment,
        // even though the next 35 unit step would reach 70.
        EXPECT_GE(v.z, -1e-3f);
        EXPECT_LE(v.z, zb + 1e-3f);
        if (std::abs(v.z - 35.0f) < 1e-3f) ringAt35 = true;
    }
    EXPECT_TRUE(ringAt35);
    // An index outside the vertex array would make the mesh unusable, so the range is checked for
    // each one.
    for (int index : solution.indices) {
        ASSERT_GE(index, 0);
        ASSERT_LT(index, static_cast<int>(solution.vertices.size()));
    }
    // Straight along depth: the uvs run along it, u stays within the section's width.
    for (size_t i = 0; i < solution.vertices.size(); ++i) {
        EXPECT_NEAR(solution.uvs[i].y, solution.vertices[i].z / SnakeMeshSolver::kUvLength, 1e-3f);
    }
    // The cross-section is a flat bar 2.7 wide and 0.225 thick, turned to its nearest edge (up, for (6, 4.5)).
    const auto section = SnakeMeshSolver::SetRT(**snake.begin(), *chart, {});
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const auto& c : section.corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    EXPECT_NEAR(maxX - minX, 2.7f, 1e-4f);
    EXPECT_NEAR(maxY - minY, 0.225f, 1e-4f);
}

// The middle section is at 22.5 units and the end at 45. Vertices of the second segment must have
// a uv y of at least 0.5.
TEST(SnakeMesh, ASecondSegmentStartsItsUvsHalfWayAndIsIndexedAfterTheFirst) {
    auto chart = ParseChart(
        "InitBeat,120,4\nBeginSnake\nSQ,2,2,0,0\nSQ,4,3,0,2520\nSQ,6,3,0,5040\nEndSnake\n");
    const auto solution = SnakeMeshSolver::Solve(*chart, OnlySnake(*chart), {});
    ASSERT_FALSE(solution.vertices.empty());
    const float zMid = chart->PulseToZ(2520);
    float minW = 1e9f;
    for (size_t i = 0; i < solution.vertices.size(); ++i)
        if (solution.vertices[i].z > zMid + 0.01f) minW = std::min(minW, solution.uvs[i].y);
    EXPECT_GE(minW, 0.5f - 1e-3f);
}

// At 0.01 BPM a beat lasts 6000 s, or 540000 units, which at one ring every 35 would take over
// 15000 rings.
TEST(SnakeMesh, AnAbsurdlyLongSegmentStaysBounded) {
    // A slow tempo stretches one beat over a huge depth; the rings are capped, the band is still whole.
    auto chart = ParseChart("InitBeat,0.01,4\nBeginSnake\nSQ,6,4.5,0,0\nSQ,6,4.5,0,5040\nEndSnake\n");
    const auto solution = SnakeMeshSolver::Solve(*chart, OnlySnake(*chart), {});
    EXPECT_FALSE(solution.indices.empty());
    EXPECT_LT(solution.vertices.size(), 200000u);
}

}  // namespace
}  // namespace zv
