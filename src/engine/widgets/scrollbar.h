// Scrollbar: a handle whose length shows how much of a scroll view is in sight and whose place is the position.
#pragma once

#include "base/signal.h"
#include "engine/widgets/button.h"
#include "engine/widgets/slider.h"

namespace zv {

class RectTransform;

class Scrollbar : public ComponentOf<Scrollbar, Selectable>, public DragHandler {
public:
    // Shrinking on a press would move the track under the finger.
    Scrollbar() { pressedScale = 1.0f; }

    Ref<RectTransform> handleRect;  // its parent is the sliding area
    SlideDirection direction = SlideDirection::BottomToTop;
    int numberOfSteps = 0;  // above 1: the value snaps to that many places
    Signal<void(float)> onValueChanged;

    [[nodiscard]] float Value() const { return value_; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // The handle's share of the area, 0 to 1.
    [[nodiscard]] float Size() const { return size_; }
    void SetSize(float size);

    void OnPointerDown(PointerEvent& event) override;
    void OnInitializePotentialDrag(PointerEvent& event) override { event.used = true; }
    void OnBeginDrag(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;
    void OnEndDrag(PointerEvent&) override {}

protected:
    void OnEnabled() override;

private:
    void Set(float value, bool notify);
    void UpdateVisuals();
    void FollowPointer(const PointerEvent& event);
    float value_ = 0.0f;
    float size_ = 0.2f;
    float grabOffset_ = 0.0f;
};

}  // namespace zv
