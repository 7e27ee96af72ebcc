/*
 * Works out positions, opacities and lit cells for a moving background, plus a few rules on
 * spectrum, triangle and colour data, without drawing anything. The free functions depend on their
 * arguments alone; the two that carry state between frames, StepGridFloor and SpeedChangeHintAt,
 * keep it in a float the caller owns and passes by reference. BackgroundFlashLight keeps its own
 * state: build it from a grid, call Step once a frame, then read the trail until Alive turns
 * false. The grid code and the light use the same cell, boxAngle degrees wide and
 * radians(boxAngle) * radius high.
 */
#include "play/views/background_rules.h"

#include <algorithm>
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

// With the default 90 and 2 degrees this gives 90 steps and so 91 points, from -90 to 90. The
// added 1e-4 saves the last point when the division lands just below a whole number.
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
    // The arc length of one box, used as its height so that cells come out square: 2 degrees at
    // radius 30 is about 1.047.
    const float s = glm::radians(boxAngle) * radius;
    auto lift = [](glm::vec3 p, float y) { return glm::vec3(p.x, y, p.z); };
    // Goes up at one arc point and down at the next, so the link between the two verticals runs
    // along the top edge.
    for (size_t i = 0; i + 1 < arc.size(); i += 2) {
        out.push_back(lift(arc[i], -height));
        out.push_back(lift(arc[i], height));
        out.push_back(lift(arc[i + 1], height));
        out.push_back(lift(arc[i + 1], -height));
    }
    // Both checks guard the loops below: a zero s would never advance y, and an empty arc would
    // make the unsigned size() - 1 wrap.
    if (s <= 0.0f || arc.size() < 2) return out;
    // Each pass draws two rings, out at y and back at y + s, so the line never has to jump across
    // the grid. With height 3 and s 1.047 the passes start at -3, -0.906 and 1.189, which makes
    // six rings.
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
    // fmod keeps the sign of its first argument, so a negative sum is lifted back into 0 to 4.
    // Going forward, 3.9 + 10 * 0.05 = 4.4 wraps to 0.4.
    if (offset < 0.0f) offset += kFloorSpacing;
    FloorLines out;
    for (float b = 0.0f; b <= width && out.count < kMaxFloorLines; b += kFloorSpacing) {
        // The fade follows the unshifted distance b: 1 at 0, about 0.54 at 12, and 0 from 26 on.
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
        // A single layer would divide zero by zero, so it takes x = 0. Scale follows the depth
        // fraction while opacity follows the layer count: 0 to 100 by 50 gives widths 1, 1.1, 1.2
        // and alphas 0.05, 0.095, 0.14.
        const float x = endZ == startZ ? 0.0f : float(z - startZ) / float(endZ - startZ);
        layers.push_back({float(z), {1.0f + 0.2f * x, 1.0f + 0.08f * x, 1.0f}, 0.05f + 0.045f * float(i)});
    }
    return layers;
}

// maxQuads is raised to at least 1 because GradientAt divides by it. The timer starts full, so the
// first box appears after one whole flashSpeed.
BackgroundFlashLight::BackgroundFlashLight(const CylinderGrid& grid, glm::vec2 start, int direction, int maxQuads,
                                           float flashSpeed)
    : grid_(grid), at_(start), direction_(direction), maxQuads_(std::max(1, maxQuads)), flashSpeed_(flashSpeed),
      timer_(flashSpeed) {}

BackgroundFlashLight BackgroundFlashLight::AtEdge(const CylinderGrid& grid, int direction, int angleIndex,
                                                  int heightIndex, int maxQuads, float flashSpeed) {
    const float s = glm::radians(grid.boxAngle) * grid.radius;
    glm::vec2 at{grid.boxAngle * static_cast<float>(angleIndex) - grid.angle, s * static_cast<float>(heightIndex) - grid.height};
    switch (direction) {
        case 0: at.x = -grid.angle; break;
        case 1: at.y = -grid.height; break;
        // The far edges are rounded down to a whole cell so the light stays on the grid lines. By
        // default the right edge is 90, and the top is 5 * 1.047 - 3 = 2.236 rather than 3.
        // boxAngle and radius must be above zero.
        case 2: at.x = grid.boxAngle * std::floor(2.0f * grid.angle / grid.boxAngle) - grid.angle; break;
        default: at.y = s * std::floor(2.0f * grid.height / s) - grid.height; break;
    }
    return BackgroundFlashLight(grid, at, direction, maxQuads, flashSpeed);
}

glm::vec2 BackgroundFlashLight::MiddleCell(const CylinderGrid& grid) {
    const float s = glm::radians(grid.boxAngle) * grid.radius;
    return {grid.boxAngle * std::floor(grid.angle / grid.boxAngle) - grid.angle, s * std::floor(grid.height / s) - grid.height};
}

int BackgroundFlashLight::Step(float dt) {
    const float s = glm::radians(grid_.boxAngle) * grid_.radius;
    int steps = 0;
    timer_ -= dt;
    // One step a frame at most, however long the frame.
    if (timer_ <= 0.0f) {
        // Adding the interval instead of resetting keeps the overshoot: at 0.15 a frame of 0.5
        // leaves -0.2, so the next frame steps again.
        timer_ += flashSpeed_;
        quads_.push_back({at_.x, at_.y});
        if (static_cast<int>(quads_.size()) > maxQuads_) quads_.erase(quads_.begin());
        const float a = static_cast<float>(direction_) * 1.5707963f;
        // Rounding turns the tiny remainders of cos and sin at quarter turns into exact 0, 1 or
        // -1, so the light does not drift off its row or column.
        at_ += glm::vec2(grid_.boxAngle * std::round(std::cos(a)), s * std::round(std::sin(a)));
        ++steps;
    }
    return steps;
}

// Needs at least one quad, since size() - 1 wraps on an empty trail. With maxQuads 9 the newest
// gives 0 and the oldest of a full trail 8/9.
float BackgroundFlashLight::GradientAt(std::size_t index) const {
    const std::size_t fromNewest = quads_.size() - 1 - std::min(index, quads_.size() - 1);
    return static_cast<float>(fromNewest) / static_cast<float>(maxQuads_);
}

// Pads the light by maxQuads + 1 cells on all sides, whatever its direction, so the trail can
// leave too. By default a light moving right ends at 110 degrees.
bool BackgroundFlashLight::Alive() const {
    const float s = glm::radians(grid_.boxAngle) * grid_.radius;
    const float hx = static_cast<float>(maxQuads_ + 1) * grid_.boxAngle;
    const float hy = static_cast<float>(maxQuads_ + 1) * s;
    return at_.x - hx < grid_.angle && at_.x + hx > -grid_.angle && at_.y - hy < grid_.height &&
           at_.y + hy > -grid_.height;
}

std::array<float, 18> MeterBins(std::span<const float, 512> s) {
    std::array<float, 18> bins{};
    bins[0] = 0.5f * s[0];
    bins[1] = s[1] / 1.414f;
    bins[2] = s[2];
    // Each bin is the root of the summed squares over [edge(k), edge(k + 1)): bin 5 takes samples
    // 5 to 7, bin 17 takes 362 to 511.
    for (int k = 3; k < 18; ++k) {
        // floor of the square root of 2 to the power n, exact at the even powers.
        const auto edge = [](int n) {
            const int whole = 1 << (n / 2);
            return n % 2 == 0 ? whole : static_cast<int>(std::floor(whole * 1.4142135623730951));
        };
        const int from = edge(k);
        const int to = std::min(512, edge(k + 1));
        float sum = 0.0f;
        for (int j = from; j < to; ++j) sum += s[static_cast<std::size_t>(j)] * s[static_cast<std::size_t>(j)];
        bins[static_cast<std::size_t>(k)] = std::sqrt(sum);
    }
    return bins;
}

bool MeterCellShown(const std::array<float, 18>& bins, bool right, int column, int level) {
    const int bin = column + (right ? 9 : 0);
    const float value = bins[static_cast<std::size_t>(std::clamp(bin, 0, 17))];
    if (value <= 0.0f) return false;
    // The threshold rises 5/3 dB a level and drops 0.25 dB a bin. In bin 0 a value of 0.1 is -20
    // dB, which lights level 2 (-20.67) but not level 3 (-19).
    return -24.0f - 0.25f * static_cast<float>(bin) + (5.0f / 3.0f) * static_cast<float>(level) <= 20.0f * std::log10(value);
}

bool TriangleAnglesWithin(glm::vec2 a, glm::vec2 b, glm::vec2 c, float minDegrees, float maxDegrees) {
    const auto angleAt = [](glm::vec2 p, glm::vec2 q, glm::vec2 r) {
        const glm::vec2 u = q - p, v = r - p;
        const float lu = std::hypot(u.x, u.y), lv = std::hypot(v.x, v.y);
        if (lu <= 0.0f || lv <= 0.0f) return 0.0f;
        // Rounding can push the cosine just past 1, where acos gives NaN; NaN fails both
        // comparisons below and the triangle would pass.
        const float cosine = std::clamp((u.x * v.x + u.y * v.y) / (lu * lv), -1.0f, 1.0f);
        return glm::degrees(std::acos(cosine));
    };
    for (const float angle : {angleAt(a, b, c), angleAt(b, c, a), angleAt(c, a, b)})
        if (angle < minDegrees || angle > maxDegrees) return false;
    return true;
}

float HeronArea(glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    const float x = std::hypot(b.x - a.x, b.y - a.y), y = std::hypot(c.x - b.x, c.y - b.y),
                z = std::hypot(a.x - c.x, a.y - c.y);
    const float p = 0.5f * (x + y + z);
    // Rounding can make the product slightly negative for a flat triangle, hence the floor at 0
    // before the root.
    return std::sqrt(std::max(0.0f, p * (p - x) * (p - y) * (p - z)));
}

SpeedHint SpeedChangeHintAt(double t, float speedNow, float hiSpeedMultiplier, float farPlane,
                            std::span<const SpeedWindow> changes, float& suppress, float dt) {
    SpeedHint hint{true, 0.0f, 0.0f};
    if (suppress > 0.0f) {
        suppress -= dt;
        hint.emitting = false;
    }
    const float v = std::fabs(speedNow * 90.0f * hiSpeedMultiplier);
    // Time to cover the far plane with some margin: far plane 90 and v 90 give 127 / 90, about
    // 1.41 s. Standing still takes the 12 s cap instead of dividing by zero.
    hint.startLifetime = v > 0.0f ? std::clamp((1.3f * farPlane + 10.0f) / v, 0.0f, 12.0f) : 12.0f;
    bool up = false, down = false;
    for (const SpeedWindow& change : changes) {
        // A window counts from 0.4 s before its start to its end, both included. Windows pulling
        // opposite ways cancel to a multiplier of 0.
        if (!(change.start - 0.4 <= t && t <= change.end)) continue;
        if (change.endSpeed - speedNow > 0.001f) up = true;
        if (speedNow - change.endSpeed > 0.001f) down = true;
    }
    hint.speedMultiplier = v * ((down ? -0.33f : 0.0f) + (up ? 0.33f : 0.0f));
    return hint;
}

Rgb3 MainColorOf(std::span<const Rgb3> pixels) {
    std::array<short, 512> histogram{};
    int highest = 0;
    Rgb3 result{0.45f, 0.72f, 0.9f};
    for (const Rgb3& p : pixels) {
        // The 0.001 avoids dividing by zero on black.
        const float top = std::max({p.r, p.g, p.b}) + 0.001f;
        const Rgb3 n{p.r / top, p.g / top, p.b / top};
        const auto cell = [](float v) { return std::clamp(static_cast<int>(std::floor(v * 8.0f)), 0, 7); };
        short& count = histogram[static_cast<std::size_t>(cell(n.r) * 64 + cell(n.g) * 8 + cell(n.b))];
        ++count;
        // Strictly greater, so a tie keeps the earlier colour. An empty picture returns the
        // default above.
        if (count > highest) {
            highest = count;
            result = {0.95f * n.r, 0.95f * n.g, 0.95f * n.b};
        }
    }
    return result;
}

}  // namespace zv
