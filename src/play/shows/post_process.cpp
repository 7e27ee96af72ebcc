/*
 * Runs a camera's picture through a list of effect steps before it reaches the camera's own
 * destination. The manager hangs a callback on the camera; each call sets up the device side for
 * that frame and hands the list to RunPostChain, which passes the picture from step to step
 * through borrowed targets. A step copies its fields into its material and asks the PostGpu for a
 * Blit, which picks the program, sets the uniforms and draws. Uniform names are the link between
 * the SetMaterialData methods and the shader texts below, so both must change together.
 */
#include "play/shows/post_process.h"

#include "base/log.h"
#include "engine/render/camera.h"
#include "engine/render/program.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

#include <functional>
#include <unordered_map>

namespace zv::shows {

// Built on first use and then kept, so the shader has to be set before the first draw. Without a
// shader this returns null, which callers take as a plain copy.
PostMaterial* PostProcessObject::material() {
    if (!_material && shader) {
        _material = std::make_unique<PostMaterial>();
        _material->shader = shader;
    }
    return _material.get();
}

// Chains the passes through borrowed pictures, the last one drawing to dest. With three passes:
// src to A, A to B, release A, B to dest, release B.
void PostProcessObject::DrawAllPasses(PostGpu& gpu, const PostPicture& src, const PostPicture& dest,
                                      PostMaterial& mat) {
    const int passes = mat.PassCount();
    if (passes <= 1) {
        gpu.Blit(src, dest, &mat, 0);
        return;
    }
    PostPicture current = src;
    bool borrowed = false;
    for (int pass = 0; pass < passes; ++pass) {
        if (pass == passes - 1) {
            gpu.Blit(current, dest, &mat, pass);
        } else {
            // A size of 0 by 0 leaves the choice to the PostGpu; the device version takes the size
            // of the camera's picture.
            PostPicture next = gpu.Acquire({0, 0});
            gpu.Blit(current, next, &mat, pass);
            // The first input is src, which belongs to the caller, so nothing is released until
            // current is a picture borrowed here.
            if (borrowed) gpu.Release(current);
            current = next;
            borrowed = true;
        }
    }
    if (borrowed) gpu.Release(current);
}

void PostProcessObject::Renderer(PostGpu& gpu, const PostPicture& src, const PostPicture& dest) {
    PostMaterial* mat = material();
    if (mat == nullptr) {
        gpu.Blit(src, dest, nullptr, 0);
        return;
    }
    // The fields are copied on each draw, so a value animated by the show takes effect in the next
    // frame.
    SetMaterialData(*mat);
    DrawAllPasses(gpu, src, dest, *mat);
}

void ColorCorrectControl::SetMaterialData(PostMaterial& mat) {
    // Hue 0 with saturation, value and contrast all 1 leaves the colours as they are. The shader
    // keeps only the fraction of the hue, so 1.25 looks the same as 0.25.
    mat.SetFloat("_Hue", hue);
    mat.SetFloat("_Saturation", saturation);
    mat.SetFloat("_Value", value);
    mat.SetFloat("_Contrast", contrast);
    mat.SetVector("_AverageCol", averageColor);
}

namespace {

// A scaled step draws its first pass when the material exists and its scale is above 0; otherwise a copy.
void ScaledFirstPass(PostProcessObject& step, float scale, PostGpu& gpu, const PostPicture& src,
                     const PostPicture& dest) {
    PostMaterial* mat = step.material();
    if (mat != nullptr && scale > 0.0f) {
        step.SetMaterialData(*mat);
        gpu.Blit(src, dest, mat, 0);
    } else {
        // The copy is needed even when the effect is off: RunPostChain takes dest as the next
        // input, and skipping the draw would leave it without this frame's picture.
        gpu.Blit(src, dest, nullptr, 0);
    }
}

}  // namespace

void DisplacementControl::Renderer(PostGpu& gpu, const PostPicture& src, const PostPicture& dest) {
    // A scale of 0 turns the step into a copy while it stays activated, so a show can fade the
    // effect in and out through this one number.
    ScaledFirstPass(*this, displacementScale, gpu, src, dest);
}

void DisplacementControl::SetMaterialData(PostMaterial& mat) {
    mat.SetTexture("_DisplacementMap", displacementMap);
    mat.SetTexture("_DisplacementOffset", displacementOffset);
    mat.SetFloat("_DisplacementScale", displacementScale);
    // Multiplies the clock in the shader, so 0 freezes the wave without removing the displacement.
    mat.SetFloat("_TimeScale", timeScale);
}

void PolarDisplacementControl::Renderer(PostGpu& gpu, const PostPicture& src, const PostPicture& dest) {
    ScaledFirstPass(*this, displacementScale, gpu, src, dest);
}

void PolarDisplacementControl::SetMaterialData(PostMaterial& mat) {
    mat.SetTexture("_DisplacementMap", displacementMap);
    mat.SetTexture("_DisplacementOffset", displacementOffset);
    mat.SetFloat("_DisplacementScale", displacementScale);
    // Lets the spokes strengthen or weaken the rings. With a displacement scale of 1 and 0.5 here,
    // the push peaks at 1.5 * 0.08 = 0.12 of the picture's height.
    mat.SetFloat("_DisplacementOffsetScale", offsetScale);
    // The shader raises values below 0.5 to 0.5, so the rings never vanish through this setting.
    mat.SetFloat("_Tilling", offsetMapTilling);
    mat.SetFloat("_TransitionSpeed", transitionSpeed);
    mat.SetFloat("_RotationSpeed", rotationSpeed);
    mat.SetFloat("_CenterMaskRadius", centerMaskRadius);
    // The share of the radius over which the calm centre gives way: radius 0.2 and smoothness 0.5
    // keep the picture still up to 0.1 and give the full push from about 0.2.
    mat.SetFloat("_CenterMaskSmoothness", centerMaskSmoothness);
    // The centre is in texture coordinates, as the shader subtracts it from vUv. Only x and y are
    // read; the zeros fill up the four-vector.
    mat.SetVector("_Center", {center.x, center.y, 0.0f, 0.0f});
}

void GlitchControl::Renderer(PostGpu& gpu, const PostPicture& src, const PostPicture& dest) {
    ScaledFirstPass(*this, glitchScale, gpu, src, dest);
}

void GlitchControl::SetMaterialData(PostMaterial& mat) {
    // Drives both the torn rows and the channel split. At 0.05 a torn row moves by up to 0.2 of
    // the width, and red and blue are sampled 0.03 to either side.
    mat.SetFloat("_GlitchScale", glitchScale);
    mat.SetTexture("_GlitchTex", glitchTex);
}

void VignetteControl::SetMaterialData(PostMaterial& mat) {
    mat.SetVector("_Center", {center.x, center.y, 0.0f, 0.0f});
    mat.SetFloat("_Smooth", smoothness);
    mat.SetFloat("_Radius", radius);
    // At 0 the brightness factor is 1 at any distance from the centre; at 0.4 it can fall to 0.6.
    mat.SetFloat("_Darkness", darkness);
}

// With two active steps: source is copied to A, the first step draws A to B and A is released, the
// second draws B to C and B is released, then C is copied to dest and released. The chain itself
// thus holds at most two pictures at a time.
void RunPostChain(PostGpu& gpu, const std::vector<std::shared_ptr<PostProcessObject>>& steps,
                  const PostPicture& source, const PostPicture& dest, glm::ivec2 size) {
    if (steps.empty()) {
        gpu.Blit(source, dest, nullptr, 0);
        return;
    }
    PostPicture current = gpu.Acquire(size);
    gpu.Blit(source, current, nullptr, 0);
    for (const std::shared_ptr<PostProcessObject>& step : steps) {
        // Checked before the Acquire, so a step that is off costs no target. If all are off, the
        // copied source still reaches dest.
        if (!step || !step->activated) continue;
        PostPicture next = gpu.Acquire(size);
        // A step must always write next, even when it has no effect to show, because next becomes
        // the current picture whatever the step did.
        step->Renderer(gpu, current, next);
        // Released only after the step has drawn, since current is its input.
        gpu.Release(current);
        current = next;
    }
    gpu.Blit(current, dest, nullptr, 0);
    gpu.Release(current);
}

// --- Shaders ------------------------------------------------------------------------------------------------

namespace {

// Joined in front of each shader body as adjacent string literals. The version line has to come
// first in GLSL ES, so nothing may be put before this head. Blit sets uTexelSize and _Time by
// these names.
#define ZV_POST_HEAD          \
    "#version 300 es\n"       \
    "precision highp float;\n" \
    "uniform sampler2D uInput0;\n" \
    "uniform vec2 uTexelSize;\n" \
    "uniform float _Time;\n"  \
    "in vec2 vUv;\n"          \
    "out vec4 fragColor;\n"

const char* kCopy = ZV_POST_HEAD "void main() { fragColor = texture(uInput0, vUv); }\n";

// Hue turns the colour wheel by whole turns per unit, saturation and value scale about the grey of each pixel,
// contrast stretches about the average colour.
const char* kColour = ZV_POST_HEAD R"(
uniform float _Hue;
uniform float _Saturation;
uniform float _Value;
uniform float _Contrast;
uniform vec4 _AverageCol;
vec3 rgb2hsv(vec3 c) {
    vec4 K = vec4(0.0, -1.0 / 3.0, 2.0 / 3.0, -1.0);
    vec4 p = mix(vec4(c.bg, K.wz), vec4(c.gb, K.xy), step(c.b, c.g));
    vec4 q = mix(vec4(p.xyw, c.r), vec4(c.r, p.yzx), step(p.x, c.r));
    float d = q.x - min(q.w, q.y);
    return vec3(abs(q.z + (q.w - q.y) / (6.0 * d + 1e-10)), d / (q.x + 1e-10), q.x);
}
vec3 hsv2rgb(vec3 c) {
    vec3 p = abs(fract(c.xxx + vec3(1.0, 2.0 / 3.0, 1.0 / 3.0)) * 6.0 - 3.0);
    return c.z * mix(vec3(1.0), clamp(p - 1.0, 0.0, 1.0), c.y);
}
void main() {
    vec4 src = texture(uInput0, vUv);
    vec3 hsv = rgb2hsv(src.rgb);
    hsv.x = fract(hsv.x + _Hue);
    vec3 c = hsv2rgb(hsv);
    float grey = dot(c, vec3(0.299, 0.587, 0.114));
    c = mix(vec3(grey), c, _Saturation);
    c *= _Value;
    c = (c - _AverageCol.rgb) * _Contrast + _AverageCol.rgb;
    fragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

// Each axis of the wave lies in -1 to 1, so a scale of 0.2 shifts a pixel by at most 0.2 * 0.05 =
// 0.01 of the picture along either axis.
const char* kDisplacement = ZV_POST_HEAD R"(
uniform float _DisplacementScale;
uniform float _TimeScale;
void main() {
    float t = _Time * _TimeScale;
    vec2 wave = vec2(sin(vUv.y * 37.0 + t * 3.0), cos(vUv.x * 29.0 - t * 2.0));
    fragColor = texture(uInput0, vUv + wave * _DisplacementScale * 0.05);
}
)";

// Rings that run outward from the centre (transition) and turn about it (rotation); inside the mask radius the
// picture stays calm, so the notes near the middle keep still.
const char* kPolar = ZV_POST_HEAD R"(
uniform float _DisplacementScale;
uniform float _DisplacementOffsetScale;
uniform float _Tilling;
uniform float _TransitionSpeed;
uniform float _RotationSpeed;
uniform float _CenterMaskRadius;
uniform float _CenterMaskSmoothness;
uniform vec4 _Center;
void main() {
    vec2 aspect = vec2(uTexelSize.y / uTexelSize.x, 1.0);
    vec2 d = (vUv - _Center.xy) * aspect;
    float r = length(d);
    float a = atan(d.y, d.x);
    float tiles = max(_Tilling, 0.5);
    float ring = sin(r * tiles * 18.0 + _Time * _TransitionSpeed * 3.0);
    float spoke = sin(a * tiles * 4.0 + _Time * _RotationSpeed * 2.0);
    float mask = smoothstep(_CenterMaskRadius * (1.0 - _CenterMaskSmoothness), _CenterMaskRadius + 1e-4, r);
    float push = (ring * (1.0 + _DisplacementOffsetScale * spoke)) * _DisplacementScale * 0.08 * mask;
    vec2 dir = r > 1e-5 ? d / r : vec2(0.0);
    vec2 uv = vUv + dir / aspect * push;
    fragColor = texture(uInput0, uv);
}
)";

// Rows torn sideways and the channels split, a new tear pattern a dozen times a second.
const char* kGlitch = ZV_POST_HEAD R"(
uniform float _GlitchScale;
float hash(vec2 p) { return fract(sin(dot(p, vec2(12.9898, 78.233))) * 43758.5453); }
void main() {
    float frame = floor(_Time * 12.0);
    float row = floor(vUv.y * 48.0);
    float tear = hash(vec2(row, frame));
    float shift = tear > 0.7 ? (hash(vec2(frame, row * 1.7)) - 0.5) * 8.0 * _GlitchScale : 0.0;
    vec2 uv = vec2(fract(vUv.x + shift), vUv.y);
    float split = _GlitchScale * 0.6;
    float r = texture(uInput0, uv + vec2(split, 0.0)).r;
    float g = texture(uInput0, uv).g;
    float b = texture(uInput0, uv - vec2(split, 0.0)).b;
    fragColor = vec4(r, g, b, 1.0);
}
)";

// The texel ratio y / x equals width over height, 1.78 for 1920 by 1080. Distances are therefore
// measured in picture heights, and the shape is round on a wide screen too.
const char* kVignette = ZV_POST_HEAD R"(
uniform vec4 _Center;
uniform float _Smooth;
uniform float _Radius;
uniform float _Darkness;
void main() {
    vec4 src = texture(uInput0, vUv);
    vec2 aspect = vec2(uTexelSize.y / uTexelSize.x, 1.0);
    float r = length((vUv - _Center.xy) * aspect);
    float edge = smoothstep(_Radius, _Radius - max(_Smooth, 1e-4), r);
    fragColor = vec4(src.rgb * mix(1.0 - _Darkness, 1.0, edge), 1.0);
}
)";

#undef ZV_POST_HEAD

std::shared_ptr<const PostShader> Make(const char* name, const char* source) {
    return std::make_shared<const PostShader>(PostShader{name, {source}});
}

// The chain on the render device, for one camera.
class DevicePostGpu final : public PostGpu {
public:
    RenderDevice* device = nullptr;
    // This pointer and bindDestination borrow the arguments of the camera's callback, so they hold
    // only while that callback runs.
    const Texture* source = nullptr;
    const std::function<void()>* bindDestination = nullptr;
    glm::ivec2 size{1, 1};
    float time = 0.0f;

    PostPicture Acquire(glm::ivec2 wanted) override {
        PostPicture picture;
        picture.kind = PostPicture::Kind::Temporary;
        picture.id = ++nextId_;
        // Both sides must be above 0, otherwise the whole requested size is dropped for the
        // frame's own.
        const glm::ivec2 s = wanted.x > 0 && wanted.y > 0 ? wanted : size;
        picture.target = device->AcquireTarget(s.x, s.y);
        return picture;
    }
    void Release(const PostPicture&) override {}  // the last hold going back to the pool is the release

    void Blit(const PostPicture& from, const PostPicture& to, const PostMaterial* material, int pass) override {
        // The camera's picture comes in as a plain texture, while a borrowed one is read through
        // the colour texture of its target.
        const Texture* input = from.kind == PostPicture::Kind::Source ? source
                               : from.target                           ? from.target->Color().get()
                                                                       : nullptr;
        if (input == nullptr) return;
        // The final target is known only to the camera, so it is bound through the callback. A
        // picture that is neither the destination nor has a target is not drawn to.
        if (to.kind == PostPicture::Kind::Destination) {
            (*bindDestination)();
        } else if (to.target) {
            device->SetTarget(to.target.get());
        } else {
            return;
        }
        const Program& program = ProgramFor(material, pass);
        program.Use();
        // Taken from the input, not from the target drawn to, so it stays the step of one pixel in
        // the picture being sampled.
        program.Set("uTexelSize", glm::vec2(1.0f / float(std::max(input->Width(), 1)),
                                            1.0f / float(std::max(input->Height(), 1))));
        program.Set("_Time", time);
        std::vector<const Texture*> inputs{input};
        if (material != nullptr) {
            for (const auto& [name, value] : material->floats) program.Set(name, value);
            for (const auto& [name, value] : material->vectors) program.Set(name, value);
            for (const auto& [name, texture] : material->textures) {
                if (!texture) continue;
                // The sampler gets the index its texture is about to take in inputs, so this must
                // come before the push_back. Index 0 is the picture itself; a null texture takes
                // no index, and the next one moves up.
                program.Set(name, int(inputs.size()));
                inputs.push_back(texture.get());
            }
        }
        device->FullScreen(program, inputs);
        // The destination is left as bindDestination bound it; only a target set here is unset
        // again.
        if (to.kind != PostPicture::Kind::Destination) device->SetTarget(nullptr);
    }

private:
    // Compiles a program on first use and keeps it under the shader's name and pass, such as
    // "show/glitch#0". Names must therefore be unique, or two shaders would share the first one's
    // program. No material, or a pass out of range, gives the plain copy.
    const Program& ProgramFor(const PostMaterial* material, int pass) {
        const char* fragment = kCopy;
        std::string key = "copy";
        if (material != nullptr && material->shader && pass >= 0 && pass < material->PassCount()) {
            fragment = material->shader->passes[std::size_t(pass)].c_str();
            key = material->shader->name + "#" + std::to_string(pass);
        }
        auto found = programs_.find(key);
        if (found == programs_.end()) {
            found = programs_.emplace(key, std::make_unique<Program>(RenderDevice::FullScreenVertexSource(), fragment)).first;
        }
        // The map holds pointers, so the reference stays good when later programs are added.
        return *found->second;
    }

    uint64_t nextId_ = 0;
    std::unordered_map<std::string, std::unique_ptr<Program>> programs_;
};

}  // namespace

std::shared_ptr<const PostShader> ColorCorrectShader() {
    // Built once on the first call; later calls share the same shader object.
    static const auto shader = Make("show/colour", kColour);
    return shader;
}
std::shared_ptr<const PostShader> DisplacementShader() {
    static const auto shader = Make("show/displacement", kDisplacement);
    return shader;
}
std::shared_ptr<const PostShader> PolarDisplacementShader() {
    static const auto shader = Make("show/polar", kPolar);
    return shader;
}
std::shared_ptr<const PostShader> GlitchShader() {
    static const auto shader = Make("show/glitch", kGlitch);
    return shader;
}
std::shared_ptr<const PostShader> VignetteShader() {
    static const auto shader = Make("show/vignette", kVignette);
    return shader;
}

void PostProcessManager::OnEnabled() {
    auto* camera = GetObject().GetComponent<Camera>();
    if (camera == nullptr) {
        log::Warning("the show's effect chain wants a camera on {}", GetObject().Name());
        return;
    }
    // Kept so that OnDisabled clears the callback on the same camera.
    camera_ = camera;
    PostProcessManager* self = this;
    camera->imageEffect = [self](RenderDevice& device, const Texture& source, const std::function<void()>& bind) {
        // Made on the first frame and kept, so compiled programs carry over to later frames. The
        // static_cast below relies on gpu_ holding this type.
        if (!self->gpu_) self->gpu_ = std::make_shared<DevicePostGpu>();
        auto& gpu = static_cast<DevicePostGpu&>(*self->gpu_);
        gpu.device = &device;
        gpu.source = &source;
        gpu.bindDestination = &bind;
        // Read anew each frame, so the borrowed targets follow a change in the picture's size.
        gpu.size = {source.Width(), source.Height()};
        gpu.time = float(self->GetWorld().Time().time);
        PostPicture src;
        src.kind = PostPicture::Kind::Source;
        PostPicture dest;
        dest.kind = PostPicture::Kind::Destination;
        RunPostChain(gpu, self->postEffects, src, dest, gpu.size);
        // Cleared because both point at arguments that end with this call.
        gpu.source = nullptr;
        gpu.bindDestination = nullptr;
    };
}

void PostProcessManager::OnDisabled() {
    // The callback holds a bare pointer to this component, so it must not stay on the camera once
    // the component is disabled. The camera may already be gone, hence the TryGet.
    if (Camera* camera = camera_.TryGet()) camera->imageEffect = nullptr;
}

}  // namespace zv::shows
