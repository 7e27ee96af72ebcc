/*
 * Runs one coroutine while enabled: it applies the current state, waits for currentState to
 * change, then tweens all properties to the new state and calls the end handlers. Callers only
 * write currentState, and register properties before states.
 */
#include "ui/anim/scriptable_animator.h"

#include "base/log.h"
#include "engine/routine/routine.h"
#include "engine/scene/world.h"

namespace zv::ui {

ScriptableAnimator& ScriptableAnimator::RegisterState(int state, std::vector<std::any> values) {
    // Apply and Run pair values with properties by index, so the counts must match.
    if (values.size() != properties_.size()) {
        throw std::invalid_argument("Length of state objects should be the same as properties");
    }
    states_[state] = std::move(values);
    return *this;
}

int ScriptableAnimator::RegisterOnAnimationEnd(OnAnimationEnd handler) {
    handlers_.emplace_back(nextToken_, std::move(handler));
    return nextToken_++;
}

void ScriptableAnimator::UnregisterOnAnimationEnd(int token) {
    std::erase_if(handlers_, [token](const auto& entry) { return entry.first == token; });
}

// Enabling again applies currentState directly; a move cut off by disabling is not resumed, nor
// its end reported.
void ScriptableAnimator::OnEnabled() { StartRoutine(Run()); }
void ScriptableAnimator::OnDisabled() { StopAllRoutines(); }

void ScriptableAnimator::Apply(int state) {
    const auto found = states_.find(state);
    if (found == states_.end()) {
        log::Warning("animator state {} was never registered", state);
        return;
    }
    for (size_t i = 0; i < properties_.size(); ++i) properties_[i].set(found->second[i]);
}

Routine ScriptableAnimator::Run() {
    co_await EndOfFrame{};
    int c = currentState;
    Apply(c);
    while (true) {
        while (currentState == c) co_await NextFrame{};
        // The target is fixed for the whole move; a change made meanwhile is taken up after it
        // ends.
        const int target = currentState;
        const auto from = states_.find(c);
        const auto to = states_.find(target);
        if (from == states_.end() || to == states_.end()) {
            log::Warning("animator move {} to {} names a state never registered", c, target);
            c = target;
            continue;
        }
        float t = 0.0f;
        while (t <= transitionTime) {
            t += float(GetWorld().Time().deltaTime);
            // The last ratio can pass 1: with steps of 0.15 over 0.4 seconds, t ends at 0.45 and
            // the ratio at 1.125, so lerpers must clamp if overshoot matters.
            const float ratio = transitionTime > 0.0f ? t / transitionTime : 1.0f;
            for (size_t i = 0; i < properties_.size(); ++i) {
                properties_[i].set(properties_[i].lerp(from->second[i], to->second[i], ratio));
            }
            co_await NextFrame{};
        }
        // A handler may register or remove handlers.
        const auto handlers = handlers_;
        for (const auto& [token, handler] : handlers) handler(c, target);
        c = target;
    }
}

}  // namespace zv::ui
