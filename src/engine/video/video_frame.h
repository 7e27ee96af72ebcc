// One decoded picture of a video, ready to be uploaded as an RGBA texture.
#pragma once

#include <cstdint>
#include <vector>

namespace zv::video {

struct VideoFrame {
    int width = 0;
    int height = 0;
    double time = 0.0;          // seconds from the video's start
    std::vector<uint8_t> rgba;  // width × height × 4 bytes, rows top first, no padding
};

}  // namespace zv::video
