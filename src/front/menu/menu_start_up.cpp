/*
 * Brings the main menu in line with the player's save, then answers its buttons. Start launches
 * Opening, a routine spread over many frames: it collects the owed rewards, shows one dialog for
 * each owed track and skin, commits them, and then sets the challenge, butterfly and ranked
 * buttons. The handlers of the locked modes read the save again at the click instead of relying on
 * how a button looks; they leave through Go or explain a refusal through Notice. Update polls the
 * language preference so the captions follow a change. FrontServices may be absent, and the steps
 * that need it are then skipped.
 */
#include "front/menu/menu_start_up.h"

#include "front/menu_widgets/quick_nav.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include <fmt/format.h>

#include "base/log.h"
#include "collection/skins/skin.h"
#include "collection/skins/skin_manager.h"
#include "content/catalogue/song_meta.h"
#include "core/handover/global_static_info.h"
#include "core/handover/screen_handover.h"
#include "core/save/save_state.h"
#include "core/save/storage_service.h"
#include "core/scenes/scene_man.h"
#include "engine/platform/preferences.h"
#include "engine/scene/object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "front/boot/front_services.h"
#include "front/title/front_text.h"
#include "i18n/xlang.h"
#include "front/title/story_entry.h"
#include "online/client/online_client.h"
#include "progress/achievement_hooks.h"
#include "progress/player_helper.h"
#include "progress/reward_reconciliation.h"
#include "progress/style_id.h"
#include "progress/style_texts.h"
#include "ui/dialogs/dialogs.h"

namespace zv {
namespace {

constexpr const char* kUiScene = "Scenes/UI";
constexpr const char* kChallengeScene = "Scenes/Challenge";
constexpr const char* kRankScene = "Scenes/RankScenes";
constexpr const char* kChapterSelectScene = "Scenes/StoryChapterSelect";
constexpr const char* kTitleScene = "Scenes/TapToStart";
constexpr const char* kSettingsScene = "Scenes/Settings";
constexpr float kEnglishCaptionScale = 0.75f;

// The services' own save wins; without services, or without a save in them, the global TheSave()
// stands in. The story and track gates below therefore work even where no FrontServices is
// registered.
StorageService Storage(FrontServices* services) { return StorageService{services && services->save ? services->save : &TheSave(), nullptr}; }

// Formats in the device's time zone, since the text goes straight into a dialog. tm_year counts
// from 1900 and tm_mon from 0, so tm_year 124 with tm_mon 0 and tm_mday 5 starts the text with
// "2024-01-05".
std::string LocalTime(std::int64_t unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                       local.tm_hour, local.tm_min, local.tm_sec);
}

// With no catalogue, or an id it doesn't list, just the address is filled in; the unlock dialog is
// still shown for such a track.
ui::UnlockTrackInfo TrackInfo(const std::string& id) {
    ui::UnlockTrackInfo info;
    info.address = id;
    if (SongMeta* songs = SongMeta::CommonInstance()) {
        if (const SongMeta::Item* item = songs->FindTrack(id)) {
            info.title = item->title;
            info.musician = item->musician;
            info.genre = item->genre;
            info.comment = item->comment;
            info.illustrator = item->illustrator;
        }
    }
    return info;
}

// Skin names as the dialogs read them: the translator's texts.
class TranslatedSkinTexts final : public SkinTexts {
public:
    [[nodiscard]] bool Exists(std::string_view key) const override {
        try {
            return i18n::XLang::Lang.Exists(key);
        } catch (const std::exception&) {
            // A look-up that throws counts as a missing text, so the exception doesn't escape into
            // the opening while it is naming a skin.
            return false;
        }
    }
    [[nodiscard]] std::string Item(std::string_view key) const override { return FrontText(key); }
};

}  // namespace

// Looked up afresh on each call and null when nothing is registered, so every caller has to test
// the result.
FrontServices* MenuStartUp::Services() { return GetWorld().TryService<FrontServices>(); }

void MenuStartUp::Start() { StartRoutine(Opening()); }

void MenuStartUp::Update() { _checkLanguage(); }

// Called every frame by Update and once at the head of Opening, so the captions are settled before
// the opening first waits. The comparison with _checkedLanguage ends the call early unless the
// preference has changed.
void MenuStartUp::_checkLanguage() {
    Preferences* preferences = GetWorld().TryService<Preferences>();
    const std::string lang = preferences ? preferences->GetString("language", "en") : std::string("en");
    if (lang == _checkedLanguage) return;
    _checkedLanguage = lang;
    const bool english = lang == "en" || lang == "jp";
    for (const Ref<Label>& caption : mainButtonTexts) {
        Label* label = caption.TryGet();
        if (!label) continue;
        if (english) {
            label->font = FontRole::Heading;
            label->size = std::floor(label->size * kEnglishCaptionScale);
        } else {
            label->font = FontRole::Prose;
        }
    }
}

std::string MenuStartUp::FurthestSection(const std::function<bool(const std::string&)>& isUnlocked) {
    return FurthestMainSection(isUnlocked);
}

// Either section is enough: owed sections {"1-3", "2-5"} give true, {"1-3"} gives false. A true
// result makes Opening stop before its reward dialogs and its commit.
bool MenuStartUp::StoryScreenReconciles(const InvarianceActions& actions) {
    const auto& owed = actions.storySectionsToUnlock;
    return std::find(owed.begin(), owed.end(), "2-5") != owed.end() ||
           std::find(owed.begin(), owed.end(), "3-6") != owed.end();
}

// With "s/pupa" locked the badge stays hidden whatever the others say. With it open, the badge
// shows while at least one of the other two is locked: "s/pupauma" open and "s/pupagarigari"
// locked still gives true, both open gives false.
bool MenuStartUp::ShowButterfly(const std::function<bool(const std::string&)>& anyDifficultyUnlocked) {
    if (!anyDifficultyUnlocked("s/pupa")) return false;
    return !(anyDifficultyUnlocked("s/pupauma") && anyDifficultyUnlocked("s/pupagarigari"));
}

// The order matters: rewards are collected first, shown next, committed after the last dialog, and
// the buttons are gated at the end. The local storage and actions live in the routine's frame, so
// they survive each wait and the lambdas may refer to them.
Routine MenuStartUp::Opening() {
    FrontServices* services = Services();
    StorageService storage = Storage(services);
    _checkLanguage();
    InvarianceActions actions;
    // Without a reconciliation service the actions stay empty, so the dialog loops below have
    // nothing to show.
    if (services && services->reconciliation) actions = services->reconciliation->CheckAll();

    if (handover::MenuStartUp::openSettings) {
        // Cleared before the wait, so one request opens the settings once and a later opening
        // doesn't repeat it.
        handover::MenuStartUp::openSettings = false;
        auto transitionEnded = [] {
            SceneMan* manager = SceneMan::Instance();
            // No SceneMan counts as an ended transition; otherwise the wait below would never
            // finish.
            return !manager || manager->isTransitionEnded;
        };
        co_await Until(transitionEnded);
        // Additive loading keeps the menu loaded, and this routine carries on beneath the settings
        // without waiting for them to close.
        GetWorld().Scenes().Load(kSettingsScene, LoadMode::Additive);
    }

    const std::string furthest =
        FurthestSection([&storage](const std::string& key) { return storage.StoryUnlock().IsUnlocked(key); });
    if (currentProgress) currentProgress->SetText(furthest);

    for (int i = 0; i < 3; ++i) co_await EndOfFrame{};
    // These checks come before the early exit below, so they run even when the story screen takes
    // over the owed rewards.
    if (services && services->achievements) {
        services->achievements->CheckWelcomeBack();
        services->achievements->CheckCarnival();
        services->achievements->CheckServerSideNewRoutine(nullptr);
    }
    co_await EndOfFrame{};

    // Leaving here skips the dialogs, Commit and the gating of the buttons. committed_ stays false
    // while openingEnded_ turns true, which is how the two flags tell this ending from a full one.
    if (StoryScreenReconciles(actions)) {
        openingEnded_ = true;
        co_return;
    }
    // Story tracks are announced before level tracks, each list in its own order.
    std::vector<std::string> tracks = actions.storyTracksToUnlock;
    tracks.insert(tracks.end(), actions.levelTracksToUnlock.begin(), actions.levelTracksToUnlock.end());
    for (const std::string& id : tracks) {
        Routine dialog = ui::Dialogs::UnlockTrack(TrackInfo(id), nullptr);
        // Waiting inside the loop keeps the dialogs in a queue: the next one isn't created until
        // this one has finished.
        co_await dialog;
    }
    static const TranslatedSkinTexts texts;
    for (const std::string& id : actions.skinsToUnlock) {
        ui::UnlockSkinInfo info;
        // The bare id and isFirst = true are the defaults; they stand when the registry or the
        // player service can't say more.
        info.name = id;
        bool isFirst = true;
        // A skin the registry lacks is announced by its id alone: the registry's look-up would fall back to
        // another skin and log the miss as an error.
        const bool registered = services && services->skins &&
                                std::any_of(services->skins->Skins().begin(), services->skins->Skins().end(),
                                            [&id](const Skin& skin) { return skin.name == id; });
        if (registered) {
            Skin& skin = services->skins->GetSkin(id);
            info.name = skin.name;
            info.characterId = skin.CharacterID();
            info.characterName = skin.CharacterName(texts);
            info.displayName = skin.DisplayName(texts);
        } else {
            // The character is the part before the slash: "abc/summer" gives "abc". Without a
            // slash find returns npos, and substr then yields the whole id.
            info.characterId = id.substr(0, id.find('/'));
        }
        // Asked before the commit: true when this skin brings the character's first one.
        if (services && services->player) isFirst = !services->player->IsCharacterUnlocked(info.characterId);
        Routine dialog = ui::Dialogs::UnlockChar(info, isFirst, nullptr, nullptr);
        co_await dialog;
    }
    // Committed after the dialogs, with the same actions that were shown. If the routine is
    // stopped while a dialog is open, this call has not been made.
    if (services && services->reconciliation) services->reconciliation->Commit(actions);
    committed_ = true;

    // Read after the commit, not at the top of the routine, so that the gates below reflect
    // whatever the commit changed in this save.
    const bool viewed = storage.StoryUnlock().HasViewed(kOpenerSection);
    if (viewed) {
        if (challengeButtonImage) challengeButtonImage->color = kOpen;
        if (challengeButton) challengeButton->SetInteractable(true);
        if (challengeButtonTips) challengeButtonTips->SetActive(false);
    } else {
        // The locked state is just shown here, by the grey image and the tips; the refusal itself
        // is made in TryOpenChallengeScene.
        if (challengeButtonImage) challengeButtonImage->color = kClosed;
        if (challengeButtonTips) challengeButtonTips->SetActive(true);
    }
    if (ButterflyButton) {
        ButterflyButton->SetActive(
            ShowButterfly([&storage](const std::string& id) { return storage.TrackUnlock().IsAnyDifficultyUnlocked(id); }));
    }
    RankButtonInit();
    // Started as a routine of its own, so its one-second delay doesn't hold back openingEnded_.
    StartRoutine(CheckAndSetBattleScene());
    openingEnded_ = true;
}

// Sets looks alone: the season tips follow the season status, while the button's colour also needs
// kOpenerSection viewed. The checks that decide entry are made again in TryOpenRankScene. Without
// a battle gate the status is 0, which hides the tips and greys the button.
void MenuStartUp::RankButtonInit() {
    FrontServices* services = Services();
    BattleGate* battle = services ? services->battle : nullptr;
    const int status = battle ? battle->SeasonStatus() : 0;
    if (SeasonOpenTips) {
        SeasonOpenTips->SetActive(status != 0);
        if (status == 2 && SeasonOpenTipsImage) SeasonOpenTipsImage->color = kSeasonEnded;
    }
    if (Storage(services).StoryUnlock().HasViewed(kOpenerSection)) {
        if (SeasonOpenText) SeasonOpenText->SetActive(false);
        // A season in status 1 or 2 is not enough: maintenance or a ban greys the button too,
        // although the season tips stay visible.
        const bool open = (status == 1 || status == 2) && battle && !battle->IsMaintain() && !battle->IsBan();
        if (RankButtonImage) RankButtonImage->color = open ? kOpen : kClosed;
    } else {
        if (RankButtonImage) RankButtonImage->color = kClosed;
        if (SeasonOpenText) SeasonOpenText->SetActive(true);
    }
}

// The suffix is appended to the translated text with no separator, so any space or colon before a
// time has to be in the translation.
void MenuStartUp::Notice(const std::string& bodyKey, const std::string& suffix) {
    ui::Dialogs::ConfirmNormally(FrontText("dialog_title_hint"), FrontText(bodyKey) + suffix, nullptr);
}

// Works through the obstacles in order: the story gate, a missing battle gate, then the season.
// Within a running season maintenance is reported before a ban, and with neither the season
// details are fetched before the scene opens. Outside one it reports maintenance, offers a retry,
// or says that no season is on.
void MenuStartUp::TryOpenRankScene() {
    FrontServices* services = Services();
    BattleGate* battle = services ? services->battle : nullptr;
    if (!Storage(services).StoryUnlock().HasViewed(kOpenerSection)) {
        Notice("dialog_body_battle_locked");
        return;
    }
    if (!battle) return;
    const std::int64_t now = std::int64_t(std::time(nullptr));
    const std::int64_t left = battle->SeasonEndTime() - now;
    const int status = battle->SeasonStatus();
    // The callbacks below may run after the menu is gone, so they hold this reference and test it
    // before calling back into the menu.
    Ref<MenuStartUp> self = this;
    // The clock is checked as well as the status: a season still reported as status 1 whose end
    // passed 5 seconds ago has left = -5 and goes to the checks after this block.
    if ((status == 1 || status == 2) && left > 0) {
        if (battle->IsMaintain()) {
            // An end time of 0 means that no end is known, so the text without a date is used; the
            // same rule applies to bans below.
            if (battle->EndTime() == 0) {
                Notice("dialog_body_battle_maintaining_eternal");
            } else {
                Notice("dialog_body_battle_maintaining", LocalTime(battle->EndTime()));
            }
        } else if (battle->IsBan()) {
            Notice("dialog_body_battle_banned",
                   battle->EndTime() == 0 ? FrontText("battle_permanent_ban") : LocalTime(battle->EndTime()));
        } else {
            // services needs no test here: battle was taken from it and is known to be non-null.
            ProcessingAnimationController* overlay = services->online ? &services->online->overlay : nullptr;
            battle->GetMoreBattleSeasonInfo(battle->BattleToken(), [self, overlay](bool ok) {
                if (overlay) overlay->Inactivate();
                if (!self) return;
                if (ok) {
                    self->Go(kRankScene);
                    return;
                }
                ui::Dialogs::YesOrNoNormally(FrontText("dialog_title_unable_player_info"),
                                             FrontText("dialog_body_unable_player_info"),
                                             [self] {
                                                 // The retry goes through the whole decision again,
                                                 // so a season that ended or a maintenance that began
                                                 // while the dialog was open is noticed.
                                                 if (self) self->TryOpenRankScene();
                                             },
                                             nullptr, FrontText("ui_button_retry"), "");
            });
        }
        return;
    }
    GlobalStaticInfo* global = GlobalStaticInfo::Instance();
    // Requires a GlobalStaticInfo that says the server is offline; if there is none, the status
    // decides.
    if (global && !global->battleServerOnline) {
        if (battle->EndTime() != 0) {
            Notice("dialog_body_battle_maintaining", LocalTime(battle->EndTime()));
        } else {
            Notice("dialog_body_battle_maintaining_eternal");
        }
    } else if (status != 2) {
        // Reached with status 0, or with status 1 after the end time, where the state held here
        // may be out of date. Status 2 gets the plain notice below instead.
        ProcessingAnimationController* overlay = services->online ? &services->online->overlay : nullptr;
        ui::Dialogs::YesOrNoNormally(FrontText("dialog_title_unable_server_state"),
                                     FrontText("dialog_body_unable_server_state"),
                                     [self, battle, overlay] {
                                         // The reply's success flag is ignored, because the
                                         // repeated call reads the season state for itself.
                                         battle->GetBattleSeasonInfo(battle->BattleToken(), [self, overlay](bool) {
                                             if (overlay) overlay->Activate();
                                             if (self) self->TryOpenRankScene();
                                         });
                                     },
                                     nullptr, FrontText("ui_button_retry"), "");
    } else {
        Notice("dialog_body_battle_no_phase");
    }
}

// Without a SceneMan the scene is loaded directly, with no transition, so the buttons still lead
// somewhere.
void MenuStartUp::Go(const std::string& scene) {
    if (SceneMan* manager = SceneMan::Instance()) {
        manager->IssueTransition(scene, false);
    } else {
        GetWorld().Scenes().Load(scene);
    }
}

void MenuStartUp::QuickPlayClick() {
    // The play button leads to the albums, never into the carnival's list.
    QuickPageSetup::ResetCarnival();
    Go(kUiScene);
}

void MenuStartUp::TryOpenChallengeScene() {
    if (Storage(Services()).StoryUnlock().HasViewed(kOpenerSection)) {
        Go(kChallengeScene);
    } else {
        Notice("dialog_body_challenge_locked");
    }
}

void MenuStartUp::OpenStoryChapterSelect() {
    Preferences* preferences = GetWorld().TryService<Preferences>();
    const int v = preferences ? preferences->GetInt("first_enter_pupa", 0) : 0;
    log::Info("first_enter_pupa: {}", v);
    FrontServices* services = Services();
    // Any one of these leads to the ordinary chapter select: the first entry already made, the
    // track still locked, or no preferences to remember the entry in. The last test also guards
    // the use of preferences below.
    if (v != 0 || !Storage(services).TrackUnlock().IsAnyDifficultyUnlocked("s/pupa") || !preferences) {
        Go(kChapterSelectScene);
        return;
    }
    preferences->SetInt("first_enter_pupa", 1);
    log::Info("First Enter PUPA Chapter: {}", preferences->GetInt("first_enter_pupa", 0));
    if (services && services->enterChapter) services->enterChapter("relic_butterfly");
}

// Stores the choice without changing scene.
void MenuStartUp::SetChallengeId() {
    if (auto* preferences = GetWorld().TryService<Preferences>()) {
        preferences->SetString("last_selected_challenge_id", kEventChallengeId);
    }
}

void MenuStartUp::BackToTapToStart() {
    // Set before the scene change is issued, so the title finds the flag already in place.
    if (GlobalStaticInfo* global = GlobalStaticInfo::Instance()) global->isDynamicDazzleTitleMusicMute = true;
    // A SceneChangeIssuer on this same object takes precedence; Go is the fallback.
    if (auto* issuer = GetObject().GetComponent<SceneChangeIssuer>()) {
        issuer->BackTo(kTitleScene);
    } else {
        Go(kTitleScene);
    }
}

Routine MenuStartUp::CheckAndSetBattleScene() {
    co_await Seconds{1.0};
    FrontServices* services = Services();
    BattleGate* battle = services ? services->battle : nullptr;
    // With no battle gate or no pending tip the routine ends here and leaves IsBattleScene as it
    // was.
    if (!battle || !battle->BattleOverNeedTips()) co_return;
    ui::Dialogs::ConfirmNormally(FrontText("dialog_title_hint"), battle->CancelMatchReason(), nullptr);
    // Cleared after the reason has been handed to the dialog, so that the next opening doesn't
    // show it again.
    battle->ClearBattleOverTips();
    co_await Seconds{0.5};
    GlobalStaticInfo::IsBattleScene = false;
}

Routine MenuStartUp::test() {
    // Covers the values 0 to 71 inclusive and passes over names that don't begin with "BG".
    for (int v = 0; v <= 71; ++v) {
        const std::string id(AchievementName(EAchievement(v)));
        if (!id.starts_with("BG")) continue;
        ui::UnlockAchievementInfo info;
        info.id = id;
        info.name = FrontText("achv_title__" + id);
        info.unlockWay = FrontText("achv_title_way__" + id);
        info.picture = BackgroundPictureKey(EAchievement(v));
        Routine dialog = ui::Dialogs::NewAchievementFrame(info, nullptr);
        co_await dialog;
    }
}

Routine MenuStartUp::t(int x) {
    bool ok = true;
    // The lambdas write to ok by reference; it stays valid because the routine is suspended, not
    // finished, while the dialog is open. If neither lambda runs, the logged value is the initial
    // true.
    Routine dialog = ui::Dialogs::YesOrNo("1", "2", [&ok] { ok = true; }, [&ok] { ok = false; }, "", "");
    co_await dialog;
    log::Info("ok{0} = {1}", x, ok);
}

}  // namespace zv
