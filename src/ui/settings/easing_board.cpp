/*
 * Steps `ease` towards `easeTarget` until the two are equal, and derives from it the board's
 * active state and position and, with the screen's shape, the button's scale.
 */
#include "ui/settings/easing_board.h"

#include "engine/render/render_system.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/rect_transform.h"

#include <algorithm>

namespace zv::ui {

namespace {
constexpr float kReferenceAspect = 1.7777778f;
}

float EasingBoardBase::ScreenAspect() const {
    const RenderSystem* render = GetWorld().TryService<RenderSystem>();
    if (!render || render->ScreenHeight() <= 0) return kReferenceAspect;
    return float(render->ScreenWidth()) / float(render->ScreenHeight());
}

void EasingBoardBase::Refresh() {
    const float dt = float(GetWorld().Time().unscaledDeltaTime);
    ease += dt * (float(easeTarget) - ease >= 0.0f ? easeSpeed : -easeSpeed);
    if (Object* board = boardObject.TryGet()) board->SetActive(ease > kShown);
    // The clamp puts an overshoot exactly on 0 or 1, so the exact comparison in Update can come to
    // rest: at speed 5 and dt 0.03, 0.9 steps to 1.05 and becomes 1.
    ease = std::clamp(ease, 0.0f, 1.0f);
    if (RectTransform* container = boardContainer.TryGet()) {
        container->anchoredPosition = {EaseBetween(easeFn, -BoardSize(), 0.0f, ease), 0.0f};
    }
    if (Object* button = buttonObject.TryGet()) {
        const float aspect = ScreenAspect();
        // A 4:3 screen gives 1.333 * 9 / 16 = 0.75.
        const float scale = aspect >= kReferenceAspect ? 1.0f : aspect * 9.0f / 16.0f;
        button->GetTransform().SetLocalScale({scale, scale, 1.0f});
    }
}

void EasingBoardBase::Update() {
    if (ease != float(easeTarget)) Refresh();
    if (ease > kShown) ContentUpdate();
}

}  // namespace zv::ui
