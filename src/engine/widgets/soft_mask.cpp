/*
 * Apply takes the gathered triangles batch by batch, brings their corners into the mask's own
 * space and cuts them along the rectangle and the inner edges of the fade bands. The pieces become
 * triangle fans with the fade multiplied into their vertex alpha, and go to the target under their
 * batch's state. Apply sets box_, inner_ and toLocal_ before any clipping, because ClipTriangle
 * and Fade read them.
 */
#include "engine/widgets/soft_mask.h"

#include <algorithm>

#include "engine/render/color.h"
#include "engine/scene/object.h"
#include "engine/widgets/rect_transform.h"

namespace zv {
namespace {

// Blends the four 8-bit channels separately, so none carries into its neighbour. Adding 0.5 rounds
// to the nearest: halfway from 0 to 255 gives 128.
uint32_t LerpPacked(uint32_t a, uint32_t b, float t) {
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float x = float((a >> shift) & 0xffu), y = float((b >> shift) & 0xffu);
        const auto channel = uint32_t(std::clamp(x + (y - x) * t + 0.5f, 0.0f, 255.0f));
        result |= channel << shift;
    }
    return result;
}

// Keeps the part of `in` on the side of the line local[axis] = value given by `keepAbove`.
template <class V>
void ClipAgainst(const std::vector<V>& in, std::vector<V>& out, int axis, float value, bool keepAbove) {
    // One pass of Sutherland-Hodgman clipping, where the last corner's edge closes back to the
    // first. `out` is emptied at once, so it must not be the same vector as `in`.
    out.clear();
    const size_t n = in.size();
    for (size_t i = 0; i < n; ++i) {
        const V& a = in[i];
        const V& b = in[(i + 1) % n];
        const float da = keepAbove ? a.local[axis] - value : value - a.local[axis];
        const float db = keepAbove ? b.local[axis] - value : value - b.local[axis];
        if (da >= 0.0f) out.push_back(a);
        if ((da >= 0.0f) != (db >= 0.0f)) {
            // The signs differ here, so the divisor cannot be zero. With da = 2 and db = -6 the
            // cut lies at t = 0.25 from a to b.
            const float t = da / (da - db);
            V v;
            v.local = a.local + (b.local - a.local) * t;
            v.vertex.position = a.vertex.position + (b.vertex.position - a.vertex.position) * t;
            v.vertex.uv = a.vertex.uv + (b.vertex.uv - a.vertex.uv) * t;
            v.vertex.normal = a.vertex.normal + (b.vertex.normal - a.vertex.normal) * t;
            v.vertex.color = LerpPacked(a.vertex.color, b.vertex.color, t);
            v.vertex.shading = a.vertex.shading;
            out.push_back(v);
        }
    }
}

}  // namespace

float SoftMask::Fade(glm::vec2 p) const {
    auto ramp = [](float from, float to, float at) {
        if (to == from) return 1.0f;
        return std::clamp((at - from) / (to - from), 0.0f, 1.0f);
    };
    // The ramps for the far edges run downwards, and the two negative differences cancel. In a box
    // from 0 to 100 with fades of 20, x = 90 gives (90 - 100) / (80 - 100) = 0.5. Where two bands
    // cross in a corner the axes multiply, so 0.5 and 0.5 leave 0.25.
    const float x = std::min(ramp(box_.x, inner_.x, p.x), ramp(box_.z, inner_.z, p.x));
    const float y = std::min(ramp(box_.y, inner_.y, p.y), ramp(box_.w, inner_.w, p.y));
    return x * y * std::clamp(alpha, 0.0f, 1.0f);
}

void SoftMask::Apply(const DrawList& source, DrawList& target) {
    const auto* rect = GetObject().GetComponent<RectTransform>();
    if (!rect || alpha <= 0.0f) return;
    const Rect& r = rect->LocalRect();
    toLocal_ = glm::inverse(GetTransform().LocalToWorld());
    box_ = {r.x, r.y, r.x + r.width, r.y + r.height};
    // Fades wider than the box meet in its middle.
    const float left = std::min(std::max(feather.x, 0.0f), r.width * 0.5f);
    const float right = std::min(std::max(feather.z, 0.0f), r.width * 0.5f);
    const float bottom = std::min(std::max(feather.y, 0.0f), r.height * 0.5f);
    const float top = std::min(std::max(feather.w, 0.0f), r.height * 0.5f);
    // With a width of 60 and feathers of 48, both sides shrink to 30, so the middle column gets no
    // width and ClipTriangle skips it.
    inner_ = {box_.x + left, box_.y + bottom, box_.z - right, box_.w - top};

    const std::vector<Vertex>& vertices = source.Vertices();
    const std::vector<uint32_t>& indices = source.Indices();
    for (const Batch& batch : source.Batches()) {
        vertices_.clear();
        indices_.clear();
        const uint32_t end = batch.firstIndex + batch.indexCount;
        for (uint32_t i = batch.firstIndex; i + 2 < end && i + 2 < indices.size(); i += 3) {
            ClipVertex corners[3];
            for (int k = 0; k < 3; ++k) {
                const Vertex& v = vertices[indices[i + uint32_t(k)]];
                const glm::vec4 local = toLocal_ * glm::vec4(v.position, 1.0f);
                corners[k] = {v, {local.x, local.y}};
            }
            ClipTriangle(corners);
        }
        target.AddMesh(batch.state, vertices_, indices_);
    }
}

void SoftMask::ClipTriangle(const ClipVertex (&corners)[3]) {
    glm::vec2 lo = corners[0].local, hi = corners[0].local;
    for (const ClipVertex& c : corners) {
        lo = glm::min(lo, c.local);
        hi = glm::max(hi, c.local);
    }
    if (hi.x <= box_.x || lo.x >= box_.z || hi.y <= box_.y || lo.y >= box_.w) return;  // wholly outside
    // Alpha is set at vertices and interpolated between them. Without these cuts, a large triangle
    // whose corners all lie outside the box would get a fade of 0 at each corner and vanish
    // altogether.
    const float xs[4] = {box_.x, inner_.x, inner_.z, box_.z};
    const float ys[4] = {box_.y, inner_.y, inner_.w, box_.w};
    // Cut into the nine cells of the fade bands; within a cell the fade is linear along each axis.
    for (int cx = 0; cx < 3; ++cx) {
        if (xs[cx + 1] <= xs[cx] || hi.x <= xs[cx] || lo.x >= xs[cx + 1]) continue;
        for (int cy = 0; cy < 3; ++cy) {
            if (ys[cy + 1] <= ys[cy] || hi.y <= ys[cy] || lo.y >= ys[cy + 1]) continue;
            // Each cell starts again from the whole triangle. The four passes swap the two
            // buffers, and their even number leaves the result in polygon_.
            polygon_.assign(std::begin(corners), std::end(corners));
            ClipAgainst(polygon_, clipped_, 0, xs[cx], true);
            ClipAgainst(clipped_, polygon_, 0, xs[cx + 1], false);
            ClipAgainst(polygon_, clipped_, 1, ys[cy], true);
            ClipAgainst(clipped_, polygon_, 1, ys[cy + 1], false);
            if (polygon_.size() >= 3) EmitPolygon(polygon_);
        }
    }
}

void SoftMask::EmitPolygon(const Polygon& polygon) {
    const auto base = uint32_t(vertices_.size());
    for (const ClipVertex& c : polygon) {
        Vertex v = c.vertex;
        const float fade = Fade(c.local);
        const auto a = float(v.color >> 24);
        // Alpha is the top byte; the other three stay as they are. An alpha of 200 at a fade of
        // 0.25 becomes 50.
        v.color = (v.color & 0x00ffffffu) | (uint32_t(std::clamp(a * fade + 0.5f, 0.0f, 255.0f)) << 24);
        vertices_.push_back(v);
    }
    // A triangle cut by straight lines stays convex, so a fan from its first corner covers it:
    // five corners give (0,1,2), (0,2,3) and (0,3,4).
    for (uint32_t k = 1; k + 1 < uint32_t(polygon.size()); ++k) {
        indices_.push_back(base);
        indices_.push_back(base + k);
        indices_.push_back(base + k + 1);
    }
}

}  // namespace zv
