// Panel groups: a scene that shows several full-screen panels one at a time registers them here. Moving between
// two cross-fades them while the camera glides in depth from one panel to the other; every frame of a move tells
// the listeners which registered panels take part, so that objects living across scenes can hide or show.
#pragma once

#include "base/signal.h"
#include "engine/anim/ease.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <vector>

namespace zv {
class Camera;
class CanvasGroup;
class Image;
struct Sprite;
}  // namespace zv

namespace zv::ui {

class UIManager : public ComponentOf<UIManager> {
public:
    // (index faded out, index faded in), once per frame of a move; -1 for a panel that is not registered.
    [[nodiscard]] static Signal<void(int, int)>& OnTransition();
    // The challenge scene reports moves that touch its pre-play or single-track result as (4, 4).
    static constexpr int kChallengeIndex = 4;
    // The manager's first frames of a move stay at progress 0, so a scene that just loaded shows its opening panel
    // whole before the fade starts.
    static constexpr int kFramesBeforeFirstAdvance = 5;

    Ref<Camera> theCamera;
    float transitionTime = 0.3f;  // seconds
    Ease transitionMovementCurve = Ease::OutCubic;
    std::vector<Ref<CanvasGroup>> registeredGroups;
    Ref<CanvasGroup> SelectCanvasGroup, PrepareCanvasGroup, SingleSongResultSub, ChallengeResultSub;
    Ref<Image> ChallengeOrderImage;
    std::vector<std::shared_ptr<const Sprite>> ChallengeOrderList;

    void TransitionFrom(CanvasGroup* group) { previousSub_ = Ref<CanvasGroup>(group); }
    void TransitionTo(CanvasGroup* group) { nextSub_ = Ref<CanvasGroup>(group); }
    // By index into the registered groups; an index outside them leaves that end unset.
    void TransitionFrom(int index);
    void TransitionTo(int index);
    void IssueTransition();

    [[nodiscard]] bool IsTransitioning() const { return isTransitioning_; }
    [[nodiscard]] float Progress() const { return transitionProgress_; }
    [[nodiscard]] CanvasGroup* Previous() const { return previousSub_.TryGet(); }
    [[nodiscard]] CanvasGroup* Next() const { return nextSub_.TryGet(); }

protected:
    void Start() override;
    void Update() override;

private:
    [[nodiscard]] int IndexOf(const CanvasGroup* group) const;
    [[nodiscard]] CanvasGroup* Registered(int index) const;
    Ref<CanvasGroup> previousSub_, nextSub_;
    bool isTransitioning_ = false;
    float transitionProgress_ = 0.0f;
    int frameCounter_ = 0;
};

// Scales its object by the camera's aspect ratio, between two ratios and two scales.
class UILinearApproximateScaler : public ComponentOf<UILinearApproximateScaler> {
public:
    float startRatio = 4.0f / 3.0f, endRatio = 21.0f / 9.0f;
    float startScale = 1.0f, endScale = 1.0f;
    Ref<Camera> cam;

protected:
    void Update() override;
};

}  // namespace zv::ui
