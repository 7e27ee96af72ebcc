#include "engine/widgets/button.h"

#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace zv {

void Selectable::SetInteractable(bool on) {
    if (interactable_ == on) return;
    interactable_ = on;
    if (!on) pressed_ = false;
    Refresh();
}

void Selectable::OnPointerDown(PointerEvent&) {
    if (!interactable_) return;
    pressed_ = true;
    Refresh();
}

void Selectable::OnPointerUp(PointerEvent&) {
    pressed_ = false;
    Refresh();
}

void Selectable::OnDisabled() {
    pressed_ = false;
    Refresh();
}

void Selectable::Refresh() {
    if (Graphic* graphic = targetGraphic.TryGet()) {
        graphic->stateTint = !interactable_ ? colors.disabled : pressed_ ? colors.pressed : colors.normal;
    }
    const bool scale = pressed_ && interactable_ && pressedScale != 1.0f;
    if (scale != scaled_) {
        Transform& t = GetTransform();
        const float factor = scale ? pressedScale : 1.0f / pressedScale;
        t.SetLocalScale(t.LocalScale() * factor);
        scaled_ = scale;
    }
}

void Button::OnPointerClick(PointerEvent&) { Press(); }

void Button::Press() {
    if (!Interactable() || !IsActiveAndEnabled()) return;
    // A listener may destroy this button (a scene change, a closing panel); it is freed only once the emission is
    // over, also when the press comes from outside a frame.
    World::Batch batch(GetWorld());
    onClick.Emit();
}

}  // namespace zv
