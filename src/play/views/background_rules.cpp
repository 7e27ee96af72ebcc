#include "play/views/background_rules.h"

#include <cmath>

#include <glm/trigonometric.hpp>

namespace zv {
namespace {
constexpr float kFloorSpeed = 10.0f;  // units a second toward the camera
constexpr float kFloorSpacing = 4.0f;
constexpr float kFloorFade = 26.0f;
}  // namespace

glm::vec3 CylinderGrid::At(float thetaDegrees, float h) const {
    const float t = glm::radians(thetaDegrees);
    return {radius * std::sin(t), h, coreZ + radius * std::cos(t)};
}

std::vector<glm::vec3> CylinderGrid::ArcPoints() const {
    std::vector<glm::vec3> points;
    if (boxAngle <= 0.0f) return points;
    // Counted, not summed, so that a fractional step cannot drift past the last point.
    const int steps = static_cast<int>(std::floor(2.0f * angle / boxAngle + 1e-4f));
    for (int i = 0; i <= steps; ++i) points.push_back(At(-angle + boxAngle * float(i), 0.0f));
    return points;
}

std::vector<glm::vec3> CylinderGrid::Polyline() const {
    const std::vector<glm::vec3> arc = ArcPoints();
    std::vector<glm::vec3> out;
    const float s = glm::radians(boxAngle) * radius;
    auto lift = [](glm::vec3 p, float y) { return glm::vec3(p.x, y, p.z); };
    for (size_t i = 0; i + 1 < arc.size(); i += 2) {
        out.push_back(lift(arc[i], -height));
        out.push_back(lift(arc[i], height));
        out.push_back(lift(arc[i + 1], height));
        out.push_back(lift(arc[i + 1], -height));
    }
    if (s <= 0.0f || arc.size() < 2) return out;
    for (float y = -height; y < height; y += 2.0f * s) {
        for (size_t k = 0; k + 1 < arc.size(); ++k) {
            out.push_back(lift(arc[k], y));
            out.push_back(lift(arc[k + 1], y));
        }
        for (size_t k = arc.size() - 1; k >= 1; --k) {
            out.push_back(lift(arc[k], y + s));
            out.push_back(lift(arc[k - 1], y + s));
        }
    }
    return out;
}

FloorLines StepGridFloor(float& offset, float dt, float width, float alphaMultiplier) {
    offset = std::fmod(offset + kFloorSpeed * dt, kFloorSpacing);
    if (offset < 0.0f) offset += kFloorSpacing;
    FloorLines out;
    for (float b = 0.0f; b <= width && out.count < kMaxFloorLines; b += kFloorSpacing) {
        const float alpha = std::fmin(std::fmax(1.0f - b / kFloorFade, 0.0f), 1.0f) * alphaMultiplier;
        out.lines[static_cast<size_t>(out.count++)] = {b - offset, alpha};
    }
    return out;
}

std::vector<FrameLayer> BlackFrameLayers(int startZ, int endZ, int step) {
    std::vector<FrameLayer> layers;
    if (step <= 0 || endZ < startZ) return layers;
    int i = 0;
    for (int z = startZ; z <= endZ; z += step, ++i) {
        const float x = endZ == startZ ? 0.0f : float(z - startZ) / float(endZ - startZ);
        layers.push_back({float(z), {1.0f + 0.2f * x, 1.0f + 0.08f * x, 1.0f}, 0.05f + 0.045f * float(i)});
    }
    return layers;
}

}  // namespace zv
