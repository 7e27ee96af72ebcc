// The shapes of the field's moving background as plain rules: the cylindrical wire grid behind the field, the
// grid floor that streams toward the camera, the stacked dark frame layers and the bars of the spectrum.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include <glm/vec2.hpp>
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

// A light that crawls over the cylinder grid one box at a time, leaving a fading trail of at most `maxQuads`
// boxes. Angles in degrees, heights in grid units; direction 0 right, 1 up, 2 left, 3 down.
struct FlashLightQuad {
    float theta, h;
};
class BackgroundFlashLight {
public:
    BackgroundFlashLight(const CylinderGrid& grid, glm::vec2 start, int direction, int maxQuads = 9,
                         float flashSpeed = 0.15f);
    // A light at a random box of a random edge: `angleIndex` in [0, 2 angle / boxAngle), `heightIndex` in
    // [0, 2 height / s); the coordinate across the direction moves to the edge the light starts from.
    static BackgroundFlashLight AtEdge(const CylinderGrid& grid, int direction, int angleIndex, int heightIndex,
                                       int maxQuads = 9, float flashSpeed = 0.15f);
    // The grid's middle box, where bursts start.
    static glm::vec2 MiddleCell(const CylinderGrid& grid);

    // One frame: returns the number of steps made, 0 or 1 (a step appends the box at the light and moves it on).
    int Step(float dt);
    // While the trail's extent still overlaps the grid.
    [[nodiscard]] bool Alive() const;
    [[nodiscard]] glm::vec2 Position() const { return at_; }
    [[nodiscard]] int Direction() const { return direction_; }
    // Oldest first; quad j from the newest takes the gradient at j / maxQuads.
    [[nodiscard]] const std::vector<FlashLightQuad>& Quads() const { return quads_; }
    [[nodiscard]] float GradientAt(std::size_t index) const;

private:
    CylinderGrid grid_;
    glm::vec2 at_;
    int direction_;
    int maxQuads_;
    float flashSpeed_;
    float timer_;
    std::vector<FlashLightQuad> quads_;
};

// The meter spectrum: 18 bins of 512 samples, widening by half octaves, and whether the cell of column `column`
// (0..8) at `level` (0..5) of meter `right` is lit.
[[nodiscard]] std::array<float, 18> MeterBins(std::span<const float, 512> samples);
[[nodiscard]] bool MeterCellShown(const std::array<float, 18>& bins, bool right, int column, int level);

// The drifting triangles keep to shapes with every interior angle within 30 to 150 degrees.
[[nodiscard]] bool TriangleAnglesWithin(glm::vec2 a, glm::vec2 b, glm::vec2 c, float minDegrees = 30.0f,
                                        float maxDegrees = 150.0f);
[[nodiscard]] float HeronArea(glm::vec2 a, glm::vec2 b, glm::vec2 c);

// The speed-change particles: they stream forward before the scroll speeds up and backward before it slows.
// `suppress` (seconds, the tutorial sets 60 as it switches charts) counts down by the frame and holds emission.
struct SpeedWindow {
    double start, end;
    float endSpeed;
};
struct SpeedHint {
    bool emitting;
    float startLifetime;       // seconds, 0..12
    float speedMultiplier;     // of the particles' velocity over lifetime
};
[[nodiscard]] SpeedHint SpeedChangeHintAt(double t, float speedNow, float hiSpeedMultiplier, float farPlane,
                                          std::span<const SpeedWindow> changes, float& suppress, float dt);

// The dominant colour of a 32 x 32 picture (RGB 0..1, row by row): the normalised colour of the fullest cell of
// an 8 x 8 x 8 histogram, at 0.95, the first pixel to raise a cell above all others deciding it.
struct Rgb3 {
    float r, g, b;
};
[[nodiscard]] Rgb3 MainColorOf(std::span<const Rgb3> pixels);

}  // namespace zv
