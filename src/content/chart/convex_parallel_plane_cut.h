// Cuts a convex triangle mesh by a set of parallel planes into a stack of convex slabs, rebuilt as hulls, with
// every face that lies on a cutting plane removed: the outer surface stays as it was, but gains a ring of
// vertices on every plane, so that the piece can bend there. The snake mesh is built from such pieces.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

namespace zv {

struct CutPlane {
    glm::vec3 normal{0.0f, 0.0f, 1.0f};  // unit length
    float distance = 0.0f;

    // n . p + d: positive on the side the normal points to.
    [[nodiscard]] float SignedDistance(const glm::vec3& point) const;
};

class ConvexParallelPlaneCut {
public:
    // All planes parallel; the first orders the vertices.
    explicit ConvexParallelPlaneCut(std::vector<CutPlane> planes) : planes(std::move(planes)) {}

    // Rewrites the piece in place: vertices, their normals and triangles (three indices each). Output
    // triangles have vertices of their own, with the face's outward normal. `eps1`: how far from a plane an
    // edge's end must lie to be cut there. `eps2`: the thickness of one vertex level, and how close to a plane
    // a face must lie to be dropped as an inner wall. A slab whose hull cannot be built (its points are flat)
    // is logged and left out. A piece without vertices, or a cut without planes, is left as it is. Throws
    // GameSystemException for an index outside the vertices.
    void InplaceCut(std::vector<glm::vec3>& verts, std::vector<glm::vec3>& nors, std::vector<int>& idxs, float eps1,
                    float eps2) const;

    std::vector<CutPlane> planes;
};

}  // namespace zv
