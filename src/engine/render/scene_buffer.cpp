/*
 * Owns an offscreen framebuffer with colour and depth storage, plus a single-sample target of the
 * same size. The caller binds it and draws, then PresentTo() resolves the colour into that target
 * and scales it over the window. It talks to GL directly and not through RenderDevice, so callers
 * set the device's target and viewport around these calls.
 */
#include "engine/render/scene_buffer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <stdexcept>

#include "engine/render/texture.h"

namespace zv {

SceneBuffer::SceneBuffer(int width, int height, int samples) : width_(width), height_(height), samples_(samples) {
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    // The device's limit wins: 8 asked where 4 is the most gives 4. Zero is valid and makes plain
    // single-sample storage.
    samples_ = std::clamp(samples, 0, int(most));
    GLuint fb = 0, buffers[2] = {0, 0};
    glGenFramebuffers(1, &fb);
    glGenRenderbuffers(2, buffers);
    framebuffer_ = fb;
    colour_ = buffers[0];
    depth_ = buffers[1];
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // Unbound before the check below, so framebuffer 0 is bound even when it throws.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) throw std::runtime_error("the scene buffer is incomplete");
    resolved_ = std::make_unique<RenderTarget>(width, height);
}

SceneBuffer::~SceneBuffer() {
    GLuint fb = framebuffer_;
    GLuint buffers[2] = {colour_, depth_};
    glDeleteFramebuffers(1, &fb);
    glDeleteRenderbuffers(2, buffers);
}

void SceneBuffer::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, width_, height_);
}

void SceneBuffer::PresentTo(int windowWidth, int windowHeight) const {
    // A multisampled buffer resolves only at its own size; the scaling blit comes after.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_->Framebuffer());
    // Only colour is carried over; depth stays behind. With 0 samples this is a plain copy.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved_->Framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The whole picture fills the window, so differing proportions stretch it.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace zv
