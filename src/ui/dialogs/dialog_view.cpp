/*
 * Animates a dialog's canvas group on unscaled time, so a changed time scale does not slow it.
 * Enabling restarts the entrance and applies its first step at once; after Die, Update fades from
 * the present alpha instead.
 */
#include "ui/dialogs/dialog_view.h"

#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/rect_transform.h"
#include "ui/widgets/theme.h"

#include <algorithm>

namespace zv::ui {
namespace {

constexpr float kLift = 24.0f;          // canvas units the panel rises while it enters
constexpr float kDieSeconds = 0.3f;     // inside the queue's half-second close delay

// Cubic: t = 0.5 gives 1 - 0.125 = 0.875, which leaves the panel 3 units below its place.
float EaseOut(float t) { return 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t); }

}  // namespace

void DialogMotion::OnEnabled() {
    t_ = 0.0f;
    dying_ = false;
    Update();
}

void DialogMotion::Update() {
    const float dt = float(GetWorld().Time().unscaledDeltaTime);
    CanvasGroup* group = GetObject().GetComponent<CanvasGroup>();
    if (!group) return;
    if (dying_) {
        group->alpha = std::max(0.0f, group->alpha - dt / kDieSeconds);
        group->interactable = false;
        return;
    }
    t_ = std::min(1.0f, t_ + dt / theme::kEnter);
    const float e = EaseOut(t_);
    group->alpha = e;
    group->interactable = true;
    if (Object* panel = GetObject().FindChild("Panel")) {
        if (auto* rect = panel->GetComponent<RectTransform>()) rect->anchoredPosition.y = -kLift * (1.0f - e);
    }
}

}  // namespace zv::ui
