/*
 * Turns an image's settings into geometry on the canvas's draw list. Emit picks one route: a
 * custom mesh wins over everything else, then the box is fitted to the sprite's aspect if asked,
 * and the result goes to the sliced, filled or plain path. Custom meshes and radial fills build
 * their vertices in the same two member vectors, which are cleared before each use and keep their
 * capacity between frames.
 */
#include "engine/widgets/image.h"

#include <algorithm>
#include <cmath>
#include <glm/mat4x4.hpp>
#include <numbers>

#include "engine/scene/object.h"
#include "engine/widgets/rect_transform.h"

namespace zv {

void Image::Emit(EmitContext& context) {
    const RectTransform* rect = GetRect();
    if (!rect) return;
    const Rect& r = rect->LocalRect();
    glm::vec4 box(r.x, r.y, r.width, r.height);
    const Texture* texture = sprite ? sprite->texture.get() : nullptr;
    const float shading = sprite ? 0.0f : 2.0f;

    if (customMesh) {
        meshVertices_.clear();
        meshIndices_.clear();
        customMesh(meshVertices_, meshIndices_);
        const glm::mat4& m = GetTransform().LocalToWorld();
        Color c = color * stateTint;
        c.a *= context.alpha;
        for (Vertex& v : meshVertices_) {
            v.position = glm::vec3(m * glm::vec4(v.position, 1));
            // Unpacks the vertex colour with red in the lowest byte and alpha in the highest, then
            // multiplies it by the image's colour, so a white vertex simply takes the image's
            // tint.
            Color own{float(v.color & 0xff) / 255.0f, float((v.color >> 8) & 0xff) / 255.0f,
                      float((v.color >> 16) & 0xff) / 255.0f, float(v.color >> 24) / 255.0f};
            v.color = (own * c).Packed();
            if (!sprite) v.shading = 2.0f;
        }
        context.list.AddMesh(StateFor(context, texture), meshVertices_, meshIndices_);
        return;
    }
    // Shrinks the box along one axis and centres it. A 200x100 sprite (aspect 2) in a 300x100 box
    // becomes 200 wide and moves 50 to the right; in a 100x100 box it becomes 50 high and moves up
    // 25.
    if (preserveAspect && sprite && sprite->size.x > 0 && sprite->size.y > 0) {
        const float aspect = sprite->size.x / sprite->size.y;
        if (box.z / box.w > aspect) {
            const float w = box.w * aspect;
            box.x += (box.z - w) * 0.5f;
            box.z = w;
        } else {
            const float h = box.z / aspect;
            box.y += (box.w - h) * 0.5f;
            box.w = h;
        }
    }
    // Slicing reads the sprite's border and uvs without a check, so an image with no sprite must
    // take the plain path instead.
    if (type == ImageType::Sliced && sprite) {
        EmitSliced(context, box);
    } else if (type == ImageType::Filled) {
        EmitFilled(context, box);
    } else {
        EmitQuad(context, box, sprite ? sprite->uv : glm::vec4(0, 0, 1, 1), color, texture, shading);
    }
}

void Image::EmitSliced(EmitContext& context, const glm::vec4& box) {
    // Border sizes in canvas units: a 20 pixel border with pixelsPerUnit 2 and a reference scale
    // of 1 is drawn 10 units wide. The lower limit keeps a zero pixelsPerUnit from dividing by
    // zero.
    const glm::vec4 b = sprite->border * context.referencePixelsScale / std::max(pixelsPerUnit, 1e-3f);
    const glm::vec4& uv = sprite->uv;
    const glm::vec2 size = glm::max(sprite->size, glm::vec2(1.0f));
    // Borders shrink together when the box is smaller than both borders.
    const float sx = std::min(1.0f, box.z / std::max(b.x + b.z, 1e-3f));
    // Two borders of 30 in a box 40 high are scaled by 40/60 to 20 each, leaving no middle.
    const float sy = std::min(1.0f, box.w / std::max(b.y + b.w, 1e-3f));
    const float xs[4] = {box.x, box.x + b.x * sx, box.x + box.z - b.z * sx, box.x + box.z};
    const float ys[4] = {box.y, box.y + b.y * sy, box.y + box.w - b.w * sy, box.y + box.w};
    const float du = uv.z - uv.x, dv = uv.w - uv.y;
    // The texture cuts use the border in sprite pixels, not the scaled one, so a shrunken corner
    // still shows its whole piece of the picture.
    const float us[4] = {uv.x, uv.x + du * sprite->border.x / size.x, uv.z - du * sprite->border.z / size.x, uv.z};
    const float vs[4] = {uv.y, uv.y + dv * sprite->border.y / size.y, uv.w - dv * sprite->border.w / size.y, uv.w};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            // Drops cells without area, such as those of a zero border or a squeezed-out middle.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            EmitQuad(context, {xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]},
                     {us[i], vs[j], us[i + 1], vs[j + 1]}, color, sprite->texture.get());
        }
    }
}

void Image::EmitFilled(EmitContext& context, const glm::vec4& box) {
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (amount <= 0.0f) return;
    const glm::vec4 uv = sprite ? sprite->uv : glm::vec4(0, 0, 1, 1);
    const Texture* texture = sprite ? sprite->texture.get() : nullptr;
    const float shading = sprite ? 0.0f : 2.0f;
    if (fillMethod == FillMethod::Horizontal) {
        // The uvs are cut by the same share as the box, so the picture is uncovered rather than
        // squeezed: amount 0.25 on a box 200 wide draws 50 units with a quarter of the u range.
        const float w = box.z * amount, du = (uv.z - uv.x) * amount;
        if (fillOrigin == 0) {
            EmitQuad(context, {box.x, box.y, w, box.w}, {uv.x, uv.y, uv.x + du, uv.w}, color, texture, shading);
        } else {
            EmitQuad(context, {box.x + box.z - w, box.y, w, box.w}, {uv.z - du, uv.y, uv.z, uv.w}, color, texture,
                     shading);
        }
        return;
    }
    if (fillMethod == FillMethod::Vertical) {
        const float h = box.w * amount, dv = (uv.w - uv.y) * amount;
        if (fillOrigin == 0) {
            EmitQuad(context, {box.x, box.y, box.z, h}, {uv.x, uv.y, uv.z, uv.y + dv}, color, texture, shading);
        } else {
            EmitQuad(context, {box.x, box.y + box.w - h, box.z, h}, {uv.x, uv.w - dv, uv.z, uv.w}, color, texture,
                     shading);
        }
        return;
    }
    // Radial: a fan of thin slices from the centre, starting at the top.
    constexpr int kSlices = 48;
    const glm::mat4& m = GetTransform().LocalToWorld();
    Color c = color * stateTint;
    c.a *= context.alpha;
    const uint32_t packed = c.Packed();
    meshVertices_.clear();
    meshIndices_.clear();
    const glm::vec2 centre(box.x + box.z * 0.5f, box.y + box.w * 0.5f);
    auto add = [&](glm::vec2 p) {
        const float u = uv.x + (p.x - box.x) / box.z * (uv.z - uv.x);
        const float v = uv.y + (p.y - box.y) / box.w * (uv.w - uv.y);
        meshVertices_.push_back({glm::vec3(m * glm::vec4(p, 0, 1)), {u, v}, {0, 0, -1}, packed, shading});
    };
    add(centre);
    // A full turn has 48 slices, so amount 0.25 gives 12 slices of 7.5 degrees; a tiny amount
    // still gets one.
    const int steps = std::max(1, int(std::ceil(kSlices * amount)));
    const float direction = fillClockwise ? -1.0f : 1.0f;
    for (int i = 0; i <= steps; ++i) {
        const float angle = std::numbers::pi_v<float> * 0.5f +
                            direction * 2.0f * std::numbers::pi_v<float> * amount * float(i) / float(steps);
        glm::vec2 dir(std::cos(angle), std::sin(angle));
        // Project onto the box edge so the fill covers the corners.
        const float scale = 1.0f / std::max(std::abs(dir.x), std::abs(dir.y));
        // At 45 degrees both parts of `dir` are about 0.707, so the scale is about 1.414 and the
        // point lands on the box's corner.
        add(centre + dir * scale * glm::vec2(box.z * 0.5f, box.w * 0.5f));
        // The centre is vertex 0 and rim point i is vertex i + 1, so each triangle joins the
        // centre, the previous rim point and this one. The first rim point has no predecessor.
        if (i > 0) {
            meshIndices_.push_back(0);
            meshIndices_.push_back(uint32_t(i));
            meshIndices_.push_back(uint32_t(i + 1));
        }
    }
    context.list.AddMesh(StateFor(context, texture), meshVertices_, meshIndices_);
}

}  // namespace zv
