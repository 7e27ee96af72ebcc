/*
 * Presses, drags and calls from code all end in Set, which clamps and rounds the value, moves the
 * anchors of the fill and the handle, and emits the signal last. A finger's position becomes a
 * fraction of the area and then a value through SetNormalizedValue. The press fixes the grab
 * offset that the drag events after it reuse, so OnPointerDown has to come first.
 */
#include "engine/widgets/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/object.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/widget_geometry.h"

namespace zv {
using slide_axis::Reversed;
using slide_axis::Vertical;

void Slider::SetValue(float value) {
    Set(value, true);
}
void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

float Slider::NormalizedValue() const {
    // Equal bounds would divide by zero; such a slider reads as standing at its start.
    if (maxValue == minValue) return 0.0f;
    // Swapped bounds work too: from 10 down to 0, a value of 7.5 gives -2.5 / -10 = 0.25.
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float normalized) {
    SetValue(minValue + (maxValue - minValue) * normalized);
}

void Slider::Set(float value, bool notify) {
    if (!std::isfinite(value)) return;  // a NaN from a bad drag must not stick
    const float low = std::min(minValue, maxValue), high = std::max(minValue, maxValue);
    value = std::clamp(value, low, high);
    if (wholeNumbers) value = std::nearbyint(value);
    if (value == value_) {
        // The bounds and the direction are plain fields that may have changed since, so the
        // visuals are refreshed even for an unchanged value, but nothing is emitted.
        UpdateVisuals();
        return;
    }
    value_ = value;
    UpdateVisuals();
    if (notify) onValueChanged.Emit(value_);
}

void Slider::OnEnabled() {
    Selectable::OnEnabled();
    Set(value_, false);
}

void Slider::UpdateVisuals() {
    const float n = NormalizedValue();
    const int axis = Vertical(direction) ? 1 : 0;
    const bool reversed = Reversed(direction);
    if (RectTransform* fill = fillRect.TryGet()) {
        glm::vec2 lo(0.0f), hi(1.0f);
        if (reversed) {
            // At n = 0.25 from right to left, the fill spans 0.75 to 1.
            lo[axis] = 1.0f - n;
        } else {
            hi[axis] = n;
        }
        fill->SetAnchors(lo, hi);
    }
    if (RectTransform* handle = handleRect.TryGet()) {
        glm::vec2 lo(0.0f), hi(1.0f);
        lo[axis] = hi[axis] = reversed ? 1.0f - n : n;
        // Across the axis the handle keeps its own anchors.
        lo[1 - axis] = handle->anchorMin[1 - axis];
        hi[1 - axis] = handle->anchorMax[1 - axis];
        handle->SetAnchors(lo, hi);
    }
}

RectTransform* Slider::Area() const {
    const RectTransform* child = handleRect ? handleRect.TryGet() : fillRect.TryGet();
    if (child && child->GetObject().Parent()) {
        if (auto* area = child->GetObject().Parent()->GetComponent<RectTransform>()) return area;
    }
    return GetObject().GetComponent<RectTransform>();
}

void Slider::OnPointerDown(PointerEvent& event) {
    Selectable::OnPointerDown(event);
    if (!Interactable()) return;
    // A press on the handle keeps the handle where the finger took it; elsewhere the value jumps there.
    if (auto grab = slide_axis::GrabOffset(handleRect.TryGet(), event.position, direction)) {
        grabOffset_ = *grab;
        return;
    }
    grabOffset_ = 0.0f;
    FollowPointer(event);
}

void Slider::OnBeginDrag(PointerEvent& event) {
    FollowPointer(event);
}
void Slider::OnDrag(PointerEvent& event) {
    FollowPointer(event);
}

void Slider::FollowPointer(const PointerEvent& event) {
    if (!Interactable() || !IsActiveAndEnabled()) return;
    RectTransform* area = Area();
    if (!area) return;
    if (auto n = slide_axis::Fraction(*area, event.position, direction, grabOffset_, 0.0f)) SetNormalizedValue(*n);
}

}  // namespace zv
