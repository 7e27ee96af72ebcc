/*
 * Eases the shown life toward the last value set and, while it is below kDanger, runs a phase from
 * 0 to 1 for the warning blend. SetValue moves just the target; the bar itself moves in Step.
 */
#include "play/life_bar_state.h"

#include <algorithm>
#include <cmath>

namespace zv {

namespace {
constexpr float kSnap = 0.003f;
constexpr float kFollowPerFrame = 0.15f;  // share of the gap closed in a 60th of a second
}  // namespace

// Integer division cuts the percentage off: 299,999 reads "29" while the target is 0.299999.
void LifeBarState::SetValue(int value) {
    percent_ = std::to_string(value / 10'000);
    target_ = static_cast<float>(value) / 1'000'000.0f;
}

void LifeBarState::Step(float dt) {
    // At a 60th of a second the share is 0.15; from about 0.11 s it is clamped to 1, so a long
    // frame cannot overshoot.
    current_ += (target_ - current_) * std::clamp(dt * 60.0f * kFollowPerFrame, 0.0f, 1.0f);
    if (std::fabs(current_ - target_) < kSnap) current_ = target_;
    if (current_ >= kDanger) {
        isInDanger_ = false;
        return;
    }
    if (!isInDanger_) {
        isInDanger_ = true;
        dangerTime_ = 0.0f;
        return;
    }
    // The pulse runs at 8 cycles a second on an empty bar and nears 2 at the danger line; at 0.15
    // it is 8 - 6 * 0.5 = 5.
    dangerTime_ += dt * (8.0f - 6.0f * std::clamp(current_ / kDanger, 0.0f, 1.0f));
    while (dangerTime_ >= 1.0f) dangerTime_ -= 1.0f;
}

float LifeBarState::WarnBlend() const { return current_ < kDanger ? std::clamp(dangerTime_, 0.0f, 1.0f) : 0.0f; }

}  // namespace zv
