/*
 * Takes the game from parsed options to a running host. RunGame goes through folders, lock,
 * settings, host, services and scenes in that order, then loads the first scene and hands control
 * to the host's loop. A step that fails prints its reason to stderr and ends the run with a
 * non-zero code before the later steps start.
 */
#include "app/game.h"

#include "app/app_services.h"
#include "app/game_options.h"
#include "app/scene_table.h"
#include "base/folder_lock.h"
#include "base/log.h"
#include "engine/host/host.h"
#include "engine/platform/folders.h"
#include "engine/platform/settings.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"

#include <cstdio>

namespace zv {

std::optional<std::string> InstallGame(Host& host, const Folders& folders, const Settings& settings) {
    std::shared_ptr<AppServices> services;
    // Services come first because DefineScenes calls ConnectSettings, which looks up AppServices
    // in the world; on an error no scene is defined.
    if (auto error = StartServices(host, folders, settings, services)) return error;
    DefineScenes(host, folders, settings);
    return std::nullopt;
}

const char* FirstSceneName() { return kFirstScene; }

int RunGame(const GameOptions& options) {
    const Folders folders = options.dataFolder ? Folders::Under(*options.dataFolder) : Folders::FromEnvironment();
    if (!folders.Create()) {
        std::fprintf(stderr, "The data folders cannot be created under %s.\n", folders.data.parent_path().c_str());
        return 1;
    }
    // One game to a data folder: a second one would fight the first over the same files.
    auto lock = FolderLock::Take(folders.data, "game.lock", "Zorvane game");
    // The variant holds either a reason or the lock. As a local declared before the host, the lock
    // is destroyed after it and so spans the whole run.
    if (auto* error = std::get_if<std::string>(&lock)) {
        std::fprintf(stderr, "%s.\n", error->c_str());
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
    if (auto failure = InstallGame(*host, folders, settings)) {
        std::fprintf(stderr, "%s\n", failure->c_str());
        return 1;
    }
    const std::string first = options.scene.empty() ? kFirstScene : options.scene;
    // This has to wait for InstallGame, which fills the table. An unknown name ends with 2, while
    // the failures above give 1.
    if (!host->GetWorld().Scenes().IsDefined(first)) {
        std::fprintf(stderr, "There is no scene called %s.\n", first.c_str());
        return 2;
    }
    host->GetWorld().Scenes().Load(first);
    return host->Run();
}

}  // namespace zv
