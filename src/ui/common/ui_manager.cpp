/*
 * Runs a panel move as state held by the manager: the two ends are set, IssueTransition restarts
 * progress at 0, and Update advances it each frame. One progress value drives both alphas and the
 * camera depth, and listeners are told last, once the panels are updated. Without a live camera
 * the move waits.
 */
#include "ui/common/ui_manager.h"

#include "core/handover/global_static_info.h"
#include "core/handover/screen_handover.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/canvas.h"
#include "ui/common/accessors.h"
#include "ui/common/game_extensions.h"

#include <algorithm>

namespace zv::ui {
namespace {

// At v = 0.5 the fade from 0 to 1 gives 0.75 and the fade from 1 to 0 gives 0.25, so the two
// alphas add up to 1.
float EaseOutQuad(float start, float end, float v) { return start - (end - start) * v * (v - 2.0f); }

}  // namespace

Signal<void(int, int)>& UIManager::OnTransition() {
    static Signal<void(int, int)> transition;
    return transition;
}

CanvasGroup* UIManager::Registered(int index) const {
    if (index < 0 || size_t(index) >= registeredGroups.size()) return nullptr;
    return registeredGroups[size_t(index)].TryGet();
}

void UIManager::TransitionFrom(int index) { previousSub_ = Ref<CanvasGroup>(Registered(index)); }
void UIManager::TransitionTo(int index) { nextSub_ = Ref<CanvasGroup>(Registered(index)); }

void UIManager::IssueTransition() {
    isTransitioning_ = true;
    transitionProgress_ = 0.0f;
}

// Searches from the back, so a group registered twice reports its higher index. Null is turned
// away first, or it could match an entry whose TryGet is null.
int UIManager::IndexOf(const CanvasGroup* group) const {
    if (!group) return -1;
    for (int i = int(registeredGroups.size()) - 1; i >= 0; --i) {
        if (registeredGroups[size_t(i)].TryGet() == group) return i;
    }
    return -1;
}

void UIManager::Start() {
    if (auto& pair = handover::UIManager::startOverridePN) {
        // An index from another scene is checked: one outside the panels leaves the configured end.
        if (CanvasGroup* from = Registered(pair->first)) previousSub_ = Ref<CanvasGroup>(from);
        if (CanvasGroup* to = Registered(pair->second)) nextSub_ = Ref<CanvasGroup>(to);
        // The override is shared state, so it is cleared after use and does not steer the next
        // manager's Start.
        pair.reset();
    }
    IssueTransition();
}

void UIManager::Update() {
    Camera* camera = theCamera.TryGet();
    if (!camera) return;
    CanvasGroup* from = previousSub_.TryGet();
    CanvasGroup* to = nextSub_.TryGet();
    TD cameraDepth(camera->GetTransform());
    if (!isTransitioning_) {
        if (to) cameraDepth.SetLocalPositionZ(to->GetTransform().Position().z);
        return;
    }
    ++frameCounter_;
    // IssueTransition does not reset the counter: counts 1 to 4 hold progress at 0, the fifth
    // advances it, and later moves advance from their first frame.
    if (frameCounter_ >= kFramesBeforeFirstAdvance) {
        transitionProgress_ += float(GetWorld().Time().deltaTime) / transitionTime;
    }
    const float raw = transitionProgress_;
    if (from) from->GetObject().SetActive(raw < 1.0f);
    if (to) to->GetObject().SetActive(true);
    if (to) to->blocksRaycasts = true;
    if (from) from->blocksRaycasts = false;
    const float p = std::clamp(transitionProgress_, 0.0f, 1.0f);
    transitionProgress_ = p;
    if (from) from->alpha = EaseOutQuad(1.0f, 0.0f, p);
    if (to) to->alpha = EaseOutQuad(0.0f, 1.0f, p);
    const float fromZ = from ? from->GetTransform().Position().z : 0.0f;
    // With no panel to go to, the camera holds the depth of the panel it leaves.
    const float toZ = to ? to->GetTransform().Position().z : fromZ;
    cameraDepth.SetLocalPositionZ(fromZ + (toZ - fromZ) * Evaluate(transitionMovementCurve, p));
    for (const Ref<CanvasGroup>& group : registeredGroups) {
        CanvasGroup* g = group.TryGet();
        if (g && g != from && g != to) g->GetObject().SetActive(false);
    }
    // Cleared before Emit, so a listener that issues a new move does not have it cancelled here.
    if (raw >= 1.0f) isTransitioning_ = false;
    if (OnTransition().Count() > 0) {
        int fromIndex = IndexOf(from), toIndex = IndexOf(to);
        CanvasGroup* prepare = PrepareCanvasGroup.TryGet();
        // `prepare` is tested for null because a missing end is null too and would otherwise
        // compare equal.
        if (GlobalStaticInfo::IsChallengeScene &&
            ((prepare && (to == prepare || from == prepare)) || (to && to == SingleSongResultSub.TryGet()))) {
            fromIndex = toIndex = kChallengeIndex;
        }
        OnTransition().Emit(fromIndex, toIndex);
    }
}

void UILinearApproximateScaler::Update() {
    Camera* camera = cam.TryGet();
    if (!camera) return;
    const RenderSystem& render = GetWorld().Service<RenderSystem>();
    float a = camera->Aspect(render.ScreenWidth(), render.ScreenHeight());
    // Clamped before mapping, so screens outside the two ratios keep the scale of the nearer end.
    if (a < startRatio) {
        a = startRatio;
    } else if (a > endRatio) {
        a = endRatio;
    }
    const float s = MapToRange(a, startRatio, endRatio, startScale, endScale);
    GetTransform().SetLocalScale({s, s, 1.0f});
}

}  // namespace zv::ui
