#include "online/host/busy_overlay.h"

#include <algorithm>
#include <cmath>

namespace zv {

void ProcessingAnimationController::Activate() {
    // Only the step from nobody to one user restarts the show. A count that was pushed below 0 by a release that
    // came first must not raise a mask that no later release would lower.
    if (++useCount_ != 1) return;
    catchesInput_ = true;
    maskShown_ = true;
    animationTime_ = 0.0f;
    animationShown_ = true;
    if (view_) {
        view_->CatchInput(true);
        view_->ShowMask(true);
        view_->ShowAnimation(true);
        view_->SetCountText(useCount_);
    }
}

void ProcessingAnimationController::Inactivate() {
    --useCount_;
    maskShown_ = false;
    catchesInput_ = false;
    if (view_) {
        view_->ShowMask(false);
        view_->CatchInput(false);
    }
}

void ProcessingAnimationController::Step(float frameSeconds) {
    if (!animationShown_) return;
    // The clock runs 1.6 times real time; wrapping by the modulus keeps a long frame within the five pictures.
    animationTime_ = std::fmod(animationTime_ + frameSeconds / kCycle, kCycle);
    picture_ = std::clamp(static_cast<int>(std::floor(animationTime_ * kPictures / kCycle)), 0, kPictures - 1);
    alpha_ = std::clamp(alpha_ + frameSeconds * (useCount_ < 1 ? kFadeOut : kFadeIn), 0.0f, 1.0f);
    if (useCount_ < 1 && alpha_ <= 0.0f) animationShown_ = false;
    if (view_) {
        view_->SetPicture(picture_);
        view_->SetOpacity(alpha_);
        if (!animationShown_) view_->ShowAnimation(false);
    }
}

Routine ProcessingAnimationController::Join() {
    while (useCount_ > 0) co_await NextFrame{};
}

}  // namespace zv
