/*
 * Works out the three folders from the environment or from one given root, without touching the
 * disk until Create is called.
 */
#include "engine/platform/folders.h"

#include <cstdlib>
#include <system_error>

namespace zv {
namespace {

std::filesystem::path XdgOr(const char* variable, const char* fallbackUnderHome) {
    // An unset, empty or relative value counts as absent. "/srv/d" gives "/srv/d/zorvane"; with
    // none and HOME at "/home/u", data goes to "/home/u/.local/share/zorvane".
    if (const char* value = std::getenv(variable); value && *value && std::filesystem::path(value).is_absolute()) {
        return std::filesystem::path(value) / "zorvane";
    }
    const char* home = std::getenv("HOME");
    std::filesystem::path base = home && *home ? std::filesystem::path(home) : std::filesystem::temp_directory_path();
    return base / fallbackUnderHome / "zorvane";
}

}  // namespace

Folders Folders::FromEnvironment() {
    return {XdgOr("XDG_DATA_HOME", ".local/share"), XdgOr("XDG_CONFIG_HOME", ".config"),
            XdgOr("XDG_CACHE_HOME", ".cache")};
}

Folders Folders::Under(const std::filesystem::path& root) {
    return {root / "data", root / "config", root / "cache"};
}

bool Folders::Create() const {
    std::error_code ec;
    for (const auto* folder : {&data, &config, &cache}) {
        std::filesystem::create_directories(*folder, ec);
        // Stops at the first failure, leaving folders already made in place.
        if (ec) return false;
    }
    return true;
}

}  // namespace zv
