// Graphics: widgets that put geometry on a canvas. The canvas walks its tree in order and asks each to emit.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>

#include "engine/anim/tintable.h"
#include "engine/render/color.h"
#include "engine/render/draw_list.h"
#include "engine/scene/component.h"

namespace zv {

class RectTransform;
struct Sprite;
struct Material;

// What a graphic draws with: the list, the state that masks set, and the alpha of enclosing groups.
struct EmitContext {
    DrawList& list;
    DrawState state;
    float alpha = 1.0f;
    // The canvas's reference pixels per unit over the default 100: sliced borders grow with it.
    float referencePixelsScale = 1.0f;
};

class Graphic : public Component, public Tintable {
public:
    Color color = kWhite;
    // Multiplied over `color` by the widget's state (pressed, disabled), so the two never fight.
    Color stateTint = kWhite;
    bool raycastTarget = true;
    Blend blend = Blend::Alpha;
    // Draws through this material's program and named properties in place of the standard shading.
    std::shared_ptr<const Material> material;

    [[nodiscard]] RectTransform* GetRect() const;
    // Adds this graphic's geometry. Called only while its object is active and it is enabled.
    virtual void Emit(EmitContext& context) = 0;
    // Whether a canvas point (world coordinates of the canvas) hits this graphic.
    [[nodiscard]] virtual bool Hits(const glm::vec2& worldPoint) const;

    // Animation fades and tints a graphic through its colour.
    [[nodiscard]] glm::vec4 Tint() const override { return {color.r, color.g, color.b, color.a}; }
    void SetTint(const glm::vec4& c) override { color = {c.r, c.g, c.b, c.a}; }

    // The state of this graphic's geometry: the enclosing masks', with its picture, blend and material.
    [[nodiscard]] DrawState StateFor(const EmitContext& context, const struct Texture* picture) const;

protected:
    // A quad over the given local rectangle (x, y, w, h) with the given uvs, transformed to world space.
    void EmitQuad(EmitContext& context, const glm::vec4& localRect, const glm::vec4& uv, const Color& tint,
                  const struct Texture* texture, float shading = 0.0f) const;
};

}  // namespace zv
