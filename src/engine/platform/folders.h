// Where the game keeps its files: data, configuration and cache, by the XDG rules unless one folder is given.
#pragma once

#include <filesystem>

namespace zv {

struct Folders {
    std::filesystem::path data;    // the save's old database, logs, downloaded packs
    std::filesystem::path config;  // preferences
    std::filesystem::path cache;   // temporary files

    // XDG_DATA_HOME, XDG_CONFIG_HOME and XDG_CACHE_HOME (or their defaults under HOME), each + "/zorvane".
    static Folders FromEnvironment();
    // Everything under one folder (the `--data DIR` option, tests, the drive tool).
    static Folders Under(const std::filesystem::path& root);
    // Creates the three folders; false when one cannot be made.
    bool Create() const;
};

}  // namespace zv
