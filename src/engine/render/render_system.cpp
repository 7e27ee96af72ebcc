/*
 * Draws one frame of a world: the cameras in depth order, then the after-camera hooks, then the
 * overlays. Cameras and renderables enter and leave the lists through their own enable and disable
 * callbacks, and the lists hold plain pointers. Render() refills one shared draw list for each
 * camera and once more for the overlays, emitting beforeSubmit before each hand-over to the
 * device. When a scene buffer is in use, cameras without a target texture draw into it, and it is
 * presented to the window before hooks and overlays run.
 */
#include "engine/render/render_system.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/camera.h"
#include "engine/render/display_settings.h"
#include "engine/render/render_device.h"
#include "engine/render/renderable.h"
#include "engine/render/scene_buffer.h"
#include "engine/render/texture.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace zv {

RenderSystem::RenderSystem(World& world) : world_(&world) {
    drawPhase_ = world.AddSystem(FramePhase::Draw, 0, [this] { Render(); });
}

// Defined here because the header only forward-declares SceneBuffer, and the unique_ptr needs the
// full type to delete it.
RenderSystem::~RenderSystem() = default;

void RenderSystem::AddCamera(Camera& camera) {
    cameras_.push_back(&camera);
}
void RenderSystem::RemoveCamera(Camera& camera) {
    std::erase(cameras_, &camera);
}
void RenderSystem::AddRenderable(Renderable& renderable) {
    renderables_.push_back(&renderable);
}
void RenderSystem::RemoveRenderable(Renderable& renderable) {
    auto it = std::find(renderables_.begin(), renderables_.end(), &renderable);
    if (it != renderables_.end()) {
        *it = renderables_.back();  // order does not matter: every camera sorts what it draws
        renderables_.pop_back();
    }
}

// The entry and the returned Connection share one flag; Render() skips and drops entries whose
// flag is false. Equal orders keep the sequence in which they were added.
Connection RenderSystem::AddOverlay(int order, std::function<void(DrawList&, int, int)> draw) {
    auto connected = std::make_shared<bool>(true);
    overlays_.push_back({order, connected, std::move(draw)});
    std::stable_sort(overlays_.begin(), overlays_.end(),
                     [](const auto& a, const auto& b) { return a.order < b.order; });
    return Connection(std::move(connected));
}

Connection RenderSystem::AddAfterCameras(int order, std::function<void(RenderDevice&)> run) {
    auto connected = std::make_shared<bool>(true);
    afterCameras_.push_back({order, connected, std::move(run)});
    std::stable_sort(afterCameras_.begin(), afterCameras_.end(),
                     [](const auto& a, const auto& b) { return a.order < b.order; });
    return Connection(std::move(connected));
}

void RenderSystem::Render() {
    if (!device_ || !drawing_) return;
    RenderDevice& device = *device_;
    device.BeginFrame(width_, height_);
    device.Clear(Color::Hex("#070A16"), true, true);

    // Cameras draw into an offscreen buffer when the resolution or multisampling asks for one.
    const DisplaySettings& display = world_->Service<DisplaySettings>();
    const glm::ivec2 size = display.resolution.value_or(glm::ivec2(width_, height_));
    const int samples = display.antiAliasing > 1 ? display.antiAliasing : 0;
    const bool offscreen = samples > 0 || size != glm::ivec2(width_, height_);
    if (offscreen && size.x > 0 && size.y > 0) {
        // Compares the samples asked for, not the buffer's own count. If 8 are asked and the
        // device gives 4, comparing with Samples() would rebuild the buffer every frame.
        if (!sceneBuffer_ || sceneBuffer_->Width() != size.x || sceneBuffer_->Height() != size.y ||
            sceneSamples_ != samples) {
            sceneBuffer_.reset();
            sceneBuffer_ = std::make_unique<SceneBuffer>(size.x, size.y, samples);
            sceneSamples_ = samples;
        }
    } else {
        sceneBuffer_.reset();
    }
    const int sceneWidth = sceneBuffer_ ? sceneBuffer_->Width() : width_;
    const int sceneHeight = sceneBuffer_ ? sceneBuffer_->Height() : height_;
    if (sceneBuffer_) {
        sceneBuffer_->Bind();
        device.SetViewport({0, 0, sceneWidth, sceneHeight});
        device.Clear(Color::Hex("#070A16"), true, true);
    }

    // Stable by depth, in place: std::stable_sort would take a heap buffer every frame.
    for (size_t i = 1; i < cameras_.size(); ++i) {
        // Insertion sort: depths 0, 2, 1 take one swap, and a list already in order takes none.
        // The strict < leaves equal depths in list order.
        for (size_t j = i; j > 0 && cameras_[j]->depth < cameras_[j - 1]->depth; --j)
            std::swap(cameras_[j], cameras_[j - 1]);
    }
    for (size_t c = 0; c < cameras_.size(); ++c) {
        Camera* camera = cameras_[c];
        // Emitted before the viewport is read below, so a handler's change counts in this same
        // frame.
        beforeCull.Emit(*camera);
        const int tw = camera->targetTexture ? camera->targetTexture->Width() : sceneWidth;
        const int th = camera->targetTexture ? camera->targetTexture->Height() : sceneHeight;
        device.SetTarget(camera->targetTexture.get());
        // SetTarget(nullptr) selects the window, so the scene buffer has to be bound after it.
        // Bind() also sets a full-size viewport, so the camera's own must follow.
        if (!camera->targetTexture && sceneBuffer_) sceneBuffer_->Bind();
        // The camera's viewport is in fractions of its target: x 0.5 of 1280 gives 640. The casts
        // drop any part of a pixel.
        const glm::ivec4 viewport(int(camera->viewport.x * float(tw)), int(camera->viewport.y * float(th)),
                                  int(camera->viewport.z * float(tw)), int(camera->viewport.w * float(th)));
        device.SetViewport(viewport);
        // An image effect takes the camera's picture from a pooled target of the viewport's size.
        std::shared_ptr<RenderTarget> effectSource;
        if (camera->imageEffect && viewport.z > 0 && viewport.w > 0) {
            effectSource = device.AcquireTarget(viewport.z, viewport.w);
            device.SetTarget(effectSource.get());
            // A pooled target can still hold an earlier picture, so it is cleared whatever the
            // flags say. What the destination already shows does not reach the effect's source.
            device.Clear(camera->clearFlags == ClearFlags::SolidColor ? camera->backgroundColor : kClear, true, true);
        } else if (camera->clearFlags == ClearFlags::SolidColor) {
            device.Clear(camera->backgroundColor, true, true);
        } else if (camera->clearFlags == ClearFlags::DepthOnly) {
            device.Clear(kClear, false, true);
        }
        const glm::mat4 view = camera->View();
        const glm::vec3 eye = camera->GetTransform().Position();
        const glm::vec3 forward = camera->GetTransform().Forward();
        sorted_.clear();
        for (Renderable* renderable : renderables_) {
            // A layer is a bit number: an object on layer 5 is drawn only if the mask contains 32.
            if (!(camera->cullingMask & (1u << unsigned(renderable->GetObject().Layer())))) continue;
            // Depth along the view direction, not straight-line distance: an object 4 ahead and 3
            // to the side counts as 4, not 5.
            const float distance = glm::dot(renderable->GetTransform().Position() - eye, forward);
            sorted_.emplace_back(distance, renderable);
        }
        std::sort(sorted_.begin(), sorted_.end(), [](const auto& a, const auto& b) {
            if (a.second->renderQueue != b.second->renderQueue) return a.second->renderQueue < b.second->renderQueue;
            if (a.second->sortingOrder != b.second->sortingOrder)
                return a.second->sortingOrder < b.second->sortingOrder;
            if (a.first != b.first) return a.first > b.first;  // far first, so that blending is right
            // std::sort is not stable, so the serial settles full ties; without it equal objects
            // could change places between frames.
            return a.second->Serial() < b.second->Serial();
        });
        list_.Clear();
        DrawContext context{list_, *camera, viewport.z, viewport.w};
        for (auto& [distance, renderable] : sorted_) renderable->Draw(context);
        PassParams params;
        params.viewProjection = camera->Projection(camera->Aspect(viewport.z, viewport.w)) * view;
        params.fog = camera->fog;
        beforeSubmit.Emit();
        device.Draw(list_, params);
        if (effectSource) {
            // Lets the effect return to the camera's destination after drawing into targets of its
            // own. It captures locals by reference, so it must not be kept beyond the call.
            const auto bindDestination = [&] {
                device.SetTarget(camera->targetTexture.get());
                if (!camera->targetTexture && sceneBuffer_) sceneBuffer_->Bind();
                device.SetViewport(viewport);
            };
            camera->imageEffect(device, *effectSource->Color(), bindDestination);
        }
    }
    if (sceneBuffer_) sceneBuffer_->PresentTo(width_, height_);
    device.SetTarget(nullptr);
    device.SetViewport({0, 0, width_, height_});
    for (size_t i = 0; i < afterCameras_.size(); ++i) {
        // Checked at each turn because a hook may disconnect a later one. Dead entries are erased
        // only after the loop, so that erasing does not shift the indices in use.
        if (*afterCameras_[i].connected) afterCameras_[i].run(device);
    }
    std::erase_if(afterCameras_, [](const Hook& hook) { return !*hook.connected; });

    // Dropped before the test below, so a frame whose overlays have all disconnected submits no
    // list.
    std::erase_if(overlays_, [](const OverlayEntry& entry) { return !*entry.connected; });
    if (!overlays_.empty()) {
        list_.Clear();
        for (size_t i = 0; i < overlays_.size(); ++i) {
            if (*overlays_[i].connected) overlays_[i].draw(list_, width_, height_);
        }
        PassParams params;
        // Overlays draw in pixels from the bottom-left corner.
        params.viewProjection = glm::ortho(0.0f, float(width_), 0.0f, float(height_), -1000.0f, 1000.0f);
        beforeSubmit.Emit();
        device.Draw(list_, params);
    }
    lastDrawCalls_ = device.DrawCalls();
}

// --- Camera and renderable registration -----------------------------------------------------------------------

void Camera::OnEnabled() {
    GetWorld().Service<RenderSystem>().AddCamera(*this);
}
void Camera::OnDisabled() {
    GetWorld().Service<RenderSystem>().RemoveCamera(*this);
}
void Renderable::OnEnabled() {
    GetWorld().Service<RenderSystem>().AddRenderable(*this);
}
void Renderable::OnDisabled() {
    GetWorld().Service<RenderSystem>().RemoveRenderable(*this);
}

glm::mat4 Camera::View() const {
    return glm::inverse(GetTransform().LocalToWorld());
}

float Camera::Aspect(int targetWidth, int targetHeight) const {
    return targetHeight > 0 ? float(targetWidth) / float(targetHeight) : 1.0f;
}

glm::mat4 Camera::Projection(float aspect) const {
    // Cameras look down +z, as the play's camera travels forward into the notes; so flip z for GL.
    const glm::mat4 flip = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
    // orthographicSize is half the visible height: size 5 at aspect 1.6 shows 16 by 10 units.
    if (orthographic) {
        return glm::ortho(-orthographicSize * aspect, orthographicSize * aspect, -orthographicSize, orthographicSize,
                          nearPlane, farPlane) *
               flip;
    }
    // The flip stands rightmost, so it acts first: a point at z = 10 in front of the camera
    // becomes -10, where GL's projection expects visible points.
    return glm::perspective(glm::radians(fieldOfView), aspect, nearPlane, farPlane) * flip;
}

// Unprojects the pixel at the near and far planes and follows that ray's direction from the eye.
glm::vec3 Camera::ScreenToWorld(const glm::vec2& pixel, float distance, int screenWidth, int screenHeight) const {
    const glm::mat4 inverse = glm::inverse(Projection(Aspect(screenWidth, screenHeight)) * View());
    const glm::vec2 ndc(pixel.x / float(screenWidth) * 2.0f - 1.0f, pixel.y / float(screenHeight) * 2.0f - 1.0f);
    glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    const glm::vec3 a = glm::vec3(nearPoint) / nearPoint.w;
    const glm::vec3 b = glm::vec3(farPoint) / farPoint.w;
    const glm::vec3 eye = GetTransform().Position();
    const glm::vec3 direction = glm::normalize(b - a);
    const float along = glm::dot(direction, GetTransform().Forward());
    // distance is depth along forward, not length along the ray: depth 10 with a cosine of 0.8
    // puts the point 12.5 from the eye. The lower bound prevents a division by zero.
    return eye + direction * (distance / std::max(along, 1e-6f));
}

// The z returned is clip.w. In perspective that is the depth ahead of the camera, negative behind
// it, where x and y come out mirrored.
glm::vec3 Camera::WorldToScreen(const glm::vec3& world, int screenWidth, int screenHeight) const {
    const glm::vec4 clip = Projection(Aspect(screenWidth, screenHeight)) * View() * glm::vec4(world, 1.0f);
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * float(screenWidth), (ndc.y * 0.5f + 0.5f) * float(screenHeight), clip.w};
}

}  // namespace zv
