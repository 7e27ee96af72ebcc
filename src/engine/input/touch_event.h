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
    double time = 0.0;  // seconds on the input clock, stamped when the platform saw the event
};

}  // namespace zv
