// The statistics of the collection's play-data page: totals, what has been collected against what exists, the
// per-difficulty counts with the grade distribution bar, and the most played tracks. Computed from the save and
// the catalogues once when the page opens.
#pragma once

#include <array>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "content/catalogue/difficulty.h"
#include "core/save/best_score.h"
#include "engine/render/color.h"

namespace zv {

class SongMeta;
class StoryMeta;
struct SaveState;

inline constexpr Color kFullColor{0x77 / 255.0f, 0xE4 / 255.0f, 1.0f, 1.0f};

// "<color=#808080FF>000</color>" + text: grey zeros up to the width.
[[nodiscard]] std::string GreyPadded(const std::string& text, int width);
// Whole hours, then minutes and seconds of two digits: 5:03:09.
[[nodiscard]] std::string PlayTimeText(std::chrono::duration<double> total);
// "<size=48>{count}</size>/{total}"
[[nodiscard]] std::string FractionText(int count, int total);
// "<size=48>{whole}</size>.{four digits}" of a rating in units of 1/10000.
[[nodiscard]] std::string RatingText(int rating);

struct Collected {
    int count = 0;
    int total = 0;
    [[nodiscard]] bool Full() const { return count >= total; }
};

struct CollectionStats {
    Collected story, track, chart, skin, character, frame, title, titleScreen;
};

// What the statistics are read from besides the save.
struct StatsSources {
    SongMeta* songs = nullptr;  // none: no track counts
    const StoryMeta* story = nullptr;  // none: the common story catalogue
    std::vector<std::string> registrySkins;  // every skin id of the registry
    int ownedTitles = 0;
    int ownedBackgrounds = 0;
    int titleScreensSelectable = 0;
    int titleScreenPreviews = 0;
};

// An unlocked track that the catalogue lacks adds nothing to the chart count; the rest is counted.
[[nodiscard]] CollectionStats ComputeCollection(SaveState& save, const StatsSources& sources);
// Titles and backgrounds of the achievement table; the per-track title counts once per catalogue track.
[[nodiscard]] std::pair<int, int> AchievementTotals(int catalogueTracks);

// The per-difficulty panel: -1 all difficulties (Chaotic charts counted in the total, Chaotic records left out).
struct DifficultyStats {
    int total = 0;
    long long plays = 0;
    long long decrypted = 0;
    int fullCombo = 0, allDecrypted = 0, clear = 0, inf = 0, aaa = 0, aa = 0;
    std::array<int, 11> grades{};
};
[[nodiscard]] DifficultyStats ComputeDifficulty(SaveState& save, SongMeta* songs, int difficulty);

// The grade bar: eight segments (INF+, INF, AAA, AA, A, B, C and the rest for D) as (x, width, label shown),
// and the INF highlight's width and visibility.
struct GradeBar {
    std::array<float, 8> x{}, width{};
    std::array<bool, 8> labelShown{};
    float infWidth = 0.0f;
    bool infShown = false;
};
[[nodiscard]] GradeBar ComputeGradeBar(const std::array<int, 11>& grades, float barWidth);

// Tracks by plays summed over their charts, most first; equal totals keep the order of first appearance.
[[nodiscard]] std::vector<std::pair<std::string, int>> MostPlayed(const std::vector<BestScoreRecord>& records);

}  // namespace zv
