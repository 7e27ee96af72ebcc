/*
 * Carries out what story screens ask for through the running game's services, so that callers need
 * only the StoryRoad interface. Scene changes go through SceneMan where there is one, questions
 * and announcements through the dialogs, and saving through routines run by the backend. A missing
 * service leads to a fallback, a warning or no action. StoryWorldOf gathers the save, the
 * preferences and the reward reconciliation for the scene builders.
 */
#include "story/scenes/game_road.h"

#include "base/log.h"
#include "core/save/save_state.h"
#include "core/save/storage_service.h"
#include "core/scenes/scene_man.h"
#include "engine/platform/preferences.h"
#include "engine/routine/routine.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "i18n/xlang.h"
#include "online/backend/backend_api.h"
#include "progress/reward_reconciliation.h"
#include "story/chapters/story_catalogue.h"
#include "ui/dialogs/dialogs.h"

#include <exception>

namespace zv::story {

namespace {

Routine Upload(BackendAPI* api, int navi, int dp, bool secondStash, std::function<void(bool)> done) {
    // Stays false unless the backend calls onDone, so a sync that ends without that call is
    // reported as not stored. The callback shares ownership of the flag and can still write it if
    // it outlives this frame.
    auto stored = std::make_shared<bool>(false);
    std::function<void()> onDone = [stored] { *stored = true; };
    Routine sync = api->SyncRoutine(onDone, true, navi, dp, secondStash);
    co_await std::move(sync);
    if (done) done(*stored);
}

// Both arguments are taken by value: the coroutine keeps them in its own frame across the wait,
// after the caller's locals are gone.
Routine AfterRoutine(Routine routine, std::function<void()> then) {
    co_await std::move(routine);
    if (then) then();
}

}  // namespace

void GameRoad::GoTo(const std::string& scene) {
    if (SceneMan* manager = SceneMan::Instance()) {
        manager->IssueTransition(scene, false);
    } else if (GetWorld().Scenes().IsDefined(scene)) {
        GetWorld().Scenes().Load(scene);
    } else {
        log::Warning("no scene {} to go to", scene);
    }
}

void GameRoad::LoadOnTop(const std::string& scene) {
    if (GetWorld().Scenes().IsDefined(scene)) GetWorld().Scenes().Load(scene, LoadMode::Additive);
    else log::Warning("no scene {} to open", scene);
}

void GameRoad::Notice(const std::string& title, const std::string& body, Action ok) {
    ui::Dialogs::ConfirmNormally(title, body, std::move(ok));
}

void GameRoad::Ask(const std::string& title, const std::string& body, Action yes, Action no) {
    ui::Dialogs::YesOrNoNormally(title, body, std::move(yes), std::move(no), "", "");
}

void GameRoad::AskPupa(const std::string& yesText, const std::string& noText, Action yes, Action no) {
    ui::Dialogs::YesOrNoDialog_Pupa(std::move(yes), std::move(no), yesText, noText);
}

// Shows two options at most, and any further ones are dropped. With a single option the count is 1
// and its text also fills the second slot. Both callbacks are empty, so neither answer changes
// anything here.
void GameRoad::OfferStoryChoices(const std::vector<std::string>& options, const std::string& speakerKey) {
    if (options.empty()) return;
    const std::string& second = options.size() > 1 ? options[1] : options[0];
    ui::Dialogs::StorySelectText(options.size() > 1 ? 2 : 1, [] {}, [] {}, options[0], second, speakerKey);
}

void GameRoad::AnnounceTrack(const std::string& address, Action closed) {
    ui::UnlockTrackInfo info;
    info.address = address;
    if (const SongMeta::Item* track = FindSong(address)) {
        info.title = track->title;
        info.musician = track->musician;
        info.genre = track->genre;
        info.comment = track->comment;
        info.illustrator = track->illustrator;
    } else {
        info.title = address;
    }
    StartRoutine(AfterRoutine(ui::Dialogs::UnlockTrack(info, nullptr), std::move(closed)));
}

void GameRoad::AnnounceSkin(const std::string& skinId, bool firstOfCharacter, Action closed) {
    ui::UnlockSkinInfo info;
    info.name = skinId;
    // "abc/def" gives "abc"; an id without a slash is taken whole, since substr then runs to the
    // end.
    info.characterId = skinId.substr(0, skinId.find('/'));
    info.characterName = Text("character_name_" + info.characterId);
    info.displayName = info.characterName;
    StartRoutine(ui::Dialogs::UnlockChar(info, firstOfCharacter, std::move(closed), nullptr));
}

// Without a backend, `done` gets false before this call returns, so callers must be ready for an
// immediate answer.
void GameRoad::Sync(int navi, int dataParticles, bool secondStash, std::function<void(bool ok)> done) {
    BackendAPI* api = GetWorld().TryService<BackendAPI>();
    if (api == nullptr) {
        log::Warning("No backend to save through: the change is not stored");
        if (done) done(false);
        return;
    }
    api->Run(Upload(api, navi, dataParticles, secondStash, std::move(done)));
}

void GameRoad::StartSync(bool quiet) {
    if (BackendAPI* api = GetWorld().TryService<BackendAPI>()) api->StartKVSync(nullptr, quiet);
}

std::string GameRoad::Text(std::string_view key) {
    try {
        // A key whose lookup throws is shown as it stands instead of breaking the screen.
        return i18n::XLang::Lang.Item(key);
    } catch (const std::exception&) {
        return std::string(key);
    }
}

StoryWorld StoryWorldOf(World& world) {
    StoryWorld out;
    StorageService* storage = world.TryService<StorageService>();
    out.save = storage && storage->save ? storage->save : &TheSave();
    ConnectExplorationLevels(*out.save);
    out.preferences = world.TryService<Preferences>();
    out.rewards = world.TryService<CheckRewardInvariance>();
    if (out.rewards == nullptr) {
        // The reconciliation remembers the coins on their way; one serves the whole run.
        static std::unique_ptr<CheckRewardInvariance> own;
        static SaveState* ownSave = nullptr;
        // The reconciliation is built around one save pointer, so a different save needs a new
        // object, which replaces the former one.
        if (!own || ownSave != out.save) {
            own = std::make_unique<CheckRewardInvariance>(ReconciliationServices{out.save, nullptr, nullptr});
            ownSave = out.save;
        }
        out.rewards = own.get();
    }
    return out;
}

}  // namespace zv::story
