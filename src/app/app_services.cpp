/*
 * Builds the services of one run in the order they depend on each other and hooks them into the
 * world's frame. Settings and device facts come first, then the HTTP client, the server address
 * (with a backend started in this process if none is set), the logs, the installed content and the
 * texts that are read from it. Battle and front screens come last, as they use what was made
 * before. The frame hooks belong to AppServices and point back at it without owning it.
 */
#include "app/app_services.h"

#include "modes/battle/battle_services.h"

#include "base/clock.h"
#include "base/durable_file.h"
#include "base/log.h"
#include "core/logs/log_services.h"
#include "engine/assets/assets.h"
#include "i18n/file_helper.h"
#include "i18n/localisation.h"
#include "i18n/translator.h"
#include "engine/host/host.h"
#include "engine/net/http_client.h"
#include "engine/platform/preferences.h"
#include "engine/scene/world.h"
#include "server/backend.h"

#include <nlohmann/json.hpp>
#include <unistd.h>

#include <array>

namespace zv {
namespace {

constexpr double kPreferenceSaveInterval = 5.0;  // seconds between writes of changed preferences

// Texts that ship with the program, read by their asset keys from the content it was installed with.
class PackedTexts final : public i18n::TextResources {
public:
    explicit PackedTexts(Assets& assets) : assets_(&assets) {}
    [[nodiscard]] std::optional<std::string> Find(std::string_view name) const override {
        // Asset keys have no file extension, so the last one is cut off before the lookup.
        std::string key(name);
        if (const auto dot = key.rfind('.'); dot != std::string::npos) key.erase(dot);  // "translation.csv"
        if (!assets_->Has(key)) return std::nullopt;
        return assets_->ReadNow(key);
    }

private:
    Assets* assets_;
};

// The content the program was installed with: its catalog, read through content.json.
void LoadInstalledContent(Assets& assets, const std::filesystem::path& folder) {
    const auto index = ReadWholeFile(folder / "content.json");
    if (!index) {
        log::Warning("no installed content in {}", folder.string());
        return;
    }
    // Parsing without exceptions turns broken JSON into a value that is no object, so it ends in
    // the same error as a missing catalog name.
    const nlohmann::json doc = nlohmann::json::parse(*index, nullptr, false);
    const std::string name = doc.is_object() ? doc.value("catalog", std::string()) : std::string();
    // The name must be that of a file directly in the content folder; a '/' or ".." could lead out
    // of it.
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) {
        log::Error("the installed content index is damaged");
        return;
    }
    const auto text = ReadWholeFile(folder / name);
    Catalog catalog;
    if (!text) {
        log::Error("the installed catalog {} cannot be read", name);
        return;
    }
    // Parse returns a text only when something is wrong. The assets get the catalog after it has
    // parsed completely; on each failure above they keep what they had.
    if (auto problem = Catalog::Parse(*text, catalog)) {
        log::Error("the installed catalog: {}", *problem);
        return;
    }
    assets.SetCatalog(std::move(catalog), folder);
}

std::filesystem::path ProgramDirectory() {
    std::array<char, 4096> buffer{};
    // readlink writes no terminating zero, so the path is built from the returned length. If the
    // link cannot be read, the current folder stands in for the program's.
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (length <= 0) return std::filesystem::current_path();
    return std::filesystem::path(std::string(buffer.data(), size_t(length))).parent_path();
}

}  // namespace

// The body runs before any member is destroyed, so the logs can still use the HTTP client while
// they drain. Both pointers are tested because StartServices may give up early: when the backend
// does not start, there are preferences but no logs yet.
AppServices::~AppServices() {
    if (preferences) (void)preferences->Save();
    if (logs) logs->Drain();
}

// A folder named in the settings wins over the built-in place. For a program in /x/build/bin the
// defaults lead to /x/assets and /x/build/content.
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
    // Filled in here from the host, before the logs are given the device facts.
    services->device.screenWidth = host.ScreenWidth();
    services->device.screenHeight = host.ScreenHeight();
    services->preferences = std::make_shared<Preferences>(folders.config / "preferences.json");
    // A backend with a certificate of its own is trusted by that certificate alone, in place of the system's.
    net::HttpClientOptions httpOptions;
    if (settings.Has("serverCertificate")) httpOptions.caFile = std::filesystem::path(settings.GetString("serverCertificate"));
    services->http = std::make_shared<net::HttpClient>(host.RealClock(), httpOptions);

    services->serverUrl = settings.GetString("serverUrl");
    services->requestKey = settings.GetString("requestKey");
    // The local backend's own address and request key replace those from the settings, and
    // everything below must read them from `services`. If it fails to start, the function returns
    // before anything is registered in the world.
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

    static SystemCalendar calendar;  // the logs' dates; the process's one wall clock
    // A copy, so that the logs can be told the local backend's address while the caller's settings
    // stay as they were.
    Settings logSettings = settings;
    if (!logSettings.Has("serverUrl")) logSettings.Set("serverUrl", services->serverUrl);
    services->logs = std::make_shared<logs::LogServices>(
        folders.cache, calendar, *services->http, logSettings,
        services->device);

    World& world = host.GetWorld();
    Assets& assets = world.Service<Assets>();
    // Must come before the texts: PackedTexts looks its keys up in these assets as soon as
    // Localisation asks for them.
    LoadInstalledContent(assets, ProgramFolders::Find(settings).content);
    services->builtInTexts = std::make_shared<PackedTexts>(assets);
    try {
        services->localisation = std::make_shared<i18n::Localisation>(
            *services->builtInTexts, *services->preferences, settings, services->http.get(), i18n::DeviceLocaleName());
        services->localisation->Start();
    } catch (const std::exception& error) {
        // Without its texts the game still runs; every text then shows empty, and the log says why.
        log::Error("the texts did not load: {}", error.what());
        // Drops a half-started object. The pointer registered below is then null, so code that
        // uses `localisation` has to allow for that.
        services->localisation.reset();
    }

    world.SetService(services);
    world.SetService(services->logs);
    world.SetService(services->localisation);
    world.SetService(services->preferences);
    world.SetService(services->http);
    // Preferences go to disk when they changed, now and then, and whenever the app leaves the foreground.
    AppServices* raw = services.get();
    raw->lastPreferenceSave = world.RealSeconds();
    raw->hooks.push_back(world.AddSystem(FramePhase::Cleanup, 0, [raw, &world] {
        // Gathers changes into one write: after a save at second 10, changes at 12 and 13 are both
        // written at about 15.
        if (!raw->preferences->Dirty() || world.RealSeconds() - raw->lastPreferenceSave < kPreferenceSaveInterval) {
            return;
        }
        // Set before the save, so that a failing disk is tried again after the interval and not on
        // every frame.
        raw->lastPreferenceSave = world.RealSeconds();
        if (auto error = raw->preferences->Save()) log::Warning("preferences not saved: {}", *error);
    }));
    // Saves at once, without waiting for the interval, as the frame hook above may not run again
    // once the app is in the background.
    raw->hooks.push_back(world.Events().pause.Connect([raw](bool background) {
        if (background) (void)raw->preferences->Save();
    }));
    raw->hooks.push_back(world.AddSystem(FramePhase::Input, -40, [raw] { raw->http->Poll(); }));
    raw->hooks.push_back(world.AddSystem(FramePhase::Cleanup, 10, [raw, &world] {
        // Unscaled time, so slowing or stopping the game's time does not hold up the logs.
        raw->logs->Frame(float(world.Time().unscaledDeltaTime));
    }));
    // The online battle, on the battle server the settings name, else on this process's own backend.
    std::string battleKey = settings.GetString("battleKey");
    // A key in the settings wins. Otherwise it is read from client.json in the data folder of the
    // backend started above; a missing or broken file leaves the key empty.
    if (battleKey.empty() && services->backend) {
        const auto client = ReadWholeFile(folders.data / "backend" / "client.json");
        const nlohmann::json doc = nlohmann::json::parse(client.value_or("{}"), nullptr, false);
        if (doc.is_object()) battleKey = doc.value("battleKey", std::string());
    }
    // Without a battle server of its own, the battle uses serverUrl, which by now may be the local
    // backend's address.
    const std::string battleUrl = settings.Has("battleServerUrl") ? settings.GetString("battleServerUrl") : services->serverUrl;
    battle::InstallForGame(world, battleUrl, battleKey, httpOptions.caFile);
    // Comes last because it is handed the finished services. `out` is set only after it succeeds,
    // so a caller that gets an error text gets no services.
    if (auto error = WireFront(host, *raw, raw->front)) return error;
    out = std::move(services);
    return std::nullopt;
}

}  // namespace zv
