/*
 * Drives a camera's post-processing values from curves, or from a whitening sequence while the
 * set-piece counts as failed. Init hands the four steps to the camera's PostProcessManager,
 * SetStart lets Step work, and each update then either samples the curves at levelTime or advances
 * the whitening. Both paths write the colour step's brightness, so only one runs in a frame.
 */
#include "play/shows/track_event_controller.h"

#include "engine/render/camera.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

#include <algorithm>

namespace zv::shows {

// Init adds the steps held at that moment, so new ones have to be made before it runs.
void MakeDefaultSteps(TrackEventController& c) {
    c.glitchSettings = std::make_shared<GlitchControl>();
    c.glitchSettings->shader = GlitchShader();
    c.vignetteSettings = std::make_shared<VignetteControl>();
    c.vignetteSettings->shader = VignetteShader();
    c.polarDisplacementSettings = std::make_shared<PolarDisplacementControl>();
    c.polarDisplacementSettings->shader = PolarDisplacementShader();
    c.colorCorrectionSettings = std::make_shared<ColorCorrectControl>();
    c.colorCorrectionSettings->shader = ColorCorrectShader();
}

void TrackEventController::Init(Camera* mainCamera) {
    levelTime = 0.0f;
    if (mainCamera == nullptr) {
        GetWorld().Destroy(GetObject());
        return;
    }
    auto* manager = mainCamera->GetObject().GetComponent<PostProcessManager>();
    if (manager == nullptr) manager = &mainCamera->GetObject().AddComponent<PostProcessManager>();
    manager->AddEffects(glitchSettings);
    manager->AddEffects(polarDisplacementSettings);
    manager->AddEffects(colorCorrectionSettings);
    manager->AddEffects(vignetteSettings);
}

void TrackEventController::Update() { Step(float(GetWorld().Time().deltaTime)); }

// dt drives only the failure sequence; the curves read levelTime, which is not advanced here.
void TrackEventController::Step(float dt) {
    if (!StartRun) return;
    if (setPieceFailed && setPieceFailed()) {
        if (recovered_) return;
        if (!_isDyingStarted) {
            // The first failed frame only records the brightness last set, so the ramp starts
            // without a jump and this frame's dt is not counted.
            _startBright = colorCorrectionSettings ? colorCorrectionSettings->value : 1.0f;
            _isDyingStarted = true;
            return;
        }
        // Once the ramp has ended this branch takes over, so setPieceCanDie is called just once.
        // recovered_ has to be set when the wait runs out, because recoverIn_ may then be negative
        // and the ramp would run again.
        if (recoverIn_ >= 0.0f) {
            recoverIn_ -= dt;
            if (recoverIn_ <= 0.0f) {
                if (colorCorrectionSettings) colorCorrectionSettings->value = 1.0f;
                recovered_ = true;
            }
            return;
        }
        _dieTime += dt;
        if (colorCorrectionSettings) {
            // Linear to 10 in 1.2 s: starting from 1, at 0.6 s it is 1 + 9 * 0.5 = 5.5. The clamp
            // keeps a long frame from overshooting.
            colorCorrectionSettings->value = _startBright + (10.0f - _startBright) * std::clamp(_dieTime / 1.2f, 0.0f, 1.0f);
        }
        if (_dieTime >= 1.2f) {
            if (setPieceCanDie) setPieceCanDie();
            recoverIn_ = 0.3f;
        }
        return;
    }
    ApplyCurves(levelTime);
}

// Keeps no state between calls, so t may jump either way. A missing step is skipped along with its
// curves.
void TrackEventController::ApplyCurves(float t) {
    if (glitchSettings) {
        glitchSettings->glitchScale = glitchIntensity.EvaluateFloat(t);
        glitchSettings->glitchTex = glitchSampleTex;
    }
    if (vignetteSettings) {
        vignetteSettings->center = vignetteCenter.EvaluateVector2(t);
        vignetteSettings->smoothness = vignetteSmoothness.EvaluateFloat(t);
        vignetteSettings->radius = vignetteRadius.EvaluateFloat(t);
        vignetteSettings->darkness = vignetteDarkness.EvaluateFloat(t);
    }
    if (polarDisplacementSettings) {
        PolarDisplacementControl& p = *polarDisplacementSettings;
        p.displacementScale = displacementScale.EvaluateFloat(t);
        p.offsetScale = offsetScale.EvaluateFloat(t);
        p.offsetMapTilling = offsetMapTilling.EvaluateFloat(t);
        p.transitionSpeed = transitionSpeed.EvaluateFloat(t);
        p.rotationSpeed = rotationSpeed.EvaluateFloat(t);
        p.centerMaskRadius = centerMaskRadius.EvaluateFloat(t);
        p.centerMaskSmoothness = centerMaskSmoothness.EvaluateFloat(t);
    }
    if (colorCorrectionSettings) {
        colorCorrectionSettings->hue = hue.EvaluateFloat(t);
        colorCorrectionSettings->saturation = saturation.EvaluateFloat(t);
        colorCorrectionSettings->value = value.EvaluateFloat(t);
        colorCorrectionSettings->contrast = contrast.EvaluateFloat(t);
    }
}

}  // namespace zv::shows
