/*
 * Maps between screen pixels and judge frame units through the plane kJudgePlaneDistance ahead of
 * the camera, one function for each direction.
 */
#include "play/judge_frame.h"

#include "engine/render/camera.h"
#include "engine/scene/transform.h"

#include <glm/vec3.hpp>

namespace zv {

glm::vec2 JudgeFramePoint(const Camera& camera, glm::vec2 pixel, int screenWidth, int screenHeight) {
    const glm::vec3 hit = camera.ScreenToWorld(pixel, kJudgePlaneDistance, screenWidth, screenHeight);
    return {hit.x, hit.y};
}

glm::vec2 ScreenOfJudgePoint(const Camera& camera, glm::vec2 framePoint, int screenWidth, int screenHeight) {
    const glm::vec3 eye = camera.GetTransform().Position();
    // The plane's depth comes from the camera's present z, so the result stays right while the rig
    // flies along z.
    const glm::vec3 onPlane(framePoint.x, framePoint.y, eye.z + kJudgePlaneDistance);
    const glm::vec3 screen = camera.WorldToScreen(onPlane, screenWidth, screenHeight);
    return {screen.x, screen.y};
}

}  // namespace zv
