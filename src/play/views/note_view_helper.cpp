/*
 * Turns positions, depths and times into the edges, offsets, scales and alphas of the note views.
 * Nothing is kept between calls, so they can come in any order, but the times passed to one call
 * must be on the same clock.
 */
#include "play/views/note_view_helper.h"

#include <algorithm>
#include <cmath>

namespace zv {
namespace {

constexpr float kFrameWidth = 12.0f;
constexpr float kFrameHeight = 9.0f;
// The border shrinks over the last 50 depth units; the judge line is 6.3 ahead of the camera for this.
constexpr float kBorderReach = 50.0f;
constexpr float kBorderJudgeDepth = 6.3f;
constexpr float kVerticalEdgeOffset = 0.18f;
constexpr float kFadeRate = 12.0f;  // per second and unit of speed

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

int NoteViewHelper::NearestEdge(float x, float y) {
    // Listed in the order of the edge constants, so the position of the minimum is the edge
    // number: (11, 5) gives 11, 1, 4, 5 and so kRight.
    const std::array<float, 4> distance{std::fabs(x), std::fabs(x - kFrameWidth), std::fabs(y - kFrameHeight),
                                        std::fabs(y)};
    return static_cast<int>(std::min_element(distance.begin(), distance.end()) - distance.begin());
}

NoteViewHelper::Anchoring NoteViewHelper::SetAchorR(int edge, float frameScaleX, glm::vec2 normalised) {
    // Sideways offset, growing with the frame: 0.18 at scale 1, the same as the vertical one, and
    // 0.24 at 1.2.
    const float k = 0.3f * frameScaleX - 0.12f;
    Anchoring result;
    result.anchor = normalised;
    switch (edge) {
        case edges::kLeft: result = {{-k, 0.0f}, {0.0f, normalised.y}, -90.0f}; break;
        case edges::kRight: result = {{k, 0.0f}, {1.0f, normalised.y}, 90.0f}; break;
        case edges::kUp: result = {{0.0f, kVerticalEdgeOffset}, {normalised.x, 1.0f}, 180.0f}; break;
        case edges::kDown: result = {{0.0f, -kVerticalEdgeOffset}, {normalised.x, 0.0f}, 0.0f}; break;
        default: break;
    }
    return result;
}

EdgeBorderShape EdgeBorderAt(float viewDepth, float cameraDepth) {
    // 0 up to the judge depth and 1 from 50 units beyond it. Halfway, t = 0.5 gives an x scale of
    // about 1.02 and a z of -0.005.
    const float t = Clamp01((viewDepth - (cameraDepth + kBorderJudgeDepth)) / kBorderReach);
    return {{0.4235f + 1.1965f * t, 0.47f + 0.0235f * t}, std::min(t * t, 1.0f) * 0.34f - 0.09f};
}

SkyNoteShape SkyNoteAt(float now, float noteTime, float approachDuration, float hiSpeedMultiplier) {
    float a = 0.0f;
    // The window test guards the division, since a zero duration never passes it. With a duration
    // of 2 and the note 0.5 away, a is 0.75 and layer 3 has 0.25 left.
    if (now < noteTime && noteTime < now + approachDuration) a = 1.0f - (noteTime - now) / approachDuration;
    const float g = now <= noteTime ? 1.0f : Clamp01(1.0f - kFadeRate * hiSpeedMultiplier * (now - noteTime));
    return {a, g, g, std::max(1.0f - 0.35f * a, 0.0f) * g, std::max(1.0f - a, 0.0f) * g};
}

HintLineShape HintLineAt(float now, float noteTime, float hintDuration, float initSize, float brightness) {
    // Left unclamped for the alpha, which is full at p = 2/3 while size and filler grow until p =
    // 1. Before the window p is negative and the line invisible. hintDuration must not be 0.
    const float p = 1.0f - (noteTime - now) / hintDuration;
    const float c = Clamp01(p);
    return {initSize + (1.0f - initSize) * c, Clamp01(1.5f * p) * 0.6f * brightness, 0.89f * c};
}

float SpaceAlphaHintDuration(int storedHundredths, float hiSpeedMultiplier) {
    // 150 at speed 2 gives 0.75 s; the multiplier must not be 0.
    return static_cast<float>(storedHundredths) / 100.0f / hiSpeedMultiplier;
}

float SkyLineDuration(int storedHundredths, float hiSpeedMultiplier) {
    return static_cast<float>(storedHundredths) / 100.0f / hiSpeedMultiplier;
}

}  // namespace zv
