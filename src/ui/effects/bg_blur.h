// The blurred still behind an overlay: when the overlay shows, the finished screen of that frame is captured,
// blurred through the passes of a material and shown by the overlay's raw image, while game time all but stops.
// Optionally the unblurred still is laid behind the overlay and the other scenes are silenced.
#pragma once

#include "engine/render/material.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/routine/routine.h"
#include "ui/effects/effect_material.h"

#include <memory>

namespace zv {
class Object;
}

namespace zv::ui {

class MuteRenderers;

// The blur of the overlays: a horizontal and a vertical Gaussian pass, taps `step` texels apart.
[[nodiscard]] std::shared_ptr<EffectMaterial> MakeBlurMaterial(float step = 2.5f);

class BGBlur : public ComponentOf<BGBlur> {
public:
    std::shared_ptr<const EffectMaterial> processor;
    int iterations = 2;
    bool doMute = false;
    MaterialPtr backMaterial;  // none: the still is drawn as it is, tinted by backTint
    Color backTint = kWhite;

    // The captured and the blurred still while shown (empty otherwise).
    [[nodiscard]] const EffectTexture& OrigRt() const { return _origRt; }
    [[nodiscard]] const EffectTexture& BlurRt() const { return _blurRt; }
    [[nodiscard]] bool Captured() const { return bool(_blurRt); }

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    Routine Capture();
    void ReleaseStills();

    EffectTexture _origRt;
    EffectTexture _blurRt;
    RoutineHandle capture_;
    // What this showing added, so that hiding takes back exactly that.
    Ref<MuteRenderers> muter_;
    Ref<Object> backdrop_;
};

}  // namespace zv::ui
