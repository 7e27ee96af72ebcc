// The drawing of a world: cameras in depth order, each drawing the renderables of its layers, then overlays.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "base/signal.h"
#include "engine/render/draw_list.h"

namespace zv {

class Camera;
class Renderable;
class RenderDevice;
class World;
class SceneBuffer;
struct DisplaySettings;

// Something drawn over every camera in screen pixels, such as an overlay canvas. Higher order on top.
struct Overlay {
    int order = 0;
    std::function<void(DrawList&, int width, int height)> draw;
};

class RenderSystem {
public:
    explicit RenderSystem(World& world);
    ~RenderSystem();

    void AddCamera(Camera& camera);
    void RemoveCamera(Camera& camera);
    void AddRenderable(Renderable& renderable);
    void RemoveRenderable(Renderable& renderable);
    [[nodiscard]] Connection AddOverlay(int order, std::function<void(DrawList&, int, int)> draw);

    // With a device, the world's draw phase renders into it; without one (headless logic tests) nothing draws.
    void SetDevice(RenderDevice* device) { device_ = device; }
    [[nodiscard]] RenderDevice* Device() const { return device_; }
    void SetScreenSize(int width, int height) {
        width_ = width;
        height_ = height;
    }
    [[nodiscard]] int ScreenWidth() const { return width_; }
    [[nodiscard]] int ScreenHeight() const { return height_; }
    // Skips drawing while nobody looks (the drive tool between screenshots).
    void SetDrawing(bool on) { drawing_ = on; }

    // Hooks that run inside the draw phase right after the cameras (post-processing) or at its very end.
    [[nodiscard]] Connection AddAfterCameras(int order, std::function<void(RenderDevice&)> run);

    // Runs right before each draw list goes to the device: textures that drawing filled are uploaded here.
    Signal<void()> beforeSubmit;
    // Runs for every camera, every frame, before it culls: a service may still change its viewport.
    Signal<void(Camera&)> beforeCull;

    void Render();
    [[nodiscard]] int LastDrawCalls() const { return lastDrawCalls_; }

private:
    struct Hook {
        int order;
        std::shared_ptr<bool> connected;
        std::function<void(RenderDevice&)> run;
    };
    struct OverlayEntry {
        int order;
        std::shared_ptr<bool> connected;
        std::function<void(DrawList&, int, int)> draw;
    };

    World* world_;
    RenderDevice* device_ = nullptr;
    int width_ = 1280;
    int height_ = 720;
    bool drawing_ = true;
    int lastDrawCalls_ = 0;
    std::vector<Camera*> cameras_;
    std::vector<Renderable*> renderables_;
    std::vector<OverlayEntry> overlays_;
    std::vector<Hook> afterCameras_;
    std::vector<std::pair<float, Renderable*>> sorted_;
    DrawList list_;
    Connection drawPhase_;
    std::unique_ptr<SceneBuffer> sceneBuffer_;
    int sceneSamples_ = 0;  // as asked: the buffer may hold fewer where the device allows fewer
};

}  // namespace zv
