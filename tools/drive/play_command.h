// `zorvane-drive play`: plays a chart in the real play scene against silence, with scripted touches entering
// through the input queue, and prints the play record as one JSON object.
#pragma once
#include <filesystem>

namespace zv {

struct PlayCommandOptions {
    std::filesystem::path chart;
    std::filesystem::path touches;
    double fps = 60.0;
};

int RunPlayCommand(const PlayCommandOptions& options);

}  // namespace zv
