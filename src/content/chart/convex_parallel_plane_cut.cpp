/*
 * Splits a mesh piece by rebuilding it from points alone: InplaceCut adds a vertex at every edge
 * crossing, sorts all vertices along the first plane's normal and groups them into levels.
 * BuildHull, a wrapper around the qhull library, then turns each two neighbouring levels into one
 * closed slab. The old triangles serve only to find the crossings, so a hollow in the input would
 * be filled. Results are appended behind the sorted input, which is erased last.
 */
#include "content/chart/convex_parallel_plane_cut.h"

#include <glm/geometric.hpp>

#include "base/game_exception.h"
#include "base/log.h"

extern "C" {
#include <libqhull_r/qhull_ra.h>
}

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace zv {
namespace {

// A hull with split vertices: every triangle has its own three vertices, each with the face's normal.
struct Hull {
    std::vector<glm::vec3> verts;
    std::vector<glm::vec3> nors;
    std::vector<int> idxs;
};

// Collects what the hull generator writes about a failure, for the log.
class ErrorText {
public:
    ErrorText() : file_(open_memstream(&buffer_, &size_)) {}
    ~ErrorText() {
        // Closing comes before the free because the stream still writes to the buffer when it is
        // closed.
        if (file_ != nullptr) std::fclose(file_);
        std::free(buffer_);
    }
    ErrorText(const ErrorText&) = delete;
    ErrorText& operator=(const ErrorText&) = delete;

    [[nodiscard]] FILE* file() const { return file_; }
    [[nodiscard]] std::string Text() {
        if (file_ != nullptr) std::fflush(file_);
        return buffer_ == nullptr ? std::string() : std::string(buffer_, size_);
    }

private:
    // Declared before file_ so that these initializers run before open_memstream receives the
    // addresses; in the other order they would overwrite what it stored.
    char* buffer_ = nullptr;
    std::size_t size_ = 0;
    FILE* file_;
};

// The convex hull of the points, triangulated, or false when it cannot be built.
bool BuildHull(const std::vector<glm::vec3>& points, Hull& hull, std::string& failure) {
    hull.verts.clear();
    hull.nors.clear();
    hull.idxs.clear();
    if (points.size() < 4) {
        failure = "fewer than four points";
        return false;
    }
    std::vector<coordT> coordinates;
    coordinates.reserve(points.size() * 3);
    for (const glm::vec3& p : points) coordinates.insert(coordinates.end(), {p.x, p.y, p.z});

    ErrorText errors;
    qhT state;
    qhT* qh = &state;
    qh_zero(qh, errors.file());
    char options[] = "qhull Qt";  // triangulated output
    // False leaves the coordinates owned by the vector, which must therefore outlive the facets:
    // their vertices point into it.
    const int code = qh_new_qhull(qh, 3, static_cast<int>(points.size()), coordinates.data(), False, options, nullptr,
                                  errors.file());
    if (code == 0) {
        // The names qh, facet, vertex and vertexp are fixed by qhull's loop macros.
        facetT* facet = nullptr;
        FORALLfacets {
            glm::vec3 corner[3];
            int count = 0;
            vertexT* vertex = nullptr;
            vertexT** vertexp = nullptr;
            FOREACHvertex_(facet->vertices) {
                // Further corners are counted but not stored, so a face with more than three
                // cannot overrun the array and is skipped below.
                if (count < 3) corner[count] = {vertex->point[0], vertex->point[1], vertex->point[2]};
                ++count;
            }
            if (count != 3) continue;
            const glm::vec3 normal(facet->normal[0], facet->normal[1], facet->normal[2]);
            // Wind each triangle so that its front faces out of the hull.
            if (glm::dot(glm::cross(corner[1] - corner[0], corner[2] - corner[0]), normal) < 0.0f) {
                std::swap(corner[1], corner[2]);
            }
            for (const glm::vec3& c : corner) {
                hull.idxs.push_back(static_cast<int>(hull.verts.size()));
                hull.verts.push_back(c);
                hull.nors.push_back(normal);
            }
        }
    } else {
        failure = errors.Text();
    }
    // Needed after a failed run too: the first call frees the long memory blocks, the second the
    // short ones.
    qh_freeqhull(qh, !qh_ALL);
    int curlong = 0;
    int totlong = 0;
    qh_memfreeshort(qh, &curlong, &totlong);
    return code == 0;
}

int Side(float distance) {
    return distance >= 0.0f ? 1 : -1;
}

// Scratch lists kept between cuts of one thread, so that cutting every piece of a snake does not allocate anew.
struct Scratch {
    std::vector<glm::vec3> previous;
    std::vector<glm::vec3> current;
    std::vector<glm::vec3> combined;
    Hull hull;
};

}  // namespace

float CutPlane::SignedDistance(const glm::vec3& point) const {
    return glm::dot(normal, point) + distance;
}

void ConvexParallelPlaneCut::InplaceCut(std::vector<glm::vec3>& verts, std::vector<glm::vec3>& nors,
                                        std::vector<int>& idxs, float eps1, float eps2) const {
    if (planes.empty() || verts.empty()) return;
    // Checked before anything is written, so a throw leaves the piece unchanged.
    for (const int index : idxs) {
        if (index < 0 || static_cast<std::size_t>(index) >= verts.size()) {
            throw GameSystemException("mesh index out of range: " + std::to_string(index));
        }
    }

    // 1. A new vertex wherever an edge crosses a plane, its ends clearly on either side.
    const std::size_t triangleIndices = idxs.size() - idxs.size() % 3;
    // A trailing incomplete triple is ignored. The loop only appends to verts, so the indices stay
    // valid. An edge shared by two triangles yields its crossing twice; both copies fall close
    // together and the hull absorbs them.
    for (std::size_t t = 0; t < triangleIndices; t += 3) {
        for (const CutPlane& plane : planes) {
            for (int e = 0; e < 3; ++e) {
                const glm::vec3 from = verts[static_cast<std::size_t>(idxs[t + e])];
                const glm::vec3 to = verts[static_cast<std::size_t>(idxs[t + (e + 1) % 3])];
                const float a = plane.SignedDistance(from);
                const float c = plane.SignedDistance(to);
                if (std::fabs(a) > eps1 && std::fabs(c) > eps1 && Side(a) != Side(c)) {
                    const float share = std::min(1.0f, std::fabs(a) / (std::fabs(a) + std::fabs(c)));
                    // With a = -1 and c = 3 the share is 1 / 4, so the new vertex lies a quarter
                    // of the way along the edge.
                    verts.push_back(from + share * (to - from));
                }
            }
        }
    }

    idxs.clear();
    nors.clear();
    thread_local Scratch scratch;
    // The last call left its final level in previous; without clearing, it would be joined to this
    // piece's first level. The combined list and the hull are reset on each use.
    scratch.previous.clear();
    scratch.current.clear();

    // 2. Vertices in order along the planes' normal, gathered into levels eps2 thick.
    const CutPlane& first = planes.front();
    std::stable_sort(verts.begin(), verts.end(), [&](const glm::vec3& a, const glm::vec3& b) {
        return first.SignedDistance(a) < first.SignedDistance(b);
    });
    const std::size_t inputCount = verts.size();

    // 3. Each pair of neighbouring levels makes one slab.
    const auto closeLevel = [&] {
        // The first level has nothing before it, so closing it only moves it to previous.
        if (!scratch.previous.empty() && !scratch.current.empty()) {
            scratch.combined = scratch.previous;
            scratch.combined.insert(scratch.combined.end(), scratch.current.begin(), scratch.current.end());
            std::string failure;
            if (BuildHull(scratch.combined, scratch.hull, failure)) {
                // Counts output vertices only, since the input in front is erased at the end: with
                // 20 input vertices and 56 in the list, the shift is 36.
                const int shift = static_cast<int>(verts.size() - inputCount);
                const Hull& hull = scratch.hull;
                for (std::size_t t = 0; t < hull.idxs.size(); t += 3) {
                    const auto onPlane = [&](const CutPlane& plane) {
                        for (int k = 0; k < 3; ++k) {
                            if (std::fabs(plane.SignedDistance(
                                    hull.verts[static_cast<std::size_t>(hull.idxs[t + k])])) > eps2) {
                                return false;
                            }
                        }
                        return true;
                    };
                    if (std::any_of(planes.begin(), planes.end(), onPlane)) continue;  // an inner wall
                    for (int k = 0; k < 3; ++k) idxs.push_back(hull.idxs[t + k] + shift);
                }
                // Corners of dropped triangles are kept, unreferenced, so that one shift fits the
                // whole hull.
                verts.insert(verts.end(), hull.verts.begin(), hull.verts.end());
                nors.insert(nors.end(), hull.nors.begin(), hull.nors.end());
            } else {
                log::Error("convex cut: a slab's hull failed and is left out: {}", failure);
            }
        }
        // Done even after a failed hull, so the next slab still gets its lower level.
        scratch.previous = scratch.current;
        scratch.current.clear();
    };

    scratch.current.push_back(verts[0]);
    for (std::size_t i = 1; i < inputCount; ++i) {
        const glm::vec3 v = verts[i];
        // Measured from the level's first vertex, so close neighbours cannot chain into a thick
        // level: with eps2 = 0.01, distances 0 and 0.006 share a level and 0.012 opens the next.
        if (first.SignedDistance(v) - first.SignedDistance(scratch.current.front()) >= eps2) closeLevel();
        scratch.current.push_back(v);
    }
    // The loop leaves the last level open. A piece with a single level forms no slab and comes out
    // empty.
    closeLevel();
    verts.erase(verts.begin(), verts.begin() + static_cast<std::ptrdiff_t>(inputCount));
}

}  // namespace zv
