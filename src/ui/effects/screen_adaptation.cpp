/*
 * Turns the render system's screen size into canvas scales, anchors, element sizes and camera
 * angles. The scaler hands its canvas a callback, so the canvas decides when a scale is computed;
 * the anchor compares sizes in Update and acts on a change; the sizer works once per enabling. The
 * camera components store a horizontal angle, which Reset takes from the camera and LateUpdate
 * converts back to a vertical one at the current aspect.
 */
#include "ui/effects/screen_adaptation.h"

#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/rect_transform.h"

#include <algorithm>
#include <cmath>

namespace zv::ui {
namespace {

constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.29578f;

glm::vec2 ScreenOf(World& world) {
    RenderSystem& render = world.Service<RenderSystem>();
    return {float(render.ScreenWidth()), float(render.ScreenHeight())};
}

}  // namespace

// With a 1920x1080 reference, 2400x1080 gives 1080/1080 = 1 and 1440x1080 gives 1440/1920 = 0.75.
// Both heights and the reference width must be non-zero, since they divide.
float MatchWidthScale(glm::vec2 display, glm::vec2 reference) {
    if (display.x / display.y > reference.x / reference.y) return display.y / reference.y;
    return display.x / reference.x;
}

// For 1440x1080 against 1920x1080 this gives max(0.75, 1) = 1, so the layout's 1920 units overrun
// the width.
float ClampedScale(glm::vec2 display, glm::vec2 reference) {
    if (display.x / display.y > reference.x / reference.y) return display.y / reference.y;
    return std::max(display.x / reference.x, display.y / reference.y);
}

void ClampedMatchWidthScaler::SetScaleFactor(float value) { scaleFactor_ = std::max(value, 0.01f); }

void ClampedMatchWidthScaler::OnEnabled() {
    Canvas* canvas = GetObject().GetComponent<Canvas>();
    if (!canvas) return;
    canvas_ = canvas;
    ClampedMatchWidthScaler* self = this;
    // The callback holds plain pointers to this component and the canvas, so it must not outlive
    // either; OnDisabled takes it off. Compute is virtual, so a derived scaler replaces only the
    // formula.
    canvas->scaler = [self, canvas](float width, float height) {
        self->SetScaleFactor(self->Compute({width, height}, canvas->referenceResolution));
        if (canvas->referencePixelsPerUnit != self->referencePixelsPerUnit) {
            canvas->referencePixelsPerUnit = self->referencePixelsPerUnit;
        }
        return self->ScaleFactor();
    };
}

void ClampedMatchWidthScaler::OnDisabled() {
    if (Canvas* canvas = canvas_.TryGet()) canvas->scaler = nullptr;
}

// --- ClampedAnchor ------------------------------------------------------------------------------------------------

glm::vec2 ClampedAnchor::ClampedX(glm::vec2 display, glm::vec2 clampAspect, glm::vec2 configuredX) {
    // Example: 2400x1080 clamped to 16:9 gives f = 1920/2400 = 0.8 and anchors 0.1 and 0.9;
    // configuredX plays no part then.
    const float a = clampAspect.x / clampAspect.y;
    if (display.x / display.y > a) {
        const float f = display.y * a / display.x;
        return {(1.0f - f) * 0.5f, (f + 1.0f) * 0.5f};
    }
    return configuredX;
}

void ClampedAnchor::Update() {
    if (!canvas) return;
    const glm::vec2 display = ScreenOf(GetWorld());
    const glm::vec2 change = display - lastDisplaySize;
    // Start zeroes the last size, so the first real screen size passes this test. Later edits to
    // the anchor fields wait for the next size change.
    if (change.x * change.x + change.y * change.y < 1e-10f) return;
    lastDisplaySize = display;
    auto* rect = GetObject().GetComponent<RectTransform>();
    if (!rect) return;
    rect->anchorMin = anchorMin;
    rect->anchorMax = anchorMax;
    const glm::vec2 x = ClampedX(display, clampAspectRatio, {anchorMin.x, anchorMax.x});
    rect->anchorMin.x = x.x;
    rect->anchorMax.x = x.y;
    ++adaptations_;
}

// --- UISizeSetter -------------------------------------------------------------------------------------------------

void UISizeSetter::OnEnabled() {
    auto* rect = GetObject().GetComponent<RectTransform>();
    if (!rect) return;
    const glm::vec2 screen = ScreenOf(GetWorld());
    const int i = axis == Axis::Vertical ? 1 : 0;
    const float size = screenRatio * screen[i] + float(delta);
    // Relative to the current anchors: the part the anchors already span comes off the size delta.
    float parentSpan = 0.0f;
    if (Object* parent = GetObject().Parent()) {
        if (auto* parentRect = parent->GetComponent<RectTransform>()) {
            parentSpan = i == 0 ? parentRect->LocalRect().width : parentRect->LocalRect().height;
        }
    }
    // Example: a size of 980 under a 1920-wide parent with anchors 0.25 to 0.75 leaves 980 - 960 =
    // 20. Without a parent rect the span is 0 and the whole size goes in.
    rect->sizeDelta[i] = size - parentSpan * (rect->anchorMax[i] - rect->anchorMin[i]);
}

// --- Fields of view -----------------------------------------------------------------------------------------------

float VerticalToHorizontalFov(float vertical, float aspect) {
    // The aspect scales the half-angle's tangent, not the angle: 60 degrees at 16:9 becomes about
    // 91.5.
    return 2.0f * std::atan(std::tan(vertical * kDegToRad * 0.5f) * aspect) * kRadToDeg;
}

float HorizontalToVerticalFov(float horizontal, float aspect) {
    return 2.0f * std::atan(std::tan(horizontal * kDegToRad * 0.5f) / aspect) * kRadToDeg;
}

float CameraAspect(const Camera& camera) {
    const glm::vec2 screen = ScreenOf(camera.GetWorld());
    const float w = camera.viewport.z * screen.x;
    const float h = camera.viewport.w * screen.y;
    // A half-width viewport on 1920x1080 gives 960/1080 = 0.89; a zero height yields 1 instead of
    // dividing.
    return h > 0.0f ? w / h : 1.0f;
}

float VertMinusCameraFOV::v2h(float v) const {
    auto* camera = GetObject().GetComponent<Camera>();
    return VerticalToHorizontalFov(v, camera ? CameraAspect(*camera) : 1.7777778f);
}
float VertMinusCameraFOV::h2v(float h) const {
    auto* camera = GetObject().GetComponent<Camera>();
    return HorizontalToVerticalFov(h, camera ? CameraAspect(*camera) : 1.7777778f);
}
void VertMinusCameraFOV::Reset() {
    if (auto* camera = GetObject().GetComponent<Camera>()) horizontalFOV = v2h(camera->fieldOfView);
}
void VertMinusCameraFOV::LateUpdate() {
    // Each LateUpdate overwrites the camera's angle, so a lasting change has to go into
    // horizontalFOV.
    if (auto* camera = GetObject().GetComponent<Camera>()) camera->fieldOfView = h2v(horizontalFOV);
}

float HORVERTSwitcher::v2h(float v) const {
    auto* camera = GetObject().GetComponent<Camera>();
    return VerticalToHorizontalFov(v, camera ? CameraAspect(*camera) : horThresh);
}
float HORVERTSwitcher::h2v(float h) const {
    auto* camera = GetObject().GetComponent<Camera>();
    return HorizontalToVerticalFov(h, camera ? CameraAspect(*camera) : horThresh);
}
float HORVERTSwitcher::h2vWA(float h, float aspect) { return HorizontalToVerticalFov(h, aspect); }
float HORVERTSwitcher::VerticalFovAt(float aspect) const {
    // With 90 degrees and a 16:9 threshold, 4:3 gives about 73.7 vertical, while 16:9 and wider
    // stay at about 58.7; the branches meet at the threshold without a jump.
    return aspect < horThresh ? HorizontalToVerticalFov(horizontalFOV, aspect) : h2vWA(horizontalFOV, horThresh);
}
void HORVERTSwitcher::Reset() {
    if (auto* camera = GetObject().GetComponent<Camera>()) horizontalFOV = v2h(camera->fieldOfView);
}
void HORVERTSwitcher::LateUpdate() {
    if (auto* camera = GetObject().GetComponent<Camera>()) camera->fieldOfView = VerticalFovAt(CameraAspect(*camera));
}

}  // namespace zv::ui
