/*
 * Keeps a value and a handle size, both from 0 to 1, and shows them through the handle's anchors.
 * Pointer input goes through FollowPointer to SetValue, which signals; a scroll view writes back
 * with SetValueWithoutNotify, which does not.
 */
#include "engine/widgets/scrollbar.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/object.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/widget_geometry.h"

namespace zv {
using slide_axis::Reversed;
using slide_axis::Vertical;

void Scrollbar::SetValue(float value) {
    Set(value, true);
}
void Scrollbar::SetValueWithoutNotify(float value) {
    Set(value, false);
}

void Scrollbar::SetSize(float size) {
    if (!std::isfinite(size)) return;
    size_ = std::clamp(size, 0.0f, 1.0f);
    UpdateVisuals();
}

void Scrollbar::Set(float value, bool notify) {
    // Clamping does not remove a NaN, so it is refused first.
    if (!std::isfinite(value)) return;
    value = std::clamp(value, 0.0f, 1.0f);
    // With 5 steps the places are 0.25 apart: 0.6 becomes 2.4, rounds to 2 and gives 0.5.
    if (numberOfSteps > 1) value = std::nearbyint(value * float(numberOfSteps - 1)) / float(numberOfSteps - 1);
    if (value == value_) {
        UpdateVisuals();
        return;
    }
    // Stored before the signal, so a listener that reads Value gets the new one.
    value_ = value;
    UpdateVisuals();
    if (notify) onValueChanged.Emit(value_);
}

void Scrollbar::OnEnabled() {
    Selectable::OnEnabled();
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = handleRect.TryGet();
    if (!handle) return;
    const int axis = Vertical(direction) ? 1 : 0;
    // The value covers only the free part: value 0.25 and size 0.2 put the handle at 0.2 to 0.4,
    // or 0.6 to 0.8 when reversed.
    float start = value_ * (1.0f - size_);
    if (Reversed(direction)) start = 1.0f - size_ - start;
    glm::vec2 lo(0.0f), hi(1.0f);
    lo[axis] = start;
    hi[axis] = start + size_;
    handle->SetAnchors(lo, hi);
}

void Scrollbar::OnPointerDown(PointerEvent& event) {
    Selectable::OnPointerDown(event);
    if (!Interactable()) return;
    // A press on the handle keeps its distance from the centre, so the handle does not jump; a
    // press beside it centres the handle there.
    if (auto grab = slide_axis::GrabOffset(handleRect.TryGet(), event.position, direction)) {
        grabOffset_ = *grab;
        return;
    }
    grabOffset_ = 0.0f;
    FollowPointer(event);
}

void Scrollbar::OnBeginDrag(PointerEvent& event) {
    FollowPointer(event);
}
void Scrollbar::OnDrag(PointerEvent& event) {
    FollowPointer(event);
}

void Scrollbar::FollowPointer(const PointerEvent& event) {
    if (!Interactable() || !IsActiveAndEnabled()) return;
    RectTransform* handle = handleRect.TryGet();
    if (!handle || !handle->GetObject().Parent()) return;
    RectTransform* area = handle->GetObject().Parent()->GetComponent<RectTransform>();
    if (!area) return;
    if (auto n = slide_axis::Fraction(*area, event.position, direction, grabOffset_, size_)) SetValue(*n);
}

}  // namespace zv
