// What the developer scenes share beyond the run's own services: the old local save held open on demand, the
// online client, and the platform player with the cloud copy of the old save. Made on first use on an object that
// is kept across scene loads, so that TestTitle, TestMain and TestTracks work on one account. Whatever the run
// already has (a registered old save, a current platform player, an online client service) is used instead.
#pragma once

#include "engine/platform/folders.h"
#include "engine/platform/settings.h"
#include "engine/scene/component.h"
#include "online/request/online_ui.h"

#include <memory>
#include <optional>
#include <string>

namespace zv {

class CloudSaveKit;
class CloudSaving;
class DbLifetime;
class GameNetworkCloudSaving;
class GameNetworkPlatformUser;
class GameServicesKit;
class OnlineClient;
class PlatformUser;
class Preferences;
class World;
struct CloudSaveSecrets;
namespace net {
class HttpClient;
}

// The online side's questions and notices, through the game's dialog host.
class DeveloperDialogUi final : public OnlineUi {
public:
    Routine Notice(std::string title, std::string body) override;
    Routine AskYesNo(std::string title, std::string body, std::string yesText, std::string noText,
                     bool* answer) override;
    std::string Text(const std::string& key) override;
    std::string ExpandMarkup(const std::string& text) override { return text; }
    void Quit() override {}
};

// What the holder is made from; the app's services give it, tests give their own.
struct DeveloperSetup {
    Folders folders;
    Settings settings;
    Preferences* preferences = nullptr;
    net::HttpClient* http = nullptr;
    std::string serverUrl;
    std::string requestKey;
};

class DeveloperServices : public Component {
public:
    explicit DeveloperServices(DeveloperSetup setup);
    ~DeveloperServices() override;

    // The holder of this world, made from the app's services when there is none; null when the world has no
    // app services (a bare test world that made none itself).
    static DeveloperServices* Ensure(World& world);
    // The holder made from `setup` (tests).
    static DeveloperServices& Make(World& world, DeveloperSetup setup);
    [[nodiscard]] static DeveloperServices* Instance();

    [[nodiscard]] const DeveloperSetup& Setup() const { return setup_; }
    [[nodiscard]] Preferences* Prefs() const { return setup_.preferences; }
    // The old local save's holder (the registered one, or this holder's own); opened by whoever needs the file.
    [[nodiscard]] DbLifetime& Db();
    // The run's online client or this holder's own; null when the request key is no key (logged).
    [[nodiscard]] OnlineClient* Client();
    [[nodiscard]] DeveloperDialogUi& Ui() { return ui_; }
    // Signs this device in to the backend once (every backend operation needs a session); *ok tells the result.
    Routine SignIn(bool* ok);

    // The platform player and the cloud save; made by StartCloud.
    [[nodiscard]] PlatformUser* Player() const { return player_; }
    [[nodiscard]] CloudSaving* Cloud() const { return cloud_.get(); }
    [[nodiscard]] CloudSaveKit* CloudKit() const { return cloudKit_.get(); }
    [[nodiscard]] const CloudSaveSecrets* Secrets() const { return secrets_.get(); }
    // Makes the platform player and, when the settings give its two keys, the cloud save. Returns the reason the
    // cloud save stays off, if it does.
    std::optional<std::string> StartCloud();

protected:
    void OnDestroyed() override;

private:
    DeveloperSetup setup_;
    DeveloperDialogUi ui_;
    class WorldClock;
    std::unique_ptr<DbLifetime> ownDb_;
    std::unique_ptr<WorldClock> clock_;  // outlives the client, whose routines read it
    std::unique_ptr<OnlineClient> ownClient_;
    bool clientTried_ = false;
    bool signedIn_ = false;
    std::unique_ptr<GameServicesKit> games_;
    std::unique_ptr<PlatformUser> ownPlayer_;
    PlatformUser* player_ = nullptr;
    std::unique_ptr<CloudSaveKit> cloudKit_;
    std::unique_ptr<CloudSaveSecrets> secrets_;
    std::unique_ptr<CloudSaving> cloud_;
};

}  // namespace zv
