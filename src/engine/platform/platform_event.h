// What the window tells the game besides touches: size, focus, leaving and quitting, typed text.
#pragma once

#include <string>
#include <variant>

namespace zv {

struct ResizeEvent {
    int width;
    int height;
};
struct FocusEvent {
    bool focused;
};
// Minimising, or Escape, stands for the app going to the background and coming back.
struct BackgroundEvent {
    bool background;
};
struct QuitEvent {};
// The system is short of memory.
struct LowMemoryEvent {};
struct TextEvent {
    std::string utf8;
};
struct EditingEvent {
    std::string utf8;
    int cursor;
};
struct KeyEvent {
    int key;  // SDL key code
    bool down;
};

using PlatformEvent = std::variant<ResizeEvent, FocusEvent, BackgroundEvent, QuitEvent, LowMemoryEvent, TextEvent,
                                   EditingEvent, KeyEvent>;

}  // namespace zv
