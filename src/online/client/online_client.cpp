/*
 * Builds the online parts of a run in the order in which they need one another and returns them
 * under one owner, or a reason text when the key does not parse. The request layer takes the
 * overlay, the backend operations take the request layer and the host, and sign-in and packs build
 * on those. Members are destroyed in reverse order of declaration, so the overlay goes last, after
 * the parts that refer to it.
 */
#include "online/client/online_client.h"

#include "engine/platform/publisher_sdk.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "online/host/processing_animation_component.h"
#include "online/packs/post_download_secure_assetry.h"
#include "online/signin/middleware_china_android.h"
#include "online/wire/cipher.h"

namespace zv {

// Defined here because the unique_ptr members need the full types to delete them, and the header
// just declares some of these.
OnlineClient::~OnlineClient() = default;

std::variant<std::unique_ptr<OnlineClient>, std::string> OnlineClient::Make(World& world, net::HttpClient& http,
                                                                             Preferences& preferences, OnlineUi& ui,
                                                                             SaveState& save, const Clock& realClock,
                                                                             OnlineClientOptions options) {
    // Parsed before anything is built, so a bad key leaves no object behind in the world.
    const auto key = wire::RequestKey::FromHex(options.requestKeyHex);
    if (!key) return std::string("the request key is not 32 hex digits");
    std::unique_ptr<OnlineClient> client(new OnlineClient());
    client->lock = std::make_unique<ImportantActionLock>(client->overlay);
    client->net = std::make_unique<NetworkUtils>(http, *key, preferences, ui, client->overlay, options.identity);
    client->net->session.ServerUrl = options.serverUrl;
    client->host = std::make_unique<OperationHost>(world);
    // The driver sits on the host's object, which is kept across scene loads, so the overlay is
    // still stepped after a change of scene.
    client->host->Worker().GetObject().AddComponent<ProcessingAnimationComponent>(client->overlay);
    client->api = std::make_unique<BackendAPI>(*client->net, *client->host, save, options.ports);
    client->info = std::make_unique<SdkGameInfo>(preferences, options.systemLanguage);
    (void)client->info->deviceId();  // made before the first request carries it
    client->sdk = std::make_unique<PublisherSdk>(options.dataFolder);
    client->signin = std::make_unique<MiddlewareChinaAndroid>(*client->net, *client->host, *client->sdk,
                                                              *client->info, options.publisherGameId);
    client->signin->Init();
    client->packs = std::make_unique<PostDownloadSecureAssetry>(
        PostDownloadSecureAssetry::Services{.world = &world, .http = &http, .api = client->api.get(), .ui = &ui,
                                            .realClock = &realClock},
        options.dataFolder, options.cacheFolder);
    return client;
}

}  // namespace zv
