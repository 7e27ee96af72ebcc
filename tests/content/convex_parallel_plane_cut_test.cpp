#include "base/game_exception.h"
#include "base/log.h"
#include "content/chart/convex_parallel_plane_cut.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace zv {
namespace {

struct Mesh {
    std::vector<glm::vec3> verts;
    std::vector<glm::vec3> nors;
    std::vector<int> idxs;
};

// A box of 1 by 1 across, from depth 0 to `depth`, as twelve outward triangles.
Mesh Box(float depth) {
    Mesh mesh;
    for (int i = 0; i < 8; ++i) {
        mesh.verts.push_back({static_cast<float>(i & 1), static_cast<float>((i >> 1) & 1), (i & 4) ? depth : 0.0f});
    }
    mesh.nors.assign(8, glm::vec3(0.0f));
    mesh.idxs = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                 2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    return mesh;
}

std::vector<CutPlane> DepthPlanes(std::initializer_list<float> depths) {
    std::vector<CutPlane> planes;
    for (const float z : depths) planes.push_back({{0.0f, 0.0f, 1.0f}, -z});
    return planes;
}

// How many triangles lie flat at a depth.
int TrianglesAtDepth(const Mesh& mesh, float z) {
    int count = 0;
    for (std::size_t t = 0; t < mesh.idxs.size(); t += 3) {
        bool flat = true;
        for (int k = 0; k < 3; ++k) flat = flat && std::fabs(mesh.verts[mesh.idxs[t + k]].z - z) < 1e-4f;
        count += flat ? 1 : 0;
    }
    return count;
}

TEST(ConvexCut, ABoxBecomesFourSlabsWithoutInnerWalls) {
    Mesh mesh = Box(10.0f);
    const ConvexParallelPlaneCut cut(DepthPlanes({2.5f, 5.0f, 7.5f}));
    cut.InplaceCut(mesh.verts, mesh.nors, mesh.idxs, 1e-4f, 1e-3f);

    EXPECT_EQ(mesh.verts.size(), mesh.nors.size());
    for (const int index : mesh.idxs) ASSERT_LT(static_cast<std::size_t>(index), mesh.verts.size());
    for (const float inner : {2.5f, 5.0f, 7.5f}) EXPECT_EQ(TrianglesAtDepth(mesh, inner), 0) << inner;
    EXPECT_EQ(TrianglesAtDepth(mesh, 0.0f), 2);
    EXPECT_EQ(TrianglesAtDepth(mesh, 10.0f), 2);
    // Each of the four slabs keeps its four sides as two triangles each.
    EXPECT_EQ(mesh.idxs.size() / 3, 4u * 8u + 4u);

    // Faces point away from the box's axis or along its ends, and wind with their normals.
    for (std::size_t t = 0; t < mesh.idxs.size(); t += 3) {
        const glm::vec3 a = mesh.verts[mesh.idxs[t]], b = mesh.verts[mesh.idxs[t + 1]], c = mesh.verts[mesh.idxs[t + 2]];
        const glm::vec3 normal = mesh.nors[mesh.idxs[t]];
        const glm::vec3 centre = (a + b + c) / 3.0f;
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), normal), 0.0f);
        if (std::fabs(normal.z) < 0.5f) {
            EXPECT_GT(glm::dot(centre - glm::vec3(0.5f, 0.5f, centre.z), normal), 0.0f);
        } else {
            EXPECT_EQ(normal.z > 0.0f, centre.z > 5.0f);
        }
    }
}

TEST(ConvexCut, EdgeEndsOnAPlaneAddNoPointAndAMissedPlaneChangesNothing) {
    // Planes at the box's own ends: every edge end lies on them, so no new points, and one slab comes back.
    Mesh mesh = Box(4.0f);
    const ConvexParallelPlaneCut ends(DepthPlanes({0.0f}));
    ends.InplaceCut(mesh.verts, mesh.nors, mesh.idxs, 1e-4f, 1e-3f);
    EXPECT_EQ(mesh.idxs.size() / 3, 10u);  // the face on the plane at depth 0 is taken for an inner wall
    EXPECT_EQ(TrianglesAtDepth(mesh, 0.0f), 0);

    Mesh missed = Box(4.0f);
    const ConvexParallelPlaneCut far(DepthPlanes({50.0f}));
    far.InplaceCut(missed.verts, missed.nors, missed.idxs, 1e-4f, 1e-3f);
    EXPECT_EQ(missed.idxs.size() / 3, 12u);
}

TEST(ConvexCut, AFlatSlabIsLoggedAndLeftOut) {
    std::vector<std::string> errors;
    const auto sink = log::AddSink([&](const log::Record& record) {
        if (record.level == log::Level::Error) errors.emplace_back(record.text);
    });
    log::SetEchoToStderr(false);
    // A square with a fin above it: the slab from the square to depth 1 has a hull, the slab above holds four
    // points that all lie in the plane y = 0, which has none.
    Mesh flat;
    flat.verts = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, 2}, {1, 0, 2}};
    flat.nors.assign(flat.verts.size(), glm::vec3(0.0f));
    flat.idxs = {0, 1, 2, 1, 3, 2, 4, 5, 0};
    const ConvexParallelPlaneCut cut(DepthPlanes({1.0f}));
    cut.InplaceCut(flat.verts, flat.nors, flat.idxs, 1e-4f, 1e-3f);
    log::SetEchoToStderr(true);
    EXPECT_FALSE(errors.empty());
    for (const int index : flat.idxs) EXPECT_LT(static_cast<std::size_t>(index), flat.verts.size());
}

TEST(ConvexCut, IndicesOutsideTheMeshAreRefused) {
    Mesh mesh = Box(1.0f);
    mesh.idxs.back() = 99;
    const ConvexParallelPlaneCut cut(DepthPlanes({0.5f}));
    EXPECT_THROW(cut.InplaceCut(mesh.verts, mesh.nors, mesh.idxs, 1e-4f, 1e-3f), GameSystemException);
}

}  // namespace
}  // namespace zv
