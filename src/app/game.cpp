#include "app/game.h"

#include "app/game_options.h"
#include "app/scene_table.h"
#include "base/log.h"
#include "engine/host/host.h"
#include "engine/platform/folders.h"
#include "engine/platform/settings.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"

#include <cstdio>

namespace zv {

void InstallGame(Host& host, const Folders& folders, const Settings& settings) {
    DefineScenes(host, folders, settings);
}

const char* FirstSceneName() { return kFirstScene; }

int RunGame(const GameOptions& options) {
    const Folders folders = options.dataFolder ? Folders::Under(*options.dataFolder) : Folders::FromEnvironment();
    if (!folders.Create()) {
        std::fprintf(stderr, "The data folders cannot be created under %s.\n", folders.data.parent_path().c_str());
        return 1;
    }
    Settings settings;
    if (options.settingsFile) {
        if (auto error = Settings::Load(*options.settingsFile, settings)) {
            std::fprintf(stderr, "%s.\n", error->c_str());
            return 1;
        }
    }
    HostOptions hostOptions;
    hostOptions.width = options.width;
    hostOptions.height = options.height;
    std::string error;
    auto host = Host::Create(hostOptions, error);
    if (!host) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    InstallGame(*host, folders, settings);
    const std::string first = options.scene.empty() ? kFirstScene : options.scene;
    if (!host->GetWorld().Scenes().IsDefined(first)) {
        std::fprintf(stderr, "There is no scene called %s.\n", first.c_str());
        return 2;
    }
    host->GetWorld().Scenes().Load(first);
    return host->Run();
}

}  // namespace zv
