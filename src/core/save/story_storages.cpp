/*
 * Keeps story progress as integers in the key-value part of the save, under one key prefix for
 * exploration points and another for section states. Levels are not stored: they are worked out on
 * each request from the points and the reward thresholds of the connected story catalogue. Section
 * states are ordered numbers, so a higher state includes the lower ones.
 */
#include "core/save/story_storages.h"

#include <algorithm>
#include <stdexcept>

#include "base/log.h"
#include "core/save/save_ports.h"
#include "core/save/save_state.h"

namespace zv {

namespace {

// GetAll cuts exactly this prefix off each key to get the id back, so writers and listings must
// share the constant.
const std::string kExplorationPrefix = "/storyexp/";
const std::string kUnlockPrefix = "/storyunlock/";
constexpr int kUnlocked = 1;
constexpr int kViewed = 2;

}  // namespace

void StoryExplorationStorage::UpsertExplore(const std::string& chapterKey, int exp) {
    // Replaces the stored points with exp; nothing is added up here.
    save_->kvdb.Upsert(kExplorationPrefix + chapterKey, exp);
}

int StoryExplorationStorage::QueryExplore(const std::string& chapterKey) const {
    return save_->kvdb.Query<int32_t>(kExplorationPrefix + chapterKey, 0);
}

int StoryExplorationStorage::Level(const std::string& chapterKey, int exp) const {
    const ExplorationLevelSource* levels = save_->ports.explorationLevels;
    if (levels == nullptr) throw std::logic_error("exploration levels asked with no story catalogue connected");
    const std::vector<int> cumsums = levels->RewardCumsums(chapterKey);
    // Counts thresholds already reached, so their order does not matter. With cumulative sums 10,
    // 30 and 60, exp 30 gives level 2 and exp 9 gives 0.
    return static_cast<int>(std::count_if(cumsums.begin(), cumsums.end(), [exp](int need) { return need <= exp; }));
}

int StoryExplorationStorage::QueryLevel(const std::string& chapterKey) const {
    return Level(chapterKey, QueryExplore(chapterKey));
}

int StoryExplorationStorage::TotalExplore() const {
    int total = 0;
    // Needs no story catalogue, unlike TotalLevel, which goes through GetAll and Level.
    for (const auto& [key, exp] : save_->kvdb.List<int32_t>(kExplorationPrefix)) total += exp;
    return total;
}

std::vector<StoryExplorationStorage::Item> StoryExplorationStorage::GetAll() const {
    std::vector<Item> items;
    for (const auto& [key, exp] : save_->kvdb.List<int32_t>(kExplorationPrefix)) {
        std::string id = key.substr(kExplorationPrefix.size());
        // The level is computed before id is moved into the item. An exception from Level, for a
        // single unknown chapter, ends the whole listing.
        const int lv = Level(id, exp);
        items.push_back({std::move(id), exp, lv});
    }
    return items;
}

int StoryExplorationStorage::TotalLevel() const {
    int total = 0;
    for (const Item& item : GetAll()) total += item.lv;
    return total;
}

bool StoryUnlockStorage::IsUnlocked(const std::string& sectionKey) const {
    // Compared with >= so that a viewed section, stored as 2, counts as unlocked too.
    return save_->kvdb.Query<int32_t>(kUnlockPrefix + sectionKey, 0) >= kUnlocked;
}

bool StoryUnlockStorage::HasViewed(const std::string& sectionKey) const {
    return save_->kvdb.Query<int32_t>(kUnlockPrefix + sectionKey, 0) >= kViewed;
}

void StoryUnlockStorage::Unlock(const std::string& sectionKey) {
    // Without the check, unlocking a viewed section would write 1 over its 2 and lose the viewed
    // state.
    if (!IsUnlocked(sectionKey)) save_->kvdb.Upsert(kUnlockPrefix + sectionKey, kUnlocked);
}

void StoryUnlockStorage::View(const std::string& sectionKey) {
    save_->kvdb.Upsert(kUnlockPrefix + sectionKey, kViewed);
}

std::vector<StoryUnlockStorage::Item> StoryUnlockStorage::GetAll() const {
    const auto entries = save_->kvdb.List<int32_t>(kUnlockPrefix);
    for (const auto& [key, value] : entries) log::Info("Key: {}, Value: {}", key, value);
    std::vector<Item> items;
    items.reserve(entries.size());
    for (const auto& [key, value] : entries) items.push_back({key.substr(kUnlockPrefix.size()), value >= kViewed});
    return items;
}

}  // namespace zv
