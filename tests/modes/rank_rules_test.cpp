// The battle's plain rules: tiers and progress, positions and their award rows, and the in-play indicator's
// projections, split and texts.
#include <gtest/gtest.h>

#include "modes/battle/rank_rules.h"

namespace zv::battle {
namespace {

// A tier spans 1024 points and the sixth, tier 5, is open-ended: 5119 is 4 * 1024 + 1023, while
// 7000 stays in tier 5 with 7000 - 5120 = 1880.
TEST(RankRules, TiersAndProgress) {
    struct Case {
        int rating, tier, progress;
        const char* text;
        float fill;
    };
    // The rows sit on both sides of the tier borders. Tier 5 has no next target, so its text drops
    // the "/ 1024", and its bar stops at 1.0 although 1880 is more than one tier's worth.
    for (const Case c : {Case{1023, 0, 1023, "<size=40>1023</size> / 1024", 1023 / 1024.0f},
                         Case{1024, 1, 0, "<size=40>0</size> / 1024", 0.0f},
                         Case{5119, 4, 1023, "<size=40>1023</size> / 1024", 1023 / 1024.0f},
                         Case{5120, 5, 0, "<size=40>0</size>", 0.0f}, Case{7000, 5, 1880, "<size=40>1880</size>", 1.0f},
                         Case{0, 0, 0, "<size=40>0</size> / 1024", 0.0f}}) {
        EXPECT_EQ(CalculateCurrentRank(c.rating), c.tier) << c.rating;
        EXPECT_EQ(CalculateCurrentRankScore(c.rating), c.progress) << c.rating;
        EXPECT_EQ(TierProgressText(c.rating), c.text) << c.rating;
        EXPECT_FLOAT_EQ(TierProgressFill(c.rating), c.fill) << c.rating;
    }
}

// 11, 12, 13 and 111 take TH in spite of their last digit, so the last two digits decide before
// the last one does; 21 and 101 follow the usual ST.
TEST(RankRules, PositionsOrdinalsAndAwardRows) {
    for (const auto& [position, text] : std::vector<std::pair<int, const char*>>{
             {4, "4<size=50>TH</size>"}, {11, "11<size=50>TH</size>"}, {12, "12<size=50>TH</size>"},
             {13, "13<size=50>TH</size>"}, {111, "111<size=50>TH</size>"}, {21, "21<size=50>ST</size>"},
             {22, "22<size=50>ND</size>"}, {23, "23<size=50>RD</size>"}, {101, "101<size=50>ST</size>"}})
        EXPECT_EQ(OrdinalPosition(position), text);
    // The first three positions have a row each and later rows cover ranges, with 4 and 10 sharing
    // row 3. Past 1000, and for zero or negative positions, -1 means no row.
    for (const auto& [position, row] : std::vector<std::pair<int, int>>{
             {1, 0}, {2, 1}, {3, 2}, {4, 3}, {10, 3}, {50, 4}, {100, 5}, {1000, 6}, {1001, -1}, {0, -1}, {-3, -1}})
        EXPECT_EQ(GCalculateCurrentRankingTier(position), row) << position;
}

TEST(RankRules, FiguresOfTheCards) {
    EXPECT_EQ(SinglePlayRating(1601145), "160.11");
    // Ratings are held in ten-thousandths and cut, not rounded: 999 is 0.0999 and shows as 0.09.
    EXPECT_EQ(SinglePlayRating(999), "0.09");
    EXPECT_EQ(SinglePlayRating(0), "0.00");
    EXPECT_EQ(UtcOffsetText(8 * 3600), "(UTC+08)");
    EXPECT_EQ(UtcOffsetText(-5 * 3600), "(UTC-05)");
    EXPECT_EQ(UtcOffsetText(0), "(UTC+00)");
    EXPECT_EQ(SearchTimerText(75), "01:15");
    EXPECT_EQ(SearchTimerText(3600), "Been waiting for a long time! <color=#0BFFD1>QAQ</color>");
}

TEST(RankRules, TheIndicatorProjectsReachableScores) {
    // A perfect run against one miss in 1000 notes.
    const auto mine = ReachableScore(1000, 0, 0, 0);
    // The third argument is the number of misses; the first, the note count, may be 0 and then
    // gives a score of 0.
    const auto theirs = ReachableScore(1000, 0, 1, 0);
    EXPECT_EQ(mine - theirs, 1010);
    EXPECT_EQ(BattleDifferenceText(static_cast<int>(mine - theirs), true), "+1.0K");
    EXPECT_EQ(ReachableScore(0, 0, 0, 0), 0);
    // Below 1000 the number stands as it is, 1550 keeps one decimal as 1.5K, and from 10000 on
    // whole thousands are shown, so 15660 becomes 16K. Zero carries a plus sign.
    for (const auto& [d, text] : std::vector<std::pair<int, const char*>>{
             {0, "+0"}, {640, "+640"}, {10000, "+10K"}, {15660, "+16K"}, {1550, "+1.5K"}, {-1550, "-1.5K"},
             {-500, "-500"}, {-10000, "-10K"}, {-25400, "-25K"}})
        EXPECT_EQ(BattleDifferenceText(d, true), text) << d;
    EXPECT_EQ(BattleDifferenceText(1234, false), "OFF");
    // The split is symmetric about 0.5 and flattens as the lead grows: 1000 points move it by
    // 0.15, 10000 by 0.35 and 50000 by the full 0.5, beyond which it is held at 0 or 1.
    EXPECT_FLOAT_EQ(BattleSplit(10000), 0.85f);
    EXPECT_FLOAT_EQ(BattleSplit(0), 0.5f);
    EXPECT_FLOAT_EQ(BattleSplit(50000), 1.0f);
    EXPECT_FLOAT_EQ(BattleSplit(50001), 1.0f);
    EXPECT_FLOAT_EQ(BattleSplit(-50001), 0.0f);
    EXPECT_FLOAT_EQ(BattleSplit(-1000), 0.35f);
    EXPECT_FLOAT_EQ(BattleSplit(-10000), 0.15f);
}

}  // namespace
}  // namespace zv::battle
