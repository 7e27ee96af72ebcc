// The China Android sign-in: the publisher's SDK yields a user id and an access token, which the account server
// ("/account/login") exchanges for the game session that every later backend request carries.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/routine/routine.h"
#include "online/device/sdk_game_info.h"
#include "online/wire/records.h"

namespace zv {

class NetworkUtils;
class OperationHost;
class PublisherSdk;

class MiddlewareChinaAndroid {
public:
    static constexpr int kCodeQuit = 2005;     // the SDK asks the game to close
    static constexpr int kCodeRelogin = 2006;  // the SDK asks for another login

    MiddlewareChinaAndroid(NetworkUtils& net, OperationHost& host, PublisherSdk& sdk, SdkGameInfo& info,
                           std::string gameId);

    // Initialises both SDK modules; their results are only logged.
    void Init();
    // Starts the sign-in on the operation host. `callback` runs once: the user, or none after a failure (whose
    // dialog is queued first).
    void Login(std::function<void(std::optional<SdkGameInfo::UserInfo>)> callback);
    Routine LoginRoutine(std::function<void(std::optional<SdkGameInfo::UserInfo>)> callback);
    Routine TransformAccessSession(std::function<void(std::optional<SdkGameInfo::UserInfo>)> callback);

    // A plain-JSON POST to the account server.
    Routine PostKgServer(std::string path, wire::AccessStruct body,
                         std::function<void(wire::AccessStruct)> onResponse,
                         std::function<void(int, std::string)> onError, bool includeSession);

    // The SDK reported that another account signed in: a notice, and the application quits shortly after.
    void OnUserSwitched();

private:
    class Listener;
    NetworkUtils* net_;
    OperationHost* host_;
    PublisherSdk* sdk_;
    SdkGameInfo* info_;
    std::string gameId_;
};

}  // namespace zv
