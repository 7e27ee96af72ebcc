// Helpers on engine geometry: partial position and scale writes, rotations of 2D vectors, interface rectangles
// against screen rectangles, normalised pointer positions inside a rectangle, cover scaling and whole-texture
// sprites. Screen points are pixels from the bottom-left unless a helper says otherwise.
#pragma once

#include "engine/render/sprite.h"
#include "engine/widgets/rect_transform.h"

#include <glm/vec2.hpp>

#include <complex>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

namespace zv {
class Transform;
class Object;
class Image;
class Canvas;
class EventSystem;
struct PointerEvent;
}  // namespace zv

namespace zv::ui {

// Only the given components change.
void SetLocalScale(Transform& t, std::optional<float> x, std::optional<float> y, std::optional<float> z);
void SetLocalPosition(Transform& t, std::optional<float> x, std::optional<float> y, std::optional<float> z);
void SetWorldPosition(Transform& t, std::optional<float> x, std::optional<float> y, std::optional<float> z);
void SetLocalRotationEuler(Transform& t, float x, float y, float z);  // degrees

[[nodiscard]] inline std::complex<double> ToComplex(glm::vec2 v) { return {double(v.x), double(v.y)}; }
[[nodiscard]] inline glm::vec2 ToVector2(std::complex<double> c) { return {float(c.real()), float(c.imag())}; }
// Counter-clockwise for positive angles.
[[nodiscard]] glm::vec2 RotatedBy(glm::vec2 v, float angleDeg);

// The rectangle's box on screen, taking its pivot as its centre.
[[nodiscard]] Rect RectTransformToScreenSpace(const RectTransform& rt);
// (0..1, 0..1) inside the rectangle; non-finite for an empty one.
[[nodiscard]] glm::vec2 TransformScreenToNormalized(const RectTransform& rt, glm::vec2 screenPoint);
[[nodiscard]] bool IsValidNormalizedCoos(glm::vec2 v);
// Whether a pointer event falls inside the rectangle, and where (0..1 each way). Event data that is no pointer
// event (none given) never does: the position is then (0, 0).
[[nodiscard]] bool CastsOn(const PointerEvent* event, const RectTransform& rt, glm::vec2& normalizedPosition);
// Pins `rt` by its top-left corner over a screen rectangle whose y is measured from the top of the screen; the
// rectangle's z stays.
void ScreenSpaceToOverlayRectTransform(const Rect& screenRect, RectTransform& rt, float screenHeight);
// Lays `to` over the screen area of `from`; right when `to`'s parent is centred on the screen at scale 1.
// `screenOf` turns a world corner of `from` into screen pixels (identity on an overlay canvas).
void ToRectTransform(const RectTransform& from, RectTransform& to, glm::vec2 screenSize,
                     const std::function<glm::vec2(const glm::vec3&)>& screenOf = {});
// Sizes an image so that its sprite covers the reference resolution, overflowing on one axis.
void Shrink(Image& image, glm::vec2 referenceResolution);
// A sprite over the whole texture with no borders; both names give the same sprite.
[[nodiscard]] SpritePtr StandardSprite(TexturePtr texture);
[[nodiscard]] inline SpritePtr ToStandardSprite(TexturePtr texture) { return StandardSprite(std::move(texture)); }

// The topmost interface object at a screen position.
struct InterfaceHit {
    Object* object = nullptr;
    glm::vec2 screenPosition{0.0f};
};
// The top hit at the position, or an empty hit and false.
[[nodiscard]] bool TryRaycastEventSystem(const EventSystem& events, glm::vec2 screenPosition, InterfaceHit& result);
// Whether the selected object is a text field that takes typed input now.
[[nodiscard]] bool IsFocusOnInputField(const EventSystem& events);

// The index-th component of type T on the object and its active descendants, depth first; throws
// std::out_of_range past the end.
template <class T>
[[nodiscard]] T& GetComponentsInChildrenByIndex(const Object& object, int index);

}  // namespace zv::ui

#include "engine/scene/object.h"

template <class T>
T& zv::ui::GetComponentsInChildrenByIndex(const Object& object, int index) {
    std::vector<T*> found = object.GetComponentsInChildren<T>();
    if (index < 0 || size_t(index) >= found.size()) throw std::out_of_range("component index out of range");
    return *found[size_t(index)];
}
