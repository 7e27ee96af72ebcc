/*
 * Creates tween states, hands them to the current world's runner and lets callers steer them
 * through handles. The runner and the handles share one state, so setters chained after the launch
 * still reach the tween. Ending a tween either sets `done` or goes through TweenRunner::Finish().
 */
#include "engine/anim/tween.h"

#include "base/log.h"
#include "engine/anim/tween_runner.h"
#include "engine/routine/routine.h"
#include "engine/scene/world.h"

namespace zv {
namespace tween_detail {

std::shared_ptr<State> Make(const LifeWatch& owner, float duration) {
    auto state = std::make_shared<State>();
    state->owner = owner;
    state->duration = duration;
    return state;
}

void Launch(const std::shared_ptr<State>& state) {
    // Only a warning: the state is added to the runner all the same.
    if (state->owner.Empty()) log::Warning("a tween without an owner never runs");
    TweenRunner::Of(World::Current()).Add(state);
}

}  // namespace tween_detail

// An unset link is ignored, but a link that was set must still be alive.
bool TweenHandle::IsActive() const {
    return state_ && !state_->done && state_->owner.Alive() && (state_->link.Empty() || state_->link.Alive());
}

void TweenHandle::Kill(bool complete) {
    if (!IsActive()) return;
    if (complete) {
        TweenRunner::Finish(*state_);
    } else {
        state_->done = true;
    }
}

void TweenHandle::Complete() {
    if (IsActive()) TweenRunner::Finish(*state_);
}

void TweenHandle::Pause() {
    if (state_) state_->paused = true;
}
void TweenHandle::Play() {
    if (state_) state_->paused = false;
}

void TweenHandle::await_suspend(std::coroutine_handle<> handle) {
    (void)handle;
    // The routine is resumed by polling this condition, not through `handle`. The captured copy of
    // the tween keeps its state alive while the routine waits.
    routine_detail::SuspendUntil([tween = *this] { return !tween.IsActive(); });
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (state_) state_->ease = ease;
    return *this;
}
TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (state_) state_->delay = seconds;
    return *this;
}
TweenHandle& TweenHandle::SetCycles(int count, CycleMode mode) {
    if (state_) {
        // A count of 0 is taken as one pass; negative counts stay as they are and mean for ever.
        state_->cycles = count == 0 ? 1 : count;
        state_->mode = mode;
    }
    return *this;
}
TweenHandle& TweenHandle::SetIndependent(bool independent) {
    if (state_) state_->independent = independent;
    return *this;
}
TweenHandle& TweenHandle::LinkTo(const LifeWatch& life) {
    if (state_) state_->link = life;
    return *this;
}
TweenHandle& TweenHandle::OnUpdate(std::function<void()> callback) {
    if (state_) state_->onUpdate = std::move(callback);
    return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (state_) state_->onComplete = std::move(callback);
    return *this;
}

}  // namespace zv
