/*
 * Turns the outcome of a play into whole-number rewards. Both formulas pick a score band, map the
 * score linearly inside it with MapToRange, and round once through RoundHalfEven. Bands are tested
 * from the highest down, so each test relies on the ones above it having failed.
 */
#include "progress/reward_formulas.h"

#include <cmath>

#include "core/save/best_score.h"

namespace zv {
namespace {

// A failed play above this score counts as this score.
constexpr float kFailedCeiling = 799999.0f;

float DataParticleBase(bool clear, float s) {
    if (!clear && s < 0.0f) return 0.0f;
    // A failed 990000 is paid as 799999, just under 5, where a clear would earn about 83.
    if (!clear && s > kFailedCeiling) return MapToRange(kFailedCeiling, 700000.0f, 800000.0f, 2.0f, 5.0f);
    if (s >= 950000.0f) return MapToRange(s, 950000.0f, 1010000.0f, 50.0f, 100.0f);
    if (s >= 900000.0f) return MapToRange(s, 900000.0f, 950000.0f, 30.0f, 50.0f);
    if (s >= 800000.0f) return MapToRange(s, 800000.0f, 900000.0f, 10.0f, 30.0f);
    if (s >= 700000.0f) return MapToRange(s, 700000.0f, 800000.0f, 2.0f, 5.0f);
    if (s >= 400000.0f) return MapToRange(s, 400000.0f, 700000.0f, 1.0f, 2.0f);
    if (s >= 0.0f) return MapToRange(s, 0.0f, 400000.0f, 0.0f, 1.0f);
    return 0.0f;
}

float ExplorationValue(bool clear, float s) {
    if (!clear && s < 0.0f) return 0.0f;
    if (!clear && s > kFailedCeiling) return MapToRange(kFailedCeiling, 500000.0f, 800000.0f, 200.0f, 500.0f);
    // The value jumps at this edge, from just under 500 to 1000.
    if (s >= 800000.0f) return MapToRange(s, 800000.0f, 1010000.0f, 1000.0f, 1999.0f);
    if (s >= 500000.0f) return MapToRange(s, 500000.0f, 800000.0f, 200.0f, 500.0f);
    if (s >= 300000.0f) return MapToRange(s, 300000.0f, 500000.0f, 100.0f, 200.0f);
    return 0.0f;
}

}  // namespace

float MapToRange(float v, float a, float b, float c, float d) { return c + (v - a) / (b - a) * (d - c); }

// Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int RoundHalfEven(float value) {
    // rint follows the default rounding mode, which is to nearest with ties to even.
    return static_cast<int>(std::rint(static_cast<double>(value)));
}

// A cleared 980000 has base 75, so level 10 gives 750. Bonuses are added after rounding, and the
// level does not scale them.
int DataParticles(bool clear, float score, float level, int flags) {
    const float base = DataParticleBase(clear, score);
    int result = RoundHalfEven(base * level);
    if ((flags & BestScoreItem::FLAG_AD) != 0) result += kAllPerfectBonus;
    if ((flags & BestScoreItem::FLAG_FC) != 0) result += kFullComboBonus;
    return result;
}

int Exploration(bool clear, float score) { return RoundHalfEven(ExplorationValue(clear, score)); }

}  // namespace zv
