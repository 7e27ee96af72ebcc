// Where the 12 by 9 judge frame lies for the camera: a plane six units ahead of it, with the frame's corner at the
// world origin's x and y. Touches come in as screen pixels and are judged in frame units.
#pragma once
#include <glm/vec2.hpp>

namespace zv {

class Camera;

inline constexpr float kJudgePlaneDistance = 6.0f;
inline constexpr float kFrameWidth = 12.0f;
inline constexpr float kFrameHeight = 9.0f;

// The frame point under a screen pixel (bottom-left origin).
[[nodiscard]] glm::vec2 JudgeFramePoint(const Camera& camera, glm::vec2 pixel, int screenWidth, int screenHeight);
// The screen pixel of a frame point: how the drive tool turns scripted positions into touches.
[[nodiscard]] glm::vec2 ScreenOfJudgePoint(const Camera& camera, glm::vec2 framePoint, int screenWidth, int screenHeight);

}  // namespace zv
