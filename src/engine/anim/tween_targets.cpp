/*
 * Builds tweens that read and write one property of an object's transform or of a tintable
 * component. Each function passes the target's watch as the tween's owner, along with small
 * callbacks that hold a plain pointer to the transform or tint. Those pointers keep nothing alive,
 * so the watch must belong to the same target the pointer came from.
 */
#include "engine/anim/tween_targets.h"

#include "base/log.h"
#include "engine/anim/tintable.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace zv {
namespace {

Tintable* TintOf(Component& target) {
    // A cast across the class hierarchy: it succeeds only if the component's actual class also
    // derives from Tintable. Callers do it once and keep the pointer for later steps.
    auto* tint = dynamic_cast<Tintable*>(&target);
    if (!tint) log::Error("{} cannot be tinted", target.TypeName());
    return tint;
}

}  // namespace

TweenHandle TweenLocalPosition(Object& target, const glm::vec3& to, float duration) {
    Transform* t = &target.GetTransform();
    return TweenTo<glm::vec3>(
        target.Watch(), [t] { return t->LocalPosition(); }, [t](const glm::vec3& v) { t->SetLocalPosition(v); }, to,
        duration);
}

TweenHandle TweenLocalScale(Object& target, const glm::vec3& to, float duration) {
    Transform* t = &target.GetTransform();
    return TweenTo<glm::vec3>(
        target.Watch(), [t] { return t->LocalScale(); }, [t](const glm::vec3& v) { t->SetLocalScale(v); }, to,
        duration);
}

// Takes its start from the caller, so the transform's current angles are never read.
TweenHandle TweenLocalEuler(Object& target, const glm::vec3& from, const glm::vec3& to, float duration) {
    Transform* t = &target.GetTransform();
    return Tween<glm::vec3>(target.Watch(), from, to, duration, [t](const glm::vec3& v) { t->SetLocalEuler(v); });
}

TweenHandle TweenLocalEuler(Object& target, const glm::vec3& to, float duration) {
    Transform* t = &target.GetTransform();
    // Axes are blended as plain numbers, with no shortest way round: from 350 to 10 turns back
    // through 340 degrees, not forward through 20.
    return TweenTo<glm::vec3>(
        target.Watch(), [t] { return t->LocalEuler(); }, [t](const glm::vec3& v) { t->SetLocalEuler(v); }, to,
        duration);
}

TweenHandle TweenAlpha(Component& target, float from, float to, float duration) {
    Tintable* tint = TintOf(target);
    if (!tint) return {};
    return Tween<float>(target.Watch(), from, to, duration, [tint](float a) {
        // The tint is read again at each step, so red, green and blue changed by other code during
        // the fade are kept.
        glm::vec4 colour = tint->Tint();
        colour.a = a;
        tint->SetTint(colour);
    });
}

TweenHandle TweenAlpha(Component& target, float to, float duration) {
    Tintable* tint = TintOf(target);
    if (!tint) return {};
    return TweenTo<float>(
        target.Watch(), [tint] { return tint->Tint().a; },
        [tint](float a) {
            glm::vec4 colour = tint->Tint();
            colour.a = a;
            tint->SetTint(colour);
        },
        to, duration);
}

TweenHandle TweenColour(Component& target, const glm::vec4& to, float duration) {
    Tintable* tint = TintOf(target);
    if (!tint) return {};
    // Writes all four channels, so an alpha tween running on the same target would be overwritten
    // or overwrite this one's alpha.
    return TweenTo<glm::vec4>(
        target.Watch(), [tint] { return tint->Tint(); }, [tint](const glm::vec4& c) { tint->SetTint(c); }, to,
        duration);
}

}  // namespace zv
