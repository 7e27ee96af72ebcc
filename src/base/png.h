// Writing RGBA pictures as PNG files, for screenshots and the content build.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zv {

// `pixels` are RGBA8 rows, top row first. Returns an error text on failure.
[[nodiscard]] std::optional<std::string> WritePng(const std::filesystem::path& path, int width, int height,
                                                  const std::vector<uint8_t>& pixels);

}  // namespace zv
