/*
 * Turns the command line into GameOptions through CLI11, leaving the defaults in place for options
 * that were not given. An empty result means go on; a number is the exit code to end with.
 */
#include "app/game_options.h"

#include <CLI/CLI.hpp>

namespace zv {

std::optional<int> ParseGameOptions(int argc, char** argv, GameOptions& options) {
    CLI::App cli{"Zorvane: a rhythm game"};
    std::string data, settings, size;
    cli.add_option("--data", data, "Folder for every file the game writes");
    cli.add_option("--settings", settings, "Settings file (server address, keys, start language)");
    cli.add_option("--scene", options.scene, "Open a developer scene by name");
    cli.add_option("--size", size, "Window size as WIDTHxHEIGHT");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // Help also arrives as a ParseError: exit prints the text and returns 0 for it, non-zero
        // for a bad option.
        return cli.exit(error);
    }
    if (!data.empty()) options.dataFolder = data;
    if (!settings.empty()) options.settingsFile = settings;
    if (!size.empty()) {
        int w = 0, h = 0;
        // Both numbers must be read and in range: 1280x720 passes, 300x720 is refused because the
        // width is under 320.
        if (std::sscanf(size.c_str(), "%dx%d", &w, &h) != 2 || w < 320 || h < 240 || w > 16384 || h > 16384) {
            std::fprintf(stderr, "--size wants WIDTHxHEIGHT, such as 1280x720\n");
            return 2;
        }
        options.width = w;
        options.height = h;
    }
    return std::nullopt;
}

}  // namespace zv
