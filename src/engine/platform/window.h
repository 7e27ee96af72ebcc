// The window and its OpenGL ES 3 context. The first thread pumps its events; the game thread draws into it.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/platform/platform_event.h"

namespace zv {

class InputSystem;
class Clock;

struct WindowOptions {
    std::string title = "Zorvane";
    int width = 1280;
    int height = 720;
    bool offscreen = false;  // SDL's offscreen driver: software GL, no display needed
    bool resizable = true;
    bool vsync = true;
};

class Window {
public:
    // Opens the window and a GLES 3.0 context, or says in one sentence why it cannot.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    // The context is current on one thread at a time.
    void MakeCurrent();
    void ReleaseCurrent();
    void Swap();
    void SetVsync(bool on);

    // Drawable size in pixels, kept up to date by the pump.
    [[nodiscard]] int Width() const { return width_.load(); }
    [[nodiscard]] int Height() const { return height_.load(); }

    // First thread only: moves waiting window events into `input` (touches, stamped now) and the event list.
    // Returns false once the window was asked to close.
    bool Pump(InputSystem& input, const Clock& clock);
    // Game thread: takes the non-touch events since the last call.
    std::vector<PlatformEvent> TakeEvents();

    void StartTextInput();
    void StopTextInput();
    void SetClipboard(const std::string& text);
    [[nodiscard]] std::string Clipboard() const;

private:
    Window() = default;
    void Post(PlatformEvent event);

    void* window_ = nullptr;   // SDL_Window
    void* context_ = nullptr;  // SDL_GLContext
    std::atomic<int> width_{0};
    std::atomic<int> height_{0};
    std::mutex lock_;
    std::vector<PlatformEvent> events_;
    uint8_t mouseButtons_ = 0;  // one bit for each button held: primary, secondary, middle
};

}  // namespace zv
