/*
 * Validates a state machine once, at construction, and turns its names into indexes, so that an
 * animator can follow transitions and read parameters without comparing strings. Parameters are
 * registered first, then for each layer its states, its default state and its transitions, because
 * each step looks up what the earlier ones registered. A failed check throws out of the
 * constructor, so a half-resolved controller never comes to exist.
 */
#include "engine/anim/animator_controller.h"

#include <fmt/format.h>

#include <stdexcept>

namespace zv {
namespace {

void Check(bool ok, const std::string& what) {
    if (!ok) throw std::invalid_argument(what);
}

bool ModeFits(ParameterType type, ConditionMode mode) {
    switch (type) {
        case ParameterType::Trigger: return mode == ConditionMode::If;
        case ParameterType::Bool: return mode == ConditionMode::If || mode == ConditionMode::IfNot;
        // An int takes all four comparisons, a float only Greater and Less, as a computed float
        // seldom equals a threshold exactly.
        case ParameterType::Int: return mode != ConditionMode::If && mode != ConditionMode::IfNot;
        case ParameterType::Float: return mode == ConditionMode::Greater || mode == ConditionMode::Less;
    }
    return false;
}

}  // namespace

int32_t AnimatorHash(std::string_view name) {
    uint32_t hash = 2166136261u;  // FNV-1a
    // Read as unsigned, so that bytes above 127 are not sign-extended and a name hashes alike
    // whether char is signed or not.
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 16777619u;
    }
    // About half of all names give a negative id, so a missing name is reported by an index of -1
    // and not by a special id.
    return int32_t(hash);
}

AnimatorController::AnimatorController(std::vector<AnimatorParameter> parameters, std::vector<AnimatorLayer> layers)
    : parameters_(std::move(parameters)), layers_(std::move(layers)) {
    for (const AnimatorParameter& parameter : parameters_) {
        // Looks only among the hashes pushed so far, so the hash must be added after the check.
        // Two different names with the same hash are refused here too, since ids could not tell
        // them apart.
        Check(ParameterIndex(AnimatorHash(parameter.name)) < 0, "parameter '" + parameter.name + "' is declared twice");
        parameterHashes_.push_back(AnimatorHash(parameter.name));
    }
    Check(!layers_.empty(), "an animator controller needs a layer");
    for (size_t l = 0; l < layers_.size(); ++l) {
        AnimatorLayer& layer = layers_[l];
        Check(!layer.states.empty(), "layer '" + layer.name + "' has no state");
        stateHashes_.emplace_back();
        for (const AnimatorState& state : layer.states) {
            // Names need to be unique only within their layer.
            Check(StateIndex(l, AnimatorHash(state.name)) < 0, "state '" + state.name + "' is declared twice");
            stateHashes_.back().push_back(AnimatorHash(state.name));
        }
        if (!layer.defaultState.empty()) {
            layer.defaultIndex = StateIndex(l, AnimatorHash(layer.defaultState));
            Check(layer.defaultIndex >= 0, "default state '" + layer.defaultState + "' does not exist");
        }
        auto resolve = [&](AnimatorTransition& transition, const std::string& from) {
            const std::string place = fmt::format("transition {} -> {}", from, transition.to);
            transition.target = StateIndex(l, AnimatorHash(transition.to));
            Check(transition.target >= 0, place + ": no such state");
            // With neither, the transition would be usable at the very instant its state is
            // entered.
            Check(transition.exitTime || !transition.conditions.empty(), place + ": neither exit time nor condition");
            // The layers may be copied from a controller already built; old indexes left in place
            // would break the pairing of parameterIndex[i] with conditions[i].
            transition.parameterIndex.clear();
            for (const AnimatorCondition& condition : transition.conditions) {
                const int index = ParameterIndex(AnimatorHash(condition.parameter));
                Check(index >= 0, place + ": no parameter '" + condition.parameter + "'");
                Check(ModeFits(parameters_[size_t(index)].type, condition.mode),
                      place + ": condition does not fit parameter '" + condition.parameter + "'");
                transition.parameterIndex.push_back(index);
            }
        };
        // Transitions come after all states of the layer are registered, as they may lead to a
        // state declared later.
        for (AnimatorTransition& transition : layer.anyState) resolve(transition, "any state");
        for (AnimatorState& state : layer.states) {
            for (AnimatorTransition& transition : state.transitions) resolve(transition, state.name);
        }
    }
}

int AnimatorController::ParameterIndex(int32_t hash) const {
    for (size_t i = 0; i < parameterHashes_.size(); ++i) {
        if (parameterHashes_[i] == hash) return int(i);
    }
    return -1;
}

int AnimatorController::StateIndex(size_t layer, int32_t hash) const {
    // Lets Animator::Play pass a layer number it has not checked.
    if (layer >= stateHashes_.size()) return -1;
    const auto& hashes = stateHashes_[layer];
    for (size_t i = 0; i < hashes.size(); ++i) {
        if (hashes[i] == hash) return int(i);
    }
    return -1;
}

}  // namespace zv
