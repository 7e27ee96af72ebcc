// A float that a clip or a timeline can drive on an object: a name that identifies the channel when two clips
// blend, and a small setter. The built-in ones cover transforms, tint and activity; game code adds its own fields.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "engine/scene/object.h"

namespace zv {

struct AnimatedProperty {
    std::string name;
    std::function<void(Object&, float)> set;
};

namespace properties {

const AnimatedProperty& LocalPositionX();
const AnimatedProperty& LocalPositionY();
const AnimatedProperty& LocalPositionZ();
const AnimatedProperty& LocalScaleX();
const AnimatedProperty& LocalScaleY();
const AnimatedProperty& LocalScaleZ();
// Degrees.
const AnimatedProperty& LocalEulerX();
const AnimatedProperty& LocalEulerY();
const AnimatedProperty& LocalEulerZ();
// The channels of the first Tintable component (an image, a label); nothing when there is none.
const AnimatedProperty& TintR();
const AnimatedProperty& TintG();
const AnimatedProperty& TintB();
const AnimatedProperty& TintA();
// Active from 0.5 up.
const AnimatedProperty& Active();

// A float field of the first component of type T on the target.
template <class T>
AnimatedProperty Field(std::string name, float T::*field) {
    return {std::move(name), [field](Object& target, float value) {
                if (T* component = target.GetComponent<T>()) component->*field = value;
            }};
}

// A setter of the first component of type T on the target.
template <class T>
AnimatedProperty Method(std::string name, void (T::*method)(float)) {
    return {std::move(name), [method](Object& target, float value) {
                if (T* component = target.GetComponent<T>()) (component->*method)(value);
            }};
}

}  // namespace properties
}  // namespace zv
