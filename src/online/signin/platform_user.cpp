/*
 * Signs the local player in to the platform's game services and keeps the resulting record for the
 * game to read. PlatformUser::Initialize repeats Authenticate, which goes through
 * GameNetworkPlatformUser to the kit; the kit answers later, through events raised while the
 * component polls it each frame. A single pending callback joins the request to its event, and the
 * important-action lock guards that slot for sign-in and sign-out alike. The component must have
 * been created first, since OnCreated connects both the slot and the kit's events.
 */
#include "online/signin/platform_user.h"

#include <fmt/format.h>

#include "base/log.h"
#include "engine/platform/preferences.h"
#include "online/device/sdk_game_info.h"
#include "online/host/important_action.h"
#include "online/host/important_action_lock.h"
#include "online/request/online_ui.h"

namespace zv {

namespace {
PlatformUser* gCurrent = nullptr;
}

std::string LocalPlayerRecord::Text() const {
    // Doubled braces print as single ones: id 7 with no name gives "{id: 7, name: (none)}".
    return fmt::format("{{id: {}, name: {}}}", Id, DisplayName.value_or("(none)"));
}

const char* AuthStatusName(GameServicesKit::AuthStatus status) {
    switch (status) {
        case GameServicesKit::AuthStatus::NotAvailable: return "NotAvailable";
        case GameServicesKit::AuthStatus::Authenticating: return "Authenticating";
        case GameServicesKit::AuthStatus::Authenticated: return "Authenticated";
    }
    // Reached only by a value outside the enumeration, for example one cast from an integer.
    return "Unknown";
}

// --- This machine's kit ----------------------------------------------------------------------------------------

LocalGameServices::LocalGameServices(Preferences& preferences, std::optional<std::string> displayName)
    : preferences_(&preferences), displayName_(std::move(displayName)) {}

// Only sets a flag, so the answer comes from a later Poll and never from inside this call. Several
// requests before that Poll give one answer.
void LocalGameServices::SignIn() { signInPending_ = true; }
void LocalGameServices::SignOut() { signOutPending_ = true; }

// Handles a sign-out before a sign-in, so when both are waiting the sign-in has the last word.
// Each flag is cleared before its event, so a request made from inside a handler is kept rather
// than wiped.
void LocalGameServices::Poll() {
    if (signOutPending_) {
        signOutPending_ = false;
        if (onSignedOut) onSignedOut();
    }
    if (!signInPending_) return;
    signInPending_ = false;
    // With nobody listening the request is dropped, not kept for a later listener.
    if (!onAuthStatus) return;
    onAuthStatus(AuthStatus::Authenticating, std::nullopt, std::nullopt);
    // The id is made once and stored, so later sign-ins give the same player. An id of ab12 also
    // yields the legacy identifier "local:ab12".
    std::string id = preferences_->GetString(kPlayerIdKey);
    if (id.empty()) {
        id = SdkGameInfo::NewGuid();
        preferences_->SetString(kPlayerIdKey, id);
    }
    onAuthStatus(AuthStatus::Authenticated,
                 LocalPlayerRecord{.Id = id, .DisplayName = displayName_, .LegacyIdentifier = "local:" + id},
                 std::nullopt);
}

// --- The slot --------------------------------------------------------------------------------------------------

PlatformUser::PlatformUser() {
    // A slot made while another is current does not replace it, and it is not promoted when the
    // current one is destroyed; Current then gives null until a new slot is made.
    if (!gCurrent) gCurrent = this;
}
PlatformUser::~PlatformUser() {
    if (gCurrent == this) gCurrent = nullptr;
}
PlatformUser* PlatformUser::Current() { return gCurrent; }

std::string PlatformUser::DisplayName() const {
    if (!LocalPlayer || !LocalPlayer->DisplayName) return kTester;
    return *LocalPlayer->DisplayName;
}

std::string PlatformDisplayName() {
    const PlatformUser* slot = PlatformUser::Current();
    return slot ? slot->DisplayName() : std::string(PlatformUser::kTester);
}

Routine PlatformUser::Authenticate() {
    if (!Instance) {
        log::Warning("Platform sign-in asked for before its component started");
        co_return;
    }
    Routine attempt = Instance->Authenticate([this](int code, std::optional<LocalPlayerRecord> record) {
        // Success is -1 and failure is 0, so the code must be compared by name, not tested as a
        // truth value. A failed attempt leaves an earlier success and its record in place.
        IsAvailable = IsAvailable || code == GameNetworkPlatformUser::kSuccess;
        if (code == GameNetworkPlatformUser::kSuccess) LocalPlayer = std::move(record);
    });
    co_await attempt;
}

Routine PlatformUser::Initialize(OnlineUi& ui, std::function<void(bool, std::optional<LocalPlayerRecord>)> onResult) {
    const std::string title = ui.Text("dialog_title_fetch_player_info_failed");
    std::string body = ui.Text("dialog_body_fetch_player_info_failed");
    // Replaces the first "{0}" only, 3 characters long: "No answer from {0}" becomes "No answer
    // from Platform Game Services". A text without the mark is shown as it is.
    if (const auto at = body.find("{0}"); at != std::string::npos) body.replace(at, 3, platformUserServiceName);
    // A function rather than a routine, so that each repeat can start a fresh attempt.
    // Authenticate returns no result; the judge reads the outcome from IsAvailable.
    std::function<Routine()> attempt = [this] { return Authenticate(); };
    std::function<bool()> judge = [this] { return IsAvailable; };
    Routine retries = RetryableImportantAction(&ui, 3, title, body, attempt, judge, {});
    co_await retries;
    if (!IsAvailable) {
        Routine notice = ui.Notice(title, ui.Text("dialog_body_retry_3_exceed"));
        co_await notice;
    }
    if (onResult) onResult(IsAvailable, LocalPlayer);
}

// --- The component ---------------------------------------------------------------------------------------------

void GameNetworkPlatformUser::OnCreated() {
    slot_->Instance = this;
    kit_->onAuthStatus = [this](GameServicesKit::AuthStatus status, std::optional<LocalPlayerRecord> record,
                                std::optional<std::string> error) {
        OnAuthStatusChange(status, std::move(record), std::move(error));
    };
    kit_->onSignedOut = [this] {
        log::Info("Signed out of {}", PlatformUser::platformUserServiceName);
        // Sign-out shares the pending slot with sign-in, and success here comes without a record.
        TakePending(kSuccess, std::nullopt);
    };
}

void GameNetworkPlatformUser::OnDestroyed() {
    // Leaves the slot alone if another component has registered itself there since.
    if (slot_->Instance == this) slot_->Instance = nullptr;
    // Both handlers hold this component's address, so they must be gone before the kit can raise
    // another event.
    kit_->onAuthStatus = nullptr;
    kit_->onSignedOut = nullptr;
}

void GameNetworkPlatformUser::Update() { kit_->Poll(); }

void GameNetworkPlatformUser::TakePending(int code, std::optional<LocalPlayerRecord> record) {
    // The slot is emptied before the call, so the callback may start a new request without losing
    // its entry, and a repeated event finds nothing to answer.
    auto pending = std::exchange(onAuthenticateResult_, nullptr);
    if (pending) pending(code, std::move(record));
}

void GameNetworkPlatformUser::OnAuthStatusChange(GameServicesKit::AuthStatus status,
                                                 std::optional<LocalPlayerRecord> record,
                                                 std::optional<std::string> error) {
    // An error decides the outcome whatever the status says. Without one, only Authenticated ends
    // the wait; the other statuses are just logged.
    if (error) {
        log::Error("Failed login with error : {}", *error);
        TakePending(kFailure, std::nullopt);
        return;
    }
    log::Info("Received auth status change event");
    log::Info("Auth status: {}", AuthStatusName(status));
    if (status == GameServicesKit::AuthStatus::Authenticated) {
        log::Info("Local player: {}", record ? record->Text() : std::string("(none)"));
        TakePending(kSuccess, std::move(record));
    }
}

namespace {

// One platform call under the important-action lock: `start` begins it once the lock is held.
Routine UnderLock(ImportantActionLock& lock, ImportantActionLock::Reason reason, std::function<void()>& unlock,
                  std::function<void(int, std::optional<LocalPlayerRecord>)>& pending, std::function<void()> start,
                  GameNetworkPlatformUser::Result onResult) {
    // Only the call that got the lock releases it; a refused one leaves the running call's release alone.
    auto owned = std::make_shared<bool>(false);
    // Runs once the action begins. The release and the callback are stored before start, so that
    // even a kit that answers at once finds the callback waiting. A refused lock answers with
    // failure and never touches the kit or the stored members.
    std::function<void(std::function<void(int, std::optional<LocalPlayerRecord>)>)> processor =
        [&lock, reason, &unlock, &pending, start,
         owned](std::function<void(int, std::optional<LocalPlayerRecord>)> callback) {
            ImportantActionLock::Unlock release;
            if (!lock.TryGetLock(reason, release)) {
                callback(GameNetworkPlatformUser::kFailure, std::nullopt);
                return;
            }
            *owned = true;
            unlock = std::move(release);
            pending = std::move(callback);
            start();
        };
    std::function<void()> unlockStep = [&unlock, owned] {
        if (!*owned) return;
        // Taking the release out of the member first ensures that it runs once at most.
        if (auto release = std::exchange(unlock, nullptr)) release();
    };
    Routine action = TakeImportantAction<int, std::optional<LocalPlayerRecord>>(processor, onResult, unlockStep);
    co_await action;
}

}  // namespace

Routine GameNetworkPlatformUser::Authenticate(Result onResult) {
    // The lock's release and the pending callback are passed as references to members, so the
    // component must stay alive until the returned routine ends.
    return UnderLock(*lock_, ImportantActionLock::Reason::Network_PlatformUser_Authenticate, unlock_,
                     onAuthenticateResult_, [this] { kit_->SignIn(); }, std::move(onResult));
}

Routine GameNetworkPlatformUser::SignOut(Result onResult) {
    return UnderLock(*lock_, ImportantActionLock::Reason::Network_PlatformUser_SignOut, unlock_,
                     onAuthenticateResult_, [this] { kit_->SignOut(); }, std::move(onResult));
}

}  // namespace zv
