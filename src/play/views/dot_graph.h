// Small visuals of the play and result screens: the dot graph (zooming dots, shot in automatic bursts or on
// demand) and the canvas rescaler that folds a rectangle's scale into its size.
#pragma once

#include <functional>
#include <vector>

namespace zv {

class RectTransform;

// One dot: its zoom runs from 10 down to 0.2 over its life.
struct Dot {
    float uvx = 0.5f;
    float uvy = 0.5f;
    float progress = 0.0f;
    float duration = 1.0f;
    [[nodiscard]] float Zoom() const;
};

class DotGraphManager {
public:
    float shootReloadDuration = 1.3f;
    float shootDuration = 0.5f;
    int shootComboCount = 3;
    bool isManuallyControlled = false;
    // A factor in 0.5 to 1 for each interval between dots of a burst; injected so the timing can be tested.
    std::function<float()> randomFactor = [] { return 0.75f; };

    void Shoot(float uvx, float uvy);
    void Flush();  // drops every dot and stops the automatic bursts until Resume
    void Resume() { paused_ = false; }
    // One frame: ages the dots (a dot past its life goes in that frame), then the automatic bursts.
    void Step(float dt);

    [[nodiscard]] const std::vector<Dot>& Dots() const { return dots_; }

private:
    std::vector<Dot> dots_;
    float reload_ = -1.0f;
    float untilNext_ = 0.0f;
    int remains_ = 0;
    bool needReload_ = true;
    bool paused_ = false;
};

// Folds the scale of `rect` and its descendants into their sizes (and a label's font size).
void Rescale(RectTransform& rect);

}  // namespace zv
