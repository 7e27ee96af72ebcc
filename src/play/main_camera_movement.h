// Flies the play's camera rig through the chart: every frame the rig's depth follows the draw clock, so a note
// meets the judge frame when the draw clock reaches its time.
#pragma once
#include "engine/scene/component.h"

namespace zv {

class GameControl;

class MainCameraMovement final : public Component {
public:
    static constexpr float kFrameDepth = 6.0f;  // the judge frame stands this far ahead of the camera

    Ref<GameControl> gameControl;

    [[nodiscard]] const char* TypeName() const override { return "MainCameraMovement"; }

protected:
    void Update() override;
};

// The rig's depth at a draw time: the chart's scroll depth there, at base speed and the player's speed factor.
[[nodiscard]] float RigDepthAt(float scrollDepth, float speedMultiplier);

}  // namespace zv
