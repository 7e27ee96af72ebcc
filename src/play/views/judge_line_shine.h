// The glow on the four judge lines that every hit lights: two slots (edge notes; space notes and snakes), each
// capped, summed per line and fading out within 0.6 s.
#pragma once

#include <array>

namespace zv {

// Shine directions (not the edge order).
enum class ShineDirection : int { Up = 0, Down = 1, Left = 2, Right = 3 };

class JudgeLineShine {
public:
    static constexpr std::array<float, 2> slotMaxBrightness{1.0f, 0.7f};
    static constexpr float kFadeSeconds = 0.6f;

    // Adds to one slot and line, up to the slot's cap. Out-of-range slots or directions are ignored.
    void Shine(int slotIndex, int shineDirection, float brightness);
    // The alpha of one line now: both slots together, at most 1.
    [[nodiscard]] float Alpha(int shineDirection) const;
    void Decay(float deltaTime);

    // The shine direction of an edge: up 0, down 1, left 2, right 3.
    [[nodiscard]] static int DirectionOfEdge(int edge);

    std::array<std::array<float, 4>, 2> brightnesses{};
};

// The cone that flies past the frame on every 50th combo; a second start during a run is ignored.
class BackgroundCone {
public:
    static constexpr float kRunSeconds = 1.4f;

    void Activate();
    // One frame: advances the run and says how to show the cones.
    struct Look {
        bool shown;
        float depth;  // world depth relative to the judge frame, valid while shown and started
        float alpha;
    };
    Look Process(float deltaTime);
    [[nodiscard]] bool Running() const { return activated_; }

private:
    bool activated_ = false;
    float time_ = 0.0f;
};

}  // namespace zv
