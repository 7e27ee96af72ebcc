// Everything the save holds for one run of the process: the key-value store, the in-memory player values, the
// best-score table, and the ports the views call out through. The game uses the one instance of TheSave(); tests
// make their own.
#pragma once

#include "core/save/best_score.h"
#include "core/save/kvdb.h"
#include "core/save/player_values.h"

namespace zv {

class SaveSyncPort;
class ExplorationLevelSource;
struct DeviceInfo;
class Calendar;

struct SavePorts {
    SaveSyncPort* sync = nullptr;
    const ExplorationLevelSource* explorationLevels = nullptr;
    // For stamping the old local save.
    const DeviceInfo* device = nullptr;
    const Calendar* calendar = nullptr;
};

struct SaveState {
    KVDB kvdb;
    PlayerValues player;
    BestScoreTable bestScores;
    SavePorts ports;
};

// The process's save, made on first use and never destroyed before exit.
[[nodiscard]] SaveState& TheSave();

}  // namespace zv
