// A touch script: moments on the judge clock with a finger, a phase and a place in the 12 by 9 judge frame.
#pragma once

#include <string>
#include <vector>

#include "engine/input/touch_event.h"

namespace zv {

class Chart;

struct ScriptLine {
    double time;
    int id;
    TouchPhase phase;
    float x, y;
};

// Reads lines of "seconds,id,down|move|up,x,y" ('#' starts a comment); sorted by time, stable.
bool ParseTouches(const std::string& text, std::vector<ScriptLine>& lines, std::string& error);

// The touches of a perfect player: every judged tap pressed on its time at its centre, every link touched as it
// comes by, and every snake followed from its head to its tail by a finger of its own. Sorted by time.
[[nodiscard]] std::vector<ScriptLine> PerfectTouches(const Chart& chart);

}  // namespace zv
