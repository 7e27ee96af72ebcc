/*
 * Has the derived shape rebuild its mesh in local units, then moves and tints the vertices in
 * place and hands them to the draw list without a picture. With no rectangle or no triangles,
 * nothing is drawn.
 */
#include "ui/widgets/shape_graphic.h"

#include "engine/render/draw_list.h"
#include "engine/scene/object.h"
#include "engine/widgets/rect_transform.h"

#include <glm/mat4x4.hpp>

namespace zv::kit {

void ShapeGraphic::Emit(EmitContext& context) {
    const RectTransform* rect = GetRect();
    if (!rect) return;
    const Rect& box = rect->LocalRect();
    // The loop below overwrites positions and colours, so vertices left from the last frame would
    // be transformed twice.
    mesh_.Clear();
    Build(mesh_, {box.x, box.y}, {box.width, box.height});
    if (mesh_.indices.empty()) return;
    const glm::mat4& m = GetTransform().LocalToWorld();
    Color tint = color * stateTint;
    tint.a *= context.alpha;
    for (Vertex& v : mesh_.vertices) {
        v.position = glm::vec3(m * glm::vec4(v.position, 1.0f));
        const Color own{float(v.color & 0xffu) / 255.0f, float((v.color >> 8) & 0xffu) / 255.0f,
                        float((v.color >> 16) & 0xffu) / 255.0f, float(v.color >> 24) / 255.0f};
        v.color = (own * tint).Packed();
    }
    DrawState state = context.state;
    state.picture = nullptr;
    state.blend = blend;
    context.list.AddMesh(state, mesh_.vertices, mesh_.indices);
}

}  // namespace zv::kit
