// An animated background of faint triangles: a lattice whose cells light and fade by a noise table and a time
// value that cycles every `cycleSeconds` of real time, so it moves also while the game is paused.
#pragma once

#include "ui/widgets/shape_graphic.h"

#include <array>
#include <cstdint>

namespace zv::kit {

class UITriangles : public ComponentOf<UITriangles, ShapeGraphic> {
public:
    UITriangles() { raycastTarget = false; }
    float cycleSeconds = 5.0f;
    uint32_t seed = 0x5EED;
    float cell = 160.0f;  // canvas units per triangle

    // 0..1, the fractional part of real time over the cycle.
    [[nodiscard]] float T() const { return t_; }
    [[nodiscard]] static float CycleValue(double unscaledTime, float cycleSeconds);

protected:
    void Start() override;
    void Update() override;
    void Build(ShapeMesh& mesh, glm::vec2 origin, glm::vec2 size) override;

private:
    static constexpr int kNoiseSide = 32;
    std::array<uint8_t, kNoiseSide * kNoiseSide * 4> noise_{};
    float t_ = 0.0f;
};

}  // namespace zv::kit
