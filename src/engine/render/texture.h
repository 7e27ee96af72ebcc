// GPU textures: pictures, atlas pages, video frames and render targets.
#pragma once

#include <cstdint>
#include <memory>

namespace zv {

enum class TextureFormat : uint8_t { Rgba8, R8 };

class Texture {
public:
    // Needs a current context. `pixels` may be null (contents undefined until updated). Rows bottom-up.
    Texture(int width, int height, TextureFormat format, const void* pixels, bool linear = true);
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    ~Texture();

    // `rowLength` is the source's row length in pixels when it is wider than the region (0: the region's width).
    void Update(int x, int y, int width, int height, const void* pixels, int rowLength = 0);
    [[nodiscard]] int Width() const { return width_; }
    [[nodiscard]] int Height() const { return height_; }
    [[nodiscard]] uint32_t Id() const { return id_; }
    [[nodiscard]] TextureFormat Format() const { return format_; }

private:
    friend class RenderTarget;
    Texture() = default;
    uint32_t id_ = 0;
    int width_ = 0;
    int height_ = 0;
    TextureFormat format_ = TextureFormat::Rgba8;
};

using TexturePtr = std::shared_ptr<Texture>;

// A framebuffer with a colour texture and a depth-stencil buffer.
class RenderTarget {
public:
    RenderTarget(int width, int height);
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;
    ~RenderTarget();

    [[nodiscard]] const TexturePtr& Color() const { return color_; }
    [[nodiscard]] uint32_t Framebuffer() const { return framebuffer_; }
    [[nodiscard]] int Width() const { return color_->Width(); }
    [[nodiscard]] int Height() const { return color_->Height(); }

private:
    TexturePtr color_;
    uint32_t framebuffer_ = 0;
    uint32_t depth_ = 0;
};

}  // namespace zv
