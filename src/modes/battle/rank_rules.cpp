/*
 * Pure functions that turn ratings, leaderboard positions, times and score differences into tiers,
 * bar fills and display text. They share no state, and the tier helpers build on one another
 * through `kTierSpan` and `kTopTier`.
 */
#include "modes/battle/rank_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

namespace zv::battle {

int CalculateCurrentRank(int rating) { return std::clamp(rating / kTierSpan, 0, kTopTier); }

int CalculateCurrentRankScore(int rating) {
    // The tier is capped, so at the top tier this progress can grow past `kTierSpan`.
    // TierProgressFill then shows a full bar.
    return std::max(0, rating) - CalculateCurrentRank(std::max(0, rating)) * kTierSpan;
}

int GCalculateCurrentRankingTier(int position) {
    // -1 stands for no ranking tier, both here and beyond position 1000. The first three positions
    // each have a tier of their own, 0 to 2.
    if (position <= 0) return -1;
    if (position <= 3) return position - 1;
    if (position <= 10) return 3;
    if (position <= 50) return 4;
    if (position <= 100) return 5;
    if (position <= 1000) return 6;
    return -1;
}

std::string OrdinalPosition(int position) {
    const int tens = position % 100;
    const char* suffix = "TH";
    // 11, 12 and 13 take TH in every hundred: 112 gives TH, while 121 gives ST.
    if (tens < 11 || tens > 13) {
        switch (position % 10) {
            case 1: suffix = "ST"; break;
            case 2: suffix = "ND"; break;
            case 3: suffix = "RD"; break;
            default: break;
        }
    }
    return fmt::format("{}<size=50>{}</size>", position, suffix);
}

std::string TierProgressText(int rating) {
    const int progress = CalculateCurrentRankScore(rating);
    return rating < kTopTier * kTierSpan ? fmt::format("<size=40>{}</size> / 1024", progress)
                                         : fmt::format("<size=40>{}</size>", progress);
}

float TierProgressFill(int rating) {
    const int progress = CalculateCurrentRankScore(rating);
    return progress >= kTierSpan ? 1.0f : static_cast<float>(progress) / static_cast<float>(kTierSpan);
}

std::string SinglePlayRating(int rating) {
    // Digits past the hundredths are cut, not rounded: 12399 gives 123 and shows as 1.23.
    const int hundredths = rating / 100;
    return fmt::format("{}.{:02}", hundredths / 100, hundredths % 100);
}

std::string UtcOffsetText(int offsetSeconds) {
    const int hours = offsetSeconds / 3600;
    return fmt::format("(UTC{}{:02})", hours < 0 ? "-" : "+", std::abs(hours));
}

std::string SearchTimerText(int seconds) {
    if (seconds >= 3600) return "Been waiting for a long time! <color=#0BFFD1>QAQ</color>";
    return fmt::format("{:02}:{:02}", seconds / 60, seconds % 60);
}

std::int64_t ReachableScore(std::int64_t all, std::int64_t received, std::int64_t lost, std::int64_t near) {
    if (all == 0) return 0;
    // Notes not yet judged count as full value, so the result falls as the play goes on. With 1000
    // notes, 10 received, 5 lost and 20 near it is (5000000 + 994850000 - 200000) / 1000 = 999650.
    return (received * 500000 + (all - received - lost) * 1010000 - near * 10000) / all;
}

float BattleSplit(int d) {
    auto map = [](float v, float a, float b, float c, float e) { return c + (v - a) * (e - c) / (b - a); };
    const float x = static_cast<float>(d);
    if (d > 50000) return 1.0f;
    if (d < -50000) return 0.0f;
    // Small leads get a steeper slope than large ones. The band is mapped from -1000 to 1000 so
    // that it meets its neighbours at 0.35 and 0.65; a lead of 500 gives 0.575.
    if (d >= -999 && d <= 999) return map(x, -1000, 1000, 0.35f, 0.65f);
    if (d >= 1000 && d <= 10000) return map(x, 1000, 10000, 0.65f, 0.85f);
    if (d >= -10000 && d <= -1000) return map(x, -10000, -1000, 0.15f, 0.35f);
    if (d > 10000) return map(x, 10000, 50000, 0.85f, 1.0f);
    return map(x, -50000, -10000, 0.0f, 0.15f);
}

std::string BattleDifferenceText(int d, bool opponentOnline) {
    if (!opponentOnline) return "OFF";
    if (d == 0) return "+0";
    if (d > 0 && d <= 999) return fmt::format("+{}", d);
    if (d < 0 && d >= -999) return fmt::format("{}", d);
    const float scaled = static_cast<float>(d) / 1000.0f * 10.0f;
    // Cut toward zero so that a lead is not overstated: 9999 shows as +9.9K, and -1290 as -1.2K
    // with the minus coming from the number itself.
    const float k = (d > 0 ? std::floor(scaled) : std::ceil(scaled)) / 10.0f;
    const char* sign = d > 0 ? "+" : "";
    if (std::abs(d) < 10000) return fmt::format("{}{:.1f}K", sign, k);
    return fmt::format("{}{}K", sign, static_cast<int>(std::nearbyint(k)));
}

}  // namespace zv::battle
