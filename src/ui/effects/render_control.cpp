/*
 * Redirects cameras and places things by what they see. The resolution kit splits one layer off to
 * a second camera at Start and then mirrors the first camera's settings every frame. The muting
 * code records masks and canvases before it changes them, so that they can be put back. The
 * locator waits some frames, projects a line's points through WorldToViewportPoint and intersects
 * the line with the edges of the view. Cameras, canvases and lines are held by references that are
 * checked before use, since their scenes may go away first.
 */
#include "ui/effects/render_control.h"

#include "base/log.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/render_device.h"
#include "engine/render/render_system.h"
#include "engine/routine/routine.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/raw_image.h"
#include "engine/widgets/rect_transform.h"
#include "ui/common/game_extensions.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <functional>
#include <span>

namespace zv::ui {

// Takes the first enabled camera in the order of the roots; depth plays no part. Null when there
// is no active scene or it has no enabled camera, so callers must check.
Camera* FindMainCamera(World& world) {
    Scene* active = world.Scenes().Active();
    if (!active) return nullptr;
    for (Object* root : active->Roots()) {
        for (Camera* camera : root->GetComponentsInChildren<Camera>()) {
            if (camera->Enabled()) return camera;
        }
    }
    return nullptr;
}

// --- MultiResolutionKit -------------------------------------------------------------------------------------------

glm::ivec2 MultiResolutionKit::ReducedSize(glm::ivec2 screen, glm::ivec2 fracture) {
    // Multiplies before dividing, since 2 / 3 in integers would be 0: a 1920x1080 screen with {2,
    // 3} gives 1280x720. Remainders are cut off, and fracture.y must not be 0, which Start checks
    // before calling.
    return {fracture.x * screen.x / fracture.y, fracture.x * screen.y / fracture.y};
}

void MultiResolutionKit::Start() {
    RawImage* image = pasting.TryGet();
    Canvas* canvas = image ? image->GetObject().GetComponentInParent<Canvas>() : nullptr;
    Camera* camera = canvas ? canvas->worldCamera.TryGet() : nullptr;
    if (!camera || resolutionFracture.y == 0) {
        log::Warning("{}: the pasting image needs a canvas with a camera", GetObject().Path());
        return;
    }
    RenderSystem& render = GetWorld().Service<RenderSystem>();
    const glm::ivec2 size = ReducedSize({render.ScreenWidth(), render.ScreenHeight()}, resolutionFracture);
    // Without a device or with an empty size there is no target, but the layer is still split off
    // and the image keeps the texture it had.
    if (RenderDevice* device = render.Device(); device && size.x > 0 && size.y > 0) {
        runtimeRt = std::make_shared<RenderTarget>(size.x, size.y);
    }
    victim = camera;
    // The layer leaves the victim's mask, or its objects would be drawn a second time at full
    // resolution. Layer 12 clears bit 12 and leaves the others as they were.
    camera->cullingMask &= ~(1u << unsigned(layer));
    // A child with an identity transform takes on the victim's position and rotation without any
    // copying in Update.
    Object& child = camera->GetObject().AddChild("multires");
    child.GetTransform().SetLocalPosition({0, 0, 0});
    child.GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    child.GetTransform().SetLocalScale({1, 1, 1});
    target = &child.AddComponent<Camera>();
    for (Scene* scene : GetWorld().Scenes().Loaded()) {
        for (Object* root : scene->Roots()) {
            for (Canvas* each : root->GetComponentsInChildren<Canvas>(true)) {
                // Canvases of the layer that were drawn through the victim must follow to the new
                // camera, as the victim no longer draws that layer. Inactive ones are included, so
                // they are right when shown later.
                if (each->GetObject().Layer() == layer && each->worldCamera.TryGet() == camera) {
                    each->worldCamera = target;
                }
            }
        }
    }
    if (runtimeRt) image->texture = runtimeRt->Color();
    image->SetEnabled(true);
}

void MultiResolutionKit::Update() {
    Camera* from = victim.TryGet();
    Camera* to = target.TryGet();
    if (!from || !to) return;
    // Copied every frame, so that a zoom, a fade of the background or a changed viewport on the
    // victim shows in the reduced layer too.
    to->orthographic = from->orthographic;
    to->fieldOfView = from->fieldOfView;
    to->orthographicSize = from->orthographicSize;
    to->nearPlane = from->nearPlane;
    to->farPlane = from->farPlane;
    to->clearFlags = from->clearFlags;
    to->backgroundColor = from->backgroundColor;
    to->viewport = from->viewport;
    to->fog = from->fog;
    to->cullingMask = 1u << unsigned(layer);
    to->targetTexture = runtimeRt;
    // One below the victim's, whatever that is: the image pasted through the victim shows what
    // this camera has drawn.
    to->depth = from->depth - 1.0f;
    if (RawImage* image = pasting.TryGet()) {
        const glm::vec4 v = from->viewport;
        // Turns origin and size into two corners, so that only the part the camera drew is pasted:
        // a viewport of (0.125, 0, 0.75, 1) becomes (0.125, 0, 0.875, 1).
        image->uvRect = {v.x, v.y, v.x + v.z, v.y + v.w};
    }
}

void MultiResolutionKit::OnDestroyed() {
    if (Camera* to = target.TryGet()) to->targetTexture.reset();
    runtimeRt.reset();
}

// --- MuteRenderers ------------------------------------------------------------------------------------------------

void MuteRenderers::Mute() {
    // The main camera is muted wherever it sits, even in this object's own scene. Call Recover and
    // then ClearLog before muting again: a second Mute would record the mask 0, and Recover, which
    // replays in order, would end on it.
    Camera* main = FindMainCamera(GetWorld());
    if (main) {
        logCamera.emplace_back(main, main->cullingMask);
        main->cullingMask = 0;
    }
    Scene* own = GetObject().GetScene();
    for (Scene* scene : GetWorld().Scenes().Loaded()) {
        if (scene == own) continue;
        // Looks only at components on the root objects themselves. Canvases and cameras already
        // off are not recorded, so Recover does not switch them on.
        for (Object* root : scene->Roots()) {
            if (auto* canvas = root->GetComponent<Canvas>(); canvas && canvas->Enabled()) {
                logCanvas.emplace_back(canvas);
                canvas->SetEnabled(false);
            }
            // The main camera is left out here because its mask is already 0 and a second entry
            // would restore that 0 last.
            if (auto* camera = root->GetComponent<Camera>(); camera && camera->Enabled() && camera != main) {
                log::Info("muting camera {} beside the main camera {}", root->Path(),
                          main ? main->GetObject().Path() : std::string("(none)"));
                logCamera.emplace_back(camera, camera->cullingMask);
                camera->cullingMask = 0;
            }
        }
    }
}

void MuteRenderers::Recover() {
    // Leaves the log as it is; ClearLog empties it. Whatever was destroyed in the meantime is
    // skipped.
    for (auto& [camera, mask] : logCamera) {
        if (Camera* alive = camera.TryGet()) alive->cullingMask = mask;
    }
    for (Ref<Canvas>& canvas : logCanvas) {
        if (Canvas* alive = canvas.TryGet()) alive->SetEnabled(true);
    }
}

void MuteRenderers::ClearLog() {
    logCamera.clear();
    logCanvas.clear();
}

// --- GeometerCameraController ------------------------------------------------------------------------------------

void GeometerCameraController::Start() {
    camera_ = GetObject().GetComponent<Camera>();
    aggreg = {0.0f, 0.0f};
}

void GeometerCameraController::Update() {
    const glm::vec3 reading = GetWorld().Service<DeviceTilt>().acceleration;
    accel = glm::vec2(reading.x, reading.y) * rate;
    // A running average per frame, whatever the frame's length: from rest, a steady accel of 3
    // gives 0.3, 0.57, 0.813.
    aggreg = accel * 0.1f + aggreg * 0.9f;
    // Only the copy is clamped. With rate 3 and clip 1.875, a steady reading beyond 0.625 g moves
    // the camera no further.
    const glm::vec2 c = glm::clamp(aggreg, -clip, clip);
    const glm::vec2 s = shake ? random.InsideUnitCircle() * shakeAmount : glm::vec2(0.0f);
    Transform& transform = camera_ ? camera_->GetTransform() : GetTransform();
    const float z = transform.LocalPosition().z;
    // Local x and y are overwritten rather than added to, so a resting offset belongs on a parent
    // object. Only z is kept.
    transform.SetLocalPosition({positionMult.x * c.x + s.x, positionMult.y * c.y + s.y, z});
    transform.SetLocalRotation(glm::quat(glm::radians(glm::vec3(rotationMult.y * c.y, rotationMult.x * c.x, 0.0f))));
}

// --- ProjectionLocator -------------------------------------------------------------------------------------------

namespace {

Routine LocateLater(Ref<ProjectionLocator> locator) {
    for (int i = 0; i < 5; ++i) co_await EndOfFrame{};
    // The locator may have been destroyed during the five frames, so the reference is tested
    // before use.
    if (locator) locator->Locate();
}

}  // namespace

glm::vec3 WorldToViewportPoint(const Camera& camera, const glm::vec3& world, int screenWidth, int screenHeight) {
    const float w = camera.viewport.z * float(screenWidth);
    const float h = camera.viewport.w * float(screenHeight);
    // The aspect comes from the camera's own rectangle, not the screen: a viewport 0.75 wide on
    // 1920x1080 counts as 1440x1080.
    const glm::vec4 clip = camera.Projection(camera.Aspect(int(w), int(h))) * camera.View() * glm::vec4(world, 1.0f);
    const float depth = clip.w;
    const glm::vec3 ndc = glm::vec3(clip) / (std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f);
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, depth};
}

bool ProjectionLocator::LineSegmentsIntersection(glm::vec2 p1, glm::vec2 p2, glm::vec2 p3, glm::vec2 p4,
                                                 glm::vec2& intersection) {
    intersection = {0.0f, 0.0f};
    const glm::vec2 r = p2 - p1;
    const glm::vec2 s = p4 - p3;
    // The cross product of the directions; 0 means parallel, and segments lying on one line count
    // as not meeting, even if they overlap. For (0.5, 0.5)-(1.5, 0.5) against (1, 0)-(1, 1) it is
    // 1, u and t are both 0.5, and the hit is (1, 0.5).
    const float den = r.x * s.y - r.y * s.x;
    if (den == 0.0f) return false;
    const float u = (r.y * (p3.x - p1.x) - r.x * (p3.y - p1.y)) / den;
    if (u > 1.0f || u < 0.0f) return false;
    const float t = ((p3.x - p1.x) * s.y - (p3.y - p1.y) * s.x) / den;
    if (t < 0.0f || t > 1.0f) return false;
    intersection = p1 + r * t;
    return true;
}

void ProjectionLocator::Start() { StartRoutine(LocateLater(this)); }

void ProjectionLocator::Locate() {
    Camera* camera = projector.TryGet();
    LineRenderer* line = targetRenderer.TryGet();
    auto* rect = GetObject().GetComponent<RectTransform>();
    if (!camera || !line || !rect || line->points.size() < 2) return;
    RenderSystem& render = GetWorld().Service<RenderSystem>();
    const glm::mat4& toWorld = line->GetTransform().LocalToWorld();
    auto viewportOf = [&](size_t i) {
        const glm::vec3 local = line->points[i];
        const glm::vec3 world = line->worldSpace ? local : glm::vec3(toWorld * glm::vec4(local, 1.0f));
        return WorldToViewportPoint(*camera, world, render.ScreenWidth(), render.ScreenHeight());
    };
    static constexpr glm::vec2 kBorders[4][2] = {{{0, 0}, {0, 1}}, {{1, 0}, {1, 1}}, {{0, 0}, {1, 0}}, {{0, 1}, {1, 1}}};
    std::vector<glm::vec2> found;  // shared by every segment, as the placement has always read it
    for (size_t i = 0; i + 1 < line->points.size(); ++i) {
        const glm::vec3 q1 = viewportOf(i + 1);
        const glm::vec3 q0 = viewportOf(i);
        glm::vec3 d = q0 - q1;
        const float length = glm::length(d);
        d = length > 1e-5f ? d / length : glm::vec3(0.0f);
        // The ray starts at the later point and runs back through the earlier one, far past the
        // view. From (0.5, 0.5) with the earlier point at (0.7, 0.5) and equal depth it ends at
        // (20.5, 0.5) and crosses the right edge at (1, 0.5). Depth counts in the length, so a
        // line running mostly into the scene reaches less far across.
        const glm::vec3 e = q1 + 20.0f * d;
        for (const auto& border : kBorders) {
            glm::vec2 hit;
            if (LineSegmentsIntersection({q1.x, q1.y}, {e.x, e.y}, border[0], border[1], hit)) found.push_back(hit);
        }
        const glm::vec2 from(q1.x, q1.y);
        std::vector<float> distances;
        // Squared distances are enough to find the nearest hit, and hits of earlier segments
        // compete as well.
        for (const glm::vec2& point : found) distances.push_back(glm::dot(point - from, point - from));
        const size_t nearest = ArgMin<float>(std::span<const float>(distances));
        // Equal anchors pin the element to a point. Each segment writes them anew, so the last one
        // decides.
        rect->anchorMin = rect->anchorMax = found[nearest];
    }
}

}  // namespace zv::ui
