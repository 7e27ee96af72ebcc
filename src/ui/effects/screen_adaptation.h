// Fitting screens laid out for one reference resolution to the real display: canvas scalers that always fit
// the reference layout, an element kept no wider than an aspect, an element sized from the screen, and cameras
// that keep their horizontal field of view whatever the aspect.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <glm/vec2.hpp>

#include "engine/widgets/canvas.h"

namespace zv {
class Camera;
}  // namespace zv

namespace zv::ui {

// The scale that fits the reference layout inside the display: the height's ratio on displays wider than the
// reference, the width's otherwise.
[[nodiscard]] float MatchWidthScale(glm::vec2 display, glm::vec2 reference);
// As above, but never smaller than the height's ratio on narrower displays.
[[nodiscard]] float ClampedScale(glm::vec2 display, glm::vec2 reference);

// Replaces the canvas's own scale on the same object while enabled, and gives the canvas its reference pixels per
// unit.
class ClampedMatchWidthScaler : public ComponentOf<ClampedMatchWidthScaler> {
public:
    float referencePixelsPerUnit = Canvas::kDefaultReferencePixelsPerUnit;

    [[nodiscard]] float ScaleFactor() const { return scaleFactor_; }
    // Through this setter a scale is never below 0.01.
    void SetScaleFactor(float value);
    [[nodiscard]] virtual float Compute(glm::vec2 display, glm::vec2 reference) const {
        return MatchWidthScale(display, reference);
    }

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    float scaleFactor_ = 1.0f;
    Ref<Canvas> canvas_;
};

class ClampedCanvasScaler : public ComponentOf<ClampedCanvasScaler, ClampedMatchWidthScaler> {
public:
    [[nodiscard]] float Compute(glm::vec2 display, glm::vec2 reference) const override {
        return ClampedScale(display, reference);
    }
};

// Keeps an element no wider than `clampAspectRatio`, centred, by narrowing its horizontal anchors.
class ClampedAnchor : public ComponentOf<ClampedAnchor> {
public:
    Ref<Canvas> canvas;
    glm::vec2 lastDisplaySize{0.0f};
    glm::vec2 anchorMin{0.0f, 0.0f};
    glm::vec2 anchorMax{1.0f, 1.0f};
    glm::vec2 clampAspectRatio{16.0f, 9.0f};

    // The horizontal anchors for a display: (min x, max x).
    [[nodiscard]] static glm::vec2 ClampedX(glm::vec2 display, glm::vec2 clampAspect, glm::vec2 configuredX);
    [[nodiscard]] int Adaptations() const { return adaptations_; }

protected:
    void Start() override { lastDisplaySize = {0.0f, 0.0f}; }
    void Update() override;

private:
    int adaptations_ = 0;
};

enum class Axis : uint8_t { Horizontal = 0, Vertical = 1 };

// Sizes an element along one axis as a fraction of the screen's pixels, each time it is enabled.
class UISizeSetter : public ComponentOf<UISizeSetter> {
public:
    float screenRatio = 1.0f;
    int delta = 0;
    Axis axis = Axis::Horizontal;

protected:
    void OnEnabled() override;
};

// Field-of-view conversions (degrees) at an aspect.
[[nodiscard]] float VerticalToHorizontalFov(float vertical, float aspect);
[[nodiscard]] float HorizontalToVerticalFov(float horizontal, float aspect);

// Keeps a perspective camera's horizontal field of view.
class VertMinusCameraFOV : public ComponentOf<VertMinusCameraFOV> {
public:
    float horizontalFOV = 90.0f;

    [[nodiscard]] float v2h(float v) const;  // NOLINT: the names the scenes know
    [[nodiscard]] float h2v(float h) const;
    // The authoring step: takes the horizontal field of view the camera has now.
    void Reset();

protected:
    void LateUpdate() override;
};

// Keeps the horizontal field of view below `horThresh` and the vertical one (as at the threshold) above it.
class HORVERTSwitcher : public ComponentOf<HORVERTSwitcher> {
public:
    float horizontalFOV = 90.0f;
    float horThresh = 1.7777778f;

    [[nodiscard]] float v2h(float v) const;
    [[nodiscard]] float h2v(float h) const;
    [[nodiscard]] static float h2vWA(float h, float aspect);
    // The field of view the camera takes at `aspect`.
    [[nodiscard]] float VerticalFovAt(float aspect) const;
    void Reset();

protected:
    void LateUpdate() override;
};

// The aspect a camera draws at on the current screen (its viewport's pixels).
[[nodiscard]] float CameraAspect(const Camera& camera);

}  // namespace zv::ui
