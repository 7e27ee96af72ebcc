// The monkey: minutes of game time of random taps, drags and multi-touch from the first screen.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

struct MonkeyOptions {
    uint64_t seed = 1;
    double minutes = 1.0;
    int width = 1280;
    int height = 720;
    std::string picture;  // when set, the last frame is written here as a PNG
};

// 0 when the game survived: no crash, no logged error, and every frame finished (a watchdog ends a frame
// that hangs, with exit code 3).
int RunMonkey(const MonkeyOptions& options);

}  // namespace zv
