/*
 * Shared base for widgets that draw: it finds their rectangle, tests points against it, and turns
 * a local rectangle into a tinted quad in world space. EmitQuad takes its draw state from
 * StateFor, which starts with the state of the enclosing masks.
 */
#include "engine/widgets/graphic.h"

#include <glm/mat4x4.hpp>

#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/scene/object.h"
#include "engine/widgets/rect_transform.h"

namespace zv {

RectTransform* Graphic::GetRect() const {
    return GetObject().GetComponent<RectTransform>();
}

bool Graphic::Hits(const glm::vec2& worldPoint) const {
    const RectTransform* rect = GetRect();
    return rect && rect->ContainsWorld(worldPoint);
}

// The two vectors differ in layout: `r` is x, y, width, height, while `uv` holds two opposite
// corners. A rectangle of (10, 20, 30, 40) spans (10, 20) to (40, 60).
void Graphic::EmitQuad(EmitContext& context, const glm::vec4& r, const glm::vec4& uv, const Color& tint,
                       const Texture* texture, float shading) const {
    const glm::mat4& m = GetTransform().LocalToWorld();
    Color c = tint * stateTint;
    c.a *= context.alpha;
    const uint32_t packed = c.Packed();
    const glm::vec3 normal(0, 0, -1);
    auto corner = [&](float x, float y, float u, float v) {
        return Vertex{glm::vec3(m * glm::vec4(x, y, 0, 1)), {u, v}, normal, packed, shading};
    };
    const Vertex quad[4] = {corner(r.x, r.y, uv.x, uv.y), corner(r.x, r.y + r.w, uv.x, uv.w),
                            corner(r.x + r.z, r.y + r.w, uv.z, uv.w), corner(r.x + r.z, r.y, uv.z, uv.y)};
    context.list.AddQuad(StateFor(context, texture), quad);
}

DrawState Graphic::StateFor(const EmitContext& context, const Texture* picture) const {
    DrawState state = context.state;
    state.picture = picture;
    state.blend = blend;
    // A material without a program leaves the inherited program in place.
    if (material && material->program) {
        state.program = material->program.get();
        state.material = material.get();
    }
    return state;
}

}  // namespace zv
