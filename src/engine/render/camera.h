// Cameras: perspective or orthographic views of chosen layers, stacked by depth into the screen or a target.
#pragma once

#include <cstdint>
#include <functional>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>
#include <memory>

#include "engine/render/color.h"
#include "engine/render/render_device.h"
#include "engine/scene/component.h"

namespace zv {

class RenderTarget;

enum class ClearFlags : uint8_t { SolidColor, DepthOnly, Nothing };

class Camera : public ComponentOf<Camera> {
public:
    bool orthographic = false;
    float fieldOfView = 60.0f;      // vertical, degrees
    float orthographicSize = 5.0f;  // half the view height in world units
    float nearPlane = 0.3f;
    float farPlane = 1000.0f;
    float depth = 0.0f;  // lower draws first
    uint32_t cullingMask = 0xffffffffu;
    ClearFlags clearFlags = ClearFlags::SolidColor;
    Color backgroundColor = Color::Hex("#070A16");
    glm::vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};  // normalised x, y, width, height
    Fog fog;
    std::shared_ptr<RenderTarget> targetTexture;  // nullptr: the screen
    // A post-process of this camera's picture: when set, the camera draws into a pooled target of its viewport's
    // size, and the effect turns `source` into the destination; `bindDestination` makes the screen (or the
    // camera's own target) current at the camera's viewport for the effect's last pass.
    std::function<void(RenderDevice& device, const Texture& source, const std::function<void()>& bindDestination)>
        imageEffect;

    [[nodiscard]] glm::mat4 View() const;
    [[nodiscard]] glm::mat4 Projection(float aspect) const;
    [[nodiscard]] float Aspect(int targetWidth, int targetHeight) const;
    // Screen pixel (bottom-left origin) to a world point at `distance` in front of the camera.
    [[nodiscard]] glm::vec3 ScreenToWorld(const glm::vec2& pixel, float distance, int screenWidth,
                                          int screenHeight) const;
    [[nodiscard]] glm::vec3 WorldToScreen(const glm::vec3& world, int screenWidth, int screenHeight) const;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
};

}  // namespace zv
