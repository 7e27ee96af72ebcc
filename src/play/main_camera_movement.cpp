/*
 * Places the camera rig on z from the draw clock and leaves x and y alone. The clock goes through
 * the chart's musicTimeZ when that has beat shifts, and otherwise serves as the scroll depth
 * itself.
 */
#include "play/main_camera_movement.h"

#include "content/chart/chart.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"
#include "play/game_control.h"

namespace zv {

float RigDepthAt(float scrollDepth, float speedMultiplier) {
    // Standing back by the frame depth puts the judge plane at the scaled depth: for a scaled
    // depth of 10 the rig is at 4 and the plane at 10.
    return scrollDepth * Chart::BASE_SPEED * speedMultiplier - MainCameraMovement::kFrameDepth;
}

void MainCameraMovement::Update() {
    if (!gameControl || !gameControl->chart) return;
    const Chart& chart = *gameControl->chart;
    const float depth = chart.musicTimeZ.BeatShiftCount() > 0 ? chart.musicTimeZ.TimeToZ(gameControl->DrawClock())
                                                               : gameControl->DrawClock();
    Transform& transform = GetTransform();
    glm::vec3 position = transform.Position();
    position.z = RigDepthAt(depth, chart.hiSpeedMultiplier);
    transform.SetPosition(position);
}

}  // namespace zv
