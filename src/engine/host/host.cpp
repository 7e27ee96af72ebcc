/*
 * Builds a clock, an optional window, a world and a render device, and drives them frame by frame.
 * On a manual clock the caller's thread does everything through Frame. On the real clock Run pumps
 * the window on the calling thread while a second thread holds the graphics context, loops over
 * frames and tears the world down. Both paths handle platform events, call the beforeFrame hook,
 * step the world and then finish the drawn frame, in that order.
 */
#include "engine/host/host.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "base/log.h"
#include "base/png.h"
#include "engine/audio/audio_service.h"
#include "engine/input/input_system.h"
#include "engine/platform/window.h"
#include "engine/render/frame_capture.h"
#include "engine/render/display_settings.h"
#include "engine/render/render_device.h"
#include "engine/render/render_system.h"
#include "engine/scene/world.h"
#include "engine/widgets/text_input.h"

namespace zv {
namespace {

constexpr auto kPumpInterval = std::chrono::microseconds(1000);  // about a thousand pumps a second

}  // namespace

std::unique_ptr<Host> Host::Create(const HostOptions& options, std::string& error) {
    // The constructor is private, so make_unique cannot reach it. Each early return below destroys
    // this half-built host, so the destructor has to cope with a missing world or device.
    std::unique_ptr<Host> host(new Host);
    host->options_ = options;
    host->width_ = options.width;
    host->height_ = options.height;
    // realClock_ only borrows whichever clock is made here; the owning pointer is a member that
    // outlives the world.
    if (options.manualClock) {
        host->manual_ = std::make_unique<ManualClock>();
        host->realClock_ = host->manual_.get();
    } else {
        host->steady_ = std::make_unique<SteadyClock>();
        host->realClock_ = host->steady_.get();
    }
    if (options.graphics) {
        WindowOptions window;
        window.title = options.title;
        window.width = options.width;
        window.height = options.height;
        window.offscreen = options.offscreen;
        window.vsync = options.vsync && !options.offscreen;
        host->window_ = Window::Open(window, error);
        if (!host->window_) return nullptr;
        // The window may not get the size it asked for, so the real size is read back before the
        // renderer hears of it.
        host->width_ = host->window_->Width();
        host->height_ = host->window_->Height();
    }
    host->world_ = std::make_unique<World>(*host->realClock_);
    if (options.manualClock) {
        host->world_->Service<AudioService>().UseManualClock(*host->realClock_);
    } else {
        host->world_->Service<AudioService>().UseDevice(*host->realClock_);
    }
    // These callbacks keep a bare window pointer. That holds because the world, which owns them,
    // is destroyed before window_.
    if (Window* window = host->window_.get()) {
        auto& text = host->world_->Service<TextInput>();
        text.setTextInputActive = [window](bool on) { on ? window->StartTextInput() : window->StopTextInput(); };
        text.readClipboard = [window] { return window->Clipboard(); };
        text.writeClipboard = [window](const std::string& value) { window->SetClipboard(value); };
    }
    auto& render = host->world_->Service<RenderSystem>();
    render.SetScreenSize(host->width_, host->height_);
    // With the real clock the device is made later, in Run, because a GL context is current on one
    // thread at a time and the game thread needs it.
    if (host->window_ && options.manualClock) {
        // One thread does everything: the context stays current here.
        host->window_->MakeCurrent();
        try {
            host->device_ = std::make_unique<RenderDevice>();
        } catch (const std::exception& e) {
            error = std::string("OpenGL ES 3.0 does not work here (") + e.what() + ").";
            return nullptr;
        }
        render.SetDevice(host->device_.get());
    }
    return host;
}

// After Run both pointers are already null and the resets do nothing. In manual mode the world
// must go before the device whose objects its components may still hold.
Host::~Host() {
    if (window_ && options_.manualClock) window_->MakeCurrent();
    world_.reset();  // components may release GPU objects while the context is current
    device_.reset();
}

InputSystem& Host::Input() {
    return world_->Service<InputSystem>();
}

void Host::SetScreenSize(int width, int height) {
    width_ = width;
    height_ = height;
    world_->Service<RenderSystem>().SetScreenSize(width, height);
}

// Takes what the last pump queued. A quit event only sets the flag, so the remaining events and
// the current frame are still worked through.
void Host::HandlePlatformEvents() {
    if (!window_) return;
    for (PlatformEvent& event : window_->TakeEvents()) {
        if (auto* resize = std::get_if<ResizeEvent>(&event)) {
            SetScreenSize(resize->width, resize->height);
        } else if (auto* focus = std::get_if<FocusEvent>(&event)) {
            world_->Events().focus.Emit(focus->focused);
        } else if (auto* background = std::get_if<BackgroundEvent>(&event)) {
            world_->Events().pause.Emit(background->background);
        } else if (std::holds_alternative<LowMemoryEvent>(event)) {
            world_->Events().lowMemory.Emit();
        } else if (std::holds_alternative<QuitEvent>(event)) {
            quit_ = true;
        } else {
            // Typed text, an input method's composition and keys go to the focused input field.
            (void)world_->Service<TextInput>().Forward(event);
        }
    }
}

// Runs between drawing and Swap, since the back buffer's content is not defined after a swap. A
// screenshot asked for without a device stays pending.
void Host::AfterDraw() {
    if (screenshot_ && device_) {
        std::vector<uint8_t> pixels = device_->ReadPixels(0, 0, width_, height_);
        // Success stores an empty optional, which also clears the error of an earlier screenshot.
        screenshotError_ = WritePng(*screenshot_, width_, height_, pixels);
        if (screenshotError_) log::Error("screenshot {}: {}", screenshot_->string(), *screenshotError_);
        screenshot_.reset();
    }
    if (auto* capture = world_->TryService<FrameCapture>(); capture && capture->Pending()) {
        capture->Fulfil(device_.get(), width_, height_);
    }
    if (window_) window_->Swap();
}

void Host::Frame(double dt) {
    // The clock moves before the pump and the step, so both work with the new frame's time.
    if (manual_) manual_->Advance(dt);
    if (window_) window_->Pump(Input(), *realClock_);
    HandlePlatformEvents();
    if (beforeFrame) beforeFrame();
    world_->Step(dt);
    AfterDraw();
}

int Host::Run() {
    if (options_.manualClock) {
        log::Error("Run needs the real clock");
        return 1;
    }
    std::atomic<bool> gameDone{false};
    std::string failure;
    // The game thread owns the context and the world from here on; this thread only pumps.
    std::thread game([&] {
        if (window_) {
            window_->MakeCurrent();
            try {
                device_ = std::make_unique<RenderDevice>();
                world_->Service<RenderSystem>().SetDevice(device_.get());
            } catch (const std::exception& e) {
                failure = std::string("OpenGL ES 3.0 does not work here (") + e.what() + ").";
                // Skips the game loop but not the teardown below, so gameDone is still set and the
                // pump loop ends.
                quit_ = true;
            }
        }
        if (!quit_) GameLoop();
        // Listeners hear of the quit while the world still exists. World, then device, then
        // context is the order that lets GPU objects be released while the context is current.
        world_->Events().quitting.Emit();
        world_.reset();
        device_.reset();
        if (window_) window_->ReleaseCurrent();
        gameDone = true;
    });
    while (!gameDone) {
        if (window_ && !window_->Pump(Input(), *realClock_)) quit_ = true;
        std::this_thread::sleep_for(kPumpInterval);
    }
    game.join();
    // The text is read only after the join, which makes the game thread's write to it visible
    // here.
    if (!failure.empty()) {
        std::fprintf(stderr, "%s\n", failure.c_str());
        return 1;
    }
    return 0;
}

// Measures dt from the start of one frame to the start of the next, so the sleep for the frame cap
// counts too: starts at 10.000 and 10.016 give 0.016. The first dt is close to zero.
void Host::GameLoop() {
    double last = realClock_->Seconds();
    // No ordinary count equals -1, so the first pass applies the setting; later passes do so only
    // when it changes.
    int appliedVsync = -1;
    while (!quit_) {
        const double now = realClock_->Seconds();
        const double dt = now - last;
        last = now;
        HandlePlatformEvents();
        if (beforeFrame) beforeFrame();
        world_->Step(dt);
        AfterDraw();
        const DisplaySettings& display = world_->Service<DisplaySettings>();
        if (window_ && display.vsyncCount != appliedVsync) {
            appliedVsync = display.vsyncCount;
            window_->SetVsync(appliedVsync > 0);
        }
        // A cap from the options wins over the display setting. At 60 the budget is about 16.7 ms,
        // so a frame that took 5 ms sleeps about 11.7 ms; a cap of 0 never sleeps.
        const int cap = options_.frameCap > 0 ? options_.frameCap : display.targetFrameRate;
        if (cap > 0) {
            const double budget = 1.0 / cap;
            const double spent = realClock_->Seconds() - now;
            if (spent < budget) std::this_thread::sleep_for(std::chrono::duration<double>(budget - spent));
        }
    }
}

}  // namespace zv
