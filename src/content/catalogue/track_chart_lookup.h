// Lookups on a track's catalogue record: its chart of a difficulty, its charts of a level, its locks of a
// difficulty. Written over any record with `charts` (each with `difficulty` and `level`) and
// `difficultyLockList` (each with `lockedDifficulty`), so they serve the catalogue's track records as they are.
#pragma once

#include <optional>
#include <vector>

#include "content/catalogue/difficulty.h"

namespace zv {

// The first chart of the track with that difficulty, or none.
template <class Track>
[[nodiscard]] auto GetChartByDifficulty(const Track& track, EDifficulty difficulty)
    -> decltype(&*track.charts.begin()) {
    for (const auto& chart : track.charts) {
        if (chart.difficulty == difficulty) return &chart;
    }
    return nullptr;
}

// The track's charts of that level in their order; none, not an empty list, when it has no such chart.
template <class Track>
[[nodiscard]] auto GetChartsByLevel(const Track& track, int level)
    -> std::optional<std::vector<decltype(&*track.charts.begin())>> {
    std::vector<decltype(&*track.charts.begin())> found;
    for (const auto& chart : track.charts) {
        if (chart.level == level) found.push_back(&chart);
    }
    if (found.empty()) return std::nullopt;
    return found;
}

// The track's locks of that difficulty in their order; none when it has no such lock.
template <class Track>
[[nodiscard]] auto GetDifficultyLocksByDifficulty(const Track& track, EDifficulty difficulty)
    -> std::optional<std::vector<decltype(&*track.difficultyLockList.begin())>> {
    std::vector<decltype(&*track.difficultyLockList.begin())> found;
    for (const auto& lock : track.difficultyLockList) {
        if (lock.lockedDifficulty == difficulty) found.push_back(&lock);
    }
    if (found.empty()) return std::nullopt;
    return found;
}

}  // namespace zv
