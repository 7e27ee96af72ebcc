// Short abstract videos drawn from a recipe and encoded as VP8 in WebM, the same bytes for the same recipe.
//
//   size 960 540          # pixels, even, at most 1920 x 1080
//   fps 30                # 12 to 60
//   seconds 8             # 0.5 to 120
//   style rings           # rings, tunnel, drift or bars
//   seed 7                # varies the drawing within its style
//   colors #070A16 #5F1AF5 #15A1C4 #FF9731   # background first, then 1 to 4 lights
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zv::packs {

struct VideoRecipe {
    int width = 960;
    int height = 540;
    int fps = 30;
    double seconds = 8.0;
    std::string style = "rings";
    std::uint32_t seed = 1;
    std::vector<std::array<double, 3>> colors;  // 0 to 1; the first is the background

    [[nodiscard]] int Frames() const;
};

// Throws std::runtime_error naming `where` (unless it is empty) and the line for a recipe that is not one.
[[nodiscard]] VideoRecipe ParseVideoRecipe(std::string_view text, const std::string& where);

// The video as WebM bytes.
[[nodiscard]] std::string RenderVideo(const VideoRecipe& recipe, const std::string& where);

struct VideoProbe {
    int width = 0;
    int height = 0;
    int frames = 0;
    std::string codec;
};

// Names the encoder and its version; part of every video's fingerprint, so a new encoder encodes everything again.
[[nodiscard]] std::string VideoEncoderVersion();

// Decodes every frame of a video; throws std::runtime_error when it cannot be read.
[[nodiscard]] VideoProbe ProbeVideo(std::string_view bytes);

}  // namespace zv::packs
