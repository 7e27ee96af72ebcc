// Connects the settings screens to the rest of the game: the backend client for gift codes and the save's upload,
// the play's hand-over slots, the calibration screen's entry, and the report service (the backend).
#include "app/settings_wiring.h"

#include <memory>

#include "app/app_services.h"
#include "base/log.h"
#include "engine/host/host.h"
#include "engine/platform/open_address.h"
#include "engine/scene/world.h"
#include "front/boot/front_services.h"
#include "online/client/online_client.h"
#include "online/request/network_utils.h"
#include "play/calibration/offset_helper.h"
#include "play/messenger.h"
#include "ui/settings/settings_builder.h"
#include "ui/settings/settings_ports.h"

namespace zv {

namespace {

Routine Nothing() { co_return; }

// The game's online client: the front's, or one a developer scene set up on its own.
OnlineClient* ClientOf(World& world) {
    if (auto* front = world.TryService<FrontServices>(); front && front->online) return front->online;
    return world.TryService<OnlineClient>();
}

// The ports are process-wide and reach into one world: when that world goes, they go with it, unless a later
// world has connected its own meanwhile.
struct SettingsPortsOwner {
    inline static int latest = 0;
    int generation = ++latest;
    ~SettingsPortsOwner() {
        if (generation == latest) ui::TheSettingsPorts() = {};
    }
};

}  // namespace

void ConnectSettings(Host& host) {
    World& world = host.GetWorld();
    world.SetService(std::make_shared<SettingsPortsOwner>());
    ui::SettingsPorts& ports = ui::TheSettingsPorts();
    // The client is looked up at each call: the title screen makes it after the scenes are defined.
    auto api = [&world]() -> BackendAPI* {
        if (OnlineClient* client = ClientOf(world)) return client->api.get();
        log::Warning("settings: the game is not connected to its backend");
        return nullptr;
    };
    ports.startSaveSync = [api] {
        if (BackendAPI* backend = api()) backend->StartKVSync(nullptr, false, 0, 0);
    };
    ports.startQuietSaveSync = [api] {
        if (BackendAPI* backend = api()) backend->StartKVSync(nullptr, true, 0, 0);
    };
    ports.giftCode = [api](std::string code, std::function<void(int)> done) -> Routine {
        if (BackendAPI* backend = api()) return backend->GiftCode(std::move(code), std::move(done));
        return Nothing();
    };
    ports.publisherGiftCode = [api](std::string code, std::function<void(ui::PublisherGiftReply)> done) -> Routine {
        BackendAPI* backend = api();
        if (!backend) return Nothing();
        return backend->GetQolmGiftCode(std::move(code), [done](std::optional<wire::IQolmGiftResp> reply) {
            if (reply && done) done({reply->status, reply->msg});
        });
    };
    ports.refreshUserInfo = [api]() -> Routine {
        if (BackendAPI* backend = api()) return backend->RefreshUserInfoRoutine();
        return Nothing();
    };
    ports.sessionToken = [&world]() -> std::string {
        OnlineClient* client = ClientOf(world);
        return client && client->net ? client->net->session.Session : std::string();
    };
    ports.platformPlayerId = []() -> std::optional<std::string> { return std::nullopt; };
    ports.publisherSignOut = [] { log::Info("publisher sign-out"); };
    Host* running = &host;
    ports.quit = [running] { running->Quit(); };
    ports.calibrationFromSettings = [] { OffsetHelperController::enterFromWhere = EnterFrom::Settings; };
    ports.handOverChart = [](std::shared_ptr<Chart> chart) { Messenger::ChartHandle = std::move(chart); };
    ports.handOverMusic = [](audio::ClipPtr clip) { Messenger::AudioHandle = std::move(clip); };

    ui::ReportSetup& report = ui::TheReportSetup();
    if (auto* services = world.TryService<AppServices>()) {
        report.baseUrl = services->settings.Has("reportUrl") ? services->settings.GetString("reportUrl")
                                                             : services->serverUrl;
        report.accountSiteUrl = services->settings.Has("accountSiteUrl") ? services->settings.GetString("accountSiteUrl")
                                                                         : services->serverUrl;
        report.agreementSiteUrl = services->settings.Has("agreementSiteUrl")
                                      ? services->settings.GetString("agreementSiteUrl")
                                      : services->serverUrl;
        report.cacheFolder = services->folders.cache;
        report.dataFolder = services->folders.data;
        report.uid = services->device.uniqueIdentifier;
        report.model = services->device.model;
        report.sys = services->device.operatingSystem;
        report.http = services->http.get();
        const std::string key = services->requestKey;
        report.secrets = [key] { return std::vector<std::string>{key}; };
    }
    report.openAddress = [](const std::string& address) { return OpenWebAddress(address); };
}

}  // namespace zv
