// The battle's plain rules that the screens show: rating tiers and the progress within one, leaderboard positions
// and their award rows, the texts of a few figures, and the in-play indicator's projected scores and split.
#pragma once

#include <cstdint>
#include <string>

namespace zv::battle {

inline constexpr int kTierSpan = 1024;
inline constexpr int kTopTier = 5;

// Tier 0 below 1024, one tier per 1024, tier 5 from 5120.
[[nodiscard]] int CalculateCurrentRank(int rating);
// The rating within its tier; the top tier counts on from 5120 without end.
[[nodiscard]] int CalculateCurrentRankScore(int rating);
// The award row of a leaderboard position: 1, 2, 3 are rows 0, 1, 2; up to 10 row 3, 50 row 4, 100 row 5,
// 1000 row 6; beyond, and for a position of 0 or below (no position), no row (-1).
[[nodiscard]] int GCalculateCurrentRankingTier(int position);
// "4<size=50>TH</size>", "21<size=50>ST</size>", ...
[[nodiscard]] std::string OrdinalPosition(int position);
// "<size=40>p</size> / 1024", or the bare number in the top tier.
[[nodiscard]] std::string TierProgressText(int rating);
// The bar of the progress within the tier, 0 to 1.
[[nodiscard]] float TierProgressFill(int rating);
// A single-play rating in ten-thousandths, cut to two decimals: 1601145 reads 160.11.
[[nodiscard]] std::string SinglePlayRating(int rating);
// "(UTC+08)" for a device 8 hours ahead of UTC.
[[nodiscard]] std::string UtcOffsetText(int offsetSeconds);
// "mm:ss" of a search, or the long-wait text from an hour on.
[[nodiscard]] std::string SearchTimerText(int seconds);

// The best final score a side can still reach after its judgements so far: every note not judged yet counts as
// perfect. `all` is the chart's judged notes; none gives 0.
[[nodiscard]] std::int64_t ReachableScore(std::int64_t all, std::int64_t received, std::int64_t lost, std::int64_t near);
// The player's share of the split bar for a projected difference.
[[nodiscard]] float BattleSplit(int difference);
// The text of a projected difference: "+0", "+640", "+1.5K", "-16K", or "OFF" when the opponent dropped.
[[nodiscard]] std::string BattleDifferenceText(int difference, bool opponentOnline);

}  // namespace zv::battle
