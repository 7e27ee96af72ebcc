// The one way into the save: a small value handing out the typed views, each owning one key family.
//   DbLifetime::Service().TrackUnlock().IsAnyDifficultyUnlocked(address)
#pragma once

#include "core/save/best_score.h"
#include "core/save/db_version_storage.h"
#include "core/save/dict_storage.h"
#include "core/save/progress_storages.h"
#include "core/save/save_state.h"
#include "core/save/story_storages.h"
#include "core/save/unlock_storages.h"

namespace zv {

class LegacyDb;

// Views hold no state of their own; two of one kind are interchangeable. Only DbVersion() uses the old local
// save's handle, which in a normal run is none.
struct StorageService {
    SaveState* save = nullptr;
    LegacyDb* db = nullptr;

    [[nodiscard]] DictStorage Dict() const { return DictStorage(*save); }
    [[nodiscard]] GotRewardStorage GotReward() const { return GotRewardStorage(*save); }
    [[nodiscard]] PlaytimeStorage Playtime() const { return PlaytimeStorage(*save); }
    [[nodiscard]] StoryExplorationStorage StoryExploration() const { return StoryExplorationStorage(*save); }
    [[nodiscard]] StoryUnlockStorage StoryUnlock() const { return StoryUnlockStorage(*save); }
    [[nodiscard]] TrackUnlockStorage TrackUnlock() const { return TrackUnlockStorage(*save); }
    [[nodiscard]] DbVersionStorage DbVersion() const { return DbVersionStorage(db, save->ports); }
    [[nodiscard]] BestScoreStorage BestScore() const { return BestScoreStorage(save->bestScores); }
    [[nodiscard]] SkinUnlockStorage SkinUnlock() const { return SkinUnlockStorage(*save); }
    [[nodiscard]] SpecialStorage Special() const { return SpecialStorage(*save); }
};

}  // namespace zv
