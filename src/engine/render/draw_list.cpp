/*
 * Gathers quads and meshes into one shared vertex array and one shared index array, cut into
 * batches of compatible state. Each add asks for a batch first and appends its geometry after;
 * only the last batch can grow, so the order of submission is kept. Indices are stored already
 * shifted to their place in the shared vertex array.
 */
#include "engine/render/draw_list.h"

namespace zv {

bool DrawState::CompatibleWith(const DrawState& other) const {
    if (program != other.program || material != other.material || blend != other.blend || stencil != other.stencil ||
        stencilRef != other.stencilRef || depthTest != other.depthTest || depthWrite != other.depthWrite ||
        scissor != other.scissor) {
        return false;
    }
    if (scissor && scissorRect != other.scissorRect) return false;
    // Two textures clash only when both sides name one and they differ.
    if (picture && other.picture && picture != other.picture) return false;
    if (glyphs && other.glyphs && glyphs != other.glyphs) return false;
    return true;
}

// Called only after CompatibleWith has agreed. Filling the gaps pins the batch to these textures,
// so a later draw with a different picture starts a new batch.
void DrawState::Absorb(const DrawState& other) {
    if (!picture) picture = other.picture;
    if (!glyphs) glyphs = other.glyphs;
}

void DrawList::Clear() {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    broken_ = false;
}

Batch& DrawList::BatchFor(const DrawState& state) {
    if (!broken_ && !batches_.empty() && batches_.back().state.CompatibleWith(state)) {
        batches_.back().state.Absorb(state);
        return batches_.back();
    }
    broken_ = false;
    // The batch starts at the current end of the indices, so it must be made before its own are
    // appended.
    batches_.push_back({state, uint32_t(indices_.size()), 0});
    return batches_.back();
}

void DrawList::AddQuad(const DrawState& state, const Vertex (&corners)[4]) {
    Batch& batch = BatchFor(state);
    const auto base = uint32_t(vertices_.size());
    vertices_.insert(vertices_.end(), corners, corners + 4);
    const uint32_t quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
    indices_.insert(indices_.end(), quad, quad + 6);
    batch.indexCount += 6;
}

void DrawList::AddMesh(const DrawState& state, std::span<const Vertex> vertices, std::span<const uint32_t> indices) {
    if (vertices.empty() || indices.empty()) return;
    Batch& batch = BatchFor(state);
    const auto base = uint32_t(vertices_.size());
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    for (uint32_t index : indices) {
        if (index < vertices.size()) indices_.push_back(base + index);  // an index from data is checked
    }
    // Counted from the array, not from the input, because out-of-range indices were skipped.
    batch.indexCount = uint32_t(indices_.size()) - batch.firstIndex;
}

}  // namespace zv
