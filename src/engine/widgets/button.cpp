/*
 * Gathers pointer and selection events into a few flags and lets Refresh turn them into a tint and
 * a press scale. A handler that changes a flag calls Refresh afterwards, so the tint follows from
 * the flags alone. A click ends in Press, which emits onClick only while the button is
 * interactable, active and enabled.
 */
#include "engine/widgets/button.h"

#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/event_system.h"

#include <algorithm>

namespace zv {

void Selectable::SetInteractable(bool on) {
    if (interactable_ == on) return;
    interactable_ = on;
    if (!on) {
        pressed_ = false;
        // A widget that cannot be used cannot stay selected.
        if (EventSystem* events = GetWorld().TryService<EventSystem>(); events && selected_) {
            events->SetSelected(nullptr);
        }
    }
    Refresh();
}

void Selectable::Select() {
    GetWorld().Service<EventSystem>().SetSelected(&GetObject());
}

void Selectable::OnSelect() {
    selected_ = true;
    Refresh();
}

void Selectable::OnDeselect() {
    selected_ = false;
    Refresh();
}

void Selectable::OnPointerDown(PointerEvent& event) {
    if (!interactable_ || event.button != 0) return;
    pressed_ = true;
    Refresh();
}

void Selectable::OnPointerUp(PointerEvent& event) {
    if (event.button != 0) return;
    pressed_ = false;
    Refresh();
}

void Selectable::OnPointerEnter(PointerEvent&) {
    ++hovers_;
    Refresh();
}

void Selectable::OnPointerExit(PointerEvent&) {
    // OnDisabled zeroes the count, so an exit that arrives later must not take it below zero.
    hovers_ = std::max(0, hovers_ - 1);
    Refresh();
}

void Selectable::OnDisabled() {
    pressed_ = false;
    hovers_ = 0;
    if (selected_) {
        selected_ = false;
        if (EventSystem* events = GetWorld().TryService<EventSystem>()) events->ClearSelection(GetObject());
    }
    Refresh();
}

void Selectable::Refresh() {
    if (Graphic* graphic = targetGraphic.TryGet()) {
        // The first match wins: a hovered widget that is also pressed shows the pressed colour.
        graphic->stateTint = !interactable_ ? colors.disabled
                             : pressed_     ? colors.pressed
                             : hovers_ > 0  ? colors.highlighted
                             : selected_    ? colors.selected
                                            : colors.normal;
    }
    const bool scale = pressed_ && interactable_ && pressedScale != 1.0f;
    if (scale != scaled_) {
        Transform& t = GetTransform();
        // The factor multiplies the current scale, so a scale set elsewhere is kept: 2.0 pressed
        // at 0.96 becomes 1.92, and the inverse on release gives 2.0 again. scaled_ keeps a factor
        // from being applied twice in a row.
        const float factor = scale ? pressedScale : 1.0f / pressedScale;
        t.SetLocalScale(t.LocalScale() * factor);
        scaled_ = scale;
    }
}

void Button::OnPointerClick(PointerEvent&) {
    Press();
}

void Button::Press() {
    if (!Interactable() || !IsActiveAndEnabled()) return;
    // A listener may destroy this button (a scene change, a closing panel); it is freed only once the emission is
    // over, also when the press comes from outside a frame.
    World::Batch batch(GetWorld());
    onClick.Emit();
}

}  // namespace zv
