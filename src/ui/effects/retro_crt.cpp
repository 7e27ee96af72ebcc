/*
 * Replaces a camera's finished picture with a worn video image. OnEnabled hooks OnRenderImage into
 * the camera, which then runs up to three passes: shifted colours with torn lanes on top, tape
 * noise, and a noisy band that is written to the destination. Before its pass each effect has a
 * Step method that advances its random state by the frame time and stores the result in the
 * private material. That material is made in Start; until then the picture is only copied.
 */
#include "ui/effects/retro_crt.h"

#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace zv::ui {

std::shared_ptr<EffectMaterial> MakeCrtMaterial() {
    auto material = std::make_shared<EffectMaterial>();
    // The order is fixed: OnRenderImage picks the passes by index, 0 for the colour shift, 1 for
    // the tape noise and 2 for the band.
    material->passes = {EffectShader::CrtDisplace, EffectShader::CrtVhs, EffectShader::CrtBand};
    material->SetVector("_RBOffset", glm::vec4(0.0f));
    material->SetFloat("_VHSCutoff", 0.5f);
    material->SetVector("_BNRegion", glm::vec4(0.0f));
    // The noise runs across the screen a little less than once, so that a streak is wide; its rows stand a few
    // pixels tall on a phone's screen.
    material->textures.push_back({"_VHSTex", nullptr, {0.8f, 0.9f, 0.0f, 0.0f}});
    return material;
}

void RetroCRTEffect::Start() {
    // The effect works on its own copy, so that changing values here never touches the shared one.
    if (!_tempMat) _tempMat = std::make_shared<EffectMaterial>(processor ? *processor : *MakeCrtMaterial());
}

void RetroCRTEffect::OnEnabled() {
    auto* camera = GetObject().GetComponent<Camera>();
    if (!camera) return;
    camera_ = camera;
    // The callback holds a bare pointer to this component, so OnDisabled has to take it off the
    // camera before the component goes.
    RetroCRTEffect* self = this;
    camera->imageEffect = [self](RenderDevice& device, const Texture& source, const std::function<void()>& bind) {
        self->OnRenderImage(device, source, bind);
    };
}

void RetroCRTEffect::OnDisabled() {
    // Uses the camera remembered in OnEnabled, which may be gone by now.
    if (Camera* camera = camera_.TryGet()) camera->imageEffect = nullptr;
}

float RetroCRTEffect::FrameDelta() const { return float(GetWorld().Time().deltaTime); }

void RetroCRTEffect::StepColorDisplace(float dt) {
    // Red and blue wander separately, each by a random step scaled with the frame time.
    glm::vec2 r = _colorDisplaceR + random.InsideUnitCircle() * (dt * colorDisplaceRate);
    glm::vec2 b = _colorDisplaceB + random.InsideUnitCircle() * (dt * colorDisplaceRate);
    for (glm::vec2* offset : {&r, &b}) {
        const float length = glm::length(*offset);
        // An offset that is too long is shortened and keeps its direction: with a limit of 3, (3,
        // 4) has length 5 and becomes (1.8, 2.4).
        if (length > colorDisplaceLimit && length > 0.0f) *offset *= colorDisplaceLimit / length;
    }
    _colorDisplaceR = r;
    _colorDisplaceB = b;
    if (_tempMat) _tempMat->SetVector("_RBOffset", {r.x, r.y, b.x, b.y});
}

std::vector<LaneDraw> RetroCRTEffect::StepLanes(float dt) {
    std::vector<LaneDraw> draws;
    _glitchGenCounter += random.Value() * glitchRate * dt;
    // At most one lane is born per call, and the rest of the counter carries over: 0.9 plus 0.3
    // makes a lane and leaves 0.2.
    if (_glitchGenCounter > 1.0f) {
        _glitchGenCounter -= 1.0f;
        GlitchLane lane;
        lane.sizeY = random.Range(glitchSizeRange.x, glitchSizeRange.y);
        lane.baseV.y = random.Value();
        lane.life = random.Range(glitchLifeRange.x, glitchLifeRange.y);
        lane.resetV = lane.baseV;
        lane.resetCounter = 0.0f;
        _glitchLanes.push_back(lane);
    }
    draws.reserve(_glitchLanes.size());
    for (GlitchLane& lane : _glitchLanes) {
        LaneDraw draw;
        // The draw is recorded before the lane moves, so a new lane first shows at its birthplace.
        // The slice of picture it shows is picked afresh every frame, which makes it flicker
        // sideways.
        draw.top = lane.baseV.y;
        draw.height = lane.sizeY;
        draw.u0 = random.Value();
        draw.uw = random.Value();
        lane.baseV.y += random.Value() * glitchDriftRate * dt;
        // The lane drifts between its birthplace and glitchDrift below it, until the reset counter
        // passes 1 and throws it back to the start.
        lane.baseV.y = std::clamp(lane.baseV.y, lane.resetV.y, lane.resetV.y + glitchDrift);
        lane.resetCounter += random.Value() * dt * glitchDriftResetRate;
        if (lane.resetCounter > 1.0f) {
            lane.resetCounter -= 1.0f;
            lane.baseV.y = lane.resetV.y;
        }
        lane.life -= dt;
        draws.push_back(draw);
    }
    // Removal comes after the draws are collected, so a lane is still drawn in the frame in which
    // its life runs out.
    std::erase_if(_glitchLanes, [](const GlitchLane& lane) { return lane.life < 0.0f; });
    return draws;
}

void RetroCRTEffect::StepVhs(float dt) {
    // The random term is centred by taking off 0.5, so the scrolling speed wanders both ways
    // within the limit.
    _vhsTilingdY = std::clamp(_vhsTilingdY + VHSYAccelRate * (dt * (random.Value() - 0.5f)), -VHSYVeloLimit,
                              VHSYVeloLimit);
    _vhsTilingY += dt * _vhsTilingdY;
    // Keeps the fraction, also for negative values: 1.3 becomes 0.3 and -0.1 becomes 0.9.
    _vhsTilingY = std::clamp(_vhsTilingY - std::floor(_vhsTilingY), 0.0f, 1.0f);
    if (_tempMat) {
        _tempMat->SetTextureOffset("_VHSTex", {random.Value(), _vhsTilingY});
        _tempMat->SetFloat("_VHSCutoff", VHSCutoff);
    }
}

void RetroCRTEffect::StepOffsetNoise() {
    const float v = random.Value() * offsetLimit;
    // One random value sets both the band's place and its last component: v 0.05 with a lane size
    // of 0.1 gives (0.85, 0.95, 0, 0.05).
    if (_tempMat) _tempMat->SetVector("_BNRegion", {1.0f - v - offsetLaneSize, 1.0f - v, 0.0f, v});
}

void RetroCRTEffect::OnRenderImage(RenderDevice& device, const Texture& source,
                                   const std::function<void()>& bindDestination) {
    EffectPrograms& programs = GetWorld().Service<EffectPrograms>();
    if (!_tempMat) {  // not started yet: the picture passes through
        bindDestination();
        RunPass(device, programs, source, nullptr, 0);
        return;
    }
    // The noise picture is filled in at the first frame that lacks one; a texture already set in
    // the material is kept.
    if (const EffectMaterial::NamedTexture* noise = _tempMat->FindTexture("_VHSTex"); !noise || !noise->texture) {
        _tempMat->SetTexture("_VHSTex", programs.TapeNoise());
    }
    const int w = source.Width(), h = source.Height();
    // At most two temporary pictures are held at once; both go back to the pool by the end of this frame.
    std::shared_ptr<RenderTarget> cur;
    const Texture* picture = &source;
    if (enableColorDisplace) {
        cur = device.AcquireTarget(w, h);
        // Must run before the pass, which reads the offsets from the material.
        StepColorDisplace(FrameDelta());
        device.SetTarget(cur.get());
        RunPass(device, programs, source, _tempMat.get(), 0);
        picture = cur->Color().get();
        // Lanes are drawn over the shifted picture in the same target, so with the colour shift
        // off they are neither drawn nor advanced.
        if (enableLaneGlitch) {
            const std::vector<LaneDraw> lanes = StepLanes(FrameDelta());
            if (!lanes.empty()) {
                DrawList& list = laneList_;
                list.Clear();
                DrawState state;
                // Lanes sample the untouched source, because the shifted picture is the target
                // being drawn into.
                state.picture = &source;
                state.blend = Blend::Opaque;
                const glm::vec3 normal(0, 0, -1);
                for (const LaneDraw& lane : lanes) {
                    // Rows count down from the top while v counts up, hence the flip: at height
                    // 1000, top 0.2 and height 0.05 cover rows 200 to 250 and v from 0.8 to 0.75.
                    const float y0 = lane.top * float(h), y1 = (lane.top + lane.height) * float(h);
                    const float v0 = 1.0f - lane.top, v1 = 1.0f - lane.top - lane.height;
                    const float u0 = lane.u0, u1 = lane.u0 + lane.uw;
                    const Vertex quad[4] = {{{0, y0, 0}, {u0, v0}, normal, 0xffffffffu, 0.0f},
                                            {{float(w), y0, 0}, {u1, v0}, normal, 0xffffffffu, 0.0f},
                                            {{float(w), y1, 0}, {u1, v1}, normal, 0xffffffffu, 0.0f},
                                            {{0, y1, 0}, {u0, v1}, normal, 0xffffffffu, 0.0f}};
                    list.AddQuad(state, quad);
                }
                PassParams params;
                // Pixels from the top-left corner, as the lanes are measured.
                params.viewProjection = glm::ortho(0.0f, float(w), float(h), 0.0f, -1.0f, 1.0f);
                device.Draw(list, params);
            }
        }
    }
    if (enableVHSNoise) {
        std::shared_ptr<RenderTarget> noise = device.AcquireTarget(w, h);
        StepVhs(FrameDelta());
        device.SetTarget(noise.get());
        RunPass(device, programs, *picture, _tempMat.get(), 1);
        // Only after the pass, since picture may still point into the old target while it is being
        // read.
        cur = std::move(noise);  // the previous temporary goes back to the pool here
        picture = cur->Color().get();
    }
    bindDestination();
    // One of the two passes has to run, as it is what puts the picture into the destination;
    // without the band it is a plain copy.
    if (enableOffsetNoise) {
        StepOffsetNoise();
        RunPass(device, programs, *picture, _tempMat.get(), 2);
    } else {
        RunPass(device, programs, *picture, nullptr, 0);
    }
}

}  // namespace zv::ui
