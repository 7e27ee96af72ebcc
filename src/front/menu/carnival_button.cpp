/*
 * Decides from the save whether the carnival entrance is open, shows the matching lock hint, and
 * carries a tap to the track list, the introduction story or a notice. The level, the fool flag
 * and the viewed story are read anew in Start, Jump and Legible, so nothing is cached between
 * them. The next scene learns of the choice through shared state (the carnival signal, the select
 * handover, the data bus), which has to be written before the transition is issued. The challenge
 * badge and its countdown run separately, from the save and the active limits.
 */
#include "front/menu/carnival_button.h"

#include <ctime>
#include <limits>

#include <fmt/format.h>

#include "base/log.h"
#include "content/catalogue/arranged_album_meta.h"
#include "core/handover/global_static_info.h"
#include "core/handover/screen_handover.h"
#include "core/save/save_state.h"
#include "core/save/storage_service.h"
#include "core/scenes/data_bus.h"
#include "core/scenes/scene_man.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "front/boot/front_services.h"
#include "front/title/front_text.h"
#include "online/backend/backend_api.h"
#include "online/client/online_client.h"
#include "ui/dialogs/dialogs.h"

namespace zv {
namespace {
// The carnival's one listener to scene changes, kept by the world it listens to.
struct CarnivalSignalWatch {
    Connection listener;
};
}  // namespace
namespace {

constexpr const char* kUiScene = "Scenes/UI";
constexpr const char* kStoryScene = "Scenes/Story";
constexpr const char* kMenuScene = "Scenes/Menu";
constexpr const char* kSecondSeat = "string/DM-3";

void Go(World& world, const std::string& scene) {
    if (SceneMan* manager = SceneMan::Instance()) {
        manager->IssueTransition(scene, false);
    } else {
        world.Scenes().Load(scene);
    }
}

// Falls back to an empty string at three points: no services, no script provider, or no text under
// the key.
std::string Script(FrontServices* services, const char* key) {
    if (!services || !services->storyScript) return {};
    return services->storyScript(key).value_or(std::string());
}

// Works without front services as well: the save then comes from TheSave().
StorageService Storage(FrontServices* services) {
    return StorageService{services && services->save ? services->save : &TheSave(), nullptr};
}

void Notice(const char* bodyKey) {
    ui::Dialogs::ConfirmNormally(FrontText("dialog_title_hint"), FrontText(bodyKey), nullptr);
}

}  // namespace

bool CarnivalLegible(int totalLevel, bool fool, bool viewed) { return (totalLevel >= CarnivalButton::kLevel || fool) && viewed; }

// The order of the tests matters, because the fool flag makes both low and high true and the first
// match wins. Without the flag, level 12 with the story unseen gives StoryAndLevel, level 30
// unseen gives StoryOnly, level 12 seen gives LevelOnly and level 30 seen gives None. With the
// flag, only StoryAndLevel and LevelOnly can come out.
CarnivalLock CarnivalLockOf(int level, bool fool, bool viewed) {
    const bool low = level < CarnivalButton::kLevel || fool;
    const bool high = level >= CarnivalButton::kLevel || fool;
    if (low && !viewed) return CarnivalLock::StoryAndLevel;
    if (high && !viewed) return CarnivalLock::StoryOnly;
    if (low && viewed) return CarnivalLock::LevelOnly;
    return CarnivalLock::None;
}

FrontServices* CarnivalButton::Services() { return GetWorld().TryService<FrontServices>(); }

bool CarnivalButton::Legible() {
    StorageService storage = Storage(Services());
    return CarnivalLegible(storage.StoryExploration().TotalLevel(), storage.Dict().IsFoolSp() > 0,
                           storage.StoryUnlock().HasViewed("1-6"));
}

void CarnivalButton::Start() {
    StorageService storage = Storage(Services());
    const int level = storage.StoryExploration().TotalLevel();
    const bool fool = storage.Dict().IsFoolSp() > 0;
    const bool viewed = storage.StoryUnlock().HasViewed("1-6");
    if (!CarnivalLegible(level, fool, viewed) && image) image->color = kClosedTint;
    const CarnivalLock lock = CarnivalLockOf(level, fool, viewed);
    if (unlockTips3) unlockTips3->SetActive(lock == CarnivalLock::StoryAndLevel);
    if (unlockTips2) unlockTips2->SetActive(lock == CarnivalLock::StoryOnly);
    if (unlockTips) unlockTips->SetActive(lock == CarnivalLock::LevelOnly);
    World& world = GetWorld();
    // The service doubles as the mark that the listener exists. Without this test another button
    // starting in the same world would connect a second one.
    if (!world.TryService<CarnivalSignalWatch>()) {
        // For the rest of the world's life: the signal survives the track list, the play and the loading detour
        // only.
        auto watch = std::make_shared<CarnivalSignalWatch>();
        // The handler captures nothing, so it does not depend on the button that connected it; it
        // looks up the signal's holder at each change.
        watch->listener = world.Scenes().activeChanged.Connect([](Scene*, Scene* next) {
            // Between the unloading of one scene and the loading of the next no scene is active: not a move.
            if (!next) return;
            const std::string name = next->Name();
            log::Info("-> {}", name);
            GlobalStaticInfo* info = GlobalStaticInfo::Instance();
            // Only Reentrance is cleared here; FirstForcePlay is left alone. Going from UI to
            // GamePlay and back keeps Reentrance, while arriving in the menu drops it.
            if (info && info->carnivalSignal == ECarnivalSignal::Reentrance && name != "GamePlay" && name != "UI" &&
                name != "LowMemInstrumentation") {
                info->carnivalSignal = ECarnivalSignal::None;
            }
        });
        world.SetService(std::move(watch));
    }
}

void CarnivalButton::PrepareEntranceDataMiningUI() {
    handover::SelectController::currentAlbumIndex = -1;
    if (GlobalStaticInfo* info = GlobalStaticInfo::Instance()) {
        // The instance is tested before All() is called, and front() needs a list that is not
        // empty. Failing either, the album selected earlier stays.
        if (ArrangedAlbumMeta::CommonInstance() && !ArrangedAlbumMeta::All().empty()) {
            info->selectedArrangedAlbum = ArrangedAlbumMeta::All().front().scopedId;
        }
        info->selectTrackArrangedAlbumType = 0;
    }
    handover::UIManager::startOverridePN = std::pair{1, 2};
}

// Static, so that the outro can use it without a carnival button; hence the services come as an
// argument and the world from World::Current(). The story is prepared before the transition is
// issued.
void CarnivalButton::StartCarnivalIntro(FrontServices* services, std::string script, std::string storyIndex,
                                        std::string hijack) {
    if (services && services->prepareStory) {
        services->prepareStory(StoryStart{.storyIndex = std::move(storyIndex), .storyTitle = "",
                                          .script = std::move(script), .hijack = std::move(hijack)});
    }
    Go(World::Current(), kStoryScene);
}

// Reads the save again instead of relying on what Start saw, so a level or story gained since then
// counts at once.
void CarnivalButton::Jump() {
    FrontServices* services = Services();
    StorageService storage = Storage(services);
    const int level = storage.StoryExploration().TotalLevel();
    const bool fool = storage.Dict().IsFoolSp() > 0;
    const bool viewed = storage.StoryUnlock().HasViewed("1-6");
    GlobalStaticInfo* info = GlobalStaticInfo::Instance();
    if (CarnivalLegible(level, fool, viewed)) {
        PrepareEntranceDataMiningUI();
        if (storage.Dict().IsFirstCarnivalDone()) {
            if (info) info->carnivalSignal = ECarnivalSignal::Reentrance;
            Go(GetWorld(), kUiScene);
            return;
        }
        // The first visit goes by way of the story scene, which the scene listener does not spare:
        // Reentrance would be cleared there, FirstForcePlay is not.
        if (info) info->carnivalSignal = ECarnivalSignal::FirstForcePlay;
        const std::string second = Script(services, kSecondScript);
        // The second script is resolved now and captured by value, so the passenger needs neither
        // this button nor the services later. It travels as a std::string inside std::any, so a
        // reader must cast to exactly that type. There is nothing to release, so the second
        // callback reports done at once.
        auto passenger = std::make_shared<DataBus::Passenger>(
            kSecondSeat, [second](DataBus::Passenger::Resolve resolve) { resolve({std::any(second)}); },
            [](std::function<void()> done) { done(); }, AutoGetOffType::AfterLoadSpecificScene, kMenuScene);
        if (DataBus::Instance()) DataBus::GetOnNewPassenger(passenger);
        StartCarnivalIntro(services, Script(services, kIntroScript), "DM-1", kUiScene);
        return;
    }
    // None cannot come up here: a closed entrance lacks the story, or has it and lacks both the
    // level and the flag, and each case has its own lock.
    switch (CarnivalLockOf(level, fool, viewed)) {
        case CarnivalLock::StoryAndLevel: Notice("unlock_tips_story_and_lv"); break;
        case CarnivalLock::StoryOnly: Notice("dialog_body_data_mining_locked2"); break;
        case CarnivalLock::LevelOnly: Notice("dialog_body_data_mining_locked"); break;
        case CarnivalLock::None: break;
    }
}

void CarnivalOutroStory::CarnivalNoticeStory() {
    FrontServices* services = GetWorld().TryService<FrontServices>();
    // Set before the sync is started, so the sync finds the flag already in the save. From then on
    // Jump takes the direct way to the track list.
    Storage(services).Dict().SetFirstCarnivalDone();
    if (services && services->online && services->online->api) services->online->api->StartKVSync(nullptr, true, 0, 0);
    const std::string script = Script(services, kOutroScript);
    CarnivalButton::StartCarnivalIntro(services, script, "DM-4", kMenuScene);
}

// Entries without a limit and those already over, including one ending exactly now, are skipped;
// the maximum value stands for "none found". With limits ending in 100000 and 90000 seconds the
// smaller wins: 90000 / 86400 is 1 day, and the remaining 3600 seconds are 1 hour. Minutes are
// dropped, so a course in its last hour is found with 0 days and 0 hours.
ChallengeTimeLeft TimeLeftOf(const std::vector<std::pair<bool, std::int64_t>>& limits, std::int64_t now) {
    std::int64_t best = std::numeric_limits<std::int64_t>::max();
    for (const auto& [limited, until] : limits) {
        const std::int64_t d = until - now;
        if (limited && d > 0 && d < best) best = d;
    }
    if (best == std::numeric_limits<std::int64_t>::max()) return {};
    return {true, best / 86400, (best % 86400) / 3600};
}

ChallengeTimeLeft ChallengeDisplay::GetSpChallengeTimeLeft() const {
    return TimeLeftOf(activeLimits, std::int64_t(std::time(nullptr)));
}

void ChallengeDisplay::OnEnabled() {
    FrontServices* services = GetWorld().TryService<FrontServices>();
    const int n = Storage(services).Dict().MaxClearCommonChallenge();
    const int count = int(sprites.size());
    Image* image = GetObject().GetComponent<Image>();
    if (n >= 1 && count >= 1 && image) {
        // A clear count beyond the list shows the last sprite: with n = 5 and 3 sprites the index
        // is 2. The branch has already ruled out n below 1, which would give a negative index.
        image->SetSprite(sprites[size_t(std::min(n, count) - 1)]);
        image->color.a = 0.0f;
        fade_ = 0.0f;
    } else if (image) {
        image->color = Color{0, 0, 0, 0};
        fade_ = -1.0f;
    }
    // Hidden and emptied first, so that enabling the badge again after the last course has ended
    // shows no old countdown.
    if (SpChallengeFrame) SpChallengeFrame->SetActive(false);
    if (SpChallengeTimeLeft) SpChallengeTimeLeft->SetText("");
    const ChallengeTimeLeft left = GetSpChallengeTimeLeft();
    if (left.found) {
        if (SpChallengeTimeLeft) {
            SpChallengeTimeLeft->SetText(fmt::format("{:02}{} {:02}{}", left.days, FrontText("time_day"), left.hours,
                                                     FrontText("time_hour")));
        }
        if (SpChallengeFrame) SpChallengeFrame->SetActive(true);
    }
}

void ChallengeDisplay::Update() {
    // A negative fade_ means that no fade is running, either because there is no badge or because
    // it is fully shown.
    if (fade_ < 0.0f) return;
    // Clamped so that a long frame cannot push the alpha past 1: 0.95 plus 0.1 becomes 1.0, the
    // alpha is written as 1, and the fade then goes idle.
    fade_ = std::min(kFadeIn, fade_ + float(GetWorld().Time().deltaTime));
    if (Image* image = GetObject().GetComponent<Image>()) image->color.a = fade_ / kFadeIn;
    if (fade_ >= kFadeIn) fade_ = -1.0f;
}

void RankSeason::Start() { GetObject().SetActive(false); }

}  // namespace zv
