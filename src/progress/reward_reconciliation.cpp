/*
 * Compares stored story exploration with the chapters' reward tables in two passes: CheckAll lists
 * what is owed, Commit writes it. The listing starts with skins, opens chapters, walks the reward
 * levels that exploration has reached, adds tracks owed for the sum of chapter levels, and last
 * takes out the quest tracks it registers itself. Commit writes unlocks straight to the save but
 * sends coins through the sync port. The set of in-flight guids joins the two: Commit fills it,
 * CheckAll skips what is in it, and the upload's callback removes them again.
 */
#include "progress/reward_reconciliation.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <stdexcept>

#include "base/log.h"
#include "content/catalogue/level_reward_meta.h"
#include "content/catalogue/story_meta.h"
#include "core/handover/global_static_info.h"
#include "core/save/storage_service.h"
#include "progress/progress_ports.h"
#include "progress/reward_step.h"
#include "progress/style_unlocker.h"

namespace zv {
namespace {

constexpr int kPlayableByReward = 3;  // Detected and Invaded
constexpr const char* kNeverUnlockedSection = "4-8";
constexpr const char* kShikaSilhouette = "shika/silhouette-3";

// Empty text counts as blank too, because all_of over nothing is true. The unsigned char parameter
// matters: isspace is undefined for negative char values, which UTF-8 bytes can be.
bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// Sums the reached reward levels over the chapters with a stored exploration entry. Two chapters
// at levels 3 and 5 give 8; a chapter without an entry adds nothing.
int TotalLevel(SaveState& save) {
    int total = 0;
    for (const auto& [key, exp] : save.kvdb.List<int32_t>("/storyexp/")) {
        const std::string chapterKey = key.substr(std::string_view("/storyexp/").size());
        total += ChapterLevel(StoryMeta::GetAnyChapter(chapterKey), exp);
    }
    return total;
}

}  // namespace

// Turns the skin id waiting in the global hand-over cache into a skin offer, a style unlock or
// both. The style is unlocked here at once, while the skin only joins the list for Commit.
void CheckRewardInvariance::ConsumePendingSkin(InvarianceActions& ia) {
    const ReconciliationServices& services = services_;
    GlobalStaticInfo* info = GlobalStaticInfo::Instance();
    if (info == nullptr || !info->skinUnlockCache.first) return;
    const std::string s = info->skinUnlockCache.second.value_or("");
    SkinUnlockStorage skins(*services.save);
    const auto offer = [&](const std::string& id) {
        if (!skins.IsUnlocked(id)) ia.skinsToUnlock.push_back(id);
    };
    // The silhouette id carries a "-3" that the offered skin does not: "shika/silhouette-3" is
    // offered as "shika/silhouette". Other "shika/" ids are offered unchanged.
    if (s == kShikaSilhouette) {
        offer(s.substr(0, s.size() - 2));
    } else if (s.starts_with("shika/")) {
        offer(s);
    }
    // Chosen apart from the skin branches above, so one id can give a skin and a style together.
    std::optional<EAchievement> style;
    if (s.ends_with("-3")) style = EAchievement::GShika01;
    if (s == "shika/god") style = EAchievement::GShika02;
    if (style && services.styles != nullptr) services.styles->UnlockAchievement(*style);
    // Reset even when the id matched nothing, so a pending entry is handled once and later calls
    // return early.
    info->skinUnlockCache = {false, std::nullopt};
}

const std::vector<std::string>& ContentSkins() {
    // Short on purpose: every skin here that a player lacks opens its own dialog when the map first opens.
    static const std::vector<std::string> skins{"yun/default"};
    return skins;
}

// Throws for a side chapter, an unknown key or the first main chapter, since none of them has a
// main chapter before it. CheckAll therefore calls it only for requirement types 1 to 4.
std::string CheckRewardInvariance::UnlockDependentSection(const std::string& chapterKey) {
    const auto& mains = StoryMeta::AllMainChapters();
    const auto it = std::find_if(mains.begin(), mains.end(), [&](const Chapter& c) { return c.key == chapterKey; });
    if (it == mains.end() || it == mains.begin()) {
        throw std::runtime_error("chapter " + chapterKey + " is no main chapter after the first");
    }
    const Chapter& previous = *std::prev(it);
    // Searched from the end of the map, so with several boss points the last one decides.
    const auto boss = std::find_if(previous.map.rbegin(), previous.map.rend(),
                                   [](const POI& p) { return p.bossType != EBossType::None; });
    if (boss == previous.map.rend()) throw std::runtime_error("chapter " + previous.key + " has no boss point");
    return boss->section.key;
}

InvarianceActions CheckRewardInvariance::CheckAll() {
    const ReconciliationServices& services = services_;
    SaveState& save = *services.save;
    InvarianceActions ia;
    SkinUnlockStorage skins(save);
    StoryUnlockStorage story(save);
    TrackUnlockStorage tracks(save);
    GotRewardStorage got(save);

    for (const std::string& skin : ContentSkins()) {
        if (!skins.IsUnlocked(skin)) ia.skinsToUnlock.push_back(skin);
    }
    ConsumePendingSkin(ia);

    for (const Chapter* chapter : StoryMeta::AllChapters()) {
        if (chapter->map.empty()) continue;
        const std::string& first = chapter->map.front().section.key;
        if (story.IsUnlocked(first)) continue;
        // Types 0, 5 and 6 open the chapter without a condition. Types 1 to 4 wait until the
        // dependent section has been viewed, not merely unlocked. With another value the chapter
        // stays closed.
        const int type = static_cast<int>(chapter->unlockChapterRequirementType);
        const bool open = type == 0 || type == 5 || type == 6 ||
                          (type >= 1 && type <= 4 && story.HasViewed(UnlockDependentSection(chapter->key)));
        if (open) ia.storySectionsToUnlock.push_back(first);
    }

    for (const auto& [key, x] : save.kvdb.List<int32_t>("/storyexp/")) {
        const Chapter& chapter = StoryMeta::GetAnyChapter(key.substr(std::string_view("/storyexp/").size()));
        for (const RewardLevel& r : chapter.rewardLevels) {
            // Exploration equal to the threshold counts as reached, the same rule as in
            // ChapterLevel.
            if (x < r.cumsumExplore) continue;
            switch (r.rewardType) {
                case ERewardType::DataParticle:
                    // The in-flight test covers the time between Commit and the upload's answer,
                    // when the mark may not yet be in the save; without it a second call could
                    // list the same coins again.
                    if (!got.IsGot(r.guid) && !inFlight_->contains(r.guid)) {
                        ia.coinRewardGuidsToRecord.push_back(r.guid);
                        ia.coinsToReward += r.numCoins;
                    }
                    break;
                case ERewardType::StorySection: {
                    const auto poi = std::find_if(chapter.map.begin(), chapter.map.end(),
                                                  [&](const POI& p) { return p.section.key == r.poiKey; });
                    // Song and section are checked separately, so a section already unlocked can
                    // still bring back its missing song.
                    if (poi == chapter.map.end()) {
                        // The section is still offered; only its song cannot be found.
                        log::Warning("Reward section {} is not on the map of chapter {}", r.poiKey, chapter.key);
                    } else if (const std::string& song = poi->section.songAddr;
                               !IsBlank(song) && !tracks.IsAnyDifficultyUnlocked(song)) {
                        ia.storyTracksToUnlock.push_back(song);
                    }
                    if (!IsBlank(r.poiKey) && !story.IsUnlocked(r.poiKey)) ia.storySectionsToUnlock.push_back(r.poiKey);
                    break;
                }
                case ERewardType::Skin:
                    if (!r.skinId.empty() && !skins.IsUnlocked(r.skinId)) ia.skinsToUnlock.push_back(r.skinId);
                    break;
                case ERewardType::Track: break;
            }
        }
    }

    LevelRewardMeta* levels = LevelRewardMeta::Instance();
    if (levels == nullptr) throw std::runtime_error("no level rewards are loaded");
    // Level tracks depend on the total across chapters, not on one chapter's own level.
    const int totalLevel = TotalLevel(save);
    for (const LevelRewardMeta::Item& item : levels->items) {
        if (totalLevel >= item.level && !IsBlank(item.songAddr) && !tracks.IsAnyDifficultyUnlocked(item.songAddr)) {
            ia.levelTracksToUnlock.push_back(item.songAddr);
        }
    }

    // These open their difficulties through their quests: registered here, never announced.
    for (const char* quest : {"s/nwad", "s/cyberneticvampire", "s/observatory"}) {
        auto& list = ia.storyTracksToUnlock;
        // Only a quest track that the reward levels have just listed is handled. It is registered
        // with difficulty mask 0 and then erased from the list, so Commit does not open it with
        // kPlayableByReward.
        if (std::find(list.begin(), list.end(), quest) == list.end()) continue;
        tracks.Unlock(quest, 0);
        std::erase(list, quest);
        if (services.sync != nullptr) services.sync->StartSync(false, 0, 0);
    }
    return ia;
}

bool CheckRewardInvariance::Commit(const InvarianceActions& ia) {
    const ReconciliationServices& services = services_;
    SaveState& save = *services.save;
    TrackUnlockStorage tracks(save);
    for (const auto* list : {&ia.storyTracksToUnlock, &ia.levelTracksToUnlock}) {
        for (const std::string& address : *list) tracks.Unlock(address, kPlayableByReward);
    }
    StoryUnlockStorage story(save);
    for (const std::string& section : ia.storySectionsToUnlock) {
        // The section stays in the caller's list; it is only kept from being written to the save.
        if (section != kNeverUnlockedSection) story.Unlock(section);
    }
    SkinUnlockStorage skins(save);
    for (const std::string& skin : ia.skinsToUnlock) skins.Unlock(skin);

    if (services.sync == nullptr) return true;
    if (ia.coinsToReward <= 0) {
        services.sync->StartSync(false, 0, 0);
        return true;
    }
    // The received marks and their coins reach the server together or not at all: a crash or a refusal between
    // a separate coin report and the upload of the marks would pay the same reward again.
    auto guids = ia.coinRewardGuidsToRecord;
    // Filled before the upload starts, so a callback that runs at once still finds the guids to
    // erase.
    inFlight_->insert(guids.begin(), guids.end());
    // The change and the callback may run after Commit has returned. They hold their own guid
    // copies and a shared in-flight set, but the save is a plain pointer and must outlive the
    // upload. The callback erases the guids whatever the outcome: from then on the save's marks
    // alone decide what is owed.
    SaveState* target = services.save;
    services.sync->SyncAsOneChange(
        [target, guids] {
            GotRewardStorage got(*target);
            for (const std::string& guid : guids) got.Get(guid);
        },
        0, ia.coinsToReward, [inFlight = inFlight_, guids](bool) {
            for (const std::string& guid : guids) inFlight->erase(guid);
        });
    return true;
}

}  // namespace zv
