/*
 * Sums whole-note values in 64 bits and divides once at the end, so a score is rounded down only
 * once.
 */
#include "play/judge/play_score.h"

#include <cstdint>

namespace zv {

namespace {
constexpr int64_t kPlainPerfect = 1'010'000;
constexpr int64_t kPerfect = 1'000'000;
constexpr int64_t kGood = 500'000;
constexpr int64_t kImperfectCost = kPlainPerfect - kPerfect;
}  // namespace

int ScoreOf(const JudgeTally& tally, int all) {
    if (all == 0) return 0;
    // Imperfects are already among the decrypted, so only the difference is taken off: 98
    // decrypted with 3 imperfect and 1 received of 100 give 994,500.
    const int64_t sum = int64_t{tally.decrypted} * kPlainPerfect + int64_t{tally.received} * kGood -
                        int64_t{tally.imperfect} * kImperfectCost;
    return static_cast<int>(sum / all);
}

int BestReachableScore(const JudgeTally& tally, int all) {
    if (all == 0) return 0;
    // Lost notes add nothing below: 1 lost of 100 leaves 999,900.
    const int64_t misses = int64_t{tally.imperfect} + tally.received + tally.lost;
    const int64_t sum = (all - misses) * kPlainPerfect + int64_t{tally.imperfect} * kPerfect + int64_t{tally.received} * kGood;
    return static_cast<int>(sum / all);
}

}  // namespace zv
