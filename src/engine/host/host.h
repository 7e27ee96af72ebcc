// The host runs a world: in a window with a pump thread and a game thread, or headless on manual clocks
// for tests and the drive tool. Either way the same frame code runs.
#pragma once

#include "base/clock.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace zv {

class World;
class InputSystem;
class RenderDevice;
class RenderSystem;
class Window;

struct HostOptions {
    bool graphics = true;     // false: no window and no drawing at all (logic tests)
    bool offscreen = false;   // SDL's offscreen driver with software GL
    bool manualClock = false; // frames advance only through Frame(dt)
    int width = 1280;
    int height = 720;
    std::string title = "Zorvane";
    bool vsync = true;
    int frameCap = 0;  // frames a second at most; 0: no cap beyond vsync
};

class Host {
public:
    // Fails with one plain sentence when there is no display or no OpenGL ES 3.
    static std::unique_ptr<Host> Create(const HostOptions& options, std::string& error);
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;
    ~Host();

    [[nodiscard]] World& GetWorld() { return *world_; }
    [[nodiscard]] InputSystem& Input();
    [[nodiscard]] RenderDevice* Device() { return device_.get(); }
    [[nodiscard]] Window* GetWindow() { return window_.get(); }
    [[nodiscard]] const Clock& RealClock() const { return *realClock_; }
    // Manual mode: the clock that stamps injected touches and counts real time.
    [[nodiscard]] ManualClock* Manual() { return manual_.get(); }

    // Manual mode: one frame of `dt` seconds.
    void Frame(double dt);
    // Window mode: pumps events on this thread and runs frames on a game thread until the window closes
    // or Quit() is called. Returns the exit code.
    int Run();
    void Quit() { quit_ = true; }
    [[nodiscard]] bool QuitRequested() const { return quit_; }

    void SetScreenSize(int width, int height);
    [[nodiscard]] int ScreenWidth() const { return width_; }
    [[nodiscard]] int ScreenHeight() const { return height_; }
    // Writes the next drawn frame to a PNG file.
    void RequestScreenshot(std::filesystem::path path) { screenshot_ = std::move(path); }
    [[nodiscard]] std::optional<std::string> LastScreenshotError() const { return screenshotError_; }

    // Called on the game thread before each frame (platform events, frame pacing hooks).
    std::function<void()> beforeFrame;

private:
    Host() = default;
    void GameLoop();
    void HandlePlatformEvents();
    void AfterDraw();

    HostOptions options_;
    std::unique_ptr<SteadyClock> steady_;
    std::unique_ptr<ManualClock> manual_;
    const Clock* realClock_ = nullptr;
    std::unique_ptr<Window> window_;
    std::unique_ptr<World> world_;
    std::unique_ptr<RenderDevice> device_;
    int width_ = 0;
    int height_ = 0;
    bool quit_ = false;
    std::optional<std::filesystem::path> screenshot_;
    std::optional<std::string> screenshotError_;
};

}  // namespace zv
