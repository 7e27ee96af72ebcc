// The celebration behind an unlock: rays that turn slowly, rings that burst outward and sparks, in the accent
// colours. It loops while its dialog is open and plays out its last burst once the player answers.
#pragma once

#include "ui/widgets/shape_graphic.h"

namespace zv::ui {

class UnlockBurst : public ComponentOf<UnlockBurst, kit::ShapeGraphic> {
public:
    UnlockBurst() {
        raycastTarget = false;
        blend = Blend::Additive;  // light on the dark: the celebration glows
    }
    bool looping = false;

    // Starts a fresh burst and loops until `looping` is cleared.
    void Fire();
    // Fades out at once, whatever cycle it is in (the queue was cancelled).
    void Stop();

protected:
    void Update() override;
    void Build(kit::ShapeMesh& mesh, glm::vec2 origin, glm::vec2 size) override;

private:
    float t_ = 0.0f;     // seconds since the burst began
    float fade_ = 0.0f;  // 1 while shown, falling to 0 after the last cycle
};

}  // namespace zv::ui
