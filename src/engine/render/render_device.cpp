/*
 * Uploads draw lists to GL and issues one draw call for each non-empty batch, and also runs
 * full-screen passes, copies the screen, pools targets and reads pixels back. BeginFrame comes
 * first, since it records the screen size that SetTarget and CopyScreen rely on. SetTarget resets
 * the viewport to the whole target, so a narrower viewport has to be set after it. The context
 * must be current on the calling thread throughout, from construction to destruction.
 */
#include "engine/render/render_device.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstddef>

#include "engine/render/draw_list.h"
#include "engine/render/material.h"
#include "engine/render/program.h"

namespace zv {
namespace {

// Positions arrive in world space, so only the view-projection is applied. The shading kind
// travels as a float and is rounded back to an integer, so one batch can mix kinds. vDepth is
// clip-space w, which under a perspective projection is the distance along the view axis.
const char* kVertexSource = R"(#version 300 es
uniform mat4 uViewProjection;
in vec3 aPosition;
in vec2 aUv;
in vec3 aNormal;
in vec4 aColor;
in float aShading;
out vec2 vUv;
out vec4 vColor;
out vec3 vNormal;
out float vDepth;
flat out int vShading;
void main() {
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
    vUv = aUv;
    vColor = aColor;
    vNormal = aNormal;
    vDepth = gl_Position.w;
    vShading = int(aShading + 0.5);
}
)";

// Kind 1 reads a distance field. With a spread of 4, a texel of 160 is (160 - 128) / 128 * 4 = 1
// atlas pixel inside the outline; at two atlas pixels per screen pixel that gives 1 / 2 + 0.5 = 1,
// full cover. Kind 4 takes the glyph texel directly as cover. Fog applies only when its end lies
// beyond its start: from 10 to 30, a depth of 20 mixes in half the fog colour, scaled by that
// colour's alpha.
const char* kFragmentSource = R"(#version 300 es
precision highp float;
uniform sampler2D uPicture;
uniform sampler2D uGlyphs;
uniform vec4 uFogColor;
uniform vec2 uFogRange;
uniform vec3 uLightDirection;
uniform float uSdfSpread;
in vec2 vUv;
in vec4 vColor;
in vec3 vNormal;
in float vDepth;
flat in int vShading;
out vec4 fragColor;
void main() {
    vec4 c;
    if (vShading == 1) {
        // Distance to the outline in atlas pixels, then in screen pixels: a one-pixel edge at any scale.
        float d = (texture(uGlyphs, vUv).r * 255.0 - 128.0) / 128.0 * uSdfSpread;
        vec2 perScreenPixel = fwidth(vUv) * vec2(textureSize(uGlyphs, 0));
        float texels = max(0.5 * (perScreenPixel.x + perScreenPixel.y), 1e-4);
        c = vec4(vColor.rgb, vColor.a * clamp(d / texels + 0.5, 0.0, 1.0));
    } else if (vShading == 2) {
        c = vColor;
    } else if (vShading == 3) {
        vec4 t = texture(uPicture, vUv) * vColor;
        vec3 n = normalize(vNormal);
        float light = 0.55 + 0.45 * max(dot(n, -normalize(uLightDirection)), 0.0);
        float rim = pow(1.0 - abs(n.z), 2.0) * 0.45;
        c = vec4(t.rgb * light + t.rgb * rim, t.a);
    } else if (vShading == 4) {
        c = vec4(vColor.rgb, vColor.a * texture(uGlyphs, vUv).r);
    } else {
        c = texture(uPicture, vUv) * vColor;
    }
    if (uFogRange.y > uFogRange.x) {
        float f = clamp((vDepth - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
        c.rgb = mix(c.rgb, uFogColor.rgb, f * uFogColor.a);
    }
    fragColor = c;
}
)";

// Corners are already in clip space, and -1..1 maps to 0..1 for the texture coordinates.
const std::string kFullScreenVertex = R"(#version 300 es
in vec3 aPosition;
out vec2 vUv;
void main() {
    vUv = aPosition.xy * 0.5 + 0.5;
    gl_Position = vec4(aPosition.xy, 0.0, 1.0);
}
)";

// GL records these pointers in the bound vertex array, together with the buffer bound at the time,
// so both must be bound before the call.
void SetupVertexLayout() {
    const auto stride = GLsizei(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(3);
    // Normalised bytes: 255 reaches the shader as 1.0, and the red in the lowest byte of the
    // packed colour arrives first on a little-endian machine.
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, shading)));
}

}  // namespace

const std::string& RenderDevice::FullScreenVertexSource() {
    return kFullScreenVertex;
}

RenderDevice::RenderDevice() {
    standard_ = std::make_unique<Program>(kVertexSource, kFragmentSource);
    const uint32_t white = 0xffffffffu;
    // Stands in for a missing texture: sampling it gives 1, so the vertex colour passes through
    // unchanged.
    white_ = std::make_unique<Texture>(1, 1, TextureFormat::Rgba8, &white);
    GLuint ids[2] = {0, 0};
    glGenVertexArrays(1, ids);
    vao_ = ids[0];
    glBindVertexArray(vao_);
    glGenBuffers(2, ids);
    vbo_ = ids[0];
    ibo_ = ids[1];
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The index buffer binding belongs to the vertex array, so it is made while vao_ is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    SetupVertexLayout();

    glGenVertexArrays(1, ids);
    quadVao_ = ids[0];
    glBindVertexArray(quadVao_);
    glGenBuffers(1, ids);
    quadVbo_ = ids[0];
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    const float quad[] = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, -1, 0, 1, 1, 0, -1, 1, 0};
    glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    // Unbound so that later buffer and attribute calls cannot alter quadVao_.
    glBindVertexArray(0);
}

// The standard program is released after this body by its own destructor, which also calls GL, so
// the context has to outlive the whole object.
RenderDevice::~RenderDevice() {
    GLuint buffers[3] = {vbo_, ibo_, quadVbo_};
    glDeleteBuffers(3, buffers);
    GLuint arrays[2] = {vao_, quadVao_};
    glDeleteVertexArrays(2, arrays);
}

void RenderDevice::BeginFrame(int width, int height) {
    // Stored before SetTarget, which takes the screen's viewport from them.
    width_ = width;
    height_ = height;
    drawCalls_ = 0;
    SetTarget(nullptr);
    SetViewport({0, 0, width, height});
}

void RenderDevice::SetTarget(const RenderTarget* target) {
    // Kept as a raw pointer and used again by CopyScreen, so the target must stay alive while it
    // is current.
    target_ = target;
    glBindFramebuffer(GL_FRAMEBUFFER, target ? target->Framebuffer() : 0);
    if (target) {
        SetViewport({0, 0, target->Width(), target->Height()});
    } else {
        SetViewport({0, 0, width_, height_});
    }
}

void RenderDevice::SetViewport(const glm::ivec4& viewport) {
    viewport_ = viewport;
    glViewport(viewport.x, viewport.y, viewport.z, viewport.w);
}

void RenderDevice::Clear(const Color& color, bool colour, bool depth) {
    GLbitfield bits = 0;
    if (colour) {
        glClearColor(color.r, color.g, color.b, color.a);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (depth) {
        // GL's depth clear obeys the depth mask, and the last batch drawn may have left it off;
        // without this the old depths would remain.
        glDepthMask(GL_TRUE);
        glClearDepthf(1.0f);
        glClearStencil(0);
        bits |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    }
    // A clear reaches only the viewport, as drawing does: a camera narrowed to part of the screen clears that part.
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewport_.x, viewport_.y, viewport_.z, viewport_.w);
    if (bits) glClear(bits);
    glDisable(GL_SCISSOR_TEST);
}

// Sets each switch both on and off explicitly, so that nothing carries over from the batch before.
// The picture goes to unit 0 and the glyphs to unit 1, matching the sampler uniforms set in Draw.
void RenderDevice::Apply(const DrawState& state) {
    switch (state.blend) {
        case Blend::Opaque: glDisable(GL_BLEND); break;
        case Blend::Alpha:
            glEnable(GL_BLEND);
            // Alpha has its own factors so that cover builds up in the target: 0.5 drawn over 0.5
            // leaves 0.5 + 0.5 * 0.5 = 0.75, where the colour factors would leave 0.5.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case Blend::Additive:
            glEnable(GL_BLEND);
            // Adds light to the colour and leaves the target's alpha as it was.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
        case Blend::Premultiplied:
            glEnable(GL_BLEND);
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
    }
    if (state.depthTest) {
        glEnable(GL_DEPTH_TEST);
        // Equal depths pass, so of two coplanar surfaces the later one shows.
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(state.depthWrite ? GL_TRUE : GL_FALSE);
    if (state.scissor) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(state.scissorRect.x, state.scissorRect.y, state.scissorRect.z, state.scissorRect.w);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    switch (state.stencil) {
        case StencilMode::Off:
            glDisable(GL_STENCIL_TEST);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            break;
        case StencilMode::Write:
            glEnable(GL_STENCIL_TEST);
            glStencilFunc(GL_ALWAYS, state.stencilRef, 0xff);
            // The reference is stored only where the fragment passes the depth test as well.
            // Colour writes are off, so the mask's own shape does not show.
            glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            break;
        case StencilMode::Inside:
        case StencilMode::Outside:
            glEnable(GL_STENCIL_TEST);
            // Neither tester changes the stencil, so one mark can serve several batches.
            glStencilFunc(state.stencil == StencilMode::Inside ? GL_EQUAL : GL_NOTEQUAL, state.stencilRef, 0xff);
            glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            break;
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, state.picture ? state.picture->Id() : white_->Id());
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, state.glyphs ? state.glyphs->Id() : white_->Id());
}

// Uploads the whole list once, then walks its batches in order, switching programs only where they
// differ.
void RenderDevice::Draw(const DrawList& list, const PassParams& params) {
    if (list.Empty()) return;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const size_t vertexBytes = list.Vertices().size() * sizeof(Vertex);
    if (vertexBytes > vboCapacity_) {
        // Growing to at least double keeps reallocations rare: a capacity of 1000 bytes that must
        // hold 1200 becomes 2000. The null data only reserves space; the call after it fills in
        // the vertices.
        vboCapacity_ = std::max(vertexBytes, vboCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vboCapacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(vertexBytes), list.Vertices().data());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const size_t indexBytes = list.Indices().size() * sizeof(uint32_t);
    if (indexBytes > iboCapacity_) {
        iboCapacity_ = std::max(indexBytes, iboCapacity_ * 2);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(iboCapacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(indexBytes), list.Indices().data());

    // Starts empty on each call, so the first batch always sends this pass's camera, fog and
    // light, even to a program used by the previous pass.
    const Program* current = nullptr;
    for (const Batch& batch : list.Batches()) {
        // A mesh whose indices were all out of range leaves a batch with nothing to draw.
        if (batch.indexCount == 0) continue;
        const Program* program = batch.state.program ? batch.state.program : standard_.get();
        if (program != current) {
            current = program;
            program->Use();
            program->Set("uViewProjection", params.viewProjection);
            program->Set("uPicture", 0);
            program->Set("uGlyphs", 1);
            program->Set("uFogColor",
                         glm::vec4(params.fog.color.r, params.fog.color.g, params.fog.color.b, params.fog.color.a));
            program->Set("uFogRange", glm::vec2(params.fog.start, params.fog.end));
            program->Set("uSdfSpread", params.sdfSpread);
            glUniform3f(program->Uniform("uLightDirection"), params.lightDirection.x, params.lightDirection.y,
                        params.lightDirection.z);
        }
        // Sent for each batch, since two materials can share a program with different values. It
        // must follow the switch above, because uniforms go to the program in use.
        if (const Material* material = batch.state.material) {
            for (const auto& [name, value] : material->floats) program->Set(name, value);
            for (const auto& [name, value] : material->vectors) program->Set(name, value);
        }
        Apply(batch.state);
        // The offset is in bytes: a batch starting at index 6 begins at 24.
        glDrawElements(GL_TRIANGLES, GLsizei(batch.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(size_t(batch.firstIndex) * sizeof(uint32_t)));
        ++drawCalls_;
    }
    // Put back for whatever comes next: a colour mask left off by a stencil-writing batch would
    // also block the next colour clear.
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBindVertexArray(0);
}

// Covers the current viewport of the current target, so both are set before the call. The inputs
// reach the program as uInput0, uInput1 and so on, each on the unit of the same number, with white
// in place of a null.
void RenderDevice::FullScreen(const Program& program, const std::vector<const Texture*>& inputs) {
    program.Use();
    for (size_t i = 0; i < inputs.size(); ++i) {
        glActiveTexture(GLenum(GL_TEXTURE0 + i));
        glBindTexture(GL_TEXTURE_2D, inputs[i] ? inputs[i]->Id() : white_->Id());
        program.Set("uInput" + std::to_string(i), int(i));
    }
    // With the depth test off GL writes no depth either, so the pass leaves the depth buffer
    // untouched.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(quadVao_);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glBindVertexArray(0);
    ++drawCalls_;
}

void RenderDevice::CopyScreen(const RenderTarget& target) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.Framebuffer());
    // The scissor would clip the blit too.
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, target.Width(), target.Height(), GL_COLOR_BUFFER_BIT, GL_LINEAR);
    // The blit changed both framebuffer bindings; this restores the target, with its viewport back
    // at full size.
    SetTarget(target_);
}

std::shared_ptr<RenderTarget> RenderDevice::AcquireTarget(int width, int height) {
    for (auto& pooled : pool_) {
        // A count of 1 means only the pool holds the target, so callers hand one back simply by
        // dropping their pointer. The size must match exactly. A reused target still holds its
        // earlier picture, so clear it or draw over all of it.
        if (pooled.target.use_count() == 1 && pooled.target->Width() == width && pooled.target->Height() == height) {
            return pooled.target;
        }
    }
    pool_.push_back({std::make_shared<RenderTarget>(width, height)});
    return pool_.back().target;
}

// Reads from the framebuffer bound at the time, so the wanted target must be current. Width and
// height must not be negative, as they size the buffer.
std::vector<uint8_t> RenderDevice::ReadPixels(int x, int y, int width, int height) const {
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL reads bottom-up; callers want the top row first.
    std::vector<uint8_t> flipped(pixels.size());
    const size_t row = size_t(width) * 4;
    for (int r = 0; r < height; ++r) {
        // With a height of 3, output row 0 comes from row 2, row 1 from itself and row 2 from row
        // 0.
        std::copy_n(pixels.data() + size_t(height - 1 - r) * row, row, flipped.data() + size_t(r) * row);
    }
    return flipped;
}

}  // namespace zv
