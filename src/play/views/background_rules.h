// The shapes of the field's moving background as plain rules: the cylindrical wire grid behind the field, the
// grid floor that streams toward the camera, the stacked dark frame layers and the bars of the spectrum.
#pragma once

#include <array>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

namespace zv {

struct CylinderGrid {
    float coreZ = -25.0f;
    float radius = 30.0f;
    float angle = 90.0f;     // degrees each side
    float boxAngle = 2.0f;   // degrees
    float height = 3.0f;

    // The points along the arc at height 0, and the whole grid as one polyline.
    [[nodiscard]] std::vector<glm::vec3> ArcPoints() const;
    [[nodiscard]] std::vector<glm::vec3> Polyline() const;
    [[nodiscard]] glm::vec3 At(float thetaDegrees, float h) const;
};

// The grid floor: lines every 4 units up to `width`, streaming at 10 units a second. `offset` is advanced.
struct FloorLine {
    float z;
    float alpha;
};
inline constexpr int kMaxFloorLines = 16;
struct FloorLines {
    std::array<FloorLine, kMaxFloorLines> lines;
    int count = 0;
};
FloorLines StepGridFloor(float& offset, float dt, float width = 40.0f, float alphaMultiplier = 1.0f);

// The dark layers that deepen the far field: one per `step` from startZ to endZ.
struct FrameLayer {
    float z;
    glm::vec3 scale;
    float alpha;
};
[[nodiscard]] std::vector<FrameLayer> BlackFrameLayers(int startZ, int endZ, int step);

}  // namespace zv
