// The one-way move of the old local save into the key-value save and the best-score table. Every value goes in
// through the views, so it lands in the stash and reaches the server with the next upload.
#pragma once

namespace zv {

class LegacyDb;
struct StorageService;

struct MigrateLite2KV {
    // All steps in order. A document that cannot be read stops the migration with LegacyDbError; what was
    // written before it stays.
    static void All(const LegacyDb& db, const StorageService& service);

    // Dictionary entries, then the two balances from "dataParticle" and "navidata".
    static void Dict(const LegacyDb& db, const StorageService& service);
    static void GotReward(const LegacyDb& db, const StorageService& service);
    // Adds to what the save already holds for each chart.
    static void Playtime(const LegacyDb& db, const StorageService& service);
    static void StoryExploration(const LegacyDb& db, const StorageService& service);
    static void StoryUnlock(const LegacyDb& db, const StorageService& service);
    // ORs each mask into what the save holds.
    static void TrackUnlock(const LegacyDb& db, const StorageService& service);
    // Replaces the table's record of each chart, without merging; documents without a chart address are skipped.
    static void Score(const LegacyDb& db, const StorageService& service);
};

}  // namespace zv
