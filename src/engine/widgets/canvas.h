// Canvas: the root of a widget tree. Lays out its rectangles, draws its graphics in hierarchy order and finds
// what a pointer hits. Screen canvases scale a reference resolution to the screen.
#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <vector>

#include "base/signal.h"
#include "engine/render/renderable.h"
#include "engine/scene/ref.h"

namespace zv {

class Camera;
class Graphic;
class Object;
struct EmitContext;

enum class CanvasMode : uint8_t { ScreenOverlay, ScreenCamera, World };

// Scales or fades a subtree; can stop it taking input.
class CanvasGroup : public ComponentOf<CanvasGroup> {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

// Clips its subtree to its rectangle (axis-aligned, by scissor).
class RectMask : public ComponentOf<RectMask> {};

// Draws its subtree only inside (or, inverted, outside) the graphic on its own object.
class StencilMask : public ComponentOf<StencilMask> {
public:
    bool inverted = false;
    bool showMaskGraphic = false;
};

class Canvas : public ComponentOf<Canvas, Renderable> {
public:
    CanvasMode mode = CanvasMode::ScreenOverlay;
    int sortOrder = 0;  // screen canvases: higher on top, and hit first
    glm::vec2 referenceResolution{2560.0f, 1440.0f};
    float matchWidthOrHeight = 0.5f;  // 0 follows the width, 1 the height
    Ref<Camera> worldCamera;          // ScreenCamera: the camera it stands in front of
    float planeDistance = 100.0f;
    // Sprite pixels that make one canvas unit at an image's own pixels per unit of 1 (the default keeps sizes).
    static constexpr float kDefaultReferencePixelsPerUnit = 100.0f;
    float referencePixelsPerUnit = kDefaultReferencePixelsPerUnit;
    // Replaces the match-width-or-height scale: screen pixels per canvas unit for a display of (width, height).
    std::function<float(float width, float height)> scaler;

    // Canvas units per screen pixel's inverse: the scale from canvas units to pixels.
    [[nodiscard]] float ScaleFactor() const { return scale_; }
    [[nodiscard]] glm::vec2 CanvasSize() const { return size_; }
    // Screen pixel to this canvas's world coordinates (a point on its plane).
    [[nodiscard]] bool ScreenToCanvas(const glm::vec2& pixel, glm::vec2& canvasPoint) const;
    // The topmost graphic under the pixel that takes raycasts, or nullptr.
    [[nodiscard]] Graphic* Raycast(const glm::vec2& pixel) const;

    void Draw(DrawContext& context) override;  // for camera and world canvases
    void LayoutNow(int screenWidth, int screenHeight);

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void EmitTree(Object& object, EmitContext& context, int& stencilLevel, bool softlyMasked = false);
    [[nodiscard]] float ReferencePixelsScale() const {
        return referencePixelsPerUnit > 0.0f ? referencePixelsPerUnit / kDefaultReferencePixelsPerUnit : 1.0f;
    }
    Graphic* RaycastTree(Object& object, const glm::vec2& point, bool& blocked) const;

    float scale_ = 1.0f;
    glm::vec2 size_{2560.0f, 1440.0f};
    Connection overlay_;
    Connection layout_;
};

}  // namespace zv
