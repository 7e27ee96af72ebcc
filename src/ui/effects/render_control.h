// Steering cameras and what they draw: one layer drawn at a reduced resolution, other scenes silenced while an
// overlay shows, a camera swayed by the device's tilt, and an element pinned where a 3D line leaves the view.
#pragma once

#include "engine/render/texture.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "ui/effects/effect_random.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace zv {
class Camera;
class Canvas;
class LineRenderer;
class RawImage;
class World;
}  // namespace zv

namespace zv::ui {

// The device's accelerometer in units of gravity (a phone flat on a table reads (0, 0, -1)). This machine has
// none, so the reading stays where the platform layer (or a test) puts it.
struct DeviceTilt {
    glm::vec3 acceleration{0.0f, 0.0f, 0.0f};
};

// The camera that the rest of the screen is drawn through: the first enabled camera of the active scene.
[[nodiscard]] Camera* FindMainCamera(World& world);

// Draws the objects of one layer at a fraction of the screen's resolution through an auxiliary camera, pasted
// back over the screen by a raw image.
class MultiResolutionKit : public ComponentOf<MultiResolutionKit> {
public:
    int layer = 12;
    glm::ivec2 resolutionFracture{2, 3};
    Ref<RawImage> pasting;
    Ref<Camera> victim;
    Ref<Camera> target;
    std::shared_ptr<RenderTarget> runtimeRt;

    // The reduced size for a screen: x * screen / y in integers.
    [[nodiscard]] static glm::ivec2 ReducedSize(glm::ivec2 screen, glm::ivec2 fracture);

protected:
    void Start() override;
    void Update() override;
    void OnDestroyed() override;
};

// Silences every other loaded scene: their cameras draw nothing and their root canvases are switched off, and
// Recover puts back what was recorded.
class MuteRenderers : public ComponentOf<MuteRenderers> {
public:
    std::vector<std::pair<Ref<Camera>, uint32_t>> logCamera;
    std::vector<Ref<Canvas>> logCanvas;

    void Mute();
    void Recover();
    void ClearLog();
};

// Sways its camera with the device's tilt, smoothed and clamped, with an optional shake.
class GeometerCameraController : public ComponentOf<GeometerCameraController> {
public:
    float rate = 3.0f;
    glm::vec2 clip{1.875f, 1.875f};
    glm::vec2 positionMult{1.0f, 1.0f};
    glm::vec2 rotationMult{1.0f, 1.0f};
    bool shake = false;
    float shakeAmount = 0.0f;
    glm::vec2 accel{0.0f};
    glm::vec2 aggreg{0.0f};
    EffectRandom random;

protected:
    void Start() override;
    void Update() override;

private:
    Ref<Camera> camera_;
};

// Pins an interface element to the border of a camera's view where a 3D line, followed backwards from each of its
// points, leaves it.
class ProjectionLocator : public ComponentOf<ProjectionLocator> {
public:
    Ref<Camera> projector;
    Ref<LineRenderer> targetRenderer;

    // Whether segment p1-p2 meets segment p3-p4; both ends of both count.
    static bool LineSegmentsIntersection(glm::vec2 p1, glm::vec2 p2, glm::vec2 p3, glm::vec2 p4,
                                         glm::vec2& intersection);
    // Runs the placement now (the routine does so after five frames).
    void Locate();

protected:
    void Start() override;
};

// The viewport point (0 to 1 across the camera's own rectangle) and depth of a world point.
[[nodiscard]] glm::vec3 WorldToViewportPoint(const Camera& camera, const glm::vec3& world, int screenWidth,
                                             int screenHeight);

}  // namespace zv::ui
