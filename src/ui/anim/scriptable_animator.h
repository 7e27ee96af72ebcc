// A state-based tweener configured from code: typed properties (a setter and an interpolation each) and named
// states (one value per property). Moving to another state interpolates every property from the old state's values
// to the new state's over a fixed time, and reports the end of each move.
#pragma once

#include "engine/scene/component.h"

#include <any>
#include <functional>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

namespace zv::ui {

template <class T>
using Lerper = std::function<T(const T& from, const T& to, float t)>;
using OnAnimationEnd = std::function<void(int from, int to)>;

class ScriptableAnimator : public Component {
public:
    int currentState = 0;
    float transitionTime = 0.4f;  // seconds of one move

    template <class T>
    ScriptableAnimator& RegisterProperty(std::function<void(const T&)> setter, Lerper<T> lerper) {
        properties_.push_back({[setter](const std::any& v) { setter(std::any_cast<const T&>(v)); },
                               [lerper](const std::any& a, const std::any& b, float t) -> std::any {
                                   return lerper(std::any_cast<const T&>(a), std::any_cast<const T&>(b), t);
                               }});
        return *this;
    }
    // One value per registered property, in registration order; else std::invalid_argument and nothing stored.
    ScriptableAnimator& RegisterState(int state, std::vector<std::any> values);
    // The handler's token, for UnregisterOnAnimationEnd.
    int RegisterOnAnimationEnd(OnAnimationEnd handler);
    void UnregisterOnAnimationEnd(int token);
    void Transition(int target) { currentState = target; }

    [[nodiscard]] const char* TypeName() const override { return "ScriptableAnimator"; }

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    struct Property {
        std::function<void(const std::any&)> set;
        std::function<std::any(const std::any&, const std::any&, float)> lerp;
    };
    Routine Run();
    void Apply(int state);
    std::vector<Property> properties_;
    std::map<int, std::vector<std::any>> states_;
    std::vector<std::pair<int, OnAnimationEnd>> handlers_;
    int nextToken_ = 1;
};

}  // namespace zv::ui
