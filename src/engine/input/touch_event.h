// One stamped pointer event. Positions are screen pixels from the bottom-left corner, y up.
#pragma once

#include <cstdint>

namespace zv {

enum class TouchPhase : uint8_t { Began, Moved, Ended, Canceled };

struct TouchEvent {
    TouchPhase phase = TouchPhase::Began;
    int32_t id = 0;  // fresh for every finger that goes down; never reused while the process runs
    float x = 0.0f;
    float y = 0.0f;
    double time = 0.0;   // seconds on the input clock, stamped when the platform saw the event
    uint8_t button = 0;  // 0 a touch or the primary mouse button, 1 the secondary, 2 the middle one
    // A pointer moving with nothing pressed (the mouse between clicks): phase Moved, under an id of its own.
    bool hover = false;
};

}  // namespace zv
