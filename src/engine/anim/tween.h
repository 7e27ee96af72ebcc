// Tweens: a value driven from a start to an end over a duration, with an ease, a delay, cycles and callbacks.
//
//   TweenAlpha(image, 0.0f, 1.0f, 1.5f).SetCycles(-1, CycleMode::Yoyo);
//   Tween<float>(Watch(), 0.0f, 6.5f, 0.6f, [this](float hue) { SetHue(hue); }).SetEase(Ease::Linear);
//
// Every tween is tied to an owner: once the owner is destroyed the tween ends at its next step without calling
// anything. Tweens step in the animation phase of the frame, on scaled time unless made independent of the time
// scale. Its first step shows its start value and moves by nothing; it moves from the next frame on.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>

#include "base/lifetime.h"
#include "engine/anim/ease.h"

namespace zv {

enum class CycleMode {
    Restart,      // every pass runs from the start to the end again
    Yoyo,         // odd passes run back, retracing the forward path
    Rewind,       // odd passes run back along the mirrored curve: the ease applied from the end to the start
    Incremental,  // every pass starts where the last ended, moving on by (end - start) each time
};

namespace tween_detail {

struct State {
    LifeWatch owner;
    LifeWatch link;  // a second life that ends the tween, when set
    float duration = 0.0f;
    float delay = 0.0f;
    Ease ease = kDefaultEase;
    int cycles = 1;  // negative: for ever
    CycleMode mode = CycleMode::Restart;
    bool independent = false;
    std::function<void()> begin;       // reads the start value when none was named
    std::function<void(float)> apply;  // with the shaped progress: 0 the start, 1 the end, 2 a second increment...
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
    double elapsed = 0.0;  // seconds since the delay ended
    double delayed = 0.0;  // seconds of the delay gone by
    bool stepped = false;  // its first step shows the start and moves by nothing
    bool begun = false;
    bool paused = false;
    bool done = false;
    bool completed = false;
};

// Exactly `from` at 0 and exactly `to` at 1.
template <class T>
T Mix(const T& from, const T& to, float s) {
    return from * (1.0f - s) + to * s;
}

// Hands the tween to the current world's runner.
void Launch(const std::shared_ptr<State>& state);
std::shared_ptr<State> Make(const LifeWatch& owner, float duration);

}  // namespace tween_detail

// A running tween. Copies name the same tween; an empty handle does nothing.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::shared_ptr<tween_detail::State> state) : state_(std::move(state)) {}

    // Not yet finished or killed, and its owner alive.
    [[nodiscard]] bool IsActive() const;
    [[nodiscard]] bool IsPlaying() const { return IsActive() && !state_->paused; }
    [[nodiscard]] bool IsComplete() const { return state_ && state_->completed; }
    [[nodiscard]] float Elapsed() const { return state_ ? float(state_->elapsed) : 0.0f; }

    // Ends the tween where it stands; with `complete` it first jumps to its end as Complete() does.
    void Kill(bool complete = false);
    // Jumps to the end (of the last cycle, or of the current pass of an endless tween), calls the update and the
    // completion callbacks, and ends.
    void Complete();
    void Pause();
    void Play();

    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetDelay(float seconds);
    // `count` passes in all (negative: for ever).
    TweenHandle& SetCycles(int count, CycleMode mode = CycleMode::Restart);
    // Runs on real time, so it moves while the game's time scale is 0.
    TweenHandle& SetIndependent(bool independent = true);
    // Ends the tween with this life too (the target's own life always ends it).
    TweenHandle& LinkTo(const LifeWatch& life);
    TweenHandle& OnUpdate(std::function<void()> callback);
    TweenHandle& OnComplete(std::function<void()> callback);

    // A routine that awaits a tween resumes in the first frame after it ended, however it ended.
    bool await_ready() const noexcept { return !IsActive(); }
    void await_suspend(std::coroutine_handle<> handle);
    void await_resume() const noexcept {}

private:
    std::shared_ptr<tween_detail::State> state_;
};

// From `from` to `to`; `set` gets each value. T is a float or a glm vector.
template <class T>
TweenHandle Tween(const LifeWatch& owner, T from, T to, float duration,
                  std::type_identity_t<std::function<void(const T&)>> set) {
    auto state = tween_detail::Make(owner, duration);
    state->apply = [from, to, set = std::move(set)](float s) { set(tween_detail::Mix(from, to, s)); };
    tween_detail::Launch(state);
    return TweenHandle(std::move(state));
}

// From the value `get` gives when the tween begins (after its delay) to `to`.
template <class T>
TweenHandle TweenTo(const LifeWatch& owner, std::type_identity_t<std::function<T()>> get,
                    std::type_identity_t<std::function<void(const T&)>> set, T to, float duration) {
    auto state = tween_detail::Make(owner, duration);
    auto from = std::make_shared<T>(to);
    state->begin = [from, get = std::move(get)] { *from = get(); };
    state->apply = [from, to, set = std::move(set)](float s) { set(tween_detail::Mix(*from, to, s)); };
    tween_detail::Launch(state);
    return TweenHandle(std::move(state));
}

}  // namespace zv
