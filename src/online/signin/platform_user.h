// The phone platform's game services: signing the player in, and the local-player record that the rest of the game
// reads (the name in the header and in mail, the identifier behind the cloud-save key). The platform is reached
// through a small kit interface; this machine's kit makes one local player for the data folder.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/routine/routine.h"
#include "engine/scene/component.h"

namespace zv {

class ImportantActionLock;
class OnlineUi;
class Preferences;

struct LocalPlayerRecord {
    std::string Id;
    std::optional<std::string> DisplayName;  // none when the platform gives no name
    std::string LegacyIdentifier;
    // What the log shows of the record: its id and name, nothing else.
    [[nodiscard]] std::string Text() const;
};

// The device-services kit's game services.
class GameServicesKit {
public:
    enum class AuthStatus { NotAvailable, Authenticating, Authenticated };
    virtual ~GameServicesKit() = default;
    // Both start at once; their results come later through the events below.
    virtual void SignIn() = 0;
    virtual void SignOut() = 0;
    // Delivers pending events; called every frame by the component.
    virtual void Poll() {}

    std::function<void(AuthStatus, std::optional<LocalPlayerRecord>, std::optional<std::string> error)> onAuthStatus;
    std::function<void()> onSignedOut;
};

[[nodiscard]] const char* AuthStatusName(GameServicesKit::AuthStatus status);

// This machine's game services: the player is made once for the device preferences (a random id) and named by
// the given display name; sign-in reports in the next frame.
class LocalGameServices final : public GameServicesKit {
public:
    static constexpr const char* kPlayerIdKey = "platform_player_id";
    LocalGameServices(Preferences& preferences, std::optional<std::string> displayName);
    void SignIn() override;
    void SignOut() override;
    void Poll() override;

private:
    Preferences* preferences_;
    std::optional<std::string> displayName_;
    bool signInPending_ = false;
    bool signOutPending_ = false;
};

class GameNetworkPlatformUser;

// The local-player slot and the sign-in with retries. The first one made is the current one while it lives.
class PlatformUser {
public:
    static constexpr const char* platformUserServiceName = "Platform Game Services";
    static constexpr const char* kTester = "TESTER";

    PlatformUser();
    ~PlatformUser();
    PlatformUser(const PlatformUser&) = delete;
    PlatformUser& operator=(const PlatformUser&) = delete;
    [[nodiscard]] static PlatformUser* Current();

    GameNetworkPlatformUser* Instance = nullptr;  // set when the component starts
    bool IsAvailable = false;                      // false until the first successful sign-in, then for good
    std::optional<LocalPlayerRecord> LocalPlayer;

    // Signs in with up to three repeats, each asked for; then the retry-limit notice when still unavailable.
    Routine Initialize(OnlineUi& ui, std::function<void(bool, std::optional<LocalPlayerRecord>)> onResult);
    // One attempt through the component.
    Routine Authenticate();

    // The record's display name, or "TESTER" when there is no record or no name.
    [[nodiscard]] std::string DisplayName() const;
};

// The current slot's display name, or "TESTER" when no slot is alive.
[[nodiscard]] std::string PlatformDisplayName();

class GameNetworkPlatformUser : public Component {
public:
    using Result = std::function<void(int code, std::optional<LocalPlayerRecord>)>;
    static constexpr int kSuccess = -1;
    static constexpr int kFailure = 0;

    GameNetworkPlatformUser(PlatformUser& slot, GameServicesKit& kit, ImportantActionLock& lock)
        : slot_(&slot), kit_(&kit), lock_(&lock) {}

    Routine Authenticate(Result onResult);
    Routine SignOut(Result onResult);
    void OnAuthStatusChange(GameServicesKit::AuthStatus status, std::optional<LocalPlayerRecord> record,
                            std::optional<std::string> error);

protected:
    void OnCreated() override;
    void OnDestroyed() override;
    void Update() override;

private:
    void TakePending(int code, std::optional<LocalPlayerRecord> record);

    PlatformUser* slot_;
    GameServicesKit* kit_;
    ImportantActionLock* lock_;
    std::function<void()> unlock_;
    std::function<void(int, std::optional<LocalPlayerRecord>)> onAuthenticateResult_;
};

}  // namespace zv
