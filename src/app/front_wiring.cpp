#include "app/front_wiring.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/app_services.h"
#include "app/catalogue_loading.h"
#include "base/bounded_json.h"
#include "base/clock.h"
#include "base/durable_file.h"
#include "base/log.h"
#include "collection/collection/collection_scene.h"
#include "collection/skins/skin_loader.h"
#include "collection/skins/skin_manager.h"
#include "play/audio/menu_music.h"
#include "content/catalogue/song_meta.h"
#include "collection/skins/skin_services.h"
#include "collection/skins/sprite_ref.h"
#include "core/handover/global_static_info.h"
#include "core/save/db_lifetime.h"
#include "core/save/dict_storage.h"
#include "core/save/save_state.h"
#include "core/save/storage_service.h"
#include "core/scenes/data_bus.h"
#include "core/scenes/scene_man.h"
#include "core/services/app_helpers.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/mixer.h"
#include "engine/host/host.h"
#include "engine/platform/open_address.h"
#include "engine/platform/preferences.h"
#include "engine/platform/share_sheet.h"
#include "engine/scene/object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "front/boot/boot_layout.h"
#include "front/boot/front_services.h"
#include "front/menu/carnival_button.h"
#include "front/menu_widgets/mail_markup.h"
#include "front/select/reward_wiring.h"
#include "front/menu_widgets/user_header.h"
#include "front/title/front_text.h"
#include "i18n/localisation.h"
#include "modes/battle/battle_calls.h"
#include "modes/battle/battle_services.h"
#include "modes/battle/battle_session.h"
#include "modes/challenge/challenge_backend.h"
#include "modes/challenge/challenge_session.h"
#include "online/client/online_client.h"
#include "online/signin/platform_user.h"
#include "online/request/online_ui.h"
#include "online/wire/battle_frame.h"
#include "progress/achievement_hooks.h"
#include "progress/player_helper.h"
#include "progress/progress_ports.h"
#include "progress/reward_reconciliation.h"
#include "progress/style_reading.h"
#include "progress/style_texts.h"
#include "progress/style_unlocker.h"
#include "story/player/bus_story_end_ports.h"
#include "story/player/story_hand_over.h"
#include "story/scenes/story_scripts.h"
#include "ui/common/ui_sound.h"
#include "ui/dialogs/dialogs.h"
#include "ui/transition/transition_cover.h"

namespace zv {
namespace {

Routine Nothing() { co_return; }

// The interface's sound cues, a service of the world they were loaded in.
struct InterfaceCues {
    std::map<std::string, ClipHandle, std::less<>> clips;
    World* world = nullptr;
};

// --- Online client's screens: the dialog host ------------------------------------------------------------------

class DialogOnlineUi final : public OnlineUi {
public:
    explicit DialogOnlineUi(Host& host) : host_(&host) {}
    Routine Notice(std::string title, std::string body) override {
        return ui::Dialogs::Confirm(std::move(title), std::move(body), nullptr, "");
    }
    Routine AskYesNo(std::string title, std::string body, std::string yesText, std::string noText, bool* answer) override {
        *answer = false;
        return ui::Dialogs::YesOrNo(std::move(title), std::move(body), [answer] { *answer = true; },
                                    [answer] { *answer = false; }, std::move(yesText), std::move(noText));
    }
    std::string Text(const std::string& key) override { return FrontText(key); }
    // Ban notices arrive with the mail markup: the player's name and moments in the device's own format.
    std::string ExpandMarkup(const std::string& text) override { return ExpandMailMarkup(text); }
    void Quit() override { host_->Quit(); }

private:
    Host* host_;
};

// --- Progress ports over the backend client and the dialogs ------------------------------------------------------

StyleKind KindOf(EStyleType type) { return static_cast<StyleKind>(static_cast<int>(type)); }

// A battle play's upload. Its result id reaches the battle's state through the backend's result-id port; the
// client calls back only on success, so an upload that ended without the callback gives no id.
Routine UploadBattlePlay(BackendAPI* api, BestScoreItem play, std::function<void(std::optional<std::string>)> done) {
    auto uploaded = std::make_shared<bool>(false);
    Routine upload = api->ScoreUploadRoutine(std::move(play), [uploaded](bool ok) { *uploaded = ok; });
    co_await upload;
    if (!done) co_return;
    if (*uploaded) {
        done(battle::BattleSession::Instance().battleResultID);
    } else {
        done(std::nullopt);
    }
}

// The achievement checks of styles the backend granted on its own, as a routine that ends after the last dialog.
Routine AnnounceServerSideNew(AchievementHooks* achievements) {
    if (!achievements) co_return;
    auto done = std::make_shared<bool>(false);
    achievements->CheckServerSideNewRoutine([done] { *done = true; });
    while (!*done) co_await NextFrame{};
}

Routine ThenCall(Routine first, std::function<void()> then) {
    co_await first;
    if (then) then();
}

class BackendStyles final : public StyleBackendPort {
public:
    explicit BackendStyles(BackendAPI& api) : api_(&api) {}
    [[nodiscard]] bool Owns(EStyleType type, const std::string& id) const override {
        return api_->StyleOwnSet.contains({KindOf(type), id});
    }
    [[nodiscard]] std::vector<std::pair<EStyleType, std::string>> Owned() const override {
        std::vector<std::pair<EStyleType, std::string>> out;
        for (const auto& [kind, id] : api_->StyleOwnSet) out.emplace_back(static_cast<EStyleType>(int(kind)), id);
        return out;
    }
    void UnlockStyle(EStyleType type, const std::string& id, std::function<void()> finished) override {
        api_->Run(ThenCall(api_->UnlockStyle(KindOf(type), id, false), std::move(finished)));
    }
    [[nodiscard]] std::vector<std::string> NewStyles() const override { return api_->NewStyleOwnList; }
    void AcknowledgeNewStyles(const std::vector<std::string>&) override { api_->Run(api_->AcknowledgeStylesRoutine()); }

private:
    BackendAPI* api_;
};

class BackendSync final : public ProgressSyncPort {
public:
    explicit BackendSync(BackendAPI& api) : api_(&api) {}
    void StartSync(bool quiet, int navi, int dataParticles) override {
        api_->StartKVSync(nullptr, quiet, navi, dataParticles);
    }
    void AddEco(const std::string& kind, int amount) override { api_->Run(api_->AddEco(kind, amount)); }
    void SyncAsOneChange(std::function<void()> write, int navi, int dataParticles,
                         std::function<void(bool ok)> done) override {
        api_->Run(api_->SyncAsOneChange(std::move(write), navi, dataParticles, std::move(done)));
    }

private:
    BackendAPI* api_;
};

ui::UnlockAchievementInfo InfoOf(const AchievementStruct& style) {
    const StyleTextLookup text = [](std::string_view key) { return FrontText(key); };
    ui::UnlockAchievementInfo info;
    info.id = style.Id();
    info.name = StyleName(style, text, SongMeta::CommonInstance());
    info.unlockWay = StyleUnlockWay(style, text, SongMeta::CommonInstance());
    info.level = static_cast<int>(style.Level());
    info.picture = StylePictureKey(style);
    return info;
}

// The celebrations run on the dialog host, which outlives every screen.
void StartOnDialogs(Routine routine) {
    if (ui::Dialogs* dialogs = ui::Dialogs::Instance()) dialogs->StartRoutine(std::move(routine));
}

class DialogCelebrations final : public CelebrationPort {
public:
    explicit DialogCelebrations(SkinManager* skins) : skins_(skins) {}
    void NewTitle(const AchievementStruct& style, std::function<void()> closed) override {
        StartOnDialogs(ui::Dialogs::NewAchievementTitle(InfoOf(style), std::move(closed)));
    }
    void NewBackground(const AchievementStruct& style, std::function<void()> closed) override {
        StartOnDialogs(ui::Dialogs::NewAchievementFrame(InfoOf(style), std::move(closed)));
    }
    void UnlockSkin(const std::string& skinId, bool firstOfCharacter) override {
        ui::UnlockSkinInfo info;
        info.name = skinId;
        info.characterId = skinId.substr(0, skinId.find('/'));
        info.characterName = FrontText("character_name_" + info.characterId);
        info.displayName = info.characterName;
        StartOnDialogs(ui::Dialogs::UnlockChar(info, firstOfCharacter, nullptr, nullptr));
    }
    void Notice(const std::string& titleKey, const std::string& bodyKey) override {
        ui::Dialogs::ConfirmNormally(FrontText(titleKey), FrontText(bodyKey), nullptr);
    }

private:
    SkinManager* skins_;
};

class ProgressStyleIds final : public StyleIdReader {
public:
    [[nodiscard]] std::optional<std::string> Background(const std::string& text) const override {
        return ReadBackgroundStyle(text);
    }
    [[nodiscard]] std::optional<StyleTitle> Title(const std::string& text) const override { return ReadTitleStyle(text); }
    [[nodiscard]] std::optional<std::pair<StyleKind, std::string>> Style(const std::string& text) const override {
        auto style = ReadAnyStyle(text);
        if (!style) return std::nullopt;
        return std::pair{KindOf(style->first), style->second};
    }
};

// --- The battle session, as the title and the menu see it ---------------------------------------------------------

class OverlayAsBusy final : public battle::BusyOverlay {
public:
    explicit OverlayAsBusy(ProcessingAnimationController& overlay) : overlay_(&overlay) {}
    void Activate() override { overlay_->Activate(); }
    void Inactivate() override { overlay_->Inactivate(); }

private:
    ProcessingAnimationController* overlay_;
};

class SessionBattleGate final : public BattleGate {
public:
    SessionBattleGate(battle::BattleSession& session, battle::BattleCalls& calls) : session_(&session), calls_(&calls) {}
    void SetBattleToken(const std::string& token) override { session_->battleToken = token; }
    [[nodiscard]] std::string BattleToken() const override { return session_->battleToken; }
    void SetMaintenanceEnd(std::int64_t endTime) override { session_->endTime = endTime; }
    void SetMaintain(bool maintain) override { session_->isMaintain = maintain; }
    void GetBattleSeasonInfo(const std::string& token, std::function<void(bool)> done) override {
        calls_->GetBattleSeasonInfo(token, std::move(done));
    }
    void GetMoreBattleSeasonInfo(const std::string& token, std::function<void(bool)> done) override {
        calls_->GetMoreBattleSeasonInfo(token, std::move(done));
    }
    [[nodiscard]] int SeasonStatus() const override { return static_cast<int>(session_->battleSeasonStatus); }
    [[nodiscard]] std::int64_t SeasonEndTime() const override { return session_->battleSeasonEndTime; }
    [[nodiscard]] bool IsMaintain() const override { return session_->isMaintain; }
    [[nodiscard]] bool IsBan() const override { return session_->isBan; }
    [[nodiscard]] std::int64_t EndTime() const override { return session_->endTime; }
    [[nodiscard]] bool BattleOverNeedTips() const override { return session_->battleOverNeedTips; }
    [[nodiscard]] std::string CancelMatchReason() const override { return session_->cancelMatchReason; }
    void ClearBattleOverTips() override {
        session_->battleOverNeedTips = false;
        session_->opponentOnlineStatus = false;
    }

private:
    battle::BattleSession* session_;
    battle::BattleCalls* calls_;
};

// --- Stand-ins for platform services ---------------------------------------------------------------------------

// The platform's cloud key-value store, kept as files in the data folder on this machine. The value of "db" is the
// old local save's file as it stands: the platform's own cipher and compression are the platform's business.
class LocalCloudSaving final : public TitleCloudSaving {
public:
    LocalCloudSaving(std::filesystem::path folder, DbLifetime& db) : folder_(std::move(folder)), db_(&db) {}
    [[nodiscard]] std::optional<std::string> Read(const std::string& key) override {
        if (key.empty() || key.find_first_of("/\\.") != std::string::npos) return std::nullopt;
        return ReadWholeFile(folder_ / key);
    }
    Routine TrySilentPush(bool* ok) override {
        *ok = false;
        if (const auto local = ReadWholeFile(db_->DbPath())) {
            std::error_code error;
            std::filesystem::create_directories(folder_, error);
            *ok = !WriteFileDurably(folder_ / "db", *local).has_value();
        }
        return Nothing();
    }
    bool DecryptToFile(const std::string& value, const std::filesystem::path& file) override {
        return !WriteFileDurably(file, value).has_value();
    }

private:
    std::filesystem::path folder_;
    DbLifetime* db_;
};

// The analytics SDK's start on this machine: the key is checked, the start recorded in the log; nothing is sent.
class LocalAnalytics final : public AnalyticsSdk {
public:
    void Init(const std::string&, const std::string& appKey, const std::string& channel, int deviceType,
              const std::string&) override {
        const bool hex = appKey.size() == 24 && std::all_of(appKey.begin(), appKey.end(), [](char c) {
                             return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f');
                         });
        if (!hex) throw std::invalid_argument("the application key is not 24 lower-case hex digits");
        log::Info("analytics started (channel {}, device type {})", channel, deviceType);
    }
};

// Every user header on screen hears the wallet's bursts and the rating's boost.
class LiveHeaders final : public UserHeadersPort {
public:
    void BurstDataParticles(int change) override {
        for (CommonUserInfo* header : CommonUserInfo::Live()) header->BurstDataParticle(change);
    }
    void BurstNavidata(int change) override {
        for (CommonUserInfo* header : CommonUserInfo::Live()) header->BurstNavidata(change);
    }
    void BoostRating(int toRating) override {
        for (CommonUserInfo* header : CommonUserInfo::Live()) header->TryBoostRatingDisplay(toRating);
    }
    void Refresh() override {
        for (CommonUserInfo* header : CommonUserInfo::Live()) header->ForceRefresh();
    }
};

class CumsumLevels final : public ExplorationLevelSource {
public:
    [[nodiscard]] std::vector<int> RewardCumsums(const std::string& chapterKey) const override {
        return ChapterRewardCumsums(chapterKey);
    }
};

}  // namespace

// --- The whole wiring ----------------------------------------------------------------------------------------------

struct FrontWiring {
    World* world = nullptr;
    SystemCalendar calendar;
    std::unique_ptr<DialogOnlineUi> ui;
    std::unique_ptr<GameCatalogues> catalogues;
    ProgressStyleIds styleIds;
    CumsumLevels levels;
    std::unique_ptr<OnlineClient> online;
    std::unique_ptr<DbLifetime> db;
    std::unique_ptr<SkinServices> skins;
    std::unique_ptr<BackendStyles> styleBackend;
    std::unique_ptr<BackendSync> sync;
    std::unique_ptr<DialogCelebrations> celebrations;
    LiveHeaders headers;
    std::unique_ptr<StyleUnlocker> styles;
    std::unique_ptr<AchievementHooks> achievements;
    std::unique_ptr<CheckRewardInvariance> reconciliation;
    std::unique_ptr<PlayerHelper> player;
    std::unique_ptr<OverlayAsBusy> busy;
    std::unique_ptr<battle::BattleCalls> battleCalls;
    std::unique_ptr<SessionBattleGate> battle;
    std::unique_ptr<LocalCloudSaving> cloud;
    PlatformUser platformUser;
    LocalAnalytics analytics;
    std::unique_ptr<GlobalStaticInfo> globalInfo;
    std::vector<Connection> hooks;

    ~FrontWiring() {
        // The save keeps pointers to the ports for the process; they end here.
        TheSave().ports.sync = nullptr;
        TheSave().ports.explorationLevels = nullptr;
        TheSave().ports.device = nullptr;
        TheSave().ports.calendar = nullptr;
        // The kit's cues played on this world and its sounds: a game made later on the same process sets its own.
        ui::SetSoundPlayer(nullptr);
    }
};

void FrontWiringDeleter::operator()(FrontWiring* wiring) const { delete wiring; }

std::optional<std::string> WireFront(Host& host, AppServices& app, FrontWiringPtr& out) {
    World& world = host.GetWorld();
    FrontWiringPtr wiring(new FrontWiring());
    FrontWiring& w = *wiring;
    w.world = &world;
    SaveState& save = TheSave();

    // Cross-scene state and the scene manager live for the process, on objects kept across loads.
    w.globalInfo = std::make_unique<GlobalStaticInfo>();
    w.globalInfo->OnEnable();
    Object& managers = world.CreateObject("SceneMan", &world.Scenes().Persistent());
    managers.AddComponent<SceneMan>().transition = ui::TransitionCoverTemplate();
    managers.AddComponent<QuitListener>();
    managers.AddComponent<DataBus>();
    SceneMan::blackoutTemplate = MakeBlackoutTemplate();
    SceneMan::systemMemoryMegabytes = app.device.memoryMegabytes > 0 ? app.device.memoryMegabytes : 4096;
    QuitListener::quit = [&host] { host.Quit(); };
    ui::Dialogs::SetQuitHandler([&host] { host.Quit(); });
    ui::Dialogs::SetSceneTransition([](const std::string& scene) {
        if (SceneMan* manager = SceneMan::Instance()) manager->IssueTransition(scene, false);
    });
    // The kit's cues play from the sound catalog.
    Assets* assets = &world.Service<Assets>();
    // The cues are loaded once and held by the world, so that a press sounds within its frame. The player is
    // process-wide and the world is not: once the world has gone (a game started again in one process), the
    // player finds its cues gone and stays silent until the next world sets its own.
    auto cues = std::make_shared<InterfaceCues>();
    for (std::string_view cue : {ui::kCuePress, ui::kCueConfirm, ui::kCueBack, ui::kCueDenied, ui::kCueReward}) {
        const std::string key = "sounds/" + std::string(cue);
        if (assets->Has(key)) cues->clips[std::string(cue)] = assets->LoadClip(key);
    }
    cues->world = &world;
    world.SetService(cues);
    ui::SetSoundPlayer([held = std::weak_ptr<InterfaceCues>(cues)](std::string_view cue) {
        const std::shared_ptr<InterfaceCues> cues = held.lock();
        if (!cues) return;
        auto* audio = cues->world->TryService<AudioService>();
        const auto it = cues->clips.find(cue);
        if (audio && it != cues->clips.end() && it->second.Ready()) audio->Mixer().PlayOneShot(it->second.Get(), 1.0f);
    });

    // The cover's opening sound joins the scene manager once it has loaded.
    if (assets->Has("sounds/ui_cover_open")) {
        auto open = std::make_shared<std::optional<ClipHandle>>(assets->LoadClip("sounds/ui_cover_open"));
        w.hooks.push_back(world.AddSystem(FramePhase::Update, 0, [open] {
            if (!*open || !(*open)->Done()) return;
            SceneMan* manager = SceneMan::Instance();
            if (manager && (*open)->Ready()) manager->outAudio = (*open)->Get();
            open->reset();
        }));
    }

    w.catalogues = LoadGameCatalogues(*assets);

    w.ui = std::make_unique<DialogOnlineUi>(host);
    OnlineClientOptions options;
    options.serverUrl = app.serverUrl;
    options.requestKeyHex = app.requestKey;
    options.systemLanguage = i18n::DeviceLocaleName();
    options.dataFolder = app.folders.data;
    options.cacheFolder = app.folders.cache;
    options.identity.gameVersion = "1.0.0";
    options.identity.gameBuild = "zorvane";
    i18n::Localisation* localisation = app.localisation.get();
    options.identity.language = [localisation] {
        return localisation ? localisation->Engine().Language() : std::string("en");
    };
    // The progress layer answers the backend's results; its services are made below, before any request runs.
    options.ports.onRating = [&w](int rating) {
        if (w.player) w.player->TryBoostRatingDisplay(rating);
        if (w.achievements) w.achievements->CheckRating();
    };
    options.ports.checkServerSideNew = [&w] { return AnnounceServerSideNew(w.achievements.get()); };
    options.ports.applyCurrencyChange = [&w, &save](int dataParticles, int navidata) {
        PlayerHelper fallback(save, nullptr, nullptr);
        PlayerHelper& wallet = w.player ? *w.player : fallback;
        if (dataParticles != 0) wallet.GiveOrTakeDataParticles(dataParticles, false, false);
        if (navidata != 0) wallet.GiveOrTakeNavidata(navidata, false, false);
    };
    options.ports.styles = &w.styleIds;
    options.ports.translation = localisation ? &localisation->Engine() : nullptr;
    if (localisation) {
        options.ports.onTextPatch = [localisation](const std::string& reply) { localisation->OnHotUpdateReply(reply); };
    }
    options.ports.songs = SongMeta::CommonInstance();
    // The offered courses, the player's standing in them and the ranked run's result ids land in the course holder.
    options.ports.challenge = &challenge::Session::Instance();
    options.ports.onResultId = [](const std::string& resultId) {
        if (GlobalStaticInfo::IsBattleScene) battle::BattleSession::Instance().battleResultID = resultId;
    };
    auto made = OnlineClient::Make(world, *app.http, *app.preferences, *w.ui, save, host.RealClock(), options);
    if (auto* error = std::get_if<std::string>(&made)) return "The online client cannot start: " + *error;
    w.online = std::move(std::get<std::unique_ptr<OnlineClient>>(made));
    BackendAPI& api = *w.online->api;
    // A battle play goes to the backend first; the battle server is then told its result id.
    if (battle::BattleServices* battleServices = battle::BattleOf(world)) {
        BackendAPI* backend = &api;
        battleServices->uploadPlay = [backend](const BestScoreItem& play,
                                               std::function<void(std::optional<std::string>)> done) {
            backend->Run(UploadBattlePlay(backend, play, std::move(done)));
        };
    }
    ui::Dialogs::SetCurrentUsernameQuery([&api]() -> std::optional<std::string> {
        if (api.Username.empty() || api.Username == "(Offline)") return std::nullopt;
        return api.Username;
    });

    w.db = std::make_unique<DbLifetime>(app.folders.data, save);
    save.ports.sync = &api;
    save.ports.explorationLevels = &w.levels;
    save.ports.device = &app.device;
    save.ports.calendar = &w.calendar;

    w.skins = std::make_unique<SkinServices>(world);
    SkinManager* skinManager = &w.skins->Skins();
    w.styleBackend = std::make_unique<BackendStyles>(api);
    w.sync = std::make_unique<BackendSync>(api);
    w.celebrations = std::make_unique<DialogCelebrations>(skinManager);
    w.styles = std::make_unique<StyleUnlocker>(*w.styleBackend, *w.celebrations);
    w.achievements = std::make_unique<AchievementHooks>(
        ProgressContext{&save, w.styles.get(), w.sync.get(), &w.calendar, SongMeta::CommonInstance()});
    w.reconciliation = std::make_unique<CheckRewardInvariance>(
        ReconciliationServices{&save, w.styles.get(), w.sync.get()});
    w.player = std::make_unique<PlayerHelper>(save, w.sync.get(), &w.headers, [skinManager](const std::string& cid) {
        std::vector<std::string> ids;
        for (const Skin& skin : skinManager->Skins()) {
            if (skin.CharacterID() == cid) ids.push_back(skin.name);
        }
        return ids;
    });

    // The battle server answers on the same address; its socket key is the battle helpers' business.
    w.busy = std::make_unique<OverlayAsBusy>(w.online->overlay);
    battle::BattleCallsOptions battleOptions{
        .serverUrl = app.settings.Has("battleServerUrl") ? app.settings.GetString("battleServerUrl") : app.serverUrl,
        .language = app.preferences->GetString("language", "en"),
        .key = wire::BattleKey::Random(),
        .utcOffsetMinutes = w.calendar.UtcOffsetSecondsAt(w.calendar.UnixSeconds()) / 60};
    w.battleCalls = std::make_unique<battle::BattleCalls>(battleOptions, battle::BattleSession::Instance(), *app.http,
                                                          *w.busy, host.RealClock(), w.calendar);
    w.battle = std::make_unique<SessionBattleGate>(battle::BattleSession::Instance(), *w.battleCalls);
    battle::BattleCalls* calls = w.battleCalls.get();
    w.hooks.push_back(world.AddSystem(FramePhase::Update, -900, [calls] { calls->Update(); }));

    w.cloud = std::make_unique<LocalCloudSaving>(app.folders.data / "cloud", *w.db);

    auto front = std::make_shared<FrontServices>();
    front->online = w.online.get();
    front->save = &save;
    front->db = w.db.get();
    front->achievements = w.achievements.get();
    front->reconciliation = w.reconciliation.get();
    front->player = w.player.get();
    front->skins = skinManager;
    front->battle = w.battle.get();
    front->cloudSaving = w.cloud.get();
    front->platformUser = &w.platformUser;
    front->analytics = &w.analytics;
    front->calendar = &w.calendar;
    front->appVersion = "1.0.0";
    front->stateDocumentUrl = app.settings.Has("stateDocumentUrl") ? app.settings.GetString("stateDocumentUrl")
                                                                   : app.serverUrl + "/cn-android.json";
    // A setting with the stand-in SDK's own default.
    front->analyticsAppKey = app.settings.Has("analyticsAppKey") ? app.settings.GetString("analyticsAppKey")
                                                                 : "5f1c0a7e93b24d6c8e0f2a14";
    front->analyticsChannel = "zorvane-local";
    front->cacheFolder = app.folders.cache;
    front->openStorePage = [] { OpenWebAddress("https://zorvane.invalid/store"); };
    auto sprites = std::make_shared<AssetsSpriteSource>(*assets);
    front->reapplySkin = [skinManager, sprites, &save] { skinManager->OnCurrentSkinChanged(DictStorage(save), *sprites); };
    front->prepareStory = [](StoryStart start) {
        story::StoryHandOver::StoryIndex = start.storyIndex;
        story::StoryHandOver::StoryTitle = start.storyTitle;
        if (start.script) story::StoryHandOver::Script = start.script;
        story::StoryHandOver::hijack = start.hijack;
        if (start.autoPlayDataMining) story::StoryHandOver::AutoPlayDataMiningStory = *start.autoPlayDataMining;
    };
    i18n::Localisation* scriptLanguage = app.localisation.get();
    front->storyScript = [assets, scriptLanguage](const std::string& key) -> std::optional<std::string> {
        if (assets->Has(key)) return assets->ReadNow(key);
        // A story by its key ("story/DM-1") comes from the scripts of the player's language.
        constexpr std::string_view kStory = "story/";
        if (key.rfind(kStory, 0) != 0) return std::nullopt;
        const std::string language = scriptLanguage ? scriptLanguage->Engine().Language() : std::string("en");
        const std::string list = "story/scripts/" + language;
        if (!assets->Has(list)) return std::nullopt;
        const std::optional<std::string> json = assets->ReadNow(list);
        if (!json) return std::nullopt;
        const auto read = story::ReadStoryLanguage(language, *json);
        if (!std::holds_alternative<story::StoryLanguage>(read)) return std::nullopt;
        for (const story::StoryScriptAsset& asset : std::get<story::StoryLanguage>(read).assets) {
            if (asset.name == key.substr(kStory.size())) return asset.text;
        }
        return std::nullopt;
    };
    // The selection's way into an album's side chapter, or a relic's: the chapter becomes the selected one and its
    // screen opens behind the cover.
    front->enterChapter = [](const std::string& chapterKey) {
        if (auto* info = GlobalStaticInfo::Instance()) info->selectedChapter = chapterKey;
        if (SceneMan* man = SceneMan::Instance()) man->IssueTransition("Scenes/StoryChapter", false);
    };
    world.SetService(front);
    // This machine has no share sheet: a shared picture is kept among the player's own files.
    world.SetService(std::shared_ptr<ShareSheet>(std::make_shared<FolderShareSheet>(app.folders.data / "pictures")));
    // The last of the carnival's stories leads back into its track list, under its signal.
    world.SetService(std::make_shared<story::StoryEndExits>(story::StoryEndExits{[] {
        if (auto* info = GlobalStaticInfo::Instance()) info->carnivalSignal = ECarnivalSignal::Reentrance;
        CarnivalButton::PrepareEntranceDataMiningUI();
    }}));
    world.SetService(std::shared_ptr<DeviceInfo>(std::shared_ptr<void>(), &app.device));
    // The collection, the store and the story screens reach the backend and the signed-in player here.
    world.SetService(std::shared_ptr<BackendAPI>(std::shared_ptr<void>(), &api));
    // The course screens start, upload and report their runs through the backend.
    world.SetService<challenge::ChallengeBackend>(std::make_shared<challenge::BackendChallenge>(api, save));
    world.SetService(std::make_shared<MenuMusicControl>(MenuMusicControl{[](float volume) {
        if (BGMManaging::instance) BGMManaging::instance->targetVolume = volume;
    }}));
    PlatformUser* platformUser = &w.platformUser;
    world.SetService(std::make_shared<SignedInPlayer>(SignedInPlayer{[platformUser] {
        return platformUser->LocalPlayer ? platformUser->LocalPlayer->Id : std::string();
    }}));
    // The play and the story reach the save here: the play's time, its special notes, its unlocks.
    world.SetService(std::make_shared<StorageService>(w.db->OwnService()));
    // Every normal play earns its rewards, from the song list and from the story's maps alike.
    front::ConnectRewardStep(world);
    out = std::move(wiring);
    return std::nullopt;
}

}  // namespace zv
