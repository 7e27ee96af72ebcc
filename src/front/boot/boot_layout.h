// The boot scene: the two notice holders, the first-run language buttons, the frame-rate measurement and the
// hand-over to the title; and the "Blackout" template that covers the screen while the title loads.
#pragma once

#include "engine/scene/component.h"

namespace zv {

class Scene;
struct Template;

inline constexpr int kBlackoutCanvasOrder = 31000;  // above every screen, below the dialogs

void BuildBootScene(Scene& scene);
// The cover the blackout instantiates: ink that fades in, holds while the next scene loads, and fades out.
[[nodiscard]] Template MakeBlackoutTemplate();

// The cover's fade: in over its first half second, out once a new scene is active.
class BlackoutFade : public Component {
public:
    static constexpr float kFade = 0.45f;  // seconds each way

protected:
    void OnCreated() override;
    void Update() override;

private:
    float alpha_ = 0.0f;
    bool leaving_ = false;
    const void* startScene_ = nullptr;
};

}  // namespace zv
