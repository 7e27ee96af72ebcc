/*
 * Creates, fills and frees GL textures, and builds render targets that pair a colour texture with
 * a depth and stencil buffer. The Texture constructor and Update() leave the texture bound, and
 * the RenderTarget constructor leaves framebuffer 0 bound. All of it, the destructors included,
 * needs the GL context current.
 */
#include "engine/render/texture.h"

#include <GLES3/gl3.h>

#include <stdexcept>

namespace zv {

Texture::Texture(int width, int height, TextureFormat format, const void* pixels, bool linear)
    : width_(width), height_(height), format_(format) {
    GLuint id = 0;
    glGenTextures(1, &id);
    id_ = id;
    glBindTexture(GL_TEXTURE_2D, id_);
    // Rows come without padding. GL's default alignment of 4 would step through 5-pixel R8 rows 8
    // bytes at a time.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLint filter = linear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (format == TextureFormat::R8) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    }
}

Texture::~Texture() {
    if (id_) {
        GLuint id = id_;
        glDeleteTextures(1, &id);
    }
}

void Texture::Update(int x, int y, int width, int height, const void* pixels, int rowLength) {
    glBindTexture(GL_TEXTURE_2D, id_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Lets a patch be read from a wider image: 20 pixels out of rows 512 long need rowLength 512,
    // while 0 means rows as long as width.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, format_ == TextureFormat::R8 ? GL_RED : GL_RGBA,
                    GL_UNSIGNED_BYTE, pixels);
    // Reset because the setting belongs to the whole context and the constructor's upload relies
    // on 0.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

RenderTarget::RenderTarget(int width, int height)
    : color_(std::make_shared<Texture>(width, height, TextureFormat::Rgba8, nullptr)) {
    GLuint fb = 0, depth = 0;
    glGenFramebuffers(1, &fb);
    glBindFramebuffer(GL_FRAMEBUFFER, fb);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_->Id(), 0);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    framebuffer_ = fb;
    depth_ = depth;
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) throw std::runtime_error("render target is incomplete");
}

// The colour texture is not deleted here: it is shared and goes with its last owner.
RenderTarget::~RenderTarget() {
    GLuint fb = framebuffer_, depth = depth_;
    if (fb) glDeleteFramebuffers(1, &fb);
    if (depth) glDeleteRenderbuffers(1, &depth);
}

}  // namespace zv
