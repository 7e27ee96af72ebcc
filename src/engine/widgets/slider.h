// Slider: a value between two bounds, set by pressing or dragging along its area, shown by a fill and a handle.
#pragma once

#include "base/signal.h"
#include "engine/widgets/button.h"
#include "engine/widgets/slide_axis.h"

namespace zv {

class RectTransform;

class Slider : public ComponentOf<Slider, Selectable>, public DragHandler {
public:
    // Shrinking on a press would move the track under the finger.
    Slider() { pressedScale = 1.0f; }

    // The fill stretches from the start to the value; the handle sits at the value. Both live in one area
    // (their parent), whose span the finger's position maps onto.
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SlideDirection direction = SlideDirection::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    Signal<void(float)> onValueChanged;

    [[nodiscard]] float Value() const { return value_; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    [[nodiscard]] float NormalizedValue() const;
    void SetNormalizedValue(float normalized);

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
    [[nodiscard]] RectTransform* Area() const;
    float value_ = 0.0f;
    float grabOffset_ = 0.0f;  // along the axis, from the handle's centre to where the finger took it
};

}  // namespace zv
