// The worn display: a camera's picture with red and blue drifting apart, bands of it redrawn from random windows
// (lanes that live about a second), scrolling tape noise and one band offset sideways. The stages' state moves
// once per drawn frame; what each stage draws is the three passes of its material.
#pragma once

#include "engine/render/draw_list.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "ui/effects/effect_material.h"
#include "ui/effects/effect_random.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <functional>
#include <memory>
#include <vector>

namespace zv {
class Camera;
class RenderDevice;
class Texture;
}  // namespace zv

namespace zv::ui {

// The worn display's material: pass 0 colour displacement, 1 tape noise, 2 band offset.
[[nodiscard]] std::shared_ptr<EffectMaterial> MakeCrtMaterial();

struct GlitchLane {
    glm::vec2 baseV{0.0f};   // y: the lane's top edge, a fraction of the screen height from the top
    glm::vec2 resetV{0.0f};  // y: where it was born
    float sizeY = 0.0f;
    float life = 0.0f;
    float resetCounter = 0.0f;
};

// One lane's picture this frame: the screen band (top, height, fractions from the top) and the window of the
// source it shows (u0, width), stretched over the whole width.
struct LaneDraw {
    float top = 0.0f;
    float height = 0.0f;
    float u0 = 0.0f;
    float uw = 0.0f;
};

class RetroCRTEffect : public ComponentOf<RetroCRTEffect> {
public:
    std::shared_ptr<const EffectMaterial> processor;
    bool enableColorDisplace = true;
    float colorDisplaceLimit = 0.01f;
    float colorDisplaceRate = 0.01f;
    bool enableLaneGlitch = true;
    float glitchRate = 3.0f;
    glm::vec2 glitchSizeRange{0.05f, 0.1f};
    glm::vec2 glitchLifeRange{0.8f, 1.5f};
    float glitchDrift = 0.01f;
    float glitchDriftRate = 0.03f;
    float glitchDriftResetRate = 8.0f;
    float _glitchGenCounter = 0.0f;
    std::vector<GlitchLane> _glitchLanes;
    bool enableOffsetNoise = false;
    float offsetLimit = 0.1f;
    float offsetLaneSize = 0.05f;
    bool enableVHSNoise = true;
    float VHSCutoff = 0.5f;
    float VHSYAccelRate = 1.0f;
    float VHSYVeloLimit = 1.0f;
    std::shared_ptr<EffectMaterial> _tempMat;
    float _vhsTilingY = 0.0f;
    float _vhsTilingdY = 0.0f;
    glm::vec2 _colorDisplaceR{0.0f};
    glm::vec2 _colorDisplaceB{0.0f};
    EffectRandom random;

    // The stages' steps, for a frame of `dt` seconds. Each writes its material values.
    void StepColorDisplace(float dt);
    [[nodiscard]] std::vector<LaneDraw> StepLanes(float dt);
    void StepVhs(float dt);
    void StepOffsetNoise();

    // Turns the camera's picture into the destination (the camera's post-process).
    void OnRenderImage(RenderDevice& device, const Texture& source, const std::function<void()>& bindDestination);

protected:
    void Start() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    [[nodiscard]] float FrameDelta() const;
    Ref<Camera> camera_;
    DrawList laneList_;  // kept, so that drawing the lanes allocates nothing once it has grown
};

}  // namespace zv::ui
