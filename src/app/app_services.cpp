#include "app/app_services.h"

#include "base/log.h"
#include "engine/host/host.h"
#include "engine/net/http_client.h"
#include "engine/platform/preferences.h"
#include "engine/scene/world.h"
#include "server/backend.h"

#include <unistd.h>

#include <array>

namespace zv {
namespace {

constexpr double kPreferenceSaveInterval = 5.0;  // seconds between writes of changed preferences

std::filesystem::path ProgramDirectory() {
    std::array<char, 4096> buffer{};
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (length <= 0) return std::filesystem::current_path();
    return std::filesystem::path(std::string(buffer.data(), size_t(length))).parent_path();
}

}  // namespace

AppServices::~AppServices() {
    if (preferences) (void)preferences->Save();
}

ProgramFolders ProgramFolders::Find(const Settings& settings) {
    const std::filesystem::path program = ProgramDirectory();
    ProgramFolders found;
    found.assets = settings.Has("assetsFolder") ? std::filesystem::path(settings.GetString("assetsFolder"))
                                                : program / ".." / ".." / "assets";
    found.content = settings.Has("contentFolder") ? std::filesystem::path(settings.GetString("contentFolder"))
                                                  : program / ".." / "content";
    return found;
}

std::optional<std::string> StartServices(Host& host, const Folders& folders, const Settings& settings,
                                         std::shared_ptr<AppServices>& out) {
    auto services = std::make_shared<AppServices>();
    services->folders = folders;
    services->settings = settings;
    services->device = DeviceInfo::Read(folders.data);
    services->device.screenWidth = host.ScreenWidth();
    services->device.screenHeight = host.ScreenHeight();
    services->preferences = std::make_shared<Preferences>(folders.config / "preferences.json");
    services->http = std::make_shared<net::HttpClient>(host.RealClock());

    services->serverUrl = settings.GetString("serverUrl");
    services->requestKey = settings.GetString("requestKey");
    if (services->serverUrl.empty()) {
        const ProgramFolders program = ProgramFolders::Find(settings);
        server::BackendOptions options;
        options.dataDir = folders.data / "backend";
        options.contentDir = program.assets / "server";
        options.packsDir = program.content;
        auto started = server::Backend::Start(options);
        if (auto* error = std::get_if<std::string>(&started)) return "The local backend did not start: " + *error;
        services->backend = std::move(std::get<std::unique_ptr<server::Backend>>(started));
        services->serverUrl = services->backend->Url();
        services->requestKey = services->backend->RequestKeyHex();
        log::Info("local backend at {}", services->serverUrl);
    }

    World& world = host.GetWorld();
    world.SetService(services);
    world.SetService(services->preferences);
    world.SetService(services->http);
    // Preferences go to disk when they changed, now and then, and whenever the app leaves the foreground.
    AppServices* raw = services.get();
    raw->lastPreferenceSave = world.RealSeconds();
    raw->hooks.push_back(world.AddSystem(FramePhase::Cleanup, 0, [raw, &world] {
        if (!raw->preferences->Dirty() || world.RealSeconds() - raw->lastPreferenceSave < kPreferenceSaveInterval) {
            return;
        }
        raw->lastPreferenceSave = world.RealSeconds();
        if (auto error = raw->preferences->Save()) log::Warning("preferences not saved: {}", *error);
    }));
    raw->hooks.push_back(world.Events().pause.Connect([raw](bool background) {
        if (background) (void)raw->preferences->Save();
    }));
    raw->hooks.push_back(world.AddSystem(FramePhase::Input, -40, [raw] { raw->http->Poll(); }));
    out = std::move(services);
    return std::nullopt;
}

}  // namespace zv
