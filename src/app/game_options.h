// What a start of the game was asked for on its command line.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace zv {

struct GameOptions {
    std::optional<std::filesystem::path> dataFolder;  // --data: every file the game writes goes under it
    std::optional<std::filesystem::path> settingsFile;
    std::string scene;  // --scene: a developer scene to open in place of the boot scene
    int width = 1280;
    int height = 720;
};

// Parses the command line; returns the exit code to end with when it should not go on (help, bad options).
std::optional<int> ParseGameOptions(int argc, char** argv, GameOptions& options);

}  // namespace zv
