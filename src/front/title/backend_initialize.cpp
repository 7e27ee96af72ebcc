// The title's once-per-process backend initialisation, its name prompt and the old local save's migration.
#include <filesystem>
#include <memory>

#include "base/log.h"
#include "core/save/db_lifetime.h"
#include "core/save/dict_storage.h"
#include "core/save/legacy_db.h"
#include "core/save/migrate_lite2kv.h"
#include "core/save/save_state.h"
#include "engine/platform/preferences.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "front/boot/front_services.h"
#include "front/title/front_text.h"
#include "front/title/tts_manager.h"
#include "online/backend/backend_api.h"
#include "online/client/online_client.h"
#include "online/packs/concurrent_downloader.h"
#include "online/packs/post_download_secure_assetry.h"
#include "online/signin/platform_user.h"
#include "ui/dialogs/dialogs.h"

namespace zv {
namespace {

constexpr const char* kResourceCheckAll = "resource_check_all";
constexpr const char* kPostDownloadLabel = "PostDownloadPack";
constexpr const char* kInitPath = "/user/init_client";

Routine Nothing() { co_return; }

// The step's error callback: the title's critical-error dialog, while the title lives.
PostDownloadSecureAssetry::ErrorCallbackDelegate CriticalOf(Ref<TTSManager> self) {
    // The lambda is not a coroutine itself; it returns one, so nothing in the returned routine
    // depends on the lambda's captures. With the title gone it still hands back a routine, one
    // that ends at once.
    return [self](std::string message) -> Routine {
        if (!self) return Nothing();
        return self->CriticalError(std::move(message));
    };
}

// An empty job counts as complete, which also avoids dividing by zero: 3 of 4 gives 0.75, 0 of 0
// gives 1.
float Ratio(int cur, int total) { return total > 0 ? float(cur) / float(total) : 1.0f; }

// Counts the uploads that failed for good: the hook before it still shows its dialog, and one whose dialog asked
// for another attempt counts only if that attempt fails too.
Routine CountingHook(std::function<Routine(std::string)> inner, std::string message, NetworkUtils* net,
                     std::shared_ptr<int> failures) {
    // Counted before the dialog and taken back if it asks for a retry. A request that fails, is
    // retried and then succeeds goes 0, 1, 0; if the retry fails as well, the hook runs again and
    // the count ends at 1.
    ++*failures;
    if (inner) {
        Routine shown = inner(std::move(message));
        co_await shown;
    }
    if (net->retry) --*failures;
}

// Puts the hook back however the routine ends.
struct HookSwap {
    NetworkUtils* net;
    std::function<Routine(std::string)> before;
    ~HookSwap() { net->KgGlobalErrorHook = std::move(before); }
};

}  // namespace

void TTSManager::SetProgress(float fill, const std::string& text) {
    // Either widget may be absent; the other is still updated.
    if (backendProgressFill) backendProgressFill->fillAmount = fill;
    if (backendProgressText) backendProgressText->SetText(text);
}

void TTSManager::SetProgressKey(float fill, const char* key) { SetProgress(fill, Text(key)); }

Routine TTSManager::ChallengeInfo() {
    FrontServices* services = Services();
    if (!services || !services->online) co_return;
    BackendAPI& api = *services->online->api;
    // The two requests run in sequence: the query starts after the list request has ended.
    co_await api.GetChallengeList();
    co_await api.GetChallengeQueryInfo(std::string());
}

// Hands four server requests to the API, prepares the resource packs, and only then awaits the
// requests. The bar moves in bands: catalogue 0 to 0.1, tidying 0.12, pack list 0.15, downloads
// 0.2 to 0.9, then 0.91, 0.95 and 1 for the server data. A resource check, when asked for, uses
// nearly the whole bar before it falls back to 0.12.
Routine TTSManager::BackendInitialize() {
    FrontServices* services = Services();
    if (!services || !services->online) {
        // The same flag skips the name prompt and the player slot further down; here it tells the
        // title that the start did not go through.
        stopsOnError = true;
        co_return;
    }
    OnlineClient& online = *services->online;
    BackendAPI& api = *online.api;
    PostDownloadSecureAssetry& packs = *online.packs;
    Ref<TTSManager> self = this;
    // Cleared on each run, because a value left by an earlier attempt would suppress the
    // incomplete-reply dialog below.
    initErrorShown_ = false;
    if (backendProgress) backendProgress->SetActive(true);
    // The engine's HTTP client keeps its own connection pool; it has no per-server limits to set.

    RoutineHandle init = api.Run(api.FusedInitializeRoutine());
    RoutineHandle challenge = api.Run(ChallengeInfo());
    RoutineHandle translation = api.Run(api.GetHotI18NPatch());
    RoutineHandle songMeta = api.Run(api.GetHotMetaPatch());

    // Stays false unless the success callback runs, and then all pack work is skipped while the
    // server requests are still awaited. The callback writes to it by reference, which holds
    // because the load is awaited within this routine.
    bool catalogSuccess = false;
    auto catalogLoaded = [&catalogSuccess] { catalogSuccess = true; };
    auto catalogProgress = [self](int cur, int total) {
        if (!self) return;
        static constexpr const char* kSteps[] = {"hot_assetric_check_version", "hot_assetric_update_catalog",
                                                 "hot_assetric_load_catalog", "hot_assetric_catalog_load_success"};
        // The first number is a step index here, not a byte or file count. Step 2 of 4 shows the
        // third text at 0.05; an index outside 0 to 3 shows an empty text.
        const std::string text = cur >= 0 && cur < 4 ? self->Text(kSteps[cur]) : std::string();
        self->SetProgress(Ratio(cur, total) * 0.1f, text);
    };
    RoutineHandle catalog = packs.LoadCatalog(catalogLoaded, CriticalOf(self), catalogProgress);
    co_await catalog;

    if (catalogSuccess) {
        Preferences* preferences = GetWorld().TryService<Preferences>();
        if (preferences && preferences->GetInt(kResourceCheckAll, 0) == 1) {
            // The request for a full check is used up and saved before the check starts, so
            // closing the game halfway does not bring the check back at the next start.
            preferences->DeleteKey(kResourceCheckAll);
            (void)preferences->Save();
            auto broken = [] {
                ui::Dialogs::ConfirmNormally(FrontText("dialog_title_resource_error"),
                                             FrontText("dialog_body_resource_error_reload"), nullptr);
            };
            auto verifyProgress = [self](int cur, int total) {
                // Maps the check to 0.0001 at the start and 0.9999 at the end, so the bar is
                // neither quite empty nor quite full while it runs.
                if (self) self->SetProgress(Ratio(cur, total) * 0.9998f + 0.0001f,
                                            FrontFormat("hot_assetric_check_resource", cur, total));
            };
            RoutineHandle verify = packs.VerifyAll([] {}, broken, CriticalOf(self), verifyProgress);
            co_await verify;
            // The condition below is also true while a dialog has yet to appear, so a few frames
            // pass before it is first tested.
            for (int i = 0; i < 3; ++i) co_await EndOfFrame{};
            auto dialogGone = [] {
                ui::Dialogs* dialogs = ui::Dialogs::Instance();
                Object* confirm = dialogs ? dialogs->confirm.root.TryGet() : nullptr;
                // A missing dialog host or a destroyed dialog counts as closed, so the wait cannot
                // hang on either.
                return !confirm || !confirm->ActiveInHierarchy();
            };
            co_await Until(dialogGone);
        }
        SetProgressKey(0.12f, "hot_assetric_tidy_resource");
        RoutineHandle tidy = packs.GarbageCollect([] {});
        // Awaited before the download is requested, so tidying and downloading do not overlap.
        co_await tidy;
        SetProgressKey(0.15f, "hot_assetric_get_resource_list");
        ConcurrentDownloader* downloader = &packs.Downloader();
        auto downloadProgress = [self, downloader](int cur, int total) {
            if (!self) return;
            // Fills the band from 0.2 to 0.9: 50 of 100 gives 0.55. The speed is in units of 1000
            // bytes.
            self->SetProgress(Ratio(cur, total) * 0.7f + 0.2f,
                              FrontFormat("hot_assetric_downloading", cur, total) +
                                  " (" + std::to_string(downloader->TotalBytesPerSecond() / 1000) + " KB/s)");
        };
        std::vector<std::string> labels{kPostDownloadLabel};
        RoutineHandle download = packs.DownloadDynamicDataPacks(labels, [] {}, CriticalOf(self), downloadProgress);
        co_await download;
    }

    SetProgressKey(0.91f, "hot_assetric_synchronous");
    co_await init;
    // An empty or unreadable reply, or one that could not be applied whole, is a failed step: starting on a
    // partial save would sync it over the real progress. A refused or failed request has had its dialog already.
    if (api.InitialisationFailed && !initErrorShown_) {
        Routine failure = CriticalError(std::string(kInitPath) + " incomplete reply");
        co_await failure;
    }
    SetProgressKey(0.95f, "hot_assetric_load_server_data");
    // The last three requests are awaited one by one, and the bar reaches 1 when all of them have
    // ended.
    co_await challenge;
    co_await translation;
    co_await songMeta;
    SetProgress(1.0f, Text("hot_assetric_load_server_data"));

    if (!stopsOnError) co_await SetUsername();
    // Tested again because the flag may change while the name prompt is awaited. The prompt has to
    // come first, as the display name is built from the name it settles.
    if (!stopsOnError && services->platformUser) {
        // The backend's player stands in the platform's local-player slot: the device id, and the backend name with
        // its visible id in grey. It wraps no platform player, so it has no legacy identifier.
        LocalPlayerRecord player;
        if (online.info) player.Id = online.info->deviceId();
        // For the name "Nova" and the id "1234" this gives "Nova<color=#666>#1234</color>".
        player.DisplayName = api.Username + "<color=#666>#" + api.UsernameId + "</color>";
        services->platformUser->LocalPlayer = std::move(player);
    }
    if (backendProgress) backendProgress->SetActive(false);
}

// Repeats prompt, request and notice until the backend accepts a name. A name made up of spaces,
// tabs or line breaks counts as missing, and a player who already has a proper one sees no prompt.
Routine TTSManager::SetUsername() {
    FrontServices* services = Services();
    if (!services || !services->online) co_return;
    BackendAPI& api = *services->online->api;
    while (true) {
        const bool blank = api.Username.find_first_not_of(" \t\r\n") == std::string::npos;
        if (!blank) co_return;
        std::optional<std::string> name;
        auto entered = [&name](std::string value) { name = std::move(value); };
        Routine prompt = ui::Dialogs::Username(entered);
        co_await prompt;
        if (!name) continue;  // the dialog host went away; ask again
        // If the request ends without reporting a code, this stays -1 and is treated as a network
        // error.
        int code = -1;
        auto result = [&code](int value) { code = value; };
        Routine send = api.SetUsernameRoutine(*name, result);
        co_await send;
        if (code == 0) co_return;
        // Codes 2 and 3 concern the name itself and share the plain error title, with a body each;
        // any other non-zero code gets the network title and body. After the notice the loop
        // prompts again.
        const char* title = code == 2 || code == 3 ? "dialog_title_error" : "dialog_title_network_error";
        const char* body = code == 2   ? "dialog_body_name_got"
                           : code == 3 ? "dialog_body_name_sensitive"
                                       : "dialog_body_network_error";
        const std::string titleText = Text(title);
        const std::string bodyText = Text(body);
        Routine notice = ui::Dialogs::Confirm(titleText, bodyText, nullptr, "");
        co_await notice;
    }
}

// Settles which save to use, opens it, migrates it and uploads the result. With a cloud copy, an
// existing local file is pushed and a missing one is restored from the cloud; without one, any
// local file is removed before the database opens. Each path that runs to its end calls the
// callback once, if there is one.
Routine TTSManager::CloudSavingSync(std::function<void(bool)> callback) {
    FrontServices* services = Services();
    TitleCloudSaving* cloud = services ? services->cloudSaving : nullptr;
    DbLifetime* db = services ? services->db : nullptr;
    bool isSuccess = true;
    if (!cloud || !db) {
        if (callback) callback(false);
        co_return;
    }
    const std::optional<std::string> value = cloud->Read("db");
    const bool localExists = std::filesystem::exists(db->DbPath());
    try {
        if (value && !value->empty()) {
            if (localExists) {
                log::Info("Initialize: Local ?= Cloud");
                db->Open();
                bool pushed = false;
                Routine push = cloud->TrySilentPush(&pushed);
                co_await push;
                isSuccess = pushed;
            } else {
                log::Info("Initialize: Local(empty) <- Cloud");
                // Decrypted to a staging path first, so a failed decryption never touches the real
                // path. The database is then not opened here, and the check for an open one
                // decides what follows.
                if (cloud->DecryptToFile(*value, db->DbStagePath())) {
                    std::error_code ignored;
                    // A failed removal is ignored, whereas the rename throws on failure and lands
                    // in the handler below.
                    std::filesystem::remove(db->DbPath(), ignored);
                    std::filesystem::rename(db->DbStagePath(), db->DbPath());
                    db->Open();
                }
                isSuccess = true;
            }
        } else {
            if (localExists) {
                log::Info("Initialize: Local(deleted) -> Cloud(null)");
                std::filesystem::remove(db->DbPath());
            } else {
                log::Info("Initialize: Local(new) -> Cloud(null)");
            }
            db->Open();
            db->OwnService().DbVersion().Refresh();
        }
    } catch (const std::exception& error) {
        // An exception is only logged; whether the work goes on depends on the database being
        // open.
        log::Error("Initialize: {}", error.what());
    }
    log::Info("Initialize: {}", isSuccess ? "True" : "False");
    log::Info("Db Update: {}", "True");
    if (!db->IsOpen()) {
        Routine problem = MigrationError("save corrupted or network sync failure");
        co_await problem;
        // Nothing was migrated: the caller hears of a failure whatever the cloud step said.
        if (callback) callback(false);
        co_return;
    }
    bool migrated = true;
    try {
        // Needs the open check above, since the database pointer is dereferenced.
        MigrateLite2KV::All(*db->Db(), db->OwnService());
    } catch (const std::exception& error) {
        log::Error("migration: {}", error.what());
        migrated = false;
    }
    BackendAPI* api = services->online ? services->online->api.get() : nullptr;
    NetworkUtils* net = services->online ? services->online->net.get() : nullptr;
    // Can only go from true to false after this, so a failed migration or a missing API already
    // rules out success.
    bool uploaded = migrated && api != nullptr;
    if (api) {
        // Each upload is awaited in turn; a failed one does not stop the later ones, but it is remembered.
        DictStorage dict = db->OwnService().Dict();
        auto failures = std::make_shared<int>(0);
        std::optional<HookSwap> swap;
        if (net) {
            // HookSwap has a destructor and no move, so it is copied in, and the temporary writes
            // the old hook back as this statement ends. The counting hook must therefore be
            // installed afterwards.
            swap.emplace(HookSwap{net, net->KgGlobalErrorHook});
            auto before = swap->before;
            net->KgGlobalErrorHook = [before, net, failures](std::string message) -> Routine {
                return CountingHook(before, std::move(message), net, failures);
            };
        }
        Routine coins = api->AddEco("dp", dict.DataParticle());
        co_await coins;
        Routine navi = api->AddEco("navi", dict.Navidata());
        co_await navi;
        // Set by the sync's own callback, so a sync that ends without calling it counts as a
        // failure even if no error hook ran.
        bool synced = false;
        auto syncedNow = [&synced] { synced = true; };
        Routine sync = api->SyncRoutine(syncedNow, false, 0, 0, false);
        co_await sync;
        Routine scores = api->ScoreFullSyncRoutine();
        co_await scores;
        // Restores the previous hook before the result is judged and the callback runs.
        swap.reset();
        if (*failures > 0 || !synced) uploaded = false;
    }
    if (!uploaded) {
        if (callback) callback(false);
        co_return;
    }
    // Reached only when the migration and every upload went through. The callback still reports
    // the cloud step, which may have failed on its own.
    if (auto* preferences = GetWorld().TryService<Preferences>()) preferences->SetInt("sure_migrated", 1);
    if (callback) callback(isSuccess);
}

}  // namespace zv
