// `zorvane-drive play`: plays a chart in the real play scene against silence, with scripted touches entering
// through the input queue, and prints the play record as one JSON object.
#pragma once
#include <filesystem>

namespace zv {

struct PlayCommandOptions {
    std::filesystem::path chart;
    std::filesystem::path touches;
    bool draw = true;      // false: the scene runs without drawing, which is all a check of the score needs
    bool perfect = false;  // in place of a script: the touches of a perfect player
    double fps = 60.0;
};

int RunPlayCommand(const PlayCommandOptions& options);

}  // namespace zv
