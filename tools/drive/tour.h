// The tour: visits every screen on a headless host and writes a picture of each.
#pragma once

#include <filesystem>
#include <string>

namespace zv {

struct TourOptions {
    std::filesystem::path out;
    int width = 1920;
    int height = 1080;
    std::string language = "en";
};

// Returns the exit code: 0 when every screen was drawn with no logged exception or missing asset or text.
int RunTour(const TourOptions& options);

}  // namespace zv
