// The season of the battle service and its pool of charts, read from the backend's data (battle.json).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "online/wire/battle_frame.h"

namespace zv::server {

struct PoolChart {
    std::string track;  // track address
    int wireDifficulty = 0;  // 0 Detected, 1 Invaded, 2 Massive, 3 Chaotic
};

struct BattleTimeSlot {
    std::string start;  // "HH:MM" in the service's zone (UTC+8); an end of "24:00" would read as empty: split it
    std::string end;
};

struct BattleConfig {
    std::string seasonId;
    std::int64_t seasonStart = 0;    // Unix seconds
    std::int64_t battleEnd = 0;      // end of the battle period
    std::int64_t seasonEnd = 0;      // end of the settlement
    std::vector<BattleTimeSlot> timeSlots;
    std::string announcement;
    std::vector<PoolChart> pool;  // at least five
};

inline constexpr std::size_t kOfferedCharts = 5;

[[nodiscard]] std::variant<BattleConfig, std::string> LoadBattleConfig(const std::filesystem::path& file);

// The chart address of a pool chart, as plays are uploaded: track, "/", the lower-case difficulty name.
[[nodiscard]] std::string ChartAddressOf(const PoolChart& chart);

}  // namespace zv::server

namespace zv::server {

// DIR/battle_key: the frame key, made at random on the first start and kept owner-only. A file that exists but
// does not hold a key is reported, not replaced.
[[nodiscard]] std::variant<wire::BattleKey, std::string> LoadOrCreateBattleKey(const std::filesystem::path& dataDir);

}  // namespace zv::server
