/*
 * Runs the title screen from its first frame to the scene change. Start dresses the screen from
 * stored preferences, and a tap calls Login, which takes loginLock and starts Attempt: server
 * state, sign-in, LoginRequest, then TapToStart, whose routine initialises the backend, picks the
 * next scene and hands it to Enter. A failed step gives the lock back so that the player can tap
 * again. Errors arriving through the network layer's hook set stopsOnError, which is read once
 * initialisation has ended. A completed pass sets anyTimeOk, and later taps then go straight to
 * the menu.
 */
#include "front/title/tts_manager.h"

#include <ctime>
#include <memory>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "base/log.h"
#include "core/handover/global_static_info.h"
#include "core/handover/screen_handover.h"
#include "core/logs/bug_reporter.h"
#include "core/logs/user_log.h"
#include "core/save/save_state.h"
#include "core/save/storage_service.h"
#include "core/scenes/scene_man.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/mixer.h"
#include "engine/net/http_client.h"
#include "engine/platform/preferences.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/toggle.h"
#include "front/boot/front_services.h"
#include "front/title/front_text.h"
#include "front/title/story_entry.h"
#include "online/backend/backend_api.h"
#include "online/client/online_client.h"
#include "online/packs/concurrent_downloader.h"
#include "online/packs/post_download_secure_assetry.h"
#include "online/request/send_typed.h"
#include "online/signin/middleware_china_android.h"
#include "online/wire/record_json.h"
#include "play/calibration/offset_helper.h"
#include "ui/dialogs/dialogs.h"

namespace zv {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kMenuScene = "Scenes/Menu";
constexpr const char* kOffsetScene = "Scenes/OffsetHelper";
constexpr const char* kStoryScene = "Scenes/Story";
// CriticalError compares the start of its message with this path to note that the initialisation
// error was already shown.
constexpr const char* kInitPath = "/user/init_client";
// Used twice in CheckUrl, as the request's own timeout and as the limit of the frame loop that
// waits for it.
constexpr float kProbeLimit = 3.0f;     // seconds the reachability probe waits
constexpr float kProbeOverlay = 0.5f;   // seconds before the probe shows the busy overlay

// The error hooks must return a Routine even when the screen they point at has gone; this one ends
// at once.
Routine Nothing() { co_return; }

// Colour channels come in as 0 to 255 and are scaled, so 51 becomes 0.2, but alpha is already 0 to
// 1 and passes through unchanged.
Color Rgb255(int r, int g, int b, float a) { return Color{float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, a}; }

// Waits for a plain web request of the engine's client.
struct WebResult {
    // Empty until the reply callback fills it, which is what the waiting routines poll. It is held
    // by shared_ptr, so a late callback still has somewhere to write.
    std::optional<net::HttpResult> result;
};

}  // namespace

// --- Pure parts ------------------------------------------------------------------------------------------------

std::optional<VersionLineStyle> VersionLineStyleOf(int index) {
    using Place = VersionLineStyle::Place;
    const Color white50 = Rgb255(255, 255, 255, 0.5f);
    // Indices 0 to 14 each fall in exactly one case. Index 8, for example, gives blue text at the
    // bottom left with a pale outline shifted by (1, -1).
    switch (index) {
        case 0: case 5: case 7: case 10: return VersionLineStyle{white50, Place::TopLeft, std::nullopt, {}};
        case 1: case 2: case 13: return VersionLineStyle{white50, Place::BottomLeft, std::nullopt, {}};
        case 3: case 12:
            return VersionLineStyle{Rgb255(255, 255, 255, 1.0f), Place::BottomLeft, Rgb255(255, 169, 216, 0.5f), {2, -2}};
        case 4: case 6: case 14: return VersionLineStyle{Rgb255(221, 58, 122, 1.0f), Place::BottomLeft, std::nullopt, {}};
        case 8:
            return VersionLineStyle{Rgb255(71, 149, 255, 1.0f), Place::BottomLeft, Rgb255(164, 192, 221, 150.0f / 255.0f),
                                    {1, -1}};
        case 9: case 11: return VersionLineStyle{Rgb255(0, 61, 76, 1.0f), Place::BottomLeft, std::nullopt, {}};
        default: return std::nullopt;
    }
}

std::string MaintenanceTip(const wire::ServersInfo& info, const std::string& language) {
    const wire::TipsMessage& tips = info.mainServer.tipsMsg;
    if (language == "zh") return tips.zh;
    if (language == "tc") return tips.tc;
    if (language == "jp") return tips.jp;
    return tips.en;
}

// tm_year counts from 1900 and tm_mon from 0, so 124, 2 and 5 at 9:07 print as "2024/3/5 09:07".
// Only hours and minutes are padded.
std::string MaintenanceTime(std::int64_t unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    return fmt::format("{}/{}/{} {:02}:{:02}", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                       local.tm_min);
}

std::string MaintenanceBody(const wire::ServersInfo& info, const std::string& language, const std::string& timeText,
                            const std::string& undeterminedText) {
    std::string body = MaintenanceTip(info, language) + "\n" + timeText + MaintenanceTime(info.mainServer.startTime) +
                       " - ";
    // An end of 0 means the end is not known; formatted as a time it would print a date around the
    // start of 1970.
    body += info.mainServer.endTime == 0 ? undeterminedText : MaintenanceTime(info.mainServer.endTime);
    return body;
}

// --- The screen ---------------------------------------------------------------------------------------------------

FrontServices* TTSManager::Services() { return GetWorld().TryService<FrontServices>(); }

std::string TTSManager::Text(const std::string& key) const { return FrontText(key); }

void TTSManager::Start() {
    World& world = GetWorld();
    Preferences* preferences = world.TryService<Preferences>();
    // Restored without notification, so that loading the stored consent does not count as the
    // player changing it. Without a preferences service the toggle starts off.
    if (privacyToggle) privacyToggle->SetIsOnWithoutNotify(preferences && preferences->GetInt(kPrivacyKey, 0) > 0);
    const std::string version = Services() ? Services()->appVersion : std::string("1.0.0");
    if (versionText) versionText->SetText("Ver " + version + "(" + "Android" + ")");
    // The stored index is kept as read, without a range check, so each use below guards itself:
    // ApplyBackground falls back to the first picture, the version line keeps its look, and no
    // music is loaded.
    backgroundIndex_ = preferences ? preferences->GetInt(kBackgroundKey, 0) : 0;
    ApplyBackground();
    if (backendProgress) {
        // This is relative to the position set by the layout, so it may run only once per screen;
        // a second run would raise the bar by another 50.
        if (auto* rect = backendProgress->GetComponent<RectTransform>()) rect->anchoredPosition.y += kProgressRaise;
    }
    if (versionText) versionText->GetObject().SetActive(true);
    if (backgroundIndex_ != 0 && DiePhoto) DiePhoto->SetActive(false);
    if (const auto style = VersionLineStyleOf(backgroundIndex_); style && versionText) {
        versionText->color = style->color;
        if (auto* rect = versionText->GetObject().GetComponent<RectTransform>()) {
            const bool top = style->place == VersionLineStyle::Place::TopLeft;
            // Anchors and pivot share one corner, which makes anchoredPosition the margin from
            // that corner: 40 to the right, and 30 down from the top or 30 up from the bottom.
            rect->anchorMin = rect->anchorMax = rect->pivot = top ? glm::vec2{0, 1} : glm::vec2{0, 0};
            rect->anchoredPosition = top ? glm::vec2{40, -30} : glm::vec2{40, 30};
        }
        // The outline is drawn by a second, offset copy of the line behind it.
        if (Object* shadow = versionText->GetObject().FindChild("Outline")) {
            // Switched both ways, so a style without an outline also hides a copy that the layout
            // left visible.
            shadow->SetActive(style->outline.has_value());
            if (style->outline) {
                if (auto* label = shadow->GetComponent<Label>()) {
                    label->color = *style->outline;
                    // The copy is a label of its own and does not follow the line, so the version
                    // text has to be set before this point.
                    label->SetText(versionText->Text());
                }
                if (auto* rect = shadow->GetComponent<RectTransform>()) rect->anchoredPosition = style->outlineDistance;
            }
        }
    }
    // The music of the background; muted when the menu asked for a quiet return.
    if (auto* audio = world.TryService<AudioService>()) {
        // The source starts without a clip. Update relies on that to tell that the music has not
        // been started yet.
        music_ = audio->Mixer().CreateSource();
        const size_t index = size_t(backgroundIndex_);
        // The signed test comes first because a negative index turns into a huge size_t. An empty
        // key means that this background has no music.
        if (backgroundIndex_ >= 0 && index < bgms.size() && !bgms[index].empty()) {
            musicClip_ = world.Service<Assets>().LoadClip(bgms[index]);
        }
        // Requested now so that it has time to load before the tap; Enter goes on without the
        // sound if it is not ready.
        enterClip_ = world.Service<Assets>().LoadClip(enterAudio);
    }
}

void TTSManager::ApplyBackground() {
    const int count = int(backgroundObjects.size());
    // An index outside the lists shows the first background.
    const int shown = backgroundIndex_ >= 0 && backgroundIndex_ < count ? backgroundIndex_ : 0;
    for (int k = 0; k < count; ++k) {
        if (backgroundObjects[size_t(k)]) backgroundObjects[size_t(k)]->SetActive(k == shown);
        // The foreground list may be shorter than the background list, and entries of either may
        // be unset. With fifteen backgrounds a stored index of 20 shows pair 0.
        if (size_t(k) < foregroundObjects.size() && foregroundObjects[size_t(k)]) {
            foregroundObjects[size_t(k)]->SetActive(k == shown);
        }
    }
}

void TTSManager::Update() {
    // The music starts once its clip arrived; a quiet return from the menu keeps it silent.
    if (musicClip_.Ready() && music_ && !music_.IsPlaying() && !music_.Clip()) {
        // Once the clip is set, the condition above stays false, so music that FadeOutMusic has
        // stopped is not started again.
        music_.SetClip(musicClip_.Get());
        music_.SetLoop(true);
        auto* info = GlobalStaticInfo::Instance();
        // Muted music still plays, at volume 0. The flag is read only here, so changing it later
        // does not affect a source already running.
        music_.SetVolume(info && info->isDynamicDazzleTitleMusicMute ? 0.0f : 1.0f);
        music_.Play();
    }
    // The prompt of the shown foreground hides while an attempt runs.
    const int shown = backgroundIndex_ >= 0 && backgroundIndex_ < int(foregroundObjects.size()) ? backgroundIndex_ : 0;
    // With an empty list shown is 0, so the size still has to be tested before indexing.
    if (size_t(shown) < foregroundObjects.size() && foregroundObjects[size_t(shown)]) {
        if (Object* prompt = foregroundObjects[size_t(shown)]->FindChild("Tap To Start")) {
            // The prompt should be active exactly when loginLock is false, so equal values mean it
            // is in the wrong state. SetActive is then called only on a change, not every frame.
            if (prompt->ActiveSelf() == loginLock) prompt->SetActive(!loginLock);
        }
    }
    // Counts on every frame in unscaled time. CheckUrl sets it to zero and reads it as its own
    // elapsed time, so two checks must not overlap.
    waitTimeSecond += float(GetWorld().Time().unscaledDeltaTime);
}

void TTSManager::OnDestroyed() {
    // The critical-error hook points at this screen; the next screen must not reach it.
    if (FrontServices* services = Services(); services && services->online && services->online->net) {
        NetworkUtils& net = *services->online->net;
        // Once anyTimeOk is set, the installed hook is the one TapToStartRoutine leaves for the
        // rest of the process. It does not refer to this screen and has to stay.
        if (!anyTimeOk && net.KgGlobalErrorHook) net.KgGlobalErrorHook = nullptr;
    }
}

void TTSManager::PrivacyToggled(bool isToggled) {
    if (auto* preferences = GetWorld().TryService<Preferences>()) preferences->SetInt(kPrivacyKey, isToggled ? 1 : 0);
}

void TTSManager::ShowAgeNotice() {
    if (ui::Dialogs* dialogs = ui::Dialogs::Instance()) dialogs->AgeNotice();
}

void TTSManager::UploadDebugData() {
    if (FrontServices* services = Services(); services && services->uploadBugReport) {
        StartRoutine(services->uploadBugReport());
    }
}

void TTSManager::Login() {
    if (loginLock) return;
    Preferences* preferences = GetWorld().TryService<Preferences>();
    // A missing toggle counts as no consent. The refusal is also stored, so the next Start shows
    // the toggle off.
    if (!privacyToggle || !privacyToggle->IsOn()) {
        ui::Dialogs::ConfirmNormally("提示", "请阅读并同意隐私协议、用户协议。", nullptr);
        if (preferences) preferences->SetInt(kPrivacyKey, 0);
        return;
    }
    // Taken before any routine starts, so a second tap cannot begin another attempt. On success it
    // stays held until the scene changes, which also keeps the tap prompt hidden.
    loginLock = true;
    // A flag left by an earlier failed attempt must not stop this one.
    stopsOnError = false;
    if (anyTimeOk) {
        // The introduction finished in this process is recorded before leaving, or the next launch repeats it.
        FrontServices* services = Services();
        // TapToStartRoutine consults the introduction flag only while no track is unlocked, so it
        // is written only in that case.
        if (handover::IntroDevice::IntroDoneThisPlay && services && services->save) {
            StorageService storage{services->save, nullptr};
            if (storage.TrackUnlock().Count() == 0) storage.Dict().SetIntroPlayerDone();
        }
        GoToMenu();
        return;
    }
    StartRoutine(Attempt());
}

void TTSManager::GoToMenu() {
    // The fade is started but not awaited, so the transition is issued at once while the volume is
    // still falling.
    if (music_.IsPlaying()) StartRoutine(FadeOutMusic());
    Enter(kMenuScene);
}

void TTSManager::Enter(const std::string& scene) {
    nextScene_ = scene;
    if (enterClip_.Ready()) {
        // A one-shot of the mixer outlives the scene change.
        if (auto* audio = GetWorld().TryService<AudioService>()) audio->Mixer().PlayOneShot(enterClip_.Get(), 1.0f);
    }
    // Without a scene manager instance the scene is loaded directly, with no transition.
    if (SceneMan* manager = SceneMan::Instance()) {
        manager->IssueTransition(scene, false);
    } else {
        GetWorld().Scenes().Load(scene);
    }
}

Routine TTSManager::FadeOutMusic() {
    // The fade lasts one second and scales the volume found at its start: from 0.8 it reaches 0.4
    // at half a second, and a muted source stays at 0.
    const float v = music_.Volume();
    float t = 0.0f;
    while (t <= 1.0f) {
        t += float(GetWorld().Time().deltaTime);
        // The last step usually passes 1, for example 1.01; without the clamp the volume would
        // turn negative.
        music_.SetVolume((1.0f - std::min(t, 1.0f)) * v);
        co_await NextFrame{};
    }
    music_.Stop();
}

Routine TTSManager::Attempt() {
    FrontServices* services = Services();
    bool online = false;
    auto reported = [&online](bool ok) { online = ok; };
    const std::string url = services ? services->stateDocumentUrl : std::string();
    Routine states = GetServersStates(url, reported);
    co_await states;
    // False covers both a failed request and maintenance. GetServersStates has already shown the
    // dialog for either, so only the lock is left to release.
    if (!online) {
        loginLock = false;
        co_return;
    }
    log::Info("CHINA ANDROID; API_VERSION: {}", API_VERSION);
    if (!services || !services->online || !services->online->signin) {
        log::Warning("User login failed.");
        loginLock = false;
        co_return;
    }
    // The outer optional tells whether the sign-in has answered at all, the inner one whether it
    // gave a user. A failed sign-in is therefore a set outer value holding an empty inner one.
    std::optional<std::optional<SdkGameInfo::UserInfo>> outcome;
    services->online->signin->Login([&outcome](std::optional<SdkGameInfo::UserInfo> user) { outcome = std::move(user); });
    auto signedIn = [&outcome] { return outcome.has_value(); };
    co_await Until(signedIn);
    if (!*outcome) {
        log::Warning("User login failed.");
        loginLock = false;
        co_return;
    }
    userInfo = **outcome;
    Ref<TTSManager> self = this;
    // Installed before the login request so that errors from then on can reach CriticalError. The
    // hook may be called after the screen has gone, hence the Ref and its test.
    services->online->net->KgGlobalErrorHook = [self](std::string message) -> Routine {
        if (!self) return Nothing();
        return self->CriticalError(std::move(message));
    };
    co_await LoginRequest();
}

Routine TTSManager::GetServersStates(std::string url, std::function<void(bool)> callback) {
    auto* http = GetWorld().TryService<net::HttpClient>();
    auto state = std::make_shared<WebResult>();
    std::string error;
    // A missing client or address takes the same path as a failed request, so the player gets a
    // dialog instead of an endless wait.
    if (!http || url.empty()) {
        error = "no server-state address";
    } else {
        net::HttpRequest request;
        request.url = url;
        http->Send(std::move(request), [state](net::HttpResult r) { state->result = std::move(r); });
        auto arrived = [state] { return state->result.has_value(); };
        co_await Until(arrived);
        const net::HttpResult& result = *state->result;
        // Transport failures and statuses outside 200 to 299 both end up as text in error; an
        // empty error is the sign that the body may be parsed.
        if (result.outcome != net::HttpOutcome::Response) {
            error = result.error.empty() ? std::string("no reply") : result.error;
        } else if (result.status < 200 || result.status > 299) {
            error = "HTTP/1.1 " + std::to_string(result.status) + " " + result.reason;
        }
    }
    std::optional<wire::ServersInfo> info;
    if (error.empty()) {
        // A document that cannot be read is a failed request too, or the player would wait for ever.
        try {
            info = wire::ReadRecord<wire::ServersInfo>(Json::parse(state->result->body));
        } catch (const std::exception& problem) {
            error = std::string("unreadable document: ") + problem.what();
        }
    }
    if (!info) {
        log::Warning("GET maintenance.json NE {}", error);
        Routine dialog1 = ui::Dialogs::Confirm(Text("dialog_title_network_error"), Text("dialog_body_network_error"), nullptr, "");

        co_await dialog1;
        // Reported only after the dialog has closed, so loginLock is still held while the player
        // reads it. The return below leaves the battle server's flag at its former value.
        if (callback) callback(false);
        co_return;
    }
    // The callback only stores the answer. Attempt goes on when this whole routine ends, so the
    // battle server's state below is set before LoginRequest reads it.
    if (!info->mainServer.isInMaintenance) {
        if (callback) callback(true);
    } else {
        Preferences* preferences = GetWorld().TryService<Preferences>();
        const std::string language = preferences ? preferences->GetString("language", "en") : std::string("en");
        const std::string body = MaintenanceBody(*info, language, Text("dialog_body_maintenance_time"),
                                                 Text("dialog_body_maintenance_time_undetermined"));
        Routine dialog2 = ui::Dialogs::Confirm(Text("dialog_title_maintenance"), body, nullptr, "");

        co_await dialog2;
        if (callback) callback(false);
    }
    FrontServices* services = Services();
    GlobalStaticInfo* global = GlobalStaticInfo::Instance();
    // Recorded separately from the main server, and also when that one is under maintenance.
    // LoginRequest uses the flag to choose between the season query and maintenance mode.
    if (info->battleServer.isInMaintenance) {
        if (services && services->battle) services->battle->SetMaintenanceEnd(info->battleServer.endTime);
        if (global) global->battleServerOnline = false;
    } else if (global) {
        global->battleServerOnline = true;
    }
}

Routine TTSManager::LoginRequest() {
    FrontServices* services = Services();
    // Attempt has checked services and online before coming here; net has to be set as well.
    NetworkUtils& net = *services->online->net;
    std::optional<wire::LoginRes> reply;
    bool replied = false;
    bool failed = false;
    // The callbacks write to locals by reference, which holds because the call is awaited below in
    // the same routine. A server code only logs and unlocks, while a network failure also shows a
    // dialog.
    auto call = SendKgServerEncrypted<wire::LoginRes>(
        net, "/user/login", std::nullopt,
        [&](std::optional<wire::LoginRes> x) {
            replied = true;
            reply = std::move(x);
        },
        [&](int code) {
            log::Error("/login LE {}", code);
            failed = true;
            loginLock = false;
        },
        [&](std::string message) {
            log::Error("/login NE {}", message);
            failed = true;
            ui::Dialogs::ConfirmNormally(Text("dialog_title_network_error"), Text("dialog_body_network_error"), nullptr);
            loginLock = false;
        },
        SendOptions{.quiet = false, .timeout = kLoginTimeout});
    co_await call;

    bool proceed = false;
    // A reply without a record ends the attempt without a dialog; the player can simply tap again.
    if (replied && !reply) {
        loginLock = false;
    } else if (replied) {
        const wire::LoginRes& x = *reply;
        log::Info("{}; {}", x.status, x.last_device_id);
        // Stored before the season query further down, which reads the token back from the battle
        // service.
        if (services->battle) services->battle->SetBattleToken(x.battle_token);
        GlobalStaticInfo::webToken = x.web_token;
        GlobalStaticInfo::timestamp = x.timestamp;
        if (x.watermark_str) GlobalStaticInfo::mark = *x.watermark_str;
        Ref<TTSManager> self = this;
        // The dialog's button may be pressed after the screen has gone, so the screen is held by a
        // Ref. The lock is released so that a player who comes back from the store can tap again.
        auto openStore = [self, services] {
            if (self) self->loginLock = false;
            if (services->openStorePage) services->openStorePage();
        };
        // With API_VERSION 79, a minimum of 80 forces the update, a minimum of 70 with a latest of
        // 80 offers it, and 79 for both goes straight on. The minimum is tested first, or a client
        // below it would be offered the choice to continue.
        if (x.api_min_ver > API_VERSION) {
            ui::Dialogs::ConfirmNormally(Text("dialog_title_info"), Text("dialog_body_please_update"), openStore);
        } else if (x.latest_ver > API_VERSION) {
            // Here proceed stays false, since the dialog's answer is what continues the start-up.
            auto later = [self] {
                if (self) self->TapToStart(false);
            };
            ui::Dialogs::YesOrNoNormally(Text("dialog_title_info"), Text("dialog_body_update_available"), openStore,
                                         later);
        } else {
            // Only noted here, so that the season query below is issued before the initialisation
            // starts.
            proceed = true;
        }
    }
    (void)failed;

    // The season query, whatever the login's outcome.
    GlobalStaticInfo* global = GlobalStaticInfo::Instance();
    if (global && global->battleServerOnline && services->battle) {
        ProcessingAnimationController* overlay = &services->online->overlay;
        // The query lowers the overlay once as it starts; raising it once when it reports puts the count back.
        services->battle->GetBattleSeasonInfo(services->battle->BattleToken(), [overlay](bool) { overlay->Activate(); });
    } else if (services->battle) {
        // Reached when the battle server is offline, and also when there is no GlobalStaticInfo to
        // ask.
        services->battle->SetMaintain(true);
    }
    if (proceed) TapToStart(false);
}

void TTSManager::TapToStart(bool) {
    // True while the routine runs and after it has succeeded. A repeated call therefore does
    // nothing during a run and goes to the menu once start-up has completed.
    if (isTapToStarted) {
        if (anyTimeOk) Enter(kMenuScene);
        return;
    }
    isTapToStarted = true;
    StartRoutine(TapToStartRoutine());
}

Routine TTSManager::TapToStartRoutine() {
    FrontServices* services = Services();
    // Waits without a time limit until both are there. The test is false without services, so the
    // lines after the wait can use the pointer unchecked.
    auto ready = [services] { return services && services->platformUser && services->cloudSaving; };
    co_await Until(ready);
    NetworkUtils* net = services->online ? services->online->net.get() : nullptr;
    Ref<TTSManager> self = this;
    if (net) {
        // While the backend initialises, an error goes to CriticalError, which sets the
        // stopsOnError flag tested after this hook has been replaced.
        net->KgGlobalErrorHook = [self](std::string message) -> Routine {
            if (!self) return Nothing();
            return self->CriticalError(std::move(message));
        };
    }
    co_await BackendInitialize();
    if (net) {
        // For the rest of the process; it reaches only the request layer, never this screen.
        net->KgGlobalErrorHook = [net](std::string message) -> Routine {
            // Accepting sets net->retry; the other button has no handler and leaves it as it was.
            return ui::Dialogs::YesOrNo(FrontText("dialog_title_network_error"),
                                        FrontFormat("dialog_body_generic_retryable", message),
                                        [net] { net->retry = true; }, nullptr, "", "");
        };
    }
    // All three flags are reset together: without the first the next tap would be ignored, and
    // without the second TapToStart would return at once.
    if (stopsOnError) {
        loginLock = false;
        isTapToStarted = false;
        stopsOnError = false;
        co_return;
    }
    log::Info("TapToStart Initialization: {}", "True");
    // Daily error files older than a week go now, while the title is still up.
    if (services->calendar) logs::BugReporter::CheckRemoveLog(services->cacheFolder, *services->calendar);
    logs::UserLog::Add("loginSucceed");
    // Set only after the process-wide hook is in place, because OnDestroyed keeps the hook from
    // this point on.
    anyTimeOk = true;

    Preferences* preferences = GetWorld().TryService<Preferences>();
    StorageService storage{services->save ? services->save : &TheSave(), nullptr};
    std::string next;
    // Only the presence of the key counts, not its value. Without it calibration comes first, even
    // for a save that already has unlocked tracks.
    if (!preferences || !preferences->HasKey("intro_done")) {
        OffsetHelperController::enterFromWhere = EnterFrom::BeforeIntro;
        next = kOffsetScene;
    } else if (storage.TrackUnlock().Count() > 0) {
        next = kMenuScene;
    } else {
        // This has to be written before IsIntroPlayerDone is read below, or an introduction
        // finished in this run would lead back to calibration.
        if (handover::IntroDevice::IntroDoneThisPlay) storage.Dict().SetIntroPlayerDone();
        const std::optional<StoryEntry> first = FirstMainSection();
        if (storage.Dict().IsIntroPlayerDone() && first) {
            if (GlobalStaticInfo* global = GlobalStaticInfo::Instance()) {
                global->selectedChapter = first->chapterKey;
                global->selectedSection = first->sectionKey;
            }
            // The section is unlocked and its chapter gets an exploration entry of 0 before the
            // story scene is entered.
            storage.StoryUnlock().Unlock(first->sectionKey);
            storage.StoryExploration().UpsertExplore(first->chapterKey, 0);
            if (services->prepareStory) {
                services->prepareStory(StoryStart{.storyIndex = first->sectionKey,
                                                  .storyTitle = FrontText(first->sectionTitleKey),
                                                  .script = std::nullopt,
                                                  .hijack = std::nullopt});
            }
            next = kStoryScene;
        } else {
            // Also taken when the introduction is done but there is no first main section to open.
            OffsetHelperController::enterFromWhere = EnterFrom::BeforeIntro;
            next = kOffsetScene;
        }
    }
    Enter(next);
    if (services->reapplySkin) services->reapplySkin();
}

Routine TTSManager::CriticalError(std::string msg) {
    // Set before the dialog is awaited, so the flag already holds while the message is on screen.
    stopsOnError = true;
    if (msg.starts_with(kInitPath)) initErrorShown_ = true;
    const std::string cancel = Text("dialog_body_download_cancel");
    // A cancelled download is recognised by its translated text, so the sender must pass exactly
    // the string this key gives. The test for empty keeps a missing translation from matching an
    // empty message.
    if (!cancel.empty() && msg == cancel) {
        Routine dialog3 = ui::Dialogs::Confirm(Text("dialog_title_hint"), msg, nullptr, "");

        co_await dialog3;
    } else {
        Routine dialog4 = ui::Dialogs::Confirm(Text("dialog_title_network_error"), Text("dialog_body_network_error") + "\n" + msg,
                                      nullptr, "");

        co_await dialog4;
    }
}

Routine TTSManager::CommonError(std::string msg) {
    FrontServices* services = Services();
    NetworkUtils* net = services && services->online ? services->online->net.get() : nullptr;
    Routine dialog = ui::Dialogs::YesOrNo(Text("dialog_title_network_error"),
                                          FrontFormat("dialog_body_generic_retryable", msg),
                                          [net] {
                                              // Unlike CriticalError, this leaves stopsOnError
                                              // alone; the player's answer only decides whether
                                              // the request is tried again.
                                              if (net) net->retry = true;
                                          },
                                          nullptr, "", "");
    co_await dialog;
}

Routine TTSManager::MigrationError(std::string msg) {
    // Stopping is the default and only accepting clears it, so declining the dialog ends the
    // start-up.
    stopsOnError = true;
    Ref<TTSManager> self = this;
    Routine dialog = ui::Dialogs::YesOrNo(Text("dialog_title_migration_problem"),
                                          FrontFormat("dialog_body_migration_problem", msg),
                                          [self] {
                                              if (self) self->stopsOnError = false;
                                          },
                                          nullptr, "", "");
    co_await dialog;
}

Routine TTSManager::CheckUrl(std::string url, std::function<void(bool)> callback) {
    log::Info("Check {}", url);
    auto* http = GetWorld().TryService<net::HttpClient>();
    auto state = std::make_shared<WebResult>();
    net::RequestId id{};
    if (http) {
        net::HttpRequest request;
        // The status alone decides the result, so HEAD is enough and no body has to be fetched.
        request.method = "HEAD";
        request.url = url;
        request.timeoutSeconds = kProbeLimit;
        id = http->Send(std::move(request), [state](net::HttpResult r) { state->result = std::move(r); });
    }
    // Update advances this counter while the loop below waits, so it must start from zero for each
    // check.
    waitTimeSecond = 0.0f;
    bool overlayShown = false;
    ProcessingAnimationController* overlay =
        Services() && Services()->online ? &Services()->online->overlay : nullptr;
    // Without a client the loop is skipped and the check reports false. Otherwise it ends on a
    // result or after three seconds, and a reply within half a second never shows the overlay.
    while (http && !state->result && waitTimeSecond < kProbeLimit) {
        if (!overlayShown && waitTimeSecond >= kProbeOverlay && overlay) {
            overlay->Activate();
            overlayShown = true;
        }
        co_await NextFrame{};
    }
    // Lowered only if it was raised here, so that the overlay's count stays balanced.
    if (overlayShown) overlay->Inactivate();
    if (http && !state->result) http->Cancel(id);
    const bool ok = state->result && state->result->outcome == net::HttpOutcome::Response &&
                    state->result->status >= 200 && state->result->status <= 299;
    // 0 stands for no result at all in the log lines below.
    const int code = state->result ? state->result->status : 0;
    if (ok) {
        log::Info("Succeed @{}s, code={}", waitTimeSecond, code);
    } else {
        log::Info("Failed @{}s, code={}", waitTimeSecond, code);
    }
    if (callback) callback(ok);
}

}  // namespace zv
