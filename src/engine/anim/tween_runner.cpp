/*
 * Steps tweens once a frame and works out where each one stands. Of() finds or makes the world's
 * runner and hooks Tick() into the animation phase; Add() queues shared states, which Tick() moves
 * through Advance(). PositionAt() turns elapsed time into shaped progress without changing the
 * state, and Advance() and Finish() pass that value to the state's apply callback. The done flag
 * ties the steps together: callbacks may set it midway, and Tick() drops done states after its
 * loop.
 */
#include "engine/anim/tween_runner.h"

#include <cmath>
#include <utility>

#include "base/log.h"
#include "engine/anim/tween.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"

namespace zv {
namespace {

constexpr const char* kRunnerName = "Tween Runner";
constexpr int kTweenSystemOrder = 0;
constexpr double kMaxPasses = 1e12;  // an endless tween stops counting its passes here  // tweens step before animators
                                     // and directors of the same phase

bool Lives(const tween_detail::State& state) {
    // Without a link the owner alone decides; with one, the death of either ends the tween.
    return state.owner.Alive() && (state.link.Empty() || state.link.Alive());
}

struct Cache {
    const World* world = nullptr;
    LifeWatch life;
    TweenRunner* runner = nullptr;
};
thread_local Cache tCache;

}  // namespace

TweenRunner& TweenRunner::Of(World& world) {
    // The address alone is not enough: a new world may sit where an old one was, so the cached
    // runner must also still be alive.
    if (tCache.world == &world && tCache.life.Alive()) return *tCache.runner;
    Scene& persistent = world.Scenes().Persistent();
    Object* holder = persistent.FindRoot(kRunnerName);
    TweenRunner* runner = holder ? holder->GetComponent<TweenRunner>() : nullptr;
    if (!runner) {
        if (!holder) holder = &persistent.CreateRoot(kRunnerName);
        runner = &holder->AddComponent<TweenRunner>();
        runner->system_ = world.AddSystem(FramePhase::Animation, kTweenSystemOrder, [runner] { runner->Tick(); });
    }
    tCache = {&world, runner->Watch(), runner};
    return *runner;
}

void TweenRunner::Add(std::shared_ptr<tween_detail::State> state) {
    tweens_.push_back(std::move(state));
}

size_t TweenRunner::ActiveCount() const {
    size_t n = 0;
    for (const auto& state : tweens_) n += !state->done && Lives(*state) ? 1 : 0;
    return n;
}

TweenRunner::Position TweenRunner::PositionAt(const tween_detail::State& state, double elapsed) {
    const double duration = state.duration;
    int64_t pass = 0;
    double u = 1.0;
    bool finished = true;
    // A duration of 0 or less (or not a number) reaches its end at once, however many cycles were asked for.
    if (duration > 0.0 && std::isfinite(duration)) {
        // With duration 2 and elapsed 5, passes is 2.5: pass 2, halfway through. The cap keeps the
        // conversion to int64_t in range.
        const double passes = std::min(elapsed / duration, kMaxPasses);
        pass = int64_t(std::floor(passes));
        u = passes - double(pass);
        finished = state.cycles >= 0 && pass >= state.cycles;
        if (finished) {
            // The end belongs to the last pass, not the one after it: 3 cycles end at pass 2 with
            // u = 1, not at pass 3 with u = 0.
            pass = std::max<int64_t>(state.cycles - 1, 0);
            u = 1.0;
        }
    }
    const float eased = Evaluate(state.ease, float(u));
    const bool back = pass % 2 == 1;
    float shaped = eased;
    switch (state.mode) {
        case CycleMode::Restart: break;
        // Yoyo runs the ease backwards in time, while Rewind mirrors its result, so they differ
        // for asymmetric eases. After 2 cycles both are back at the start.
        case CycleMode::Yoyo: shaped = back ? Evaluate(state.ease, float(1.0 - u)) : eased; break;
        case CycleMode::Rewind: shaped = back ? 1.0f - eased : eased; break;
        case CycleMode::Incremental: shaped = float(pass) + eased; break;
    }
    return {shaped, finished};
}

void TweenRunner::Advance(tween_detail::State& state, double delta) {
    if (state.delayed < state.delay) {
        state.delayed += delta;
        if (state.delayed < state.delay) return;
        // With delay 0.5, delayed 0.4 and a frame of 0.25, the tween moves by 0.15.
        delta = state.delayed - state.delay;  // the rest of the frame after the delay counts
    }
    if (!state.begun) {
        state.begun = true;
        if (state.begin) state.begin();
    }
    state.elapsed += delta;
    const Position at = PositionAt(state, state.elapsed);
    if (state.apply) state.apply(at.shaped);
    if (state.onUpdate && !state.done) state.onUpdate();
    if (at.finished && !state.done) {
        // Set before onComplete, so a Finish() called from that callback returns at once.
        state.done = true;
        state.completed = true;
        if (state.onComplete) state.onComplete();
    }
}

void TweenRunner::Finish(tween_detail::State& state) {
    if (state.done) return;
    state.done = true;  // first, so that a callback that kills or completes it again does nothing
    if (!state.begun) {
        state.begun = true;
        if (state.begin) state.begin();
    }
    if (state.duration > 0.0f && std::isfinite(state.duration)) {
        // An endless tween ends with its current pass: duration 2 and elapsed 5 give 3 passes and
        // elapsed 6.
        const double passes =
            state.cycles >= 0 ? double(std::max(state.cycles, 1)) : std::floor(state.elapsed / state.duration) + 1.0;
        state.elapsed = passes * state.duration;
    }
    tween_detail::State final = state;
    // PositionAt() never finishes a negative cycle count, so the copy gets the passes just
    // counted; adding 0.5 rounds away division error.
    final.cycles = state.cycles >= 0 ? state.cycles : int(state.elapsed / state.duration + 0.5);
    const Position at = PositionAt(final, state.elapsed);
    state.completed = true;
    try {
        if (state.apply) state.apply(at.shaped);
        if (state.onUpdate) state.onUpdate();
        if (state.onComplete) state.onComplete();
    } catch (const std::exception& error) {
        log::Write(log::Level::Error, error.what(), "tween");
    }
}

void TweenRunner::Tick() {
    const FrameTime& time = GetWorld().Time();
    // By index: callbacks may start tweens, which step from this frame on.
    for (size_t i = 0; i < tweens_.size(); ++i) {
        // The copy keeps the state alive and reachable if a callback's Add() reallocates the
        // vector.
        std::shared_ptr<tween_detail::State> state = tweens_[i];
        if (state->done) continue;
        if (!Lives(*state)) {
            state->done = true;
            continue;
        }
        if (state->paused) continue;
        // The first step has a delta of 0, so an undelayed tween shows its start value for one
        // frame. Pausing beforehand does not use this step up.
        const double delta = !std::exchange(state->stepped, true) ? 0.0
                             : state->independent                 ? time.unscaledDeltaTime
                                                                  : time.deltaTime;
        try {
            Advance(*state, delta);
        } catch (const std::exception& error) {
            state->done = true;
            log::Write(log::Level::Error, error.what(), "tween");
        }
    }
    std::erase_if(tweens_, [](const auto& state) { return state->done; });
}

}  // namespace zv
