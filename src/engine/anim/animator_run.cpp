// The animator's run through time: transitions, exit times and the events a stretch of time passes.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/log.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/clip.h"
#include "engine/scene/object.h"

namespace zv {
namespace {

constexpr int kMaxStepsPerFrame = 64;          // transitions taken in one frame before the rest of it is dropped
constexpr double kMaxPassesPerFrame = 1000.0;  // passes of a looping clip whose events one frame fires
constexpr double kMaxCountedPasses = 1e12;     // beyond this a double no longer tells one pass from the next
constexpr double kTimeEpsilon = 1e-6;          // seconds: an exit time this close counts as reached
// Compares greater than every finite time, so it never shortens a step in RunLayer.
constexpr double kNever = std::numeric_limits<double>::infinity();

}  // namespace

// All conditions must hold, and an empty list holds. Triggers are only read here and are cleared
// in Begin: RunLayer also calls this to look ahead, and clearing here would lose a trigger before
// its exit time came.
bool Animator::Holds(const AnimatorTransition& transition) const {
    for (size_t i = 0; i < transition.conditions.size(); ++i) {
        const AnimatorCondition& condition = transition.conditions[i];
        const Value& v = values_[size_t(transition.parameterIndex[i])];
        bool ok = false;
        switch (condition.mode) {
            case ConditionMode::If: ok = v.flag; break;
            case ConditionMode::IfNot: ok = !v.flag; break;
            case ConditionMode::Greater: ok = v.number > condition.threshold; break;
            case ConditionMode::Less: ok = v.number < condition.threshold; break;
            case ConditionMode::Equals: ok = v.number == condition.threshold; break;
            case ConditionMode::NotEqual: ok = v.number != condition.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

bool Animator::ExitReached(size_t layer, const Playing& playing, float exitTime) const {
    const Clip* clip = ClipOf(layer, playing.state);
    const double length = clip ? clip->length : 0.0;
    if (!(length > 0.0)) return true;  // an empty state is over at once
    const double exit = double(exitTime) * length;
    // Measured on the unwrapped time, so it stays reached once passed: an exit time of 2.5 on a 2
    // s clip is reached from 5 s on.
    if (!clip->loop || exitTime >= 1.0f) return playing.time >= exit - kTimeEpsilon;
    // On a looping state the exit comes round every pass: reached when this frame's advance passed it.
    const double pass = std::floor((playing.time + kTimeEpsilon - exit) / length);
    // The exit has not come round yet, even in the first pass.
    if (pass < 0.0) return false;
    // The latest exit at or before the present time. With a length of 2 and an exit at 0.5, time
    // 2.6 gives pass 1 and an exit at 2.5. If the frame began at 2.3 that was passed just now; if
    // it began at 2.55 it belongs to an earlier frame, and a condition that comes true late waits
    // for 4.5.
    const double at = pass * length + exit;
    return playing.entered ? at >= playing.previous - kTimeEpsilon : at > playing.previous + kTimeEpsilon;
}

double Animator::NextExit(size_t layer, const Playing& playing, float exitTime) const {
    const Clip* clip = ClipOf(layer, playing.state);
    const double length = clip ? clip->length : 0.0;
    if (!(length > 0.0)) return playing.time;
    const double exit = double(exitTime) * length;
    // An exit already behind is no reason to stop: FindTransition runs before this and would have
    // taken it.
    if (!clip->loop || exitTime >= 1.0f) return exit > playing.time + kTimeEpsilon ? exit : kNever;
    // The first exit after the present time: with a length of 2 and an exit at 0.5, time 2.6 gives
    // 4.5.
    double at = (std::floor((playing.time - exit) / length) + 1.0) * length + exit;
    // An exit within the tolerance already counts as reached in ExitReached, so the next stop is
    // one pass later; otherwise the run would spend a step on almost no time.
    if (at <= playing.time + kTimeEpsilon) at += length;
    return at;
}

// The first usable transition in list order wins, and those from any state go before the state's
// own.
const AnimatorTransition* Animator::FindTransition(size_t layer, const Playing& playing) const {
    const AnimatorLayer& data = controller_->Layers()[layer];
    auto usable = [&](const AnimatorTransition& transition) {
        if (transition.exitTime && !ExitReached(layer, playing, *transition.exitTime)) return false;
        return Holds(transition);
    };
    for (const AnimatorTransition& transition : data.anyState) {
        // Without this, an any-state transition on a bool would restart its own target for as long
        // as the bool is true.
        if (transition.target == playing.state && !transition.canTransitionToSelf) continue;
        if (usable(transition)) return &transition;
    }
    for (const AnimatorTransition& transition : data.states[size_t(playing.state)].transitions) {
        if (usable(transition)) return &transition;
    }
    return nullptr;
}

// Spends the frame's seconds in steps: each one advances a cross-fade, takes a transition or
// advances the current state up to the next exit. Once Advance returns false the animator may be
// gone, so the method returns without touching a member.
bool Animator::RunLayer(size_t layer, double seconds) {
    LayerRun& run = layers_[layer];
    const AnimatorLayer& data = controller_->Layers()[layer];
    if (run.current.state < 0) run.current = Playing{data.defaultIndex, 0.0, 0.0, true};
    // What this frame passes is measured from here.
    run.current.previous = run.current.time;
    if (run.next) run.next->previous = run.next->time;
    const uint64_t generation = generation_;
    // A negative state speed counts as 0: the state stands still.
    auto speedOf = [&](int state) { return double(std::max(0.0f, data.states[size_t(state)].speed)); };
    double remaining = seconds;
    // The limit ends chains that use up no time, such as two empty states leading to each other.
    // Stopping at an exit and taking its transition are two steps.
    for (int step = 0; step < kMaxStepsPerFrame; ++step) {
        if (run.next) {
            // The fade is counted in the animator's seconds, not in clip time. With 0.05 s left
            // and 0.28 of a 0.3 s fade done, the span is 0.02 and the other 0.03 s go to the
            // destination state. No transition is looked for until the fade is over.
            const double span = std::min(remaining, run.blendDuration - run.blendElapsed);
            // Advanced as a copy, since a handler may call Play, which resets run.next. It is
            // written back only when both states got through their events.
            Playing incoming = *run.next;
            if (!Advance(layer, run.current, run.current.time + span * speedOf(run.current.state))) return false;
            if (!Advance(layer, incoming, incoming.time + span * speedOf(incoming.state))) return false;
            run.next = incoming;
            run.blendElapsed += span;
            remaining -= span;
            if (run.blendElapsed < run.blendDuration) return true;
            run.current = *run.next;
            run.next.reset();
            continue;
        }
        // Asked before the check for time left, so an exit reached at the very end of a frame is
        // taken in that frame.
        if (const AnimatorTransition* transition = FindTransition(layer, run.current)) {
            Begin(layer, *transition);
            continue;
        }
        if (remaining <= 0.0) {
            // A state just entered still owes the events at its first instant.
            return run.current.entered ? Advance(layer, run.current, run.current.time) : true;
        }
        // Stop at the next exit time that would be taken, so the rest of the frame goes to the next state.
        const double rate = speedOf(run.current.state);
        double span = remaining;
        double to = run.current.time + remaining * rate;
        // A state standing still reaches no further exit, and the division below needs a rate
        // above 0.
        if (rate > 0.0) {
            auto limit = [&](const std::vector<AnimatorTransition>& transitions) {
                for (const AnimatorTransition& transition : transitions) {
                    if (!transition.exitTime || !Holds(transition)) continue;
                    // The same rule as in FindTransition; the run must not stop for a transition
                    // that would then be refused.
                    if (transition.target == run.current.state && &transitions == &data.anyState &&
                        !transition.canTransitionToSelf) {
                        continue;
                    }
                    const double at = NextExit(layer, run.current, *transition.exitTime);
                    if (at < to) {
                        to = at;  // exactly, so that an event at the exit time is passed
                        // At 1.9 s of a 2 s clip, with rate 2 and 0.25 s left, `to` is 2.4; an
                        // exit time of 1 cuts it to 2.0. That costs 0.1 / 2 = 0.05 s and leaves
                        // 0.2 s for the next state.
                        span = std::min(remaining, (at - run.current.time) / rate);
                    }
                }
            };
            limit(data.anyState);
            limit(data.states[size_t(run.current.state)].transitions);
        }
        if (!Advance(layer, run.current, to)) return false;
        remaining -= span;
        if (generation != generation_) return false;
    }
    return true;
}

bool Animator::Advance(size_t layer, Playing& playing, double to) {
    const bool inclusive = playing.entered;
    const double from = playing.time;
    // The new time is stored before any event fires, so a handler that asks for the state sees it,
    // and because `playing` may no longer exist after a handler has run.
    playing.entered = false;
    playing.time = to;
    const Clip* clip = ClipOf(layer, playing.state);
    if (!clip || clip->Events().empty()) return true;
    const double length = clip->length;
    // The start is left out and the end counts, so an event at 0.5 fires in the step from 0 to 0.5
    // and not again in the one from 0.5 to 1. Only a state just entered counts its start as well.
    auto passed = [&](double at) { return (at > from || (inclusive && at >= from)) && at <= to; };
    if (!(length > 0.0)) {
        // With no length there is no time to pass, so all events fire once, on entry.
        if (!inclusive) return true;
        for (const ClipEvent& event : clip->Events()) {
            if (!Fire(event)) return false;
        }
        return true;
    }
    if (!clip->loop) {
        for (const ClipEvent& event : clip->Events()) {
            if (event.time <= length && passed(event.time) && !Fire(event)) return false;
        }
        return true;
    }
    // This also keeps the conversions to int64_t below from overflowing on a huge time.
    if (to / length > kMaxCountedPasses) {
        log::Warning("Animator: '{}' has looped beyond counting; its events no longer fire", clip->name);
        return true;
    }
    // With a length of 2, a step from 1.5 to 4.2 covers passes 0 to 2. An event at 0.5 is tried at
    // 0.5, 2.5 and 4.5, and only 2.5 lies in the step.
    int64_t first = int64_t(std::floor(from / length));
    const int64_t last = int64_t(std::floor(to / length));
    if (double(last - first) > kMaxPassesPerFrame) {
        log::Warning("Animator: a frame passed {} loops of '{}'; only the last {} fire their events", last - first,
                     clip->name, kMaxPassesPerFrame);
        // Only events are skipped; playing.time has already moved the whole way.
        first = last - int64_t(kMaxPassesPerFrame);
    }
    for (int64_t pass = first; pass <= last; ++pass) {
        for (const ClipEvent& event : clip->Events()) {
            if (event.time > length) continue;
            if (passed(double(pass) * length + double(event.time)) && !Fire(event)) return false;
        }
    }
    return true;
}

// Does not bump generation_, as RunLayer itself calls this and would take the change for a
// handler's and stop.
void Animator::Begin(size_t layer, const AnimatorTransition& transition) {
    // Only the triggers this transition names are used up. Values are shared by the layers, so a
    // trigger taken by one layer is already down when the next one runs.
    for (size_t i = 0; i < transition.conditions.size(); ++i) {
        const int index = transition.parameterIndex[i];
        if (controller_->Parameters()[size_t(index)].type == ParameterType::Trigger)
            values_[size_t(index)].flag = false;
    }
    LayerRun& run = layers_[layer];
    // An offset of 0.25 into a 2 s clip starts at 0.5 s; an empty state starts at 0.
    const double time = double(transition.offset) * Length(layer, transition.target);
    const Playing next{transition.target, time, time, true};
    if (transition.duration > 0.0f) {
        run.next = next;
        run.blendElapsed = 0.0;
        run.blendDuration = transition.duration;
    } else {
        run.next.reset();
        run.current = next;
    }
}

bool Animator::Fire(const ClipEvent& event) {
    const LifeWatch self = Watch();
    const uint64_t generation = generation_;
    bool heard = false;
    // Goes by index and reads the size anew each time, because a handler may add bindings and move
    // the vector's storage. One added for this same event is called in this pass too.
    for (size_t i = 0; i < bindings_.size(); ++i) {
        if (bindings_[i].name != event.name || !bindings_[i].owner.Alive()) continue;
        heard = true;
        auto handler = bindings_[i].handler;  // a copy: the handler may bind more
        try {
            handler(event);
        } catch (const std::exception& error) {
            log::Write(log::Level::Error, fmt::format("animation event {}: {}", event.name, error.what()), "Animator");
        }
        // Checked after each handler, before bindings_ is touched again.
        if (!self.Alive()) return false;
    }
    // The event's own call is a fallback, used only when no living binding took the event. A
    // handler that throws still counts as having heard it.
    if (!heard && event.call) {
        heard = true;
        try {
            event.call();
        } catch (const std::exception& error) {
            log::Write(log::Level::Error, fmt::format("animation event {}: {}", event.name, error.what()), "Animator");
        }
        if (!self.Alive()) return false;
    }
    if (!heard && std::find(unheard_.begin(), unheard_.end(), event.name) == unheard_.end()) {
        unheard_.push_back(event.name);
        log::Write(log::Level::Warning, fmt::format("animation event '{}' has no receiver", event.name),
                   GetObject().Path() + " (Animator)");
    }
    // False after a handler called Play, Rebind or SetController, or disabled the animator or its
    // object; the rest of the old states' events are then not fired.
    return generation == generation_ && Enabled() && GetObject().ActiveInHierarchy();
}

}  // namespace zv
