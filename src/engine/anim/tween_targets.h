// Ready-made tweens of the things screens animate most: transforms and the colour of a tinted component.
// Each is tied to its target: destroying the target ends the tween. Without a start value they begin from the
// target's value at the moment the tween begins.
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/anim/tween.h"

namespace zv {

class Component;
class Object;

TweenHandle TweenLocalPosition(Object& target, const glm::vec3& to, float duration);
TweenHandle TweenLocalScale(Object& target, const glm::vec3& to, float duration);
// Euler angles in degrees, interpolated per axis, so a swing from 0 to -10 about the view axis stays a swing.
TweenHandle TweenLocalEuler(Object& target, const glm::vec3& from, const glm::vec3& to, float duration);
TweenHandle TweenLocalEuler(Object& target, const glm::vec3& to, float duration);

// `target` must implement Tintable; otherwise the call is logged and the handle is empty.
TweenHandle TweenAlpha(Component& target, float from, float to, float duration);
TweenHandle TweenAlpha(Component& target, float to, float duration);
TweenHandle TweenColour(Component& target, const glm::vec4& to, float duration);

}  // namespace zv
