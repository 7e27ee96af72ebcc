/*
 * Keeps the two brightness stores that are advanced by frame time: the judge lines' glow, which
 * hits raise and Decay lowers, and the single timed run of the cone.
 */
#include "play/views/judge_line_shine.h"

#include <algorithm>

namespace zv {
namespace {
// The cone starts this far behind the frame and comes this fast, in depth units and units per second.
constexpr float kConeStartDepth = 70.0f;
constexpr float kConeSpeed = 50.0f;
}  // namespace

void JudgeLineShine::Shine(int slotIndex, int shineDirection, float brightness) {
    if (slotIndex < 0 || slotIndex >= 2 || shineDirection < 0 || shineDirection >= 4) return;
    float& value = brightnesses[static_cast<size_t>(slotIndex)][static_cast<size_t>(shineDirection)];
    // The cap applies to the running sum, so repeated hits cannot push a slot past it.
    value = std::min(slotMaxBrightness[static_cast<size_t>(slotIndex)], value + brightness);
}

float JudgeLineShine::Alpha(int shineDirection) const {
    const auto i = static_cast<size_t>(std::clamp(shineDirection, 0, 3));
    return std::min(brightnesses[0][i] + brightnesses[1][i], 1.0f);
}

void JudgeLineShine::Decay(float deltaTime) {
    // The fall is linear at 1 per 0.6 s, so a slot 1 value at its cap of 0.7 is gone after 0.42 s.
    for (auto& slot : brightnesses)
        for (float& value : slot) value = std::max(0.0f, value - deltaTime / kFadeSeconds);
}

int JudgeLineShine::DirectionOfEdge(int edge) {
    static constexpr std::array<int, 4> kByEdge{2, 3, 0, 1};
    return kByEdge[static_cast<size_t>(std::clamp(edge, 0, 3))];
}

void BackgroundCone::Activate() {
    if (activated_) return;
    activated_ = true;
    time_ = 0.0f;
}

BackgroundCone::Look BackgroundCone::Process(float deltaTime) {
    // The look is taken before time moves on, so the first frame after Activate is shown at depth
    // 70 with alpha 0. Halfway, at 0.7 s, it is at depth 35 with alpha 0.5.
    Look look{false, kConeStartDepth, 0.0f};
    if (activated_) {
        look.shown = true;
        if (time_ > 0.0f) {
            look.depth = kConeStartDepth - kConeSpeed * time_;
            look.alpha = 1.0f - time_ / kRunSeconds;
        }
    }
    time_ += deltaTime;
    if (time_ >= kRunSeconds) activated_ = false;
    return look;
}

}  // namespace zv
