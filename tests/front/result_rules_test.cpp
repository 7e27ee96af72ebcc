// The result screen's rules alone: histogram bars, score texts, clear types and music, the reveal's effects,
// the paged detail area, where back leads, the course's next place and the side event's accounting.
#include "front/result/result_rules.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace zv::front {
namespace {

// Sets only the score and the flags; the other fields keep the defaults of BestScoreItem, so a
// case below differs from its neighbours in these two values alone.
BestScoreItem Play(int score, int flags) {
    BestScoreItem r;
    r.score = score;
    r.flags = flags;
    return r;
}

// The flags are independent bits, so a case that means a cleared play has to pass kClear itself:
// kAD alone leaves the play uncleared and gives clear type -1 below.
constexpr int kClear = BestScoreItem::FLAG_CLR;
constexpr int kFC = BestScoreItem::FLAG_FC;
constexpr int kAD = BestScoreItem::FLAG_AD;

// With every count at zero there is no largest value to scale by; the bars must then all rest at
// height 2 and half alpha instead of dividing by zero.
TEST(ResultRulesTest, HistogramBarsScaleToTheLargestAndKeepAFloor) {
    std::vector<int> counts(19, 0);
    for (const HistogramBar& bar : HistogramBars(counts)) {
        EXPECT_EQ(bar.height, 2.0f);
        EXPECT_EQ(bar.alpha, 0.5f);
    }
    // The largest count takes the full height of 38. A count of 1 would be 1 / 100 * 38 = 0.38 and
    // is lifted to 3, which keeps a bucket with a single play distinct from an empty one at 2.
    counts[9] = 100;
    counts[3] = 1;
    const std::vector<HistogramBar> bars = HistogramBars(counts);
    EXPECT_FLOAT_EQ(bars[9].height, 38.0f);
    EXPECT_EQ(bars[9].alpha, 1.0f);
    EXPECT_FLOAT_EQ(bars[3].height, 3.0f) << "0.38 is raised to the floor";
    EXPECT_EQ(bars[0].height, 2.0f);
}

TEST(ResultRulesTest, ScoreTextsAndTheRoll) {
    EXPECT_EQ(SevenDigits(0), "0000000");
    EXPECT_EQ(SevenDigits(1003420), "1003420");
    // The sign comes first and the magnitude is padded after it, so -12 has seven digits behind
    // the minus. Zero is a bare "0" with neither sign nor padding.
    EXPECT_EQ(DeltaText(8150), "+0008150");
    EXPECT_EQ(DeltaText(-12), "-0000012");
    EXPECT_EQ(DeltaText(0), "0");
    // Halfway from 900000 to 1000000 is 950000; a time factor of 2.0 is past the end and stops at
    // the new score instead of running on to 1100000.
    EXPECT_EQ(RolledScore(900000, 1000000, 0.5f, true), 950000);
    EXPECT_EQ(RolledScore(900000, 1000000, 2.0f, true), 1000000);
    EXPECT_EQ(RolledScore(900000, 800000, 0.0f, false), 800000) << "no new record shows the score at once";
}

TEST(ResultRulesTest, ClearTypeMusicAndEffects) {
    // The same three flags give 1 at 1010000 but 2 at 1005000, so the score splits the top two
    // types. Below them the flags decide: full combo gives 3, a bare clear 4.
    EXPECT_EQ(ClearType(Play(1010000, kClear | kAD | kFC)), 1);
    EXPECT_EQ(ClearType(Play(1005000, kClear | kAD | kFC)), 2);
    EXPECT_EQ(ClearType(Play(990000, kClear | kFC)), 3);
    EXPECT_EQ(ClearType(Play(900000, kClear)), 4);
    EXPECT_EQ(ClearType(Play(1010000, kAD)), -1);
    // Both conditions are needed: 800000 is the lowest score that counts, and a play of 1000000
    // without the clear flag still gets no clear music.
    EXPECT_TRUE(PlaysClearMusic(Play(800000, kClear)));
    EXPECT_FALSE(PlaysClearMusic(Play(799999, kClear)));
    EXPECT_FALSE(PlaysClearMusic(Play(1000000, 0)));
    struct Case {
        int grade;
        bool infinity, aaa, particles;
    };
    // The play is empty in each case, so the three effects can only come from the grade.
    for (const Case c : {Case{1, true, false, true}, Case{3, false, true, true}, Case{7, false, true, false},
                         Case{8, false, false, false}}) {
        const RevealEffects e = EffectsOf(c.grade, Play(0, 0));
        EXPECT_EQ(e.infinityBlur, c.infinity) << c.grade;
        EXPECT_EQ(e.aaaBlur, c.aaa) << c.grade;
        EXPECT_EQ(e.particles, c.particles) << c.grade;
    }
    // A play with both flags shows badge 1: kAD is tested ahead of kFC.
    EXPECT_EQ(EffectsOf(0, Play(0, kAD | kFC)).badge, 1);
    EXPECT_EQ(EffectsOf(0, Play(0, kFC)).badge, 2);
}

TEST(ResultRulesTest, PagesSnapToTheFirstWindowAndFadeAsTriangles) {
    // Four pages rest at 0, 1/3, 2/3 and 1. The position 0.5 lies exactly between the second and
    // the third and goes to the earlier one.
    EXPECT_FLOAT_EQ(SnapTarget(0.5f, 4), 1.0f / 3.0f) << "a border belongs to the first page";
    EXPECT_FLOAT_EQ(SnapTarget(0.9f, 4), 1.0f);
    EXPECT_FLOAT_EQ(SnapTarget(0.4f, 2), 0.0f);
    // The alpha falls linearly with the distance from the centre: 1 - 0.333 / 0.4 is about 0.17.
    // With a width of 0.3 the distance is greater than the width and the result is held at 0.
    EXPECT_NEAR(RangeToAlphaCenter(0.0f, 0.4f, 0.333f), 1.0f - 0.333f / 0.4f, 1e-5f);
    EXPECT_FLOAT_EQ(RangeToAlphaCenter(0.333f, 0.4f, 0.333f), 1.0f);
    EXPECT_FLOAT_EQ(RangeToAlphaCenter(0.0f, 0.3f, 0.333f), 0.0f);
    EXPECT_FLOAT_EQ(RangeToAlphaLR(0.5f, 0.5f, 0.5f), 0.0f);
    EXPECT_FLOAT_EQ(FirstPagePosition(2), 0.0f);
    EXPECT_FLOAT_EQ(FirstPagePosition(3), 1.0f);
    EXPECT_THROW((void)FirstPagePosition(4), std::out_of_range);
}

// One BackFacts is carried through the whole test and mostly gains facts, so each expectation
// depends on the assignments above it; reordering the steps changes what they prove.
TEST(ResultRulesTest, BackLeadsByTheFirstMatchingRule) {
    BackFacts f;
    f.track = "s/a";
    EXPECT_EQ(RouteBack(f).kind, BackKind::SongList) << "no chapter: the song list";
    f.isBackToTTS = true;
    BackRoute r = RouteBack(f);
    EXPECT_EQ(r.scene, "Scenes/TapToStart");
    EXPECT_TRUE(r.clearBackToTTS);
    f.isBackToTTS = false;
    f.hasChapter = true;
    EXPECT_EQ(RouteBack(f).scene, "Scenes/StoryChapter");
    f.viewed2_5 = true;
    r = RouteBack(f);
    EXPECT_EQ(r.scene, "Scenes/NWAD");
    EXPECT_TRUE(r.queueChapter);
    // viewed2_5 is still true here, but with nwadDetected at 10 its rule no longer matches and the
    // next one can. cvDetected does the same for the CV rule three lines on.
    f.nwadDetected = 10;
    f.viewed3_6 = true;
    EXPECT_EQ(RouteBack(f).scene, "Scenes/CV");
    f.cvDetected = 5;
    f.track = "s/observatory";
    f.observatoryProgress = 0;
    EXPECT_EQ(RouteBack(f).kind, BackKind::StoryOf4_7);
    f.viewed4_7 = true;
    EXPECT_EQ(RouteBack(f).scene, "Scenes/StoryChapter");
    // The chapter and all viewed marks still stand, so this shows that coming from "ED" on this
    // track overrides the return to the chapter.
    f.track = "s/nwad";
    f.playFromScene = "ED";
    EXPECT_EQ(RouteBack(f).scene, "Scenes/TapToStart");
}

// The result is the position in ids, 2 for "side". An absent album and an id that is not in the
// list both give nullopt rather than index 0.
TEST(ResultRulesTest, BackWithoutASelectedAlbumKeepsTheCarousel) {
    const std::vector<std::string> ids = {"all", "main", "side"};
    EXPECT_EQ(CarouselIndexAfterBack(std::string("side"), ids), 2);
    EXPECT_EQ(CarouselIndexAfterBack(std::nullopt, ids), std::nullopt);
    EXPECT_EQ(CarouselIndexAfterBack(std::string("gone"), ids), std::nullopt);
}

TEST(ResultRulesTest, ACourseAdvancesByItsFinishedPlaysEvenWhenATrackRepeats) {
    // A course of a, b, a: after the first "a" the next place is 1, after the second "a" the course is over.
    EXPECT_EQ(NextCourseStep(1, 3, false).next, 1);
    EXPECT_FALSE(NextCourseStep(1, 3, false).over);
    EXPECT_FALSE(NextCourseStep(2, 3, false).over);
    EXPECT_EQ(NextCourseStep(2, 3, false).next, 2);
    EXPECT_TRUE(NextCourseStep(3, 3, false).over);
    EXPECT_TRUE(NextCourseStep(1, 3, true).over) << "a failed course ends";
    EXPECT_EQ(CarnivalPrice(true), 100);
    EXPECT_EQ(CarnivalPrice(false), 1000);
}

// st is passed by reference and carries over between the calls, so the second and third turns
// start from the hp and the track history that the earlier ones left.
TEST(ResultRulesTest, TheSideEventCountsATurnFromTheTableAndTheScore) {
    ShikaState st;
    const ShikaRow row{180.0f, 0.0f, 2.0f, 0.0f, 0.0f};
    // Level 8 (b = 4), 950000 (factor 1), no full combo.
    auto out = ShikaDataCount(st, "s/a", 8, row, Play(950000, kClear), "");
    ASSERT_TRUE(out);
    EXPECT_EQ(st.round, 0);
    EXPECT_EQ(st.speed, 32);
    EXPECT_EQ(st.core, 2) << "a column of 0 still adds the least step";
    EXPECT_EQ(st.soothing, 2 * 12);
    EXPECT_EQ(st.hp, 100 - 20);
    EXPECT_EQ(out->picture, 15) << "softer than hard";
    // The same track twice more: three in a row ends the event.
    out = ShikaDataCount(st, "s/a", 8, row, Play(1000000, kClear | kAD | kFC), "");
    // The second turn adds 16 to the 80 left by the first, giving 96.
    EXPECT_EQ(st.hp, 100 - 20 + 16);
    EXPECT_EQ(out->picture, 11);
    EXPECT_EQ(out->ending, "");
    out = ShikaDataCount(st, "s/a", 8, row, Play(0, 0), "");
    EXPECT_EQ(out->ending, "SK-8");
    EXPECT_FALSE(ShikaDataCount(st, "s/a", 0, row, Play(0, 0), "")) << "level 0 counts nothing";
    // Past the fifth turn the stats stay but the picture and ending still follow.
    ShikaState late{.round = 5, .hp = 50, .speed = 320};
    // The state must come back unchanged since round is already 5, while the ending handed in,
    // "SK-1", is replaced by "SK-3".
    out = ShikaDataCount(late, "s/gcb", 12, ShikaRow{.special = 1.0f}, Play(990000, kClear), "SK-1");
    EXPECT_EQ(late.round, 5);
    EXPECT_EQ(late.speed, 320);
    EXPECT_EQ(out->picture, 1);
    EXPECT_EQ(out->ending, "SK-3");
}

}  // namespace
}  // namespace zv::front
