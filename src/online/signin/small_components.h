// Small components around the sign-in screens: a button whose interactivity follows a condition, the early
// connection to the backend, the persistent holder of a sign-in state with its logout notice, and a one-field
// wrapper record.
#pragma once

#include <functional>
#include <string>

#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "online/device/sdk_game_info.h"

namespace zv {

class NetworkUtils;
class OnlineUi;
namespace net {
class HttpClient;
}

class AutoSetInreactable : public Component {
public:
    std::function<bool()> Predicate;  // none keeps the button disabled
    void Update() override;
};

class WarmupServer : public Component {
public:
    explicit WarmupServer(NetworkUtils& net) : net_(&net) {}
    void Start() override;

private:
    Routine Warm();
    NetworkUtils* net_;
};

class KgNetwork : public Component {
public:
    enum class KgNetworkState : std::int32_t {
        WaitForUserClickTapToStart = 1,
        WaitForRnSDKLogin = 2,
        WaitForVerifyRnUserInfo = 3,
        WaitForKgLogin = 4,
        WaitForUserChooseRegisterWay = 41,
        WaitForVerifyPlatformUser = 411,
        WaitForKgRegisterWithPlatformUser = 412,
        WaitForDownloadAvatar = 5,
        WaitForSetAvatar = 6,
        Initialized = 7,
    };
    enum class Command : std::int32_t { Empty = 0, ShowRnSDKLoginExpired = 1, ShowRnSDKException = 2 };

    struct KgResponseBody {
        int code = 0;
        std::string json;
        std::string msg;
    };
    struct KgUserInfo {
        std::string rnId;
        std::string username;
    };
    struct KgRegisterReqBody {
        bool isFromPlatformUser = false;
        bool isFromIOS = false;
        std::string dbJson;
    };

    KgNetworkState state = KgNetworkState::WaitForUserClickTapToStart;
    KgNetworkState prevState = KgNetworkState::WaitForUserClickTapToStart;
    float timeInThisState = 0.0f;
    SdkGameInfo::UserInfo UserInfo;
    Command command = Command::Empty;

    void OnEnabled() override;
    void SetState(KgNetworkState next);
    void SetStateAndCheckImmediately(KgNetworkState next);
    void SetCommand(Command next) { command = next; }
    [[nodiscard]] float SinceStateChangedInSecond() const { return timeInThisState; }

    static constexpr double kMenuNoticeDelay = 0.65;  // real seconds before the notice on the menu
    // The logout notice; on the menu it waits a moment first and quits once dismissed.
    static Routine LogoutNotice(OnlineUi* ui, std::string activeScene);

private:
    bool placed_ = false;
    bool checkImmediately_ = false;
};

template <class T>
struct PackedJsonObject {
    T Pack;
    static PackedJsonObject From(T value) { return PackedJsonObject{std::move(value)}; }
};

}  // namespace zv
