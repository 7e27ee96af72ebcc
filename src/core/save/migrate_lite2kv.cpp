/*
 * Copies the old save's collections into the new storages, one step per collection. Each step
 * takes a view from the service and passes the matching LegacyDb walker a lambda that writes each
 * record through that view. No transaction spans the steps.
 */
#include "core/save/migrate_lite2kv.h"

#include <memory>

#include "core/save/legacy_db.h"
#include "core/save/storage_service.h"

namespace zv {

// Not meant to be repeated on the same save: Playtime adds, so a chart with 30 seconds would hold
// 60 after a second run.
void MigrateLite2KV::All(const LegacyDb& db, const StorageService& service) {
    Dict(db, service);
    GotReward(db, service);
    Playtime(db, service);
    StoryExploration(db, service);
    StoryUnlock(db, service);
    TrackUnlock(db, service);
    Score(db, service);
}

void MigrateLite2KV::Dict(const LegacyDb& db, const StorageService& service) {
    DictStorage dict = service.Dict();
    db.EachDict([&](const LegacyDictRecord& record) { dict.Upsert(record.Id, record.Value); });
    // The balances are read back from the entries just written, so these two lines must follow the
    // walk; 0 is the fallback.
    dict.SetDataParticle(dict.GetInt("dataParticle", 0));
    dict.SetNavidata(dict.GetInt("navidata", 0));
}

void MigrateLite2KV::GotReward(const LegacyDb& db, const StorageService& service) {
    GotRewardStorage rewards = service.GotReward();
    // Get is a write here: it marks the reward as granted.
    db.EachGotReward([&](const std::string& id) { rewards.Get(id); });
}

void MigrateLite2KV::Playtime(const LegacyDb& db, const StorageService& service) {
    PlaytimeStorage playtime = service.Playtime();
    // The old table may hold several documents for one chart, and they add up: 30 and 12.5 seconds
    // give 42.5.
    db.EachPlaytime([&](const LegacyPlaytimeRecord& record) {
        playtime.NewPlay(record.chartAddress, PlaytimeStorage::Seconds(record.playtimeSecs));
    });
}

void MigrateLite2KV::StoryExploration(const LegacyDb& db, const StorageService& service) {
    StoryExplorationStorage exploration = service.StoryExploration();
    db.EachExploration(
        [&](const LegacyExplorationRecord& record) { exploration.UpsertExplore(record.Id, record.exploration); });
}

void MigrateLite2KV::StoryUnlock(const LegacyDb& db, const StorageService& service) {
    StoryUnlockStorage unlocks = service.StoryUnlock();
    db.EachStoryUnlock([&](const LegacyStoryUnlockRecord& record) {
        // The document's presence is the unlock, so one with viewed = 0 still unlocks the story.
        unlocks.Unlock(record.Id);
        if (record.viewed) unlocks.View(record.Id);
    });
}

void MigrateLite2KV::TrackUnlock(const LegacyDb& db, const StorageService& service) {
    TrackUnlockStorage unlocks = service.TrackUnlock();
    db.EachTrackUnlock(
        [&](const LegacyTrackUnlockRecord& record) { unlocks.Unlock(record.Id, record.difficultyUnlockMask); });
}

void MigrateLite2KV::Score(const LegacyDb& db, const StorageService& service) {
    BestScoreStorage scores = service.BestScore();
    db.EachBestScore([&](const BestScoreItem& item) {
        // The item lives only during the visit, so the table is given its own copy. Among
        // documents of one chart the last in rowid order wins.
        if (!item.chartAddress.empty()) scores.Store(std::make_shared<BestScoreItem>(item));
    });
}

}  // namespace zv
