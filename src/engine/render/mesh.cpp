/*
 * Turns meshes, sprites and lines into world-space vertices and adds them to the context's draw
 * list. Because the transform is applied here on the CPU, objects with different transforms can
 * share one batch. The mesh and line renderers keep their working vectors between draws to reuse
 * the capacity, and the list copies what it is handed.
 */
#include "engine/render/mesh.h"

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>

#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/sprite.h"
#include "engine/scene/object.h"

namespace zv {

void MeshRenderer::Draw(DrawContext& context) {
    if (!mesh || mesh->vertices.empty()) return;
    const glm::mat4& m = GetTransform().LocalToWorld();
    // The inverse transpose keeps normals perpendicular to the surface under uneven scaling. It
    // does not keep them unit length; the standard lit shading normalises them.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
    const Color tint = material ? material->color : kWhite;
    scratch_.resize(mesh->vertices.size());
    for (size_t i = 0; i < mesh->vertices.size(); ++i) {
        Vertex v = mesh->vertices[i];
        v.position = glm::vec3(m * glm::vec4(v.position, 1));
        v.normal = normalMatrix * v.normal;
        // White would change nothing, so the unpacking and repacking is skipped. Otherwise a byte
        // of 128 under a tint of 0.5 becomes 64.
        if (tint != kWhite) {
            Color own{float(v.color & 0xff) / 255.0f, float((v.color >> 8) & 0xff) / 255.0f,
                      float((v.color >> 16) & 0xff) / 255.0f, float(v.color >> 24) / 255.0f};
            v.color = (own * tint).Packed();
        }
        if (lit) v.shading = float(Shading::Lit);
        scratch_[i] = v;
    }
    DrawState state = material ? material->State() : DrawState{};
    context.list.AddMesh(state, scratch_, mesh->indices);
}

void SpriteRenderer::Draw(DrawContext& context) {
    const glm::mat4& m = GetTransform().LocalToWorld();
    const uint32_t packed = color.Packed();
    const glm::vec4 uv = sprite ? sprite->uv : glm::vec4(0, 0, 1, 1);
    const float shading = float(sprite ? Shading::Sprite : Shading::Solid);
    const float hx = size.x * 0.5f, hy = size.y * 0.5f;
    auto corner = [&](float x, float y, float u, float v) {
        return Vertex{glm::vec3(m * glm::vec4(x, y, 0, 1)), {u, v}, {0, 0, -1}, packed, shading};
    };
    // The uv vector holds two opposite corners, not a corner and a size: x, y go with the negative
    // corner and z, w with the positive one.
    const Vertex quad[4] = {corner(-hx, -hy, uv.x, uv.y), corner(-hx, hy, uv.x, uv.w), corner(hx, hy, uv.z, uv.w),
                            corner(hx, -hy, uv.z, uv.y)};
    DrawState state;
    state.picture = sprite && sprite->texture ? sprite->texture.get() : nullptr;
    state.blend = blend;
    state.depthTest = depthTest;
    context.list.AddQuad(state, quad);
}

void LineRenderer::Draw(DrawContext& context) {
    if (points.size() < 2) return;
    const glm::mat4& m = GetTransform().LocalToWorld();
    const glm::vec3 eye = context.camera.GetTransform().Position();
    // A loop visits its first point again at the end: four points give a count of 5, and index 4
    // wraps to point 0. With at least two points, count - 1 below is never zero.
    const size_t count = points.size() + (loop ? 1 : 0);
    vertices_.clear();
    indices_.clear();
    auto at = [&](size_t i) {
        const glm::vec3& p = points[i % points.size()];
        return worldSpace ? p : glm::vec3(m * glm::vec4(p, 1));
    };
    for (size_t i = 0; i < count; ++i) {
        const float t = float(i) / float(count - 1);
        const glm::vec3 p = at(i);
        const glm::vec3 next = i + 1 < count ? at(i + 1) : p;
        const glm::vec3 previous = i > 0 ? at(i - 1) : p;
        glm::vec3 along = next - previous;
        // Neighbours that coincide, as when a line doubles back on itself, give no direction, and
        // normalising a zero vector would yield NaN.
        if (glm::length(along) < 1e-6f) along = glm::vec3(1, 0, 0);
        glm::vec3 across = glm::cross(glm::normalize(along), glm::normalize(eye - p));
        // The cross product vanishes where the line points straight at the eye, so a fixed
        // direction stands in.
        if (glm::length(across) < 1e-6f) across = glm::vec3(0, 1, 0);
        across = glm::normalize(across) * ((startWidth + (endWidth - startWidth) * t) * 0.5f);
        const uint32_t packed = Color::Lerp(startColor, endColor, t).Packed();
        vertices_.push_back({p - across, {t, 0}, {0, 0, -1}, packed, float(Shading::Solid)});
        vertices_.push_back({p + across, {t, 1}, {0, 0, -1}, packed, float(Shading::Solid)});
        if (i > 0) {
            // Joins the previous pair of vertices to this one. At i = 1 there are four vertices,
            // so b is 0 and the triangles are 0, 1, 3 and 0, 3, 2.
            const auto b = uint32_t(vertices_.size() - 4);
            const uint32_t quad[6] = {b, b + 1, b + 3, b, b + 3, b + 2};
            indices_.insert(indices_.end(), quad, quad + 6);
        }
    }
    DrawState state;
    state.blend = blend;
    state.depthTest = true;
    context.list.AddMesh(state, vertices_, indices_);
}

}  // namespace zv
