/*
 * Keeps one holder of save, online and cloud objects for the developer scenes, each built on
 * demand and then reused. Ensure or Make puts the holder in the world and records it in a
 * file-wide pointer that Instance reads. Db and Client look for what the run has registered before
 * they fall back to an object owned here. SignIn depends on Client, while StartCloud joins the
 * player, Client, Db and the save state, so a failure in Client also stops the cloud save.
 */
#include "app/developer/developer_services.h"

#include "app/app_services.h"
#include "base/clock.h"
#include "base/log.h"
#include "core/save/db_lifetime.h"
#include "core/save/save_state.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "online/client/online_client.h"
#include "online/signin/cloud_saving.h"
#include "online/signin/middleware_china_android.h"
#include "online/signin/platform_user.h"
#include "ui/common/ui_text.h"
#include "ui/dialogs/dialogs.h"

#include <functional>
#include <variant>

namespace zv {
namespace {

DeveloperServices* gInstance = nullptr;
// Guards gInstance: Instance hands the pointer out only while this watch reports the component
// alive.
LifeWatch gInstanceLife;

}  // namespace

Routine DeveloperDialogUi::Notice(std::string title, std::string body) {
    return ui::Dialogs::Confirm(std::move(title), std::move(body), {}, {});
}

Routine DeveloperDialogUi::AskYesNo(std::string title, std::string body, std::string yesText, std::string noText,
                                    bool* answer) {
    // Both callbacks write through the caller's pointer, so *answer has to stay valid until the
    // dialog is settled; it is not set beforehand.
    return ui::Dialogs::YesOrNo(std::move(title), std::move(body), [answer] { *answer = true; },
                                [answer] { *answer = false; }, std::move(yesText), std::move(noText));
}

std::string DeveloperDialogUi::Text(const std::string& key) {
    // A developer scene may run before any translation is loaded; the key itself then stands in.
    try {
        return ui::UiText(key);
    } catch (const std::exception&) {
        return key;
    }
}

// The world's real seconds as a clock, for the parts that take one.
class DeveloperServices::WorldClock final : public Clock {
public:
    explicit WorldClock(World& world) : world_(&world) {}
    [[nodiscard]] double Seconds() const override { return world_->RealSeconds(); }

private:
    World* world_;
};

DeveloperServices::DeveloperServices(DeveloperSetup setup) : setup_(std::move(setup)) {}

// Defaulted here because the header only forward-declares the types its unique_ptr members own.
// Members are destroyed in reverse order of declaration, so cloud_ goes before the kit, player,
// client and clock.
DeveloperServices::~DeveloperServices() = default;

DeveloperServices* DeveloperServices::Instance() { return gInstanceLife.Alive() ? gInstance : nullptr; }

DeveloperServices& DeveloperServices::Make(World& world, DeveloperSetup setup) {
    Object& object = world.CreateObject("DeveloperServices");
    world.KeepAcrossLoads(object);
    auto& services = object.AddComponent<DeveloperServices>(std::move(setup));
    gInstance = &services;
    gInstanceLife = services.Watch();
    return services;
}

DeveloperServices* DeveloperServices::Ensure(World& world) {
    if (DeveloperServices* found = Instance()) return found;
    auto* app = world.TryService<AppServices>();
    if (!app) return nullptr;
    // Stamping the old save's version document needs a device and a calendar.
    static SystemCalendar calendar;
    // Only empty ports are filled, so a device or calendar the run has set stays in use. The
    // calendar is static because the port keeps its address after this call returns.
    SavePorts& ports = TheSave().ports;
    if (!ports.device) ports.device = &app->device;
    if (!ports.calendar) ports.calendar = &calendar;
    return &Make(world, DeveloperSetup{.folders = app->folders, .settings = app->settings,
                                       .preferences = app->preferences.get(), .http = app->http.get(),
                                       .serverUrl = app->serverUrl, .requestKey = app->requestKey});
}

DbLifetime& DeveloperServices::Db() {
    // The registry is asked on every call, so a registered holder is preferred even after ownDb_
    // has been made.
    if (DbLifetime* registered = DbLifetime::Instance()) return *registered;
    if (!ownDb_) ownDb_ = std::make_unique<DbLifetime>(setup_.folders.data);
    return *ownDb_;
}

OnlineClient* DeveloperServices::Client() {
    if (auto* shared = GetWorld().TryService<OnlineClient>()) return shared;
    if (ownClient_ || clientTried_) return ownClient_.get();
    // Set before the attempt, so a failed one is remembered: later calls return null at once and
    // log no second warning. A shared client that appears later is still found by the check above.
    clientTried_ = true;
    if (!setup_.http || !setup_.preferences) return nullptr;
    clock_ = std::make_unique<WorldClock>(GetWorld());
    OnlineClientOptions options{.serverUrl = setup_.serverUrl, .requestKeyHex = setup_.requestKey,
                                .systemLanguage = "en", .dataFolder = setup_.folders.data,
                                .cacheFolder = setup_.folders.cache};
    auto made = OnlineClient::Make(GetWorld(), *setup_.http, *setup_.preferences, ui_, TheSave(), *clock_,
                                   std::move(options));
    if (auto* problem = std::get_if<std::string>(&made)) {
        log::Warning("the developer scenes have no online client: {}", *problem);
        return nullptr;
    }
    ownClient_ = std::move(std::get<std::unique_ptr<OnlineClient>>(made));
    return ownClient_.get();
}

// Ends at once with true after an earlier success. A failed try leaves signedIn_ false, so the
// next call asks again. The caller's ok must stay valid until the routine ends.
Routine DeveloperServices::SignIn(bool* ok) {
    *ok = signedIn_;
    if (signedIn_) co_return;
    OnlineClient* client = Client();
    if (!client || !client->signin) co_return;
    // Three states: empty while no reply has come, false for a reply without a user, true for one
    // with a user. It is shared with the callback, which may then run even after this routine is
    // gone.
    auto answered = std::make_shared<std::optional<bool>>();
    client->signin->Login([answered](std::optional<SdkGameInfo::UserInfo> user) { *answered = user.has_value(); });
    auto done = [answered] { return answered->has_value(); };
    co_await Until(std::ref(done));
    signedIn_ = **answered;
    *ok = signedIn_;
}

// Can be called again: once cloud_ exists it returns at once, and after a failure the player
// already chosen is kept.
std::optional<std::string> DeveloperServices::StartCloud() {
    if (cloud_) return std::nullopt;
    if (!player_) {
        player_ = PlatformUser::Current();
        if (!player_) {
            ownPlayer_ = std::make_unique<PlatformUser>();
            player_ = ownPlayer_.get();
        }
    }
    OnlineClient* client = Client();
    if (!client) return std::string("no online client");
    if (!player_->Instance && setup_.preferences) {
        games_ = std::make_unique<LocalGameServices>(*setup_.preferences, std::nullopt);
        GetObject().AddComponent<GameNetworkPlatformUser>(*player_, *games_, *client->lock);
    }
    auto secrets = CloudSaveSecrets::FromSettings(setup_.settings);
    if (!secrets) return std::string("the settings give no cloud-save keys");
    secrets_ = std::make_unique<CloudSaveSecrets>(*secrets);
    SaveState& save = TheSave();
    cloudKit_ = std::make_unique<LocalCloudSave>(setup_.folders.data / "cloud_save");
    cloud_ = std::make_unique<CloudSaving>(
        CloudSavingPorts{.db = &Db(), .save = &save, .player = player_, .ui = &ui_, .secrets = *secrets});
    // The component takes the cloud save and its kit by reference, so both have to be made first
    // and owned by this holder.
    GetObject().AddComponent<GameNetworkCloudSaving>(*cloud_, *cloudKit_, *client->lock, ui_);
    return std::nullopt;
}

void DeveloperServices::OnDestroyed() {
    // The check matters when Make has run again: the older holder must not clear the pointer to
    // the newer one.
    if (gInstance == this) gInstance = nullptr;
}

}  // namespace zv
