/*
 * Lights a button's panel and plays its cue on the press itself, holds the light while the pointer
 * is down, then lets Update fade it out on unscaled time. held_ links the pointer handlers to
 * Update.
 */
#include "ui/widgets/button_feel.h"

#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "ui/common/ui_sound.h"
#include "ui/widgets/panel_shape.h"

#include <algorithm>

namespace zv::kit {
namespace {

constexpr float kReleaseSeconds = 0.18f;  // the light fades over this after the finger leaves

bool Interactable(const Object& object) {
    // An object without a Selectable counts as interactable.
    const Selectable* selectable = object.GetComponent<Selectable>();
    return !selectable || selectable->Interactable();
}

}  // namespace

void ButtonFeel::OnPointerDown(PointerEvent& event) {
    if (event.button != 0) return;  // only the primary button presses
    if (!Interactable(GetObject())) {
        ui::PlayCue(ui::kCueDenied);
        return;
    }
    held_ = true;
    if (PanelShape* shape = panel.TryGet()) shape->highlight = 1.0f;
    ui::PlayCue(cue);
}

void ButtonFeel::OnPointerUp(PointerEvent& event) {
    if (event.button == 0) held_ = false;
}

void ButtonFeel::Update() {
    PanelShape* shape = panel.TryGet();
    // While held_ is set the light stays at 1. After release it falls to 0 within 0.18 seconds.
    if (!shape || held_ || shape->highlight <= 0.0f) return;
    shape->highlight =
        std::max(0.0f, shape->highlight - float(GetWorld().Time().unscaledDeltaTime) / kReleaseSeconds);
}

}  // namespace zv::kit
