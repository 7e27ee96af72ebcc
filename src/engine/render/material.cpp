/*
 * Turns a material into a draw state of raw pointers, so the material must outlive the draw.
 */
#include "engine/render/material.h"

#include "engine/render/texture.h"

namespace zv {

DrawState Material::State() const {
    DrawState state;
    state.picture = texture.get();
    state.program = program.get();
    // Stays null without a program, so plain materials can share a batch.
    state.material = program ? this : nullptr;
    state.blend = blend;
    state.depthTest = depthTest;
    state.depthWrite = depthWrite;
    return state;
}

}  // namespace zv
