#include "engine/widgets/scrollbar.h"

#include "engine/scene/object.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/widget_geometry.h"

#include <algorithm>
#include <cmath>

namespace zv {
namespace {

bool Vertical(SlideDirection d) { return d == SlideDirection::BottomToTop || d == SlideDirection::TopToBottom; }
bool Reversed(SlideDirection d) { return d == SlideDirection::RightToLeft || d == SlideDirection::TopToBottom; }

}  // namespace

void Scrollbar::SetValue(float value) { Set(value, true); }
void Scrollbar::SetValueWithoutNotify(float value) { Set(value, false); }

void Scrollbar::SetSize(float size) {
    if (!std::isfinite(size)) return;
    size_ = std::clamp(size, 0.0f, 1.0f);
    UpdateVisuals();
}

void Scrollbar::Set(float value, bool notify) {
    if (!std::isfinite(value)) return;
    value = std::clamp(value, 0.0f, 1.0f);
    if (numberOfSteps > 1) value = std::nearbyint(value * float(numberOfSteps - 1)) / float(numberOfSteps - 1);
    if (value == value_) {
        UpdateVisuals();
        return;
    }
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
    grabOffset_ = 0.0f;
    glm::vec2 local;
    RectTransform* handle = handleRect.TryGet();
    if (handle && ScreenToLocal(*handle, event.position, local) && handle->LocalRect().Contains(local)) {
        const int axis = Vertical(direction) ? 1 : 0;
        grabOffset_ = local[axis] - handle->LocalRect().Center()[axis];
        return;
    }
    FollowPointer(event);
}

void Scrollbar::OnBeginDrag(PointerEvent& event) { FollowPointer(event); }
void Scrollbar::OnDrag(PointerEvent& event) { FollowPointer(event); }

void Scrollbar::FollowPointer(const PointerEvent& event) {
    if (!Interactable() || !IsActiveAndEnabled()) return;
    RectTransform* handle = handleRect.TryGet();
    if (!handle || !handle->GetObject().Parent()) return;
    RectTransform* area = handle->GetObject().Parent()->GetComponent<RectTransform>();
    glm::vec2 local;
    if (!area || !ScreenToLocal(*area, event.position, local)) return;
    const int axis = Vertical(direction) ? 1 : 0;
    const Rect& r = area->LocalRect();
    const float start = axis == 0 ? r.x : r.y;
    const float span = (axis == 0 ? r.width : r.height) * (1.0f - size_);
    if (span <= 0.0f) return;
    // The handle's centre follows the finger; its first half-length is where the value starts.
    const float half = (axis == 0 ? r.width : r.height) * size_ * 0.5f;
    float n = std::clamp((local[axis] - grabOffset_ - start - half) / span, 0.0f, 1.0f);
    if (Reversed(direction)) n = 1.0f - n;
    SetValue(n);
}

}  // namespace zv
