// The full-screen effect chain of the stage shows: an ordered list of steps on the play camera, each a shared
// data object with its parameters and the shader that draws it. After the camera has drawn its picture the chain
// passes it through every active step in order, on temporary pictures borrowed for the frame.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zv {
class Camera;
class RenderTarget;
class Texture;
}  // namespace zv

namespace zv::shows {

// A shader of the chain: a name for the program cache and its passes' fragment sources.
struct PostShader {
    std::string name;
    std::vector<std::string> passes;
};

// What a step draws with: its shader and the named values it writes.
struct PostMaterial {
    std::shared_ptr<const PostShader> shader;
    std::map<std::string, float> floats;
    std::map<std::string, glm::vec4> vectors;
    std::map<std::string, std::shared_ptr<const Texture>> textures;
    void SetFloat(const std::string& name, float value) { floats[name] = value; }
    void SetVector(const std::string& name, const glm::vec4& value) { vectors[name] = value; }
    void SetTexture(const std::string& name, std::shared_ptr<const Texture> texture) { textures[name] = std::move(texture); }
    [[nodiscard]] int PassCount() const { return shader ? int(shader->passes.size()) : 0; }
};

// A picture of the chain: the camera's source, the destination, or a borrowed temporary.
struct PostPicture {
    enum class Kind : uint8_t { Source, Destination, Temporary };
    Kind kind = Kind::Temporary;
    uint64_t id = 0;
    std::shared_ptr<RenderTarget> target;  // temporaries on the GPU
};

// Borrowed pictures and passes; the GPU one over the render device, a recording one in tests.
class PostGpu {
public:
    virtual ~PostGpu() = default;
    [[nodiscard]] virtual PostPicture Acquire(glm::ivec2 size) = 0;
    virtual void Release(const PostPicture& picture) = 0;
    // Draws `source` into `dest` through pass `pass` of `material`; no material: a plain copy.
    virtual void Blit(const PostPicture& source, const PostPicture& dest, const PostMaterial* material, int pass) = 0;
};

class PostProcessObject {
public:
    virtual ~PostProcessObject() = default;
    bool activated = true;
    std::shared_ptr<const PostShader> shader;

    // Made from the shader on first use, then reused; none without a shader.
    [[nodiscard]] PostMaterial* material();
    // Writes the parameters, then draws through every pass (a plain copy without a shader).
    virtual void Renderer(PostGpu& gpu, const PostPicture& src, const PostPicture& dest);
    virtual void SetMaterialData(PostMaterial& mat) = 0;

protected:
    // Draws through every pass of the material, chaining temporaries between passes.
    void DrawAllPasses(PostGpu& gpu, const PostPicture& src, const PostPicture& dest, PostMaterial& mat);

private:
    std::unique_ptr<PostMaterial> _material;
};

class ColorCorrectControl final : public PostProcessObject {
public:
    float hue = 0.0f;
    float saturation = 1.0f;
    float value = 1.0f;
    float contrast = 1.0f;
    glm::vec4 averageColor{0.5f, 0.5f, 0.5f, 1.0f};
    void SetMaterialData(PostMaterial& mat) override;
};

class DisplacementControl final : public PostProcessObject {
public:
    std::shared_ptr<const Texture> displacementMap;
    std::shared_ptr<const Texture> displacementOffset;
    float displacementScale = 0.0f;
    float timeScale = 0.0f;
    void Renderer(PostGpu& gpu, const PostPicture& src, const PostPicture& dest) override;
    void SetMaterialData(PostMaterial& mat) override;
};

class PolarDisplacementControl final : public PostProcessObject {
public:
    std::shared_ptr<const Texture> displacementMap;
    float displacementScale = 0.0f;
    std::shared_ptr<const Texture> displacementOffset;
    float offsetMapTilling = 0.0f;
    float offsetScale = 0.0f;
    float transitionSpeed = 0.0f;
    float rotationSpeed = 0.0f;
    glm::vec2 center{0.5f, 0.5f};
    float centerMaskRadius = 0.5f;
    float centerMaskSmoothness = 0.5f;
    void Renderer(PostGpu& gpu, const PostPicture& src, const PostPicture& dest) override;
    void SetMaterialData(PostMaterial& mat) override;
};

class GlitchControl final : public PostProcessObject {
public:
    std::shared_ptr<const Texture> glitchTex;
    float glitchScale = 0.0f;
    void Renderer(PostGpu& gpu, const PostPicture& src, const PostPicture& dest) override;
    void SetMaterialData(PostMaterial& mat) override;
};

class VignetteControl final : public PostProcessObject {
public:
    glm::vec2 center{0.5f, 0.5f};
    float smoothness = 0.5f;
    float radius = 2.0f;
    float darkness = 1.0f;
    void SetMaterialData(PostMaterial& mat) override;
};

// Runs the chain of `steps` from `source` to `dest` (a missing step is skipped).
void RunPostChain(PostGpu& gpu, const std::vector<std::shared_ptr<PostProcessObject>>& steps,
                  const PostPicture& source, const PostPicture& dest, glm::ivec2 size);

// The shaders of the five steps.
[[nodiscard]] std::shared_ptr<const PostShader> ColorCorrectShader();
[[nodiscard]] std::shared_ptr<const PostShader> DisplacementShader();
[[nodiscard]] std::shared_ptr<const PostShader> PolarDisplacementShader();
[[nodiscard]] std::shared_ptr<const PostShader> GlitchShader();
[[nodiscard]] std::shared_ptr<const PostShader> VignetteShader();

// On the camera's object: hooks the chain into the camera's picture.
class PostProcessManager : public ComponentOf<PostProcessManager> {
public:
    std::vector<std::shared_ptr<PostProcessObject>> postEffects;
    void AddEffects(std::shared_ptr<PostProcessObject> effect) { postEffects.push_back(std::move(effect)); }
    void ClearEffects() { postEffects.clear(); }
    [[nodiscard]] const char* TypeName() const override { return "PostProcessManager"; }

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    Ref<Camera> camera_;
    std::shared_ptr<PostGpu> gpu_;  // made on the first drawn frame, with the context
};

}  // namespace zv::shows
