/*
 * Places, scales and hit-tests interface rectangles by moving points between world, local and
 * screen space. Several helpers use world x and y directly as screen pixels, which fits an overlay
 * canvas; ToRectTransform lets its caller supply another projection. CastsOn chains the point
 * conversion and the range test, and the partial setters share one step that patches the current
 * vector before it is written back.
 */
#include "ui/common/geometry.h"

#include "engine/render/texture.h"
#include "engine/scene/transform.h"
#include "engine/widgets/event_system.h"
#include "engine/widgets/image.h"
#include "engine/widgets/input_field.h"
#include "engine/widgets/pointer.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>

#include <algorithm>
#include <cmath>

namespace zv::ui {
namespace {

constexpr float kDegToRad = 0.017453292f;

glm::vec3 With(glm::vec3 v, std::optional<float> x, std::optional<float> y, std::optional<float> z) {
    if (x) v.x = *x;
    if (y) v.y = *y;
    if (z) v.z = *z;
    return v;
}

// The column lengths of the world matrix include the parents' scales but lose the sign, so a
// mirrored axis reads as positive.
glm::vec3 LossyScale(const Transform& t) {
    const glm::mat4& m = t.LocalToWorld();
    return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
}

}  // namespace

void SetLocalScale(Transform& t, std::optional<float> x, std::optional<float> y, std::optional<float> z) {
    t.SetLocalScale(With(t.LocalScale(), x, y, z));
}

void SetLocalPosition(Transform& t, std::optional<float> x, std::optional<float> y, std::optional<float> z) {
    t.SetLocalPosition(With(t.LocalPosition(), x, y, z));
}

void SetWorldPosition(Transform& t, std::optional<float> x, std::optional<float> y, std::optional<float> z) {
    t.SetPosition(With(t.Position(), x, y, z));
}

void SetLocalRotationEuler(Transform& t, float x, float y, float z) {
    // glm takes radians here and turns about x first, then y, then z, along the parent's axes.
    t.SetLocalRotation(glm::quat(glm::vec3{x * kDegToRad, y * kDegToRad, z * kDegToRad}));
}

glm::vec2 RotatedBy(glm::vec2 v, float angleDeg) {
    const double theta = double(angleDeg * kDegToRad);
    // Multiplying by cos + i sin turns the vector and keeps its length: (1, 0) by 90 degrees gives
    // (0, 1) up to rounding.
    return ToVector2(ToComplex(v) * std::complex<double>(std::cos(theta), std::sin(theta)));
}

Rect RectTransformToScreenSpace(const RectTransform& rt) {
    const glm::vec3 scale = LossyScale(rt.GetTransform());
    const float w = rt.LocalRect().width * scale.x;
    const float h = rt.LocalRect().height * scale.y;
    const glm::vec3 at = rt.GetTransform().Position();
    return {at.x - w / 2, at.y - h / 2, w, h};
}

glm::vec2 TransformScreenToNormalized(const RectTransform& rt, glm::vec2 screenPoint) {
    const glm::vec4 p = rt.GetTransform().WorldToLocal() * glm::vec4(screenPoint, 0.0f, 1.0f);
    const Rect& r = rt.LocalRect();
    // Subtracting the local rectangle's own corner takes the pivot out: with x -100 and width 200,
    // a local 50 gives 0.75.
    return {(p.x - r.x) / r.width, (p.y - r.y) / r.height};
}

// The upper ends are excluded, so rectangles that touch do not both claim the shared edge. NaN or
// infinity from an empty rectangle fails a comparison and is refused.
bool IsValidNormalizedCoos(glm::vec2 v) { return v.x >= 0.0f && v.x < 1.0f && v.y >= 0.0f && v.y < 1.0f; }

bool CastsOn(const PointerEvent* event, const RectTransform& rt, glm::vec2& normalizedPosition) {
    if (!event) {
        normalizedPosition = {0.0f, 0.0f};
        return false;
    }
    normalizedPosition = TransformScreenToNormalized(rt, event->position);
    return IsValidNormalizedCoos(normalizedPosition);
}

void ScreenSpaceToOverlayRectTransform(const Rect& screenRect, RectTransform& rt, float screenHeight) {
    rt.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    rt.pivot = {0.0f, 1.0f};
    Transform& t = rt.GetTransform();
    // Flips the y axis: on a screen 1080 high, a top edge at 100 lands at 980. The pivot set above
    // makes this point the top-left corner.
    t.SetPosition({screenRect.x, screenHeight - screenRect.y, t.Position().z});
    rt.sizeDelta = {screenRect.width, screenRect.height};
}

void ToRectTransform(const RectTransform& from, RectTransform& to, glm::vec2 screenSize,
                     const std::function<glm::vec2(const glm::vec3&)>& screenOf) {
    glm::vec3 corners[4];
    from.WorldCorners(corners);
    glm::vec2 screen[4];
    for (int i = 0; i < 4; ++i) screen[i] = screenOf ? screenOf(corners[i]) : glm::vec2(corners[i]);
    to.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    to.pivot = {0.5f, 0.5f};
    // Corners 0 and 2 are taken as the lower-left and upper-right ones. From (100, 200) to (500,
    // 400) on a 1920 by 1080 screen, the size is 400 by 200 and the offset from the centre (-660,
    // -240).
    to.sizeDelta = screen[2] - screen[0];
    to.anchoredPosition = (screen[0] + screen[2]) * 0.5f - screenSize * 0.5f;
    to.GetTransform().SetLocalScale({1, 1, 1});
}

void Shrink(Image& image, glm::vec2 referenceResolution) {
    if (!image.sprite || image.sprite->size.x <= 0 || image.sprite->size.y <= 0) return;
    const glm::vec2 size = image.sprite->size;
    // The larger ratio covers both axes: a 1000 by 1000 sprite on 1920 by 1080 takes 1.92 and
    // becomes 1920 by 1920.
    const float f = std::max(referenceResolution.x / size.x, referenceResolution.y / size.y);
    if (RectTransform* rect = image.GetRect()) rect->sizeDelta = size * f;
}

bool TryRaycastEventSystem(const EventSystem& events, glm::vec2 screenPosition, InterfaceHit& result) {
    Object* hit = events.Hit(screenPosition);
    result = hit ? InterfaceHit{hit, screenPosition} : InterfaceHit{};
    return hit != nullptr;
}

bool IsFocusOnInputField(const EventSystem& events) {
    const Object* selected = events.Selected();
    const InputField* field = selected ? selected->GetComponent<InputField>() : nullptr;
    return field && field->IsFocused();
}

SpritePtr StandardSprite(TexturePtr texture) {
    auto sprite = std::make_shared<Sprite>();
    // The size has to be read before the move below empties `texture`.
    if (texture) sprite->size = {float(texture->Width()), float(texture->Height())};
    sprite->texture = std::move(texture);
    return sprite;
}

}  // namespace zv::ui
