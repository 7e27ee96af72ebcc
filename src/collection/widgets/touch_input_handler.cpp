/*
 * Turns raw touch events into one pan or pinch step per frame. Update folds the drained events
 * into one record per finger and passes them to Step, which moves or scales rectTransform. Step
 * keeps the drag and pinch start values between frames, so it relies on seeing a Began before the
 * moves that follow.
 */
#include "collection/widgets/touch_input_handler.h"

#include <glm/geometric.hpp>

#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/rect_transform.h"

namespace zv {

void TouchInputHandler::OnEnabled() {
    // The channel is kept once open, but finger records are dropped on every enable, so none from
    // before counts as still down.
    if (!channel_.Open()) {
        if (auto* input = GetWorld().TryService<InputSystem>()) channel_ = input->OpenChannel();
    }
    fingers_.clear();
}

// Old phases are settled before new events are read, so an ended finger reaches Step for one frame
// and is erased in the next.
void TouchInputHandler::Update() {
    // Fingers that ended last frame leave; the others stand still until an event says otherwise.
    for (auto it = fingers_.begin(); it != fingers_.end();) {
        if (it->second.phase == Phase::Ended || it->second.phase == Phase::Canceled) {
            it = fingers_.erase(it);
        } else {
            it->second.phase = Phase::Stationary;
            ++it;
        }
    }
    events_.clear();
    if (channel_.Open()) channel_.Drain(events_);
    for (const TouchEvent& e : events_) {
        // Must be read before the lookup below, which creates a missing finger with phase Began;
        // otherwise a new finger whose first event is a move would pass for one that just began.
        const bool known = fingers_.contains(e.id);
        auto& finger = fingers_[e.id];
        finger.position = {e.x, e.y};
        Phase phase = Phase::Moved;
        switch (e.phase) {
            case TouchPhase::Began: phase = Phase::Began; break;
            case TouchPhase::Moved: phase = Phase::Moved; break;
            case TouchPhase::Ended: phase = Phase::Ended; break;
            case TouchPhase::Canceled: phase = Phase::Canceled; break;
        }
        // A finger that began this frame stays "began" for the frame even if it also moved.
        if (!(known && finger.phase == Phase::Began && phase == Phase::Moved)) finger.phase = phase;
    }
    std::vector<Touch> touches;
    touches.reserve(fingers_.size());
    for (const auto& [id, finger] : fingers_) touches.push_back({finger.phase, finger.position});
    Step(touches);
}

void TouchInputHandler::Step(const std::vector<Touch>& touches) {
    // Nothing moves until both the picture and its rectangle are set.
    if (!currentTachie || !rectTransform) return;
    RectTransform& rect = *rectTransform;
    if (touches.size() == 1) {
        const Touch& t = touches[0];
        switch (t.phase) {
            case Phase::Began:
                lastTouchPosition = t.position;
                isDragging = true;
                break;
            case Phase::Moved:
                if (isDragging) {
                    rect.anchoredPosition += (t.position - lastTouchPosition) * moveSpeed;
                    lastTouchPosition = t.position;
                }
                break;
            case Phase::Ended:
            case Phase::Canceled:
                isDragging = false;
                break;
            default:
                break;
        }
    } else if (touches.size() == 2) {
        const glm::vec2 p0 = touches[0].position;
        const glm::vec2 p1 = touches[1].position;
        const Phase phase = touches[1].phase;
        if (phase == Phase::Began) {
            TargetScaleV3 = rect.GetTransform().LocalScale();
            initialTouchDistance = glm::length(p0 - p1);
            initialTouchMidpoint = glm::vec3((p0 + p1) * 0.5f, 0.0f);
            // Ends the pan, so a finger left over after the pinch moves nothing until a new single
            // touch begins.
            isDragging = false;
        } else if (phase == Phase::Moved) {
            // At zoomSpeed 0.01, a spread from 200 to 280 units adds 0.01 to the starting scale.
            const float delta = zoomSpeed * (glm::length(p0 - p1) - initialTouchDistance) / 80.0f;
            const float s = TargetScaleV3.x + delta;
            // A scale outside the open range 0.1 to 2.0 skips the whole frame: position and
            // midpoint stay too, so the next accepted frame covers the midpoint's full movement.
            if (s <= 0.1f || s >= 2.0f) return;
            const glm::vec2 m = (p0 + p1) * 0.5f;
            // The midpoint's movement grows with the scale gained since the pinch began: 10 units
            // at scale 1.5, from a start of 1, shift the picture by 15.
            const glm::vec2 shift = s * (m - glm::vec2(initialTouchMidpoint)) / TargetScaleV3.x;
            rect.anchoredPosition += shift;
            rect.GetTransform().SetLocalScale({s, TargetScaleV3.y + delta, TargetScaleV3.z});
            // The midpoint advances each accepted frame because the shift is added to the
            // position, while the starting distance and scale stay fixed.
            initialTouchMidpoint = glm::vec3(m, 0.0f);
        }
    }
}

}  // namespace zv
