/*
 * Pairs the pause presses, decides on the pause guide and rolls the shown score; the presses alone
 * keep state between calls.
 */
#include "play/pause_detector.h"

#include <algorithm>
#include <cmath>

namespace zv {

bool PauseDetector::Press(int my, float now) {
    bool paired = false;
    if (now - lastClick_ < kPairWindow && my != last_) {
        lastClick_ = now;
        ++count_;
        // Tested for equality, so a third alternating press in time makes the count 3 and does not
        // report a second pair.
        paired = count_ == 2;
    } else {
        lastClick_ = now;
        count_ = 1;
    }
    last_ = my;
    return paired;
}

bool ShouldStartPauseGuide(const PauseGuideCheck& c) {
    return c.pausingAllowed && c.logicallyPlaying && !c.read && !c.activatedThisPlay && !c.battle && !c.calibration;
}

float RollScore(float shown, int target, float frameDelta) {
    constexpr float kFrame = 0.016666668f;
    // The share is 0.5 at a 60th of a second and 1 from a 30th on. Rolling from 0 to 1000 shows
    // 500, then 750.
    const float f = std::clamp(frameDelta / kFrame * 0.5f, 0.0f, 1.0f);
    const float t = static_cast<float>(target);
    shown += (t - shown) * f;
    if (std::fabs(t - shown) < 1.0f) shown = t;
    return shown;
}

}  // namespace zv
