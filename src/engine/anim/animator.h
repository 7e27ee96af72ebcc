// Animator: plays an AnimatorController's state machine on its object, in the animation phase of every frame.
//
// Clip events are exact: each fires once per pass over its time, in time order, also when a long frame jumps
// over it, several passes of a looping clip or several states at once. Time left over when a state is left
// at its exit time carries into the next state. During a cross-fade both states run and both fire their events.
// Parameters and states are named or given by AnimatorHash.
// Disabling the animator (or deactivating its object) resets it: it starts again from the default states with
// the parameters at their defaults, unless keepStateOnDisable is set.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/lifetime.h"
#include "base/signal.h"
#include "engine/scene/component.h"

namespace zv {

class AnimatorController;
struct AnimatorTransition;
class Clip;
struct ClipEvent;
struct AnimatedProperty;

enum class AnimatorUpdateMode : uint8_t {
    Scaled,    // the game's time, stopped while the time scale is 0
    Unscaled,  // real time
    Manual,    // only through Evaluate
};

struct AnimatorStateInfo {
    std::string_view name;
    float normalizedTime = 0.0f;  // 1 at the end of the first pass, 2.5 halfway through the third
    float length = 0.0f;
    bool loop = false;
};

class Animator : public ComponentOf<Animator> {
public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller) { SetController(std::move(controller)); }
    // A copy (of a template) plays the same controller from its start; event handlers are not copied, as they
    // name the receivers of the original.
    Animator(const Animator& other);

    void SetController(std::shared_ptr<const AnimatorController> controller);
    [[nodiscard]] const AnimatorController* Controller() const { return controller_.get(); }

    void SetTrigger(std::string_view name) { SetTrigger(Hash(name)); }
    void SetTrigger(int32_t id);
    void ResetTrigger(std::string_view name) { ResetTrigger(Hash(name)); }
    void ResetTrigger(int32_t id);
    void SetBool(std::string_view name, bool value) { SetBool(Hash(name), value); }
    void SetBool(int32_t id, bool value);
    void SetInteger(std::string_view name, int value) { SetInteger(Hash(name), value); }
    void SetInteger(int32_t id, int value);
    void SetFloat(std::string_view name, float value) { SetFloat(Hash(name), value); }
    void SetFloat(int32_t id, float value);
    [[nodiscard]] bool GetBool(std::string_view name) const;
    [[nodiscard]] int GetInteger(std::string_view name) const;
    [[nodiscard]] float GetFloat(std::string_view name) const;
    [[nodiscard]] bool IsTriggerSet(std::string_view name) const { return GetBool(name); }

    // Jumps to a state at once, without a cross-fade.
    void Play(std::string_view state, size_t layer = 0, float normalizedTime = 0.0f);
    [[nodiscard]] AnimatorStateInfo CurrentState(size_t layer = 0) const;
    [[nodiscard]] bool IsInState(std::string_view state, size_t layer = 0) const;
    [[nodiscard]] bool IsInTransition(size_t layer = 0) const;

    // Events named `name` go to `handler` while `owner` lives.
    void OnEvent(std::string name, LifeWatch owner, std::function<void(const ClipEvent&)> handler);
    template <class T>
    void OnEvent(std::string name, T& receiver, void (T::*method)()) {
        T* target = &receiver;
        OnEvent(std::move(name), receiver.Watch(), [target, method](const ClipEvent&) { (target->*method)(); });
    }

    // Runs the state machine forward by `seconds` (before speed) and applies the values.
    void Evaluate(float seconds);
    // Back to the default states, parameters at their defaults.
    void Rebind();

    float speed = 1.0f;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Scaled;
    bool keepStateOnDisable = false;

    [[nodiscard]] const char* TypeName() const override { return "Animator"; }

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    struct Playing {
        int state = -1;
        double time = 0.0;      // seconds of clip time since the state began, passes unwrapped
        double previous = 0.0;  // the time before the last advance
        bool entered = true;    // the last advance started with the state: its start counts as passed
    };
    struct LayerRun {
        Playing current;
        std::optional<Playing> next;
        double blendElapsed = 0.0;
        double blendDuration = 0.0;
    };
    struct Value {
        float number = 0.0f;  // floats, and ints as whole numbers
        bool flag = false;    // bools and triggers
    };
    struct Channel {
        Object* target;
        const AnimatedProperty* property;
        float value;
    };
    struct Binding {
        std::string name;
        LifeWatch owner;
        std::function<void(const ClipEvent&)> handler;
    };

    static int32_t Hash(std::string_view name);
    Value* Find(int32_t id, const char* what);
    [[nodiscard]] const Value* Find(std::string_view name) const;
    void ResetParameters();
    void Tick();
    bool RunLayer(size_t layer, double seconds);              // false when the animator stopped on an event's doing
    bool Advance(size_t layer, Playing& playing, double to);  // to a clip time, firing the events passed
    bool Fire(const ClipEvent& event);                        // false when the animator must stop running this frame
    [[nodiscard]] bool Holds(const AnimatorTransition& transition) const;
    [[nodiscard]] bool ExitReached(size_t layer, const Playing& playing, float exitTime) const;
    // The clip time at which the exit time next comes round.
    [[nodiscard]] double NextExit(size_t layer, const Playing& playing, float exitTime) const;
    const AnimatorTransition* FindTransition(size_t layer, const Playing& playing) const;
    void Begin(size_t layer, const AnimatorTransition& transition);
    [[nodiscard]] const Clip* ClipOf(size_t layer, int state) const;
    [[nodiscard]] float Length(size_t layer, int state) const;
    void Sample(size_t layer, const Playing& playing, float weight, size_t from);
    void Apply();
    Object* Resolve(const std::string& path);

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<Value> values_;
    std::vector<LayerRun> layers_;
    std::vector<Channel> channels_;
    std::vector<Binding> bindings_;
    std::vector<std::string> unheard_;  // events that found no receiver, logged once each
    std::vector<std::pair<std::string, Ref<Object>>> resolved_;
    Connection system_;
    uint64_t generation_ = 0;  // bumped when code replaces the running states
};

}  // namespace zv
