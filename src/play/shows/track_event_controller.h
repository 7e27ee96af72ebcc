// A show's track events: its effect steps and, for every step value, a key-frame curve over song time. Once
// started it writes the curves at the show's song time into the steps every frame. After a failed observatory
// set-piece it whitens the picture instead.
#pragma once

#include "engine/scene/component.h"
#include "play/shows/key_frame.h"
#include "play/shows/post_process.h"

#include <functional>
#include <memory>

namespace zv {
class Camera;
}

namespace zv::shows {

class TrackEventController : public ComponentOf<TrackEventController> {
public:
    // The observatory set-piece of this play has failed; none: no set-piece.
    inline static std::function<bool()> setPieceFailed;
    // Tells the set-piece that the whitening has run and the play may end; may be empty.
    inline static std::function<void()> setPieceCanDie;

    std::shared_ptr<GlitchControl> glitchSettings;
    std::shared_ptr<VignetteControl> vignetteSettings;
    std::shared_ptr<PolarDisplacementControl> polarDisplacementSettings;
    std::shared_ptr<ColorCorrectControl> colorCorrectionSettings;
    KeyFrame glitchIntensity;
    std::shared_ptr<const Texture> glitchSampleTex;
    KeyFrame vignetteCenter;
    KeyFrame vignetteSmoothness, vignetteRadius, vignetteDarkness;
    KeyFrame displacementScale, offsetScale, offsetMapTilling, centerMaskRadius, centerMaskSmoothness,
        transitionSpeed, rotationSpeed;
    KeyFrame hue, saturation, value, contrast;
    bool StartRun = false;
    float levelTime = 0.0f;
    float _dieTime = 0.0f;
    float _startBright = 1.0f;
    bool _isDyingStarted = false;

    // With the scene's main camera (none: the controller removes its own object).
    void Init(Camera* mainCamera);
    void SetStart() { StartRun = true; }
    // One frame of `dt` seconds; the component's update calls it.
    void Step(float dt);
    // The curves at `t` into the steps.
    void ApplyCurves(float t);
    [[nodiscard]] const char* TypeName() const override { return "TrackEventController"; }

protected:
    void Update() override;

private:
    float recoverIn_ = -1.0f;  // seconds until the brightness returns to 1; negative: none pending
    bool recovered_ = false;
};

// Steps with their shaders and neutral values, for a controller template.
void MakeDefaultSteps(TrackEventController& controller);

}  // namespace zv::shows
