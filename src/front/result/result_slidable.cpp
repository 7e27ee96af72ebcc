/*
 * Keeps a scroll view resting on whole pages. Enabling it sets the first page; after that each
 * late update either leaves the position to the drag or moves it by one spring step towards the
 * page picked by SnapTarget. The fades are then computed from the resulting position, so they
 * follow both swiping and settling.
 */
#include "front/result/result_slidable.h"

#include "engine/platform/preferences.h"
#include "engine/scene/world.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/graphic.h"
#include "front/result/result_rules.h"

#include <algorithm>
#include <cmath>

namespace zv::front {

// The caller keeps the velocity between steps, as it is both read and rewritten here.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // Approximates e to the power -x, so a long frame still decays towards the target.
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // No overshoot past the target.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = dt > 0.0f ? (output - target) / dt : 0.0f;
    }
    return output;
}

void ResultSlidable::OnBeginDrag(PointerEvent& event) {
    ScrollView::OnBeginDrag(event);
    dragging_ = true;
}

void ResultSlidable::OnEndDrag(PointerEvent& event) {
    ScrollView::OnEndDrag(event);
    dragging_ = false;
    // Settling starts from rest, not with speed left from an earlier snap.
    speed_ = 0.0f;
}

void ResultSlidable::OnEnabled() {
    ScrollView::OnEnabled();
    float first = 0.0f;
    if (!isOpponent) {
        Preferences* prefs = GetWorld().TryService<Preferences>();
        first = FirstPagePosition(prefs ? prefs->GetInt("global_early_late_display_result", 0) : 0);
    }
    SetHorizontalNormalizedPosition(first);
}

void ResultSlidable::LateUpdate() {
    ScrollView::LateUpdate();
    const int pages = isOpponent ? 2 : 4;
    float x = HorizontalNormalizedPosition();
    if (!dragging_) {
        const float target = SnapTarget(x, pages);
        x = SmoothDamp(x, target, speed_, elasticity, float(GetWorld().Time().unscaledDeltaTime));
        if (std::fabs(x - target) < 0.001f) x = target;
        // Stops the scroll view's own inertia, which would compete with the spring.
        StopMovement();
        SetHorizontalNormalizedPosition(x);
    }
    static constexpr std::array<float, 4> kFour = {0.0f, 0.333f, 0.667f, 1.0f};
    // The last two entries only fill the array; the loop stops before them.
    static constexpr std::array<float, 4> kTwo = {0.0f, 1.0f, -10.0f, -10.0f};
    const std::array<float, 4>& centres = isOpponent ? kTwo : kFour;
    for (size_t i = 0; i < 4; ++i) {
        if (isOpponent && i >= 2) break;
        // The radius exceeds the page gap, so a neighbour keeps about 0.17 alpha at rest, while
        // the marks, with 0.25, vanish fully.
        if (CanvasGroup* g = groups[i].TryGet()) g->alpha = RangeToAlphaCenter(centres[i], 0.4f, x);
        if (Graphic* mark = pageIndicators[i].TryGet()) mark->color.a = RangeToAlphaCenter(centres[i], 0.25f, x);
        if (Graphic* pointer = pointers[i].TryGet()) pointer->color.a = 0.2f + 0.8f * RangeToAlphaCenter(centres[i], 0.3f, x);
    }
}

}  // namespace zv::front
