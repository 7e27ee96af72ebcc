/*
 * Builds the ready-made properties from two setter templates, one for a single axis of a transform
 * vector and one for a single tint channel, plus a lambda for activity. Each accessor keeps its
 * property in a function-local static made on the first call, so later calls return the same
 * object. The vector setters read the whole vector, change one component and write it back, so
 * several properties of one vector can be driven one after another.
 */
#include "engine/anim/animated_property.h"

#include "engine/anim/tintable.h"

namespace zv::properties {
namespace {

// In a fade from 1 to 0 the value at weight 0.5 is 0.5, still active; at weight 0.6 it is 0.4 and
// the object goes inactive.
constexpr float kActiveFrom = 0.5f;

template <glm::vec3 (*Get)(const Transform&), void (*Put)(Transform&, const glm::vec3&), int Axis>
void SetAxis(Object& target, float value) {
    Transform& transform = target.GetTransform();
    glm::vec3 v = Get(transform);
    v[Axis] = value;
    Put(transform, v);
}

glm::vec3 GetPosition(const Transform& t) {
    return t.LocalPosition();
}
void PutPosition(Transform& t, const glm::vec3& v) {
    t.SetLocalPosition(v);
}
glm::vec3 GetScale(const Transform& t) {
    return t.LocalScale();
}
void PutScale(Transform& t, const glm::vec3& v) {
    t.SetLocalScale(v);
}
glm::vec3 GetEuler(const Transform& t) {
    return t.LocalEuler();
}
void PutEuler(Transform& t, const glm::vec3& v) {
    t.SetLocalEuler(v);
}

template <int Channel>
void SetTint(Object& target, float value) {
    if (auto* tint = target.GetComponent<Tintable>()) {
        glm::vec4 colour = tint->Tint();
        colour[Channel] = value;
        tint->SetTint(colour);
    }
}

}  // namespace

// A setter with commas between its template arguments must come in its own parentheses, or the
// preprocessor splits it into several macro arguments.
#define ZV_PROPERTY(Name, text, setter)                       \
    const AnimatedProperty& Name() {                          \
        static const AnimatedProperty property{text, setter}; \
        return property;                                      \
    }

ZV_PROPERTY(LocalPositionX, "localPosition.x", (SetAxis<GetPosition, PutPosition, 0>))
ZV_PROPERTY(LocalPositionY, "localPosition.y", (SetAxis<GetPosition, PutPosition, 1>))
ZV_PROPERTY(LocalPositionZ, "localPosition.z", (SetAxis<GetPosition, PutPosition, 2>))
ZV_PROPERTY(LocalScaleX, "localScale.x", (SetAxis<GetScale, PutScale, 0>))
ZV_PROPERTY(LocalScaleY, "localScale.y", (SetAxis<GetScale, PutScale, 1>))
ZV_PROPERTY(LocalScaleZ, "localScale.z", (SetAxis<GetScale, PutScale, 2>))
ZV_PROPERTY(LocalEulerX, "localEuler.x", (SetAxis<GetEuler, PutEuler, 0>))
ZV_PROPERTY(LocalEulerY, "localEuler.y", (SetAxis<GetEuler, PutEuler, 1>))
ZV_PROPERTY(LocalEulerZ, "localEuler.z", (SetAxis<GetEuler, PutEuler, 2>))
ZV_PROPERTY(TintR, "tint.r", SetTint<0>)
ZV_PROPERTY(TintG, "tint.g", SetTint<1>)
ZV_PROPERTY(TintB, "tint.b", SetTint<2>)
ZV_PROPERTY(TintA, "tint.a", SetTint<3>)
ZV_PROPERTY(Active, "active", ([](Object& target, float value) { target.SetActive(value >= kActiveFrom); }))

#undef ZV_PROPERTY

}  // namespace zv::properties
