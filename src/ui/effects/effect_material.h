// What the screen effects draw with: a material of full-screen passes with named properties, the programs and
// textures built once per world (they need the drawing context), and the temporary pictures and passes of the
// render device behind a small interface, so that an effect's bookkeeping can be checked without a GPU.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zv {
class Program;
class RenderDevice;
class RenderTarget;
class Texture;
class World;
}  // namespace zv

namespace zv::ui {

enum class EffectShader : uint8_t {
    BlurHorizontal,
    BlurVertical,
    Copy,
    CrtDisplace,
    CrtVhs,
    CrtBand,
};

// A material whose passes are full-screen programs. Every pass reads the picture it is given as its input; named
// textures follow on units 1, 2, ... with their scale and offset as name + "_ST" (x, y scale, z, w offset).
struct EffectMaterial {
    std::vector<EffectShader> passes;
    std::map<std::string, float> floats;
    std::map<std::string, glm::vec4> vectors;
    struct NamedTexture {
        std::string name;
        std::shared_ptr<const Texture> texture;
        glm::vec4 scaleOffset{1.0f, 1.0f, 0.0f, 0.0f};
    };
    std::vector<NamedTexture> textures;

    void SetFloat(const std::string& name, float value) { floats[name] = value; }
    void SetVector(const std::string& name, const glm::vec4& value) { vectors[name] = value; }
    [[nodiscard]] float GetFloat(const std::string& name, float fallback = 0.0f) const;
    [[nodiscard]] glm::vec4 GetVector(const std::string& name, glm::vec4 fallback = {}) const;
    void SetTexture(const std::string& name, std::shared_ptr<const Texture> texture);
    void SetTextureOffset(const std::string& name, glm::vec2 offset);
    [[nodiscard]] const NamedTexture* FindTexture(const std::string& name) const;
};

// The programs of the effects and the tape-noise picture, made on first use.
class EffectPrograms {
public:
    explicit EffectPrograms(World&);
    ~EffectPrograms();
    [[nodiscard]] const Program& Get(EffectShader shader);
    // The interface program with the scan line (standard vertex layout).
    [[nodiscard]] std::shared_ptr<const Program> Scanline();
    // Streaks along the rows in red, fine grain in green: 256 by 256, repeating.
    [[nodiscard]] std::shared_ptr<const Texture> TapeNoise();

private:
    std::map<EffectShader, std::unique_ptr<Program>> programs_;
    std::shared_ptr<const Program> scanline_;
    std::shared_ptr<const Texture> tapeNoise_;
};

// A temporary picture of the pool: `id` names it for the bookkeeping, `target` is the GPU side (none in tests).
struct EffectTexture {
    uint64_t id = 0;
    std::shared_ptr<RenderTarget> target;
    glm::ivec2 size{0};
    explicit operator bool() const { return id != 0; }
};

// Temporary pictures and passes. Every acquired picture goes back through Release exactly once.
class EffectGpu {
public:
    virtual ~EffectGpu() = default;
    [[nodiscard]] virtual glm::ivec2 ScreenSize() const = 0;
    [[nodiscard]] virtual EffectTexture Acquire(glm::ivec2 size) = 0;
    virtual void Release(const EffectTexture& texture) = 0;
    // Copies the finished screen into `into`.
    virtual void CaptureScreen(const EffectTexture& into) = 0;
    // Draws `source` into `dest` through pass `pass` of `material` (none: a plain copy).
    virtual void Blit(const EffectTexture& source, const EffectTexture& dest, const EffectMaterial* material,
                      int pass) = 0;
};

// The real one, over the world's render device; nullptr when the world draws nothing.
[[nodiscard]] EffectGpu* WorldEffectGpu(World& world);

// Runs one pass of `material` (none: a copy) over the whole of the current target, reading `source`.
void RunPass(RenderDevice& device, EffectPrograms& programs, const Texture& source, const EffectMaterial* material,
             int pass);

}  // namespace zv::ui
