// The GPU side of drawing: the standard program, streaming buffers, targets, full-screen passes and read-back.
// Only this folder speaks OpenGL ES.
#pragma once

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/color.h"
#include "engine/render/texture.h"

namespace zv {

class DrawList;
class Program;

struct Fog {
    Color color = kClear;
    float start = 0.0f;
    float end = 0.0f;  // not above start: no fog
};

struct PassParams {
    glm::mat4 viewProjection{1.0f};
    Fog fog;
    glm::vec4 lightDirection{0.3f, -0.5f, 1.0f, 0.0f};
    float sdfSpread = 4.0f;  // the glyph atlas's distance range in atlas pixels
};

class RenderDevice {
public:
    RenderDevice();  // needs a current context
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;
    ~RenderDevice();

    void BeginFrame(int width, int height);
    [[nodiscard]] int FrameWidth() const { return width_; }
    [[nodiscard]] int FrameHeight() const { return height_; }

    // Later draws and clears go into `target` (nullptr: the window) within `viewport` (x, y, w, h in pixels).
    void SetTarget(const RenderTarget* target);
    void SetViewport(const glm::ivec4& viewport);
    void Clear(const Color& color, bool colour, bool depth);

    void Draw(const DrawList& list, const PassParams& params);
    // Draws a quad over the whole target with `program`; inputs bind to units 0, 1, ... as uInput0, uInput1, ...
    void FullScreen(const Program& program, const std::vector<const Texture*>& inputs);

    // Copies the window's picture, as drawn so far this frame, into `target`, scaled to its size.
    void CopyScreen(const RenderTarget& target);

    // Targets are pooled by size: acquiring after a release of the same size makes nothing new.
    std::shared_ptr<RenderTarget> AcquireTarget(int width, int height);

    // RGBA8 rows, top row first, of the current target.
    [[nodiscard]] std::vector<uint8_t> ReadPixels(int x, int y, int width, int height) const;

    [[nodiscard]] int DrawCalls() const { return drawCalls_; }
    [[nodiscard]] const Program& Standard() const { return *standard_; }
    [[nodiscard]] const Texture& White() const { return *white_; }
    // The vertex shader every full-screen pass shares; it passes vUv.
    [[nodiscard]] static const std::string& FullScreenVertexSource();

private:
    void Apply(const struct DrawState& state);

    std::unique_ptr<Program> standard_;
    std::unique_ptr<Texture> white_;
    uint32_t vao_ = 0;
    uint32_t vbo_ = 0;
    uint32_t ibo_ = 0;
    uint32_t quadVao_ = 0;
    uint32_t quadVbo_ = 0;
    size_t vboCapacity_ = 0;
    size_t iboCapacity_ = 0;
    int width_ = 0;
    int height_ = 0;
    int drawCalls_ = 0;
    const RenderTarget* target_ = nullptr;
    glm::ivec4 viewport_{0};
    struct Pooled {
        std::shared_ptr<RenderTarget> target;
    };
    std::vector<Pooled> pool_;
};

}  // namespace zv
