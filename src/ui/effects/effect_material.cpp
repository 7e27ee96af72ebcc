/*
 * Stores the named properties of effect materials, builds the effects' programs and noise texture
 * on first use, and draws full-screen passes with them. A blit sets its destination as the target,
 * and RunPass then picks the program for the pass, uploads the material's properties and draws
 * with the source on unit 0. Programs are shared through the world's EffectPrograms service, while
 * temporary targets are tracked by id from Acquire until Release.
 */
#include "ui/effects/effect_material.h"

#include "base/log.h"
#include "engine/render/program.h"
#include "engine/render/render_device.h"
#include "engine/render/render_system.h"
#include "engine/render/texture.h"
#include "engine/scene/world.h"
#include "ui/effects/shaders/effect_shaders.h"

#include <cmath>
#include <random>
#include <unordered_map>

namespace zv::ui {

// Looks the name up without adding it, so asking for an absent property leaves the material
// unchanged.
float EffectMaterial::GetFloat(const std::string& name, float fallback) const {
    auto it = floats.find(name);
    return it == floats.end() ? fallback : it->second;
}

glm::vec4 EffectMaterial::GetVector(const std::string& name, glm::vec4 fallback) const {
    auto it = vectors.find(name);
    return it == vectors.end() ? fallback : it->second;
}

// Replaces a texture in place, keeping its scale, offset and position in the list. The position
// matters because RunPass numbers the texture units by it.
void EffectMaterial::SetTexture(const std::string& name, std::shared_ptr<const Texture> texture) {
    for (NamedTexture& entry : textures) {
        if (entry.name == name) {
            entry.texture = std::move(texture);
            return;
        }
    }
    textures.push_back({name, std::move(texture)});
}

void EffectMaterial::SetTextureOffset(const std::string& name, glm::vec2 offset) {
    for (NamedTexture& entry : textures) {
        if (entry.name == name) {
            entry.scaleOffset.z = offset.x;
            entry.scaleOffset.w = offset.y;
            return;
        }
    }
    // An offset may be set before its texture: the entry waits with a null texture, and a later
    // SetTexture fills it in and keeps the offset.
    textures.push_back({name, nullptr, {1.0f, 1.0f, offset.x, offset.y}});
}

const EffectMaterial::NamedTexture* EffectMaterial::FindTexture(const std::string& name) const {
    for (const NamedTexture& entry : textures) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

// --- Programs ---------------------------------------------------------------------------------------------------

EffectPrograms::EffectPrograms(World&) {}
EffectPrograms::~EffectPrograms() = default;

// Builds a program the first time it is asked for, which needs the drawing context. The map owns
// programs through pointers, so returned references stay valid as more are added.
const Program& EffectPrograms::Get(EffectShader shader) {
    auto it = programs_.find(shader);
    if (it != programs_.end()) return *it->second;
    const char* fragment = nullptr;
    // Each shader in the enum needs a case here, since the fragment source starts out null.
    switch (shader) {
        case EffectShader::BlurHorizontal: fragment = shaders::BlurHorizontalFragment(); break;
        case EffectShader::BlurVertical: fragment = shaders::BlurVerticalFragment(); break;
        case EffectShader::Copy: fragment = shaders::CopyFragment(); break;
        case EffectShader::CrtDisplace: fragment = shaders::CrtDisplaceFragment(); break;
        case EffectShader::CrtVhs: fragment = shaders::CrtVhsFragment(); break;
        case EffectShader::CrtBand: fragment = shaders::CrtBandFragment(); break;
    }
    auto made = std::make_unique<Program>(RenderDevice::FullScreenVertexSource(), fragment);
    return *programs_.emplace(shader, std::move(made)).first->second;
}

std::shared_ptr<const Program> EffectPrograms::Scanline() {
    if (!scanline_) scanline_ = std::make_shared<Program>(shaders::InterfaceVertex(), shaders::ScanlineFragment());
    return scanline_;
}

std::shared_ptr<const Texture> EffectPrograms::TapeNoise() {
    if (tapeNoise_) return tapeNoise_;
    constexpr int kSize = 256;
    // The fixed seed makes the picture repeatable from run to run. Adding or reordering draws
    // changes everything generated after them.
    std::minstd_rand random(20260101u);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<uint32_t> pixels(size_t(kSize) * kSize);
    for (int y = 0; y < kSize; ++y) {
        // Each row is one scan of the tape: a few long streaks, bright in the middle and thin at their ends.
        std::vector<float> row(kSize, 0.0f);
        // Cubing keeps most rows dark: a draw of 0.5 becomes 0.125.
        const float rowLevel = std::pow(unit(random), 3.0f);
        // About 35 rows in 100 carry streaks, from one to three of them.
        const int streaks = unit(random) < 0.35f ? 1 + int(unit(random) * 3.0f) : 0;
        for (int s = 0; s < streaks; ++s) {
            const float centre = unit(random) * kSize;
            const float half = 6.0f + unit(random) * 48.0f;
            const float peak = 0.7f + 0.3f * unit(random);
            for (int x = 0; x < kSize; ++x) {
                // Tries the streak shifted by one width each way, so that one crossing an edge
                // continues on the other side. With centre 250 and half width 20, pixel 5 is 11
                // away through the wrap, giving d = 0.55 and about 0.70 of the peak.
                for (float wrap : {-float(kSize), 0.0f, float(kSize)}) {
                    const float d = std::abs(float(x) - centre - wrap) / half;
                    // Taking the maximum keeps overlapping streaks from adding up beyond full
                    // brightness.
                    if (d < 1.0f) row[size_t(x)] = std::max(row[size_t(x)], peak * (1.0f - d * d));
                }
            }
        }
        for (int x = 0; x < kSize; ++x) {
            const float streak = std::max(row[size_t(x)], rowLevel * 0.45f * unit(random));
            const auto r = uint32_t(std::clamp(streak, 0.0f, 1.0f) * 255.0f);
            const auto g = uint32_t(unit(random) * 255.0f);
            // Red goes in the lowest byte, then green, an empty blue and a full alpha.
            pixels[size_t(y) * kSize + size_t(x)] = r | (g << 8) | (0u << 16) | (255u << 24);
        }
    }
    tapeNoise_ = std::make_shared<Texture>(kSize, kSize, TextureFormat::Rgba8, pixels.data(), true);
    return tapeNoise_;
}

void RunPass(RenderDevice& device, EffectPrograms& programs, const Texture& source, const EffectMaterial* material,
             int pass) {
    // No material, or a pass number outside its list, falls back to a plain copy.
    EffectShader shader = EffectShader::Copy;
    if (material && pass >= 0 && size_t(pass) < material->passes.size()) shader = material->passes[size_t(pass)];
    const Program& program = programs.Get(shader);
    program.Use();
    // An extent of zero counts as 1, which avoids dividing by zero.
    program.Set("uTexelSize", glm::vec2(1.0f / float(std::max(source.Width(), 1)),
                                        1.0f / float(std::max(source.Height(), 1))));
    // Programs are shared and a uniform keeps its last value, so the tint is set on every run, to
    // white when the material has none.
    program.Set("_Tint", material ? material->GetVector("_Tint", glm::vec4(1.0f)) : glm::vec4(1.0f));
    std::vector<const Texture*> inputs{&source};
    if (material) {
        for (const auto& [name, value] : material->floats) program.Set(name, value);
        for (const auto& [name, value] : material->vectors) program.Set(name, value);
        for (const EffectMaterial::NamedTexture& entry : material->textures) {
            // The unit is the count of inputs so far, so it must be read before the push below:
            // the source holds 0 and the first named texture gets 1. A null texture still takes
            // its place, which keeps the numbers in step.
            program.Set(entry.name, int(inputs.size()));
            program.Set(entry.name + "_ST", entry.scaleOffset);
            inputs.push_back(entry.texture.get());
        }
    }
    device.FullScreen(program, inputs);
}

// --- The device's side ------------------------------------------------------------------------------------------

namespace {

// Keeps a hold on each acquired target under its id. Methods that use the device assume there is
// one; WorldEffectGpu checks that before creating this object.
class DeviceEffectGpu final : public EffectGpu {
public:
    explicit DeviceEffectGpu(World& world) : world_(&world) {}

    [[nodiscard]] RenderDevice* Device() const { return world_->Service<RenderSystem>().Device(); }

    glm::ivec2 ScreenSize() const override {
        RenderSystem& render = world_->Service<RenderSystem>();
        return {render.ScreenWidth(), render.ScreenHeight()};
    }
    EffectTexture Acquire(glm::ivec2 size) override {
        EffectTexture made;
        // Ids start at 1 because 0 marks an empty EffectTexture.
        made.id = nextId_++;
        made.size = glm::max(size, glm::ivec2(1));
        made.target = Device()->AcquireTarget(made.size.x, made.size.y);
        held_[made.id] = made.target;
        return made;
    }
    void Release(const EffectTexture& texture) override {
        // Dropping the last hold hands the target back to the device's pool.
        if (held_.erase(texture.id) == 0 && texture.id != 0) {
            log::Error("temporary picture {} was handed back twice", texture.id);
        }
    }
    void CaptureScreen(const EffectTexture& into) override {
        if (into.target) Device()->CopyScreen(*into.target);
    }
    void Blit(const EffectTexture& source, const EffectTexture& dest, const EffectMaterial* material,
              int pass) override {
        if (!source.target || !dest.target) return;
        RenderDevice& device = *Device();
        device.SetTarget(dest.target.get());
        RunPass(device, world_->Service<EffectPrograms>(), *source.target->Color(), material, pass);
        // Unbinds the destination so that later drawing does not land in it.
        device.SetTarget(nullptr);
    }

private:
    World* world_;
    uint64_t nextId_ = 1;
    std::unordered_map<uint64_t, std::shared_ptr<RenderTarget>> held_;
};

}  // namespace

// A service already registered wins, even in a world without a device, so a substitute can be
// installed beforehand. Otherwise one is created and registered on the first call, and later calls
// return that same one.
EffectGpu* WorldEffectGpu(World& world) {
    if (auto* existing = world.TryService<EffectGpu>()) return existing;
    if (!world.Service<RenderSystem>().Device()) return nullptr;
    world.SetService<EffectGpu>(std::make_shared<DeviceEffectGpu>(world));
    return world.TryService<EffectGpu>();
}

}  // namespace zv::ui
