/*
 * Scrolls a content box inside a viewport by changing its anchoredPosition, which holds the scroll
 * position. Drags, the wheel, the bars and code place it directly; LateUpdate then springs or
 * glides it while no drag holds it, and reports the outcome to the bars and the signal. velocity_
 * joins the two halves: it is measured during a drag and spent after it. OffsetToRest is the
 * shared rule for where the ends lie, and bounds are compared in the viewport's space.
 */
#include "engine/widgets/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/scrollbar.h"
#include "engine/widgets/widget_geometry.h"

namespace zv {
namespace {

// Below this speed (canvas units a second) a glide or a spring has stopped.
constexpr float kRestSpeed = 1.0f;
// A spring this close to its rest (canvas units) lands on it exactly.
constexpr float kRestDistance = 0.01f;
// How quickly the measured drag velocity follows the finger (per second).
constexpr float kVelocityFollow = 10.0f;
// Stiffness of the rubber band: the larger, the further the content follows a finger past an end.
constexpr float kRubberStiffness = 0.55f;

// The content follows a finger past an end less and less, never more than one viewport.
float RubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    // The pull rises steeply at first and levels off below 1: in a view of 500, a finger 100 past
    // the end gives 1 - 1 / 1.11, about 0.099, so the content goes about 49.5 past it.
    const float pulled = 1.0f - 1.0f / (std::abs(overStretch) * kRubberStiffness / viewSize + 1.0f);
    return std::copysign(pulled * viewSize, overStretch);
}

}  // namespace

RectTransform* ScrollView::ViewRect() const {
    if (RectTransform* own = viewport.TryGet()) return own;
    return GetObject().GetComponent<RectTransform>();
}

Rect ScrollView::ViewBounds() const {
    const RectTransform* view = ViewRect();
    return view ? view->LocalRect() : Rect{};
}

Rect ScrollView::ContentBounds() const {
    const RectTransform* box = content.TryGet();
    const RectTransform* view = ViewRect();
    if (!box || !view) return {};
    return PlacedRect(*box, view->LocalRect());
}

// The result comes on top of `delta`. In a view from 0 to 500, content 800 high whose shifted top
// is at 480 gives 20, and one whose shifted bottom is at 30 gives -30. An axis that does not
// scroll gives 0.
glm::vec2 ScrollView::OffsetToRest(glm::vec2 delta) const {
    glm::vec2 offset(0.0f);
    if (movementType == MovementType::Unrestricted) return offset;
    Rect b = ContentBounds();
    b.x += delta.x;
    b.y += delta.y;
    const Rect v = ViewBounds();
    if (horizontal) {
        // Content narrower than the view rests at its left side.
        if (b.width <= v.width || b.x > v.x) {
            offset.x = v.x - b.x;
        } else if (b.x + b.width < v.x + v.width) {
            offset.x = (v.x + v.width) - (b.x + b.width);
        }
    }
    if (vertical) {
        // Content shorter than the view rests at its top.
        const float top = b.y + b.height, viewTop = v.y + v.height;
        if (b.height <= v.height || top < viewTop) {
            offset.y = viewTop - top;
        } else if (b.y > v.y) {
            offset.y = v.y - b.y;
        }
    }
    return offset;
}

void ScrollView::SetContentPosition(glm::vec2 position) {
    RectTransform* box = content.TryGet();
    if (!box) return;
    // A locked axis keeps its present place, whatever the caller worked out for it.
    if (!horizontal) position.x = box->anchoredPosition.x;
    if (!vertical) position.y = box->anchoredPosition.y;
    box->anchoredPosition = position;
}

// Unlike SetContentPosition this ignores the axis locks and the ends. Past an end, the next
// LateUpdate springs or clamps the content back, unless movement is unrestricted or a drag is
// under way.
void ScrollView::MoveContent(glm::vec2 delta) {
    if (RectTransform* box = content.TryGet()) box->anchoredPosition += delta;
}

void ScrollView::SetContentCentre(glm::vec2 centre) {
    MoveContent(centre - ContentCentre());
}

// Content 800 high in a view from 0 to 500 has its bottom at -300 when scrolled to the top, which
// gives 300 / 300 = 1. The result is not clamped, so content pulled past an end reads below 0 or
// above 1.
glm::vec2 ScrollView::NormalizedPosition() const {
    const Rect b = ContentBounds(), v = ViewBounds();
    glm::vec2 result(0.0f);
    if (b.width > v.width) result.x = (v.x - b.x) / (b.width - v.width);
    if (b.height > v.height) result.y = (v.y - b.y) / (b.height - v.height);
    return result;
}

void ScrollView::SetNormalizedPosition(glm::vec2 position) {
    SetHorizontalNormalizedPosition(position.x);
    SetVerticalNormalizedPosition(position.y);
}

void ScrollView::SetHorizontalNormalizedPosition(float x) {
    // A NaN let through here would stay in the content's position, as later moves only add to it.
    if (!std::isfinite(x)) return;
    const Rect b = ContentBounds(), v = ViewBounds();
    if (b.width <= v.width) return;
    // This inverts NormalizedPosition: at 0.25, content 800 wide in a view of 500 needs its left
    // edge 75 left of the view's, and the move is the difference from where it is now.
    MoveContent({(v.x - x * (b.width - v.width)) - b.x, 0.0f});
}

void ScrollView::SetVerticalNormalizedPosition(float y) {
    if (!std::isfinite(y)) return;
    const Rect b = ContentBounds(), v = ViewBounds();
    if (b.height <= v.height) return;
    MoveContent({0.0f, (v.y - y * (b.height - v.height)) - b.y});
}

void ScrollView::OnEnabled() {
    // Starting from the present place keeps moves made while disabled out of the first measured
    // drag speed.
    if (RectTransform* box = content.TryGet()) previousPosition_ = box->anchoredPosition;
}

void ScrollView::OnDisabled() {
    // Later drag events are ignored until a new drag begins, and no old glide resumes on enabling.
    dragging_ = false;
    StopMovement();
}

void ScrollView::OnInitializePotentialDrag(PointerEvent&) {
    // A finger coming down catches a gliding list.
    velocity_ = {0.0f, 0.0f};
}

void ScrollView::OnBeginDrag(PointerEvent& event) {
    RectTransform* view = ViewRect();
    RectTransform* box = content.TryGet();
    if (!view || !box || !IsActiveAndEnabled()) return;
    // If the point cannot be mapped the drag never starts, and OnDrag then does nothing.
    if (!ScreenToLocal(*view, event.position, pointerStart_)) return;
    contentStart_ = box->anchoredPosition;
    dragging_ = true;
}

void ScrollView::OnDrag(PointerEvent& event) {
    RectTransform* view = ViewRect();
    RectTransform* box = content.TryGet();
    if (!dragging_ || !view || !box) return;
    glm::vec2 local;
    if (!ScreenToLocal(*view, event.position, local)) return;
    // The place is worked out from the drag's start, not from the last event, so the rubber band's
    // damping does not build up from one event to the next.
    glm::vec2 position = contentStart_ + (local - pointerStart_);
    // Locked axes are reset before OffsetToRest, which needs the move that will really be made.
    if (!horizontal) position.x = box->anchoredPosition.x;
    if (!vertical) position.y = box->anchoredPosition.y;
    const glm::vec2 offset = OffsetToRest(position - box->anchoredPosition);
    if (movementType == MovementType::Clamped) {
        position += offset;
    } else if (movementType == MovementType::Elastic) {
        const Rect v = ViewBounds();
        for (int axis = 0; axis < 2; ++axis) {
            if (offset[axis] == 0.0f) continue;
            const float size = axis == 0 ? v.width : v.height;
            // Adding the offset lands on the end, and taking the damped part off puts the content
            // back past it: 100 too far in a view of 500 becomes about 49.5.
            position[axis] += offset[axis] - RubberDelta(offset[axis], size);
        }
    }
    SetContentPosition(position);
}

void ScrollView::OnEndDrag(PointerEvent&) {
    // velocity_ is left as measured, so the next LateUpdate starts the glide from it.
    dragging_ = false;
}

void ScrollView::OnScroll(glm::vec2 delta) {
    RectTransform* box = content.TryGet();
    if (!box || !IsActiveAndEnabled()) return;
    // Only a vertical list takes a vertical wheel; a horizontal one takes either.
    if (!vertical && horizontal && delta.x == 0.0f) delta.x = delta.y;
    glm::vec2 position = box->anchoredPosition;
    if (horizontal) position.x -= delta.x * scrollSensitivity;
    // A step of 1 upwards lowers the content by 40 at the default sensitivity, bringing what is
    // above into view.
    if (vertical) position.y -= delta.y * scrollSensitivity;
    // The wheel stops at the ends even in an elastic view; only a drag or a glide stretches past
    // them.
    if (movementType != MovementType::Unrestricted) position += OffsetToRest(position - box->anchoredPosition);
    SetContentPosition(position);
}

void ScrollView::LateUpdate() {
    RectTransform* box = content.TryGet();
    if (!box) return;
    const float dt = float(GetWorld().Time().unscaledDeltaTime);
    const glm::vec2 offset = OffsetToRest({0.0f, 0.0f});
    // During a drag the finger alone places the content, so the spring and the glide wait. A zero
    // time step is skipped here and below, where it would be a divisor.
    if (!dragging_ && dt > 0.0f && (offset != glm::vec2(0.0f) || velocity_ != glm::vec2(0.0f))) {
        glm::vec2 position = box->anchoredPosition;
        for (int axis = 0; axis < 2; ++axis) {
            if (!(axis == 0 ? horizontal : vertical)) {
                velocity_[axis] = 0.0f;
                continue;
            }
            // The spring takes over the axis's current speed, so a glide that ran past an end
            // turns back smoothly. It works without inertia too.
            if (movementType == MovementType::Elastic && offset[axis] != 0.0f) {
                float speed = velocity_[axis];
                const float target = position[axis] + offset[axis];
                position[axis] = SmoothDamp(position[axis], target, speed, elasticity, dt);
                // Only the rest itself stops the spring: cutting a small speed short would make it crawl.
                if (std::abs(target - position[axis]) < kRestDistance) {
                    position[axis] = target;
                    speed = 0.0f;
                }
                velocity_[axis] = speed;
            } else if (inertia) {
                // The power makes the glide independent of the frame rate: at 0.135 a speed of
                // 1000 falls to 135 after one second, however many frames that took.
                velocity_[axis] *= std::pow(decelerationRate, dt);
                if (std::abs(velocity_[axis]) < kRestSpeed) velocity_[axis] = 0.0f;
                position[axis] += velocity_[axis] * dt;
            } else {
                velocity_[axis] = 0.0f;
            }
        }
        if (movementType == MovementType::Clamped) {
            const glm::vec2 over = OffsetToRest(position - box->anchoredPosition);
            position += over;
            for (int axis = 0; axis < 2; ++axis) {
                // Speed left at a hard end would keep pushing against it.
                if (over[axis] != 0.0f) velocity_[axis] = 0.0f;
            }
        }
        SetContentPosition(position);
    }
    if (dragging_ && inertia && dt > 0.0f) {
        const glm::vec2 measured = (box->anchoredPosition - previousPosition_) / dt;
        // A frame of 0.02 s takes over a fifth of the difference, which evens out jerky input. The
        // cap keeps frames longer than 0.1 s from overshooting. A finger held still brings the
        // speed down, so letting go then gives little or no glide.
        const float follow = std::min(dt * kVelocityFollow, 1.0f);
        velocity_ += (measured - velocity_) * follow;
    }
    // This must follow the measurement above, which needs last frame's place.
    previousPosition_ = box->anchoredPosition;
    UpdateScrollbars();
    const glm::vec2 now = NormalizedPosition();
    // Moves from any source are noticed here, so several in one frame give one signal.
    if (now != lastNotified_) {
        lastNotified_ = now;
        onValueChanged.Emit(now);
    }
}

void ScrollView::UpdateScrollbars() {
    Scrollbar* h = horizontalScrollbar.TryGet();
    Scrollbar* v = verticalScrollbar.TryGet();
    // Connecting here rather than on enabling lets a bar be assigned at any time.
    if (h && !horizontalBar_.Connected()) {
        horizontalBar_ = h->onValueChanged.Connect([this](float value) { HorizontalBarChanged(value); });
    }
    if (v && !verticalBar_.Connected()) {
        verticalBar_ = v->onValueChanged.Connect([this](float value) { VerticalBarChanged(value); });
    }
    if (!h && !v) return;
    const Rect b = ContentBounds(), view = ViewBounds();
    const glm::vec2 position = NormalizedPosition();
    // While this is set the bar handlers return at once, so placing a bar cannot move the content
    // in turn.
    syncingBars_ = true;
    if (h) {
        // Content 800 wide in a view of 500 gives a handle of 0.625; empty content gives a full
        // one.
        h->SetSize(b.width > 0.0f ? view.width / b.width : 1.0f);
        h->SetValueWithoutNotify(position.x);
    }
    if (v) {
        v->SetSize(b.height > 0.0f ? view.height / b.height : 1.0f);
        v->SetValueWithoutNotify(position.y);
    }
    syncingBars_ = false;
}

void ScrollView::HorizontalBarChanged(float value) {
    if (syncingBars_) return;
    // Otherwise a leftover glide would pull the content away from the place the bar chose.
    StopMovement();
    SetHorizontalNormalizedPosition(value);
}

void ScrollView::VerticalBarChanged(float value) {
    if (syncingBars_) return;
    StopMovement();
    SetVerticalNormalizedPosition(value);
}

}  // namespace zv
