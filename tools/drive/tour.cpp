#include "tour.h"

#include "app/game.h"
#include "base/log.h"
#include "engine/host/host.h"
#include "engine/platform/folders.h"
#include "engine/platform/settings.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"

#include <cstdio>
#include <mutex>
#include <vector>

namespace zv {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kSettleFrames = 30;  // long enough for panels to finish entering

}  // namespace

int RunTour(const TourOptions& options) {
    std::mutex lock;
    std::vector<std::string> errors;
    auto sink = log::AddSink([&](const log::Record& record) {
        if (record.level != log::Level::Error) return;
        std::lock_guard guard(lock);
        errors.push_back(std::string(record.place) + ": " + std::string(record.text));
    });
    HostOptions hostOptions;
    hostOptions.offscreen = true;
    hostOptions.manualClock = true;
    hostOptions.width = options.width;
    hostOptions.height = options.height;
    std::string error;
    auto host = Host::Create(hostOptions, error);
    if (!host) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const auto root = std::filesystem::temp_directory_path() / ("zorvane-tour-" + std::to_string(::getpid()));
    const Folders folders = Folders::Under(root);
    folders.Create();
    Settings settings;
    settings.Set("startLanguage", options.language);
    if (auto failure = InstallGame(*host, folders, settings)) {
        std::fprintf(stderr, "%s\n", failure->c_str());
        return 1;
    }
    std::filesystem::create_directories(options.out);
    int pictures = 0;
    for (const std::string& name : host->GetWorld().Scenes().DefinedNames()) {
        host->GetWorld().Scenes().Load(name);
        for (int i = 0; i < kSettleFrames; ++i) host->Frame(kFrame);
        host->RequestScreenshot(options.out / (name + ".png"));
        host->Frame(kFrame);
        if (host->LastScreenshotError()) return 1;
        ++pictures;
    }
    host.reset();
    std::filesystem::remove_all(root);
    for (const std::string& line : errors) std::fprintf(stderr, "tour: %s\n", line.c_str());
    std::printf("%d pictures, %zu errors\n", pictures, errors.size());
    return errors.empty() ? 0 : 1;
}

}  // namespace zv
