// The offscreen picture the cameras draw into when the resolution or multisampling differ from the window's:
// a multisampled colour and depth buffer, resolved and scaled onto the window before the overlays draw.
#pragma once

#include <cstdint>
#include <memory>

namespace zv {

class RenderTarget;

class SceneBuffer {
public:
    SceneBuffer(int width, int height, int samples);
    SceneBuffer(const SceneBuffer&) = delete;
    SceneBuffer& operator=(const SceneBuffer&) = delete;
    ~SceneBuffer();

    [[nodiscard]] int Width() const { return width_; }
    [[nodiscard]] int Height() const { return height_; }
    [[nodiscard]] int Samples() const { return samples_; }
    void Bind() const;
    // Resolves the samples and scales the picture onto the window's framebuffer of the given size.
    void PresentTo(int windowWidth, int windowHeight) const;

private:
    int width_, height_, samples_;
    uint32_t framebuffer_ = 0;
    uint32_t colour_ = 0;
    uint32_t depth_ = 0;
    std::unique_ptr<RenderTarget> resolved_;
};

}  // namespace zv
