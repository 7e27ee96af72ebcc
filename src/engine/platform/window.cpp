/*
 * Opens an SDL window with an OpenGL ES 3.0 context and turns SDL's events into game input and
 * platform events. Pump sends pointer and touch activity straight to the InputSystem, in drawable
 * pixels with y pointing up. Everything else is queued by Post until TakeEvents collects it, and a
 * lock guards that queue. The context is released at the end of Open, so the thread that draws
 * must call MakeCurrent first.
 */
#include "engine/platform/window.h"

#include <SDL2/SDL.h>

#include "base/clock.h"
#include "engine/input/input_system.h"

namespace zv {
namespace {

constexpr int64_t kMouseDevice = -1;  // the mouse is a device whose fingers are its buttons

// The pointer button of an SDL mouse button: 0 primary, 1 secondary, 2 middle; -1 for any other.
int MouseButton(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    // The driver is chosen when the video subsystem starts, so this hint has to come before it.
    if (options.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // The mouse is one finger and touches are fingers: no copies of one as the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // The video subsystem stays up for the rest of the process once started: quitting it unloads the GL driver,
    // which a later window would load again, and the driver's own memory would look lost to leak checkers.
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("No display could be opened (") + SDL_GetError() + ").";
        return nullptr;
    }
    // These attributes are read when the window and context are created; set later, they would not
    // affect this window.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          options.width, options.height, flags);
    if (!window) {
        error = std::string("No window could be opened (") + SDL_GetError() + ").";
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        error = std::string("OpenGL ES 3.0 is not available (") + SDL_GetError() + ").";
        // The window has no owner yet, so it must be destroyed by hand.
        SDL_DestroyWindow(window);
        return nullptr;
    }
    std::unique_ptr<Window> result(new Window);
    result->window_ = window;
    result->context_ = context;
    int w = 0, h = 0;
    // The drawable is measured in pixels and can be larger than the size asked for on a
    // high-density screen.
    SDL_GL_GetDrawableSize(window, &w, &h);
    result->width_ = w;
    result->height_ = h;
    // The swap interval belongs to the current context, so it is set before the context is
    // released below.
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    // SDL can begin with text input on; it should run only between StartTextInput and
    // StopTextInput.
    SDL_StopTextInput();
    // A context can be current on one thread at a time; letting go here leaves it free for
    // whichever thread calls MakeCurrent.
    SDL_GL_MakeCurrent(window, nullptr);
    return result;
}

Window::~Window() {
    // The context goes before the window it was made for.
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
}

void Window::MakeCurrent() {
    SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), context_);
}
void Window::ReleaseCurrent() {
    SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), nullptr);
}
void Window::Swap() {
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
}
void Window::SetVsync(bool on) {
    // Acts on the calling thread's current context, so MakeCurrent must come first.
    SDL_GL_SetSwapInterval(on ? 1 : 0);
}

void Window::Post(PlatformEvent event) {
    std::lock_guard guard(lock_);
    events_.push_back(std::move(event));
}

std::vector<PlatformEvent> Window::TakeEvents() {
    std::lock_guard guard(lock_);
    // Hands over the whole queue in order and leaves an empty one, so each event is taken once.
    return std::exchange(events_, {});
}

bool Window::Pump(InputSystem& input, const Clock& clock) {
    auto* window = static_cast<SDL_Window*>(window_);
    bool open = true;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        const double now = clock.Seconds();
        int winW = 1, winH = 1;
        SDL_GetWindowSize(window, &winW, &winH);
        // Mouse positions come in window units. A window 800 wide with a 1600-pixel drawable gives
        // sx = 2; the max keeps a zero size from dividing by zero.
        const float sx = float(width_.load()) / float(std::max(winW, 1));
        const float sy = float(height_.load()) / float(std::max(winH, 1));
        // Used to flip y, since SDL counts down from the top: with h = 1200 and sy = 2, a mouse y
        // of 100 becomes 1200 - 200 = 1000.
        const float h = float(height_.load());
        switch (event.type) {
            case SDL_QUIT:
                Post(QuitEvent{});
                // The loop still drains the remaining events; only the return value tells the
                // caller to stop.
                open = false;
                break;
            case SDL_APP_LOWMEMORY: Post(LowMemoryEvent{}); break;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED: {
                        int w = 0, hh = 0;
                        SDL_GL_GetDrawableSize(window, &w, &hh);
                        // Stored before the event is posted, so whoever handles the resize already
                        // sees the new size. The scales above are worked out again for the next
                        // event.
                        width_ = w;
                        height_ = hh;
                        Post(ResizeEvent{w, hh});
                        break;
                    }
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        // Releases that happen while another window has focus may never arrive, so
                        // held fingers are cancelled now.
                        input.CancelAll(now);
                        // With the mask cleared, later motion hovers instead of dragging a button
                        // that was let go elsewhere.
                        mouseButtons_ = 0;
                        Post(FocusEvent{false});
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED: Post(FocusEvent{true}); break;
                    case SDL_WINDOWEVENT_LEAVE:
                        // During a drag the pointer may leave and return, so the hover is cleared
                        // only when no button is held.
                        if (mouseButtons_ == 0) input.PointerHover(-1.0f, -1.0f, now);  // hovers nothing
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        input.CancelAll(now);
                        Post(BackgroundEvent{true});
                        break;
                    case SDL_WINDOWEVENT_RESTORED: Post(BackgroundEvent{false}); break;
                    default: break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN: {
                const int button = MouseButton(event.button.button);
                // Mouse events that SDL makes from touches are dropped, as the finger events
                // already report them.
                if (event.button.which == SDL_TOUCH_MOUSEID || button < 0) break;
                // One bit per button: primary 1, secondary 2, middle 4.
                mouseButtons_ |= uint8_t(1u << button);
                input.FingerDown(kMouseDevice, button, float(event.button.x) * sx, h - float(event.button.y) * sy, now,
                                 uint8_t(button));
                break;
            }
            case SDL_MOUSEMOTION: {
                if (event.motion.which == SDL_TOUCH_MOUSEID) break;
                const float x = float(event.motion.x) * sx, y = h - float(event.motion.y) * sy;
                if (mouseButtons_ == 0) input.PointerHover(x, y, now);
                // Each held button is a finger of its own, so one motion moves them all: a mask of
                // 5 moves fingers 0 and 2.
                for (int button = 0; button < 3; ++button) {
                    if (mouseButtons_ & (1u << button)) input.FingerMove(kMouseDevice, button, x, y, now);
                }
                break;
            }
            case SDL_MOUSEBUTTONUP: {
                const int button = MouseButton(event.button.button);
                if (event.button.which == SDL_TOUCH_MOUSEID || button < 0) break;
                mouseButtons_ &= uint8_t(~(1u << button));
                input.FingerUp(kMouseDevice, button, float(event.button.x) * sx, h - float(event.button.y) * sy, now);
                break;
            }
            case SDL_FINGERDOWN:
                // Touch positions are fractions of the window from 0 to 1, so they scale by the
                // drawable size directly: 0.5 across 1600 pixels is 800.
                input.FingerDown(event.tfinger.touchId, event.tfinger.fingerId, event.tfinger.x * float(width_),
                                 (1.0f - event.tfinger.y) * h, now);
                break;
            case SDL_FINGERMOTION:
                input.FingerMove(event.tfinger.touchId, event.tfinger.fingerId, event.tfinger.x * float(width_),
                                 (1.0f - event.tfinger.y) * h, now);
                break;
            case SDL_FINGERUP:
                input.FingerUp(event.tfinger.touchId, event.tfinger.fingerId, event.tfinger.x * float(width_),
                               (1.0f - event.tfinger.y) * h, now);
                break;
            case SDL_KEYDOWN:
                // Holding the key down leaves the app only once, though each repeat still posts a
                // KeyEvent below.
                if (event.key.keysym.sym == SDLK_ESCAPE && !event.key.repeat) {
                    // Escape stands for leaving the app; coming back is the next focus or key press.
                    input.CancelAll(now);
                    // Both events are queued together, so the reader sees leaving and coming back
                    // in that order.
                    Post(BackgroundEvent{true});
                    Post(BackgroundEvent{false});
                }
                Post(KeyEvent{event.key.keysym.sym, true});
                break;
            case SDL_KEYUP: Post(KeyEvent{event.key.keysym.sym, false}); break;
            // The text is copied into the event's own string, as SDL's buffer is overwritten by
            // the next poll.
            case SDL_TEXTINPUT: Post(TextEvent{event.text.text}); break;
            case SDL_TEXTEDITING: Post(EditingEvent{event.edit.text, event.edit.start}); break;
            default: break;
        }
    }
    return open;
}

void Window::StartTextInput() {
    SDL_StartTextInput();
}
void Window::StopTextInput() {
    SDL_StopTextInput();
}
void Window::SetClipboard(const std::string& text) {
    SDL_SetClipboardText(text.c_str());
}
std::string Window::Clipboard() const {
    char* text = SDL_GetClipboardText();
    // Copied before the free, since SDL owns the allocation; a null result becomes an empty
    // string.
    std::string result = text ? text : "";
    SDL_free(text);
    return result;
}

}  // namespace zv
