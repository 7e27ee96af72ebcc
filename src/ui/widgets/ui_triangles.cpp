/*
 * Start fills the noise table from the seed, Update turns real time into a cycle position, and
 * Build combines the two into each cell's brightness.
 */
#include "ui/widgets/ui_triangles.h"

#include "engine/scene/world.h"
#include "ui/widgets/theme.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace zv::kit {
namespace {

constexpr float kBrightest = 0.09f;  // alpha of a fully lit cell: a background, never a picture

}  // namespace

float UITriangles::CycleValue(double unscaledTime, float cycleSeconds) {
    if (cycleSeconds <= 0.0f) return 0.0f;
    const double cycles = unscaledTime / double(cycleSeconds);
    // The whole cycles come off in double, so a long uptime costs no smoothness; narrowing to
    // float can still round up to 1.
    return std::clamp(float(cycles - std::floor(cycles)), 0.0f, 1.0f);
}

void UITriangles::Start() {
    std::minstd_rand random(seed);
    for (uint8_t& value : noise_) value = uint8_t(random() & 0xFFu);
}

void UITriangles::Update() { t_ = CycleValue(GetWorld().Time().unscaledTime, cycleSeconds); }

void UITriangles::Build(ShapeMesh& mesh, glm::vec2 origin, glm::vec2 size) {
    if (cell <= 0.0f) return;
    const float h = cell * 0.866f;  // equilateral rows
    // Neighbours overlap by half a cell: 2560 wide at cell 160 gives 34 columns, the first
    // starting 80 left of the origin.
    const int columns = int(size.x / (cell * 0.5f)) + 2;
    const int rows = int(size.y / h) + 1;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const uint8_t n = noise_[size_t((row % kNoiseSide) * kNoiseSide + column % kNoiseSide) * 4];
            const float phase = float(n) / 255.0f;
            // One full sine period per cycle, so the wrap from 1 to 0 shows no jump.
            const float glow = 0.5f + 0.5f * std::sin((t_ + phase) * 2.0f * std::numbers::pi_v<float>);
            const float alpha = kBrightest * glow * glow;
            if (alpha < 0.005f) continue;
            const float x = origin.x + float(column) * cell * 0.5f - cell * 0.5f;
            const float y = origin.y + float(row) * h;
            const bool up = (row + column) % 2 == 0;
            // Both forms run counter-clockwise, as CutRectOutline's outlines do.
            const glm::vec2 triangle[] = {up ? glm::vec2{x, y} : glm::vec2{x, y + h},
                                          up ? glm::vec2{x + cell, y} : glm::vec2{x + cell * 0.5f, y},
                                          up ? glm::vec2{x + cell * 0.5f, y + h} : glm::vec2{x + cell, y + h}};
            // The noise byte's low bit picks the colour, so a cell keeps it through the cycle.
            const Color colour = (n & 1 ? theme::kCyan : theme::kPurple).WithAlpha(alpha);
            AddFill(mesh, triangle, Fill{colour, colour});
        }
    }
}

}  // namespace zv::kit
