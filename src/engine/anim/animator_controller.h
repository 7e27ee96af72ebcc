// The state machine an Animator runs: parameters, and per layer the states (each playing a clip) and the
// transitions between them, with conditions on the parameters and exit times. Shared by every animator using it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

class Clip;

// The identifier of a parameter or state name, as code that sets the same trigger often keeps it.
[[nodiscard]] int32_t AnimatorHash(std::string_view name);

enum class ParameterType : uint8_t { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    ParameterType type = ParameterType::Trigger;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class ConditionMode : uint8_t {
    If,     // a bool is true, a trigger is set
    IfNot,  // a bool is false
    Greater,
    Less,
    Equals,
    NotEqual,
};

struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.0f;  // compared with an int or a float
};

struct AnimatorTransition {
    std::string to;
    std::vector<AnimatorCondition> conditions;
    // The normalised time of the source state from which the transition may be taken. Below 1 on a looping
    // state it comes round on every pass.
    std::optional<float> exitTime;
    float duration = 0.0f;             // seconds of cross-fade
    float offset = 0.0f;               // normalised time at which the destination starts
    bool canTransitionToSelf = false;  // for transitions from any state

    // Filled when the controller is built.
    int target = -1;
    std::vector<int> parameterIndex;
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const Clip> clip;  // none: an empty state of length 0
    float speed = 1.0f;
    std::vector<AnimatorTransition> transitions;
};

struct AnimatorLayer {
    std::string name;
    float weight = 1.0f;  // how much of the layers below this one it replaces
    std::vector<AnimatorState> states;
    std::string defaultState;  // "" for the first state
    std::vector<AnimatorTransition> anyState;

    int defaultIndex = 0;  // filled when built
};

class AnimatorController {
public:
    // Checks every name; an unknown parameter or state, a wrong condition for its parameter, or a transition
    // that has neither an exit time nor a condition raises std::invalid_argument naming it.
    AnimatorController(std::vector<AnimatorParameter> parameters, std::vector<AnimatorLayer> layers);

    [[nodiscard]] const std::vector<AnimatorParameter>& Parameters() const { return parameters_; }
    [[nodiscard]] const std::vector<AnimatorLayer>& Layers() const { return layers_; }
    [[nodiscard]] int ParameterIndex(int32_t hash) const;
    [[nodiscard]] int StateIndex(size_t layer, int32_t hash) const;
    [[nodiscard]] int32_t ParameterHash(size_t index) const { return parameterHashes_[index]; }

private:
    std::vector<AnimatorParameter> parameters_;
    std::vector<int32_t> parameterHashes_;
    std::vector<AnimatorLayer> layers_;
    std::vector<std::vector<int32_t>> stateHashes_;
};

}  // namespace zv
