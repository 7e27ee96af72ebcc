// Buttons and the pressable base they share with toggles: interactable, tinted by state, clicked by a tap.
#pragma once

#include "base/signal.h"
#include "engine/render/color.h"
#include "engine/scene/ref.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/pointer.h"

namespace zv {

struct ColorStates {
    Color normal = kWhite;
    Color highlighted = kWhite;  // under the hovering mouse
    Color pressed = Color{0.8f, 0.8f, 0.8f, 1.0f};
    Color disabled = Color{0.55f, 0.55f, 0.55f, 0.5f};
    Color selected = kWhite;  // the widget pressed last, once no pointer is over it
};

class Selectable : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerEnterExitHandler,
                   public SelectHandler {
public:
    Ref<Graphic> targetGraphic;
    ColorStates colors;
    // A pressed widget shrinks a little, so that a press answers within the frame.
    float pressedScale = 0.96f;

    [[nodiscard]] bool Interactable() const { return interactable_; }
    void SetInteractable(bool on);
    [[nodiscard]] bool Pressed() const { return pressed_; }
    // A pointer is over it: the hovering mouse, or a finger that is down on it.
    [[nodiscard]] bool Highlighted() const { return hovers_ > 0; }
    // The event system's selected widget: pressed last, or chosen by Select.
    [[nodiscard]] bool IsSelected() const { return selected_; }
    // Makes it the selected widget, when it is enabled and interactable.
    void Select();

    [[nodiscard]] bool CanSelect() const override { return interactable_ && IsActiveAndEnabled(); }
    void OnSelect() override;
    void OnDeselect() override;

    void OnPointerDown(PointerEvent& event) override;
    void OnPointerUp(PointerEvent& event) override;
    void OnPointerEnter(PointerEvent& event) override;
    void OnPointerExit(PointerEvent& event) override;

protected:
    void OnEnabled() override { Refresh(); }
    void OnDisabled() override;
    void Refresh();

private:
    bool interactable_ = true;
    bool pressed_ = false;
    bool scaled_ = false;
    bool selected_ = false;
    int hovers_ = 0;
};

class Button : public Selectable, public PointerClickHandler {
public:
    Signal<void()> onClick;

    void OnPointerClick(PointerEvent& event) override;
    // As if tapped: used by guides and tests that press a button by name.
    void Press();
};

}  // namespace zv
