/*
 * Sizes a canvas for its mode, lays out its object tree, draws it and finds the graphic under a
 * pixel. A layout system registered on enabling sets the scale and places the tree from the root
 * down. An overlay canvas draws through its render callback, the other modes through Draw, and
 * both end in EmitTree, which changes the context for a subtree and puts it back on the way out.
 * Drawing goes parent first and siblings in order; the ray test walks the tree the other way
 * round, so the topmost graphic is hit first.
 */
#include "engine/widgets/canvas.h"

#include <algorithm>
#include <cmath>
#include <glm/mat4x4.hpp>

#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/event_system.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/layout_element.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/soft_mask.h"

namespace zv {
namespace {

// The parent is placed before its children, which are laid out in its rect. An object without a
// RectTransform hands its parent's rect on unchanged.
void LayoutTree(Object& object, const Rect& parentRect) {
    Rect rect = parentRect;
    if (auto* own = object.GetComponent<RectTransform>()) {
        LayoutObject(object, parentRect);  // layout groups and fitters run around the placing
        rect = own->LocalRect();
    }
    for (const auto& child : object.Children()) {
        if (child->ActiveSelf() && !child->Destroyed()) LayoutTree(*child, rect);
    }
}

}  // namespace

void Canvas::OnEnabled() {
    Renderable::OnEnabled();
    GetWorld().Service<EventSystem>().AddCanvas(*this);
    RenderSystem& render = GetWorld().Service<RenderSystem>();
    // This callback and the overlay's capture this, so OnDisabled has to disconnect both.
    layout_ = GetWorld().AddSystem(FramePhase::Layout, 0,
                                   [this, &render] { LayoutNow(render.ScreenWidth(), render.ScreenHeight()); });
    if (mode == CanvasMode::ScreenOverlay) {
        overlay_ = render.AddOverlay(sortOrder, [this](DrawList& list, int, int) {
            EmitContext context{list, {}, 1.0f, ReferencePixelsScale()};
            int level = 0;
            EmitTree(GetObject(), context, level);
        });
    }
}

void Canvas::OnDisabled() {
    overlay_.Disconnect();
    layout_.Disconnect();
    GetWorld().Service<EventSystem>().RemoveCanvas(*this);
    Renderable::OnDisabled();
}

void Canvas::LayoutNow(int screenWidth, int screenHeight) {
    Transform& transform = GetTransform();
    if (mode == CanvasMode::World) {
        scale_ = 1.0f;
        if (auto* rect = GetObject().GetComponent<RectTransform>()) size_ = rect->sizeDelta;
        // Centred on the origin: a size of 4 by 2 gives a rect from (-2, -1) to (2, 1).
        LayoutTree(GetObject(), {-size_.x * 0.5f, -size_.y * 0.5f, size_.x, size_.y});
        return;
    }
    // At least 1, as log2 of zero would be minus infinity.
    const float w = float(std::max(screenWidth, 1));
    const float h = float(std::max(screenHeight, 1));
    const float logWidth = std::log2(w / referenceResolution.x);
    const float logHeight = std::log2(h / referenceResolution.y);
    // Blending logarithms treats doubling and halving alike: with a reference of 1920 by 1080, a
    // match of 0.5 and a screen of 3840 by 540, the logs 1 and -1 blend to 0 and the scale is 1.
    scale_ = scaler ? scaler(w, h) : std::exp2(logWidth + (logHeight - logWidth) * matchWidthOrHeight);
    size_ = {w / scale_, h / scale_};
    if (mode == CanvasMode::ScreenOverlay) {
        transform.SetLocalPosition({0, 0, 0});
        transform.SetLocalRotation(glm::quat(1, 0, 0, 0));
        transform.SetLocalScale({scale_, scale_, 1});
    } else if (Camera* camera = worldCamera.TryGet()) {
        // Stand in front of the camera so that the canvas fills its view at planeDistance.
        const Transform& eye = camera->GetTransform();
        const float viewHeight = camera->orthographic
                                     ? camera->orthographicSize * 2.0f
                                     : 2.0f * planeDistance * std::tan(glm::radians(camera->fieldOfView) * 0.5f);
        // World units per canvas unit. At a planeDistance of 10 and a 60 degree field of view the
        // view is about 11.55 high, so 1080 canvas units give about 0.0107. The width fits too,
        // since size_ has the screen's proportions.
        const float unit = viewHeight / size_.y;
        const glm::vec3 centre = eye.Position() + eye.Forward() * planeDistance;
        const glm::quat rotation = eye.Rotation();
        // Canvas origin at the bottom-left corner of the view.
        const glm::vec3 origin = centre - rotation * glm::vec3(size_.x * 0.5f * unit, size_.y * 0.5f * unit, 0);
        transform.SetLocalRotation(rotation);
        transform.SetLocalScale({unit, unit, unit});
        transform.SetLocalPosition(origin);
    }
    LayoutTree(GetObject(), {0, 0, size_.x, size_.y});
}

void Canvas::Draw(DrawContext& context) {
    if (mode == CanvasMode::ScreenOverlay) return;
    EmitContext emit{context.list, {}, 1.0f, ReferencePixelsScale()};
    int level = 0;
    EmitTree(GetObject(), emit, level);
}

void Canvas::EmitTree(Object& object, EmitContext& context, int& stencilLevel, bool softlyMasked) {
    if (!object.ActiveInHierarchy()) return;
    // softlyMasked is true when this branch has entered the object again, so that its own mask is
    // not applied a second time.
    if (auto* soft = object.GetComponent<SoftMask>(); soft && soft->Enabled() && !softlyMasked) {
        // The subtree is gathered apart, then cut and faded into the canvas's list.
        DrawList& scratch = soft->Scratch();
        scratch.Clear();
        EmitContext inner{scratch, context.state, context.alpha, context.referencePixelsScale};
        EmitTree(object, inner, stencilLevel, true);
        soft->Apply(scratch, context.list);
        return;
    }
    const float savedAlpha = context.alpha;
    const DrawState savedState = context.state;
    if (auto* group = object.GetComponent<CanvasGroup>(); group && group->Enabled()) {
        // Groups multiply: 0.5 inside 0.5 gives 0.25, or 0.5 when the inner one ignores its
        // parents.
        context.alpha = group->ignoreParentGroups ? group->alpha : context.alpha * group->alpha;
    }
    if (context.alpha <= 0.0f) {
        context.alpha = savedAlpha;
        return;
    }
    Graphic* graphic = object.GetComponent<Graphic>();
    auto* mask = object.GetComponent<StencilMask>();
    if (mask && !mask->Enabled()) mask = nullptr;
    // A mask needs an enabled graphic to give its shape; without one the subtree is drawn
    // unmasked.
    if (mask && graphic && graphic->Enabled()) {
        // Mark the mask's shape; the subtree tests against the new level.
        ++stencilLevel;
        context.state.stencil = StencilMode::Write;
        context.state.stencilRef = uint8_t(stencilLevel);
        graphic->Emit(context);
        context.list.Break();
        context.state.stencil = mask->inverted ? StencilMode::Outside : StencilMode::Inside;
        if (mask->showMaskGraphic) graphic->Emit(context);
    } else if (graphic && graphic->Enabled()) {
        graphic->Emit(context);
    }
    // The scissor rect is taken straight from world corners, which are pixels only on an overlay
    // canvas. This comes after the object's own graphic, so the clip affects the children only.
    if (auto* clip = object.GetComponent<RectMask>(); clip && clip->Enabled() && mode == CanvasMode::ScreenOverlay) {
        if (auto* rect = object.GetComponent<RectTransform>()) {
            glm::vec3 corners[4];
            rect->WorldCorners(corners);
            // Rounded outwards, so that partly covered pixels stay: 10.3 to 20.2 becomes 10 to 21.
            int x0 = int(std::floor(std::min(corners[0].x, corners[2].x)));
            int y0 = int(std::floor(std::min(corners[0].y, corners[2].y)));
            int x1 = int(std::ceil(std::max(corners[0].x, corners[2].x)));
            int y1 = int(std::ceil(std::max(corners[0].y, corners[2].y)));
            if (context.state.scissor) {
                const glm::ivec4 p = context.state.scissorRect;
                x0 = std::max(x0, p.x);
                y0 = std::max(y0, p.y);
                x1 = std::min(x1, p.x + p.z);
                y1 = std::min(y1, p.y + p.w);
            }
            context.state.scissor = true;
            // Rects that do not overlap would give a negative width or height, cut to 0 here.
            context.state.scissorRect = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
        }
    }
    for (size_t i = 0; i < object.Children().size(); ++i) EmitTree(*object.Children()[i], context, stencilLevel);
    if (mask && graphic && graphic->Enabled()) {
        // Restore the outer level over the mask's shape.
        --stencilLevel;
        context.list.Break();
        // Taken back before the shape is drawn again, so that the drawing has the same scissor as
        // the first marking had.
        context.state = savedState;
        context.state.stencil = StencilMode::Write;
        context.state.stencilRef = uint8_t(stencilLevel);
        graphic->Emit(context);
        context.list.Break();
    }
    context.state = savedState;
    context.alpha = savedAlpha;
}

bool Canvas::ScreenToCanvas(const glm::vec2& pixel, glm::vec2& canvasPoint) const {
    // World and pixel coordinates agree here, as LayoutNow puts the overlay at the origin and
    // scales it by pixels per canvas unit.
    if (mode == CanvasMode::ScreenOverlay) {
        canvasPoint = pixel;
        return true;
    }
    const Camera* camera = worldCamera.TryGet();
    if (!camera) return false;
    const RenderSystem* render = GetWorld().TryService<RenderSystem>();
    if (!render) return false;
    // Intersect the pixel's ray with the canvas plane, then express it in canvas world coordinates.
    const glm::vec3 a = camera->ScreenToWorld(pixel, camera->nearPlane, render->ScreenWidth(), render->ScreenHeight());
    const glm::vec3 b = camera->ScreenToWorld(pixel, camera->farPlane, render->ScreenWidth(), render->ScreenHeight());
    const glm::mat4 inverse = glm::inverse(GetTransform().LocalToWorld());
    const glm::vec3 la = glm::vec3(inverse * glm::vec4(a, 1));
    const glm::vec3 lb = glm::vec3(inverse * glm::vec4(b, 1));
    // A ray parallel to the plane gives no single meeting point, and the division below would be
    // by almost zero.
    if (std::abs(lb.z - la.z) < 1e-6f) return false;
    // In canvas space the plane is z = 0: depths of 5 at the near end and -15 at the far end give
    // t = 0.25.
    const float t = -la.z / (lb.z - la.z);
    const glm::vec3 local = la + (lb - la) * t;
    canvasPoint = glm::vec2(GetTransform().LocalToWorld() * glm::vec4(local, 1));
    return true;
}

Graphic* Canvas::Raycast(const glm::vec2& pixel) const {
    glm::vec2 point;
    if (!ScreenToCanvas(pixel, point)) return nullptr;
    bool blocked = false;
    return RaycastTree(GetObject(), point, blocked);
}

Graphic* Canvas::RaycastTree(Object& object, const glm::vec2& point, bool& blocked) const {
    if (!object.ActiveInHierarchy()) return nullptr;
    if (auto* group = object.GetComponent<CanvasGroup>(); group && group->Enabled() && !group->blocksRaycasts) {
        return nullptr;
    }
    if (auto* clip = object.GetComponent<RectMask>(); clip && clip->Enabled()) {
        // A point outside the clip misses the whole subtree, the object's own graphic included.
        if (auto* rect = object.GetComponent<RectTransform>(); rect && !rect->ContainsWorld(point)) return nullptr;
    }
    if (auto* soft = object.GetComponent<SoftMask>(); soft && soft->Enabled()) {
        if (auto* rect = object.GetComponent<RectTransform>(); rect && !rect->ContainsWorld(point)) return nullptr;
    }
    bool childrenHidden = false;
    if (auto* mask = object.GetComponent<StencilMask>(); mask && mask->Enabled()) {
        if (auto* shape = object.GetComponent<Graphic>()) {
            const bool inside = shape->Hits(point);
            if (!mask->inverted && !inside) return nullptr;
            childrenHidden = mask->inverted && inside;  // an inverted mask cuts a hole through its subtree
        }
    }
    // Later siblings draw on top, so they are hit first.
    for (size_t i = childrenHidden ? 0 : object.Children().size(); i-- > 0;) {
        // The index counts down from the last child; a start of 0 ends the loop at once, which is
        // how a hole hides its children.
        if (Graphic* hit = RaycastTree(*object.Children()[i], point, blocked)) return hit;
    }
    Graphic* graphic = object.GetComponent<Graphic>();
    // Asked last, because the object is drawn beneath its children. A graphic that is no
    // raycastTarget lets the search go on to what lies below it.
    if (graphic && graphic->Enabled() && graphic->raycastTarget && graphic->Hits(point)) return graphic;
    return nullptr;
}

}  // namespace zv
