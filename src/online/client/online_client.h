// The whole online side of one run, made in one place: the busy overlay and its driver, the request layer, the
// operation host, the backend operations, the publisher sign-in and the content packs. The app makes one after
// its services and connects the screens' ports to it. The world's routines hold on to the overlay and the HTTP
// client, so the world must end before this and before the client.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <variant>

#include "online/backend/backend_api.h"
#include "online/device/sdk_game_info.h"
#include "online/host/busy_overlay.h"
#include "online/host/important_action_lock.h"
#include "online/host/operation_host.h"
#include "online/request/network_utils.h"

namespace zv {

class Clock;
class MiddlewareChinaAndroid;
class OnlineUi;
class PostDownloadSecureAssetry;
class Preferences;
class PublisherSdk;
struct SaveState;
class World;
namespace net {
class HttpClient;
}

struct OnlineClientOptions {
    std::string serverUrl;
    std::string requestKeyHex;  // 32 hex digits, shared with the backend
    std::string publisherGameId = "zorvane";
    std::string systemLanguage;
    std::filesystem::path dataFolder;   // the publisher store and the downloaded packs
    std::filesystem::path cacheFolder;  // the staging folder of downloads
    ClientIdentity identity;
    BackendPorts ports;
};

class OnlineClient {
public:
    // Fails with a readable reason when the request key is no key.
    static std::variant<std::unique_ptr<OnlineClient>, std::string> Make(World& world, net::HttpClient& http,
                                                                          Preferences& preferences, OnlineUi& ui,
                                                                          SaveState& save, const Clock& realClock,
                                                                          OnlineClientOptions options);
    ~OnlineClient();

    ProcessingAnimationController overlay;
    std::unique_ptr<ImportantActionLock> lock;
    std::unique_ptr<NetworkUtils> net;
    std::unique_ptr<OperationHost> host;
    std::unique_ptr<BackendAPI> api;
    std::unique_ptr<SdkGameInfo> info;
    std::unique_ptr<PublisherSdk> sdk;
    std::unique_ptr<MiddlewareChinaAndroid> signin;
    std::unique_ptr<PostDownloadSecureAssetry> packs;

private:
    OnlineClient() = default;
};

}  // namespace zv
