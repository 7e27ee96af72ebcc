/*
 * Checks the observatory set-piece without a scene: its phases and points, the conditions under
 * which it joins a play, and the look it has at a given second. The tests tick the piece at chosen
 * song times and feed it judgements in between, so the order of ticks and judgements decides which
 * phase a judgement counts for. Points carry over: what Prepare earns lowers the towers at the
 * start of their phase, and the ropes come last. The look is computed from the time alone.
 */
#include "story/setpieces/observatory.h"

#include "play/game_control.h"
#include "story/road_fixture.h"

#include <gtest/gtest.h>

namespace zv::story {
namespace {

using S = ObservatorySetPiece::State;
using J = EJudgeResult;

// The song time may jump by minutes, but the step stays one frame long.
void At(ObservatorySetPiece& piece, float time) { piece.Tick(time, 1.0f / 60.0f); }

TEST(ObservatoryTest, HelpGrowsWithFailuresUntilTheFirstClear) {
    struct Case { int progress, failures, ropes, help; };
    // The rope points are 9 * (help + 1): four failures give help 1 and 18 points, eleven give
    // help 3 and 36. A progress of 0 switches the help off, even after 30 failures.
    for (const Case c : {Case{-1, 0, 9, 0}, Case{-1, 2, 9, 0}, Case{-1, 4, 18, 1}, Case{-1, 6, 27, 2},
                         Case{-1, 10, 27, 2}, Case{-1, 11, 36, 3}, Case{0, 30, 9, 0}}) {
        ObservatorySetPiece piece(c.progress, c.failures, 2);
        EXPECT_EQ(piece.RopePoint(), c.ropes) << c.failures;
        EXPECT_EQ(piece.HelpLevel(), c.help) << c.failures;
    }
}

TEST(ObservatoryTest, EachPhaseTakesItsOwnJudgements) {
    ObservatorySetPiece piece(-1, 4, 2);  // help level 1
    piece.OnJudge(J::Decrypted, 0);
    EXPECT_EQ(piece.PreparePoint(), 0);  // immune before 31 s
    At(piece, 31);
    EXPECT_EQ(piece.Phase(), S::Prepare);
    piece.OnJudge(J::Decrypted, 0);
    piece.OnJudge(J::Received, 0);
    piece.OnJudge(J::Lost, 0);
    EXPECT_EQ(piece.PreparePoint(), 24);
    // From 24, the limit is reached in 500 judgements only if each adds about 20 or more. The
    // total then stops at 10000.
    for (int i = 0; i < 500; ++i) piece.OnJudge(J::Decrypted, 0);
    EXPECT_EQ(piece.PreparePoint(), 10000);
    EXPECT_EQ(piece.PreparePercent(), 100);
    At(piece, 113);
    // A full Prepare lets all three towers start at 0.
    EXPECT_EQ(piece.TowerPoints(), (std::array<int, 3>{0, 0, 0}));
    piece.OnJudge(J::Lost, -1);  // immune until 118 s
    At(piece, 118);
    EXPECT_EQ(piece.Phase(), S::Tower);
    piece.OnJudge(J::Lost, -1);
    piece.OnJudge(J::Received, 0);
    piece.OnJudge(J::Decrypted, 1);
    piece.OnJudge(J::Lost, -2);  // exactly on an edge: no tower
    piece.OnJudge(J::Lost, 2);
    // The miss at -1 gives the first tower 250 and the Received at 0 gives the second 50. The
    // Decrypted at 1 adds nothing to the third, and the misses at -2 and 2 hit no tower.
    EXPECT_EQ(piece.TowerPoints(), (std::array<int, 3>{250, 50, 0}));
    At(piece, 147);
    At(piece, 150);
    EXPECT_EQ(piece.Phase(), S::Rope);
    // Help level 1 gives 18 rope points, two for each of the nine ropes. After 17 misses one point
    // is left, so the last rope is at half and the first is gone.
    for (int miss = 0; miss < 17; ++miss) piece.OnJudge(J::Lost, 0);
    At(piece, 151);
    EXPECT_FALSE(piece.IsFailed());
    EXPECT_EQ(piece.RopeAlpha(0), 0.0f);
    EXPECT_EQ(piece.RopeAlpha(8), 0.5f);
    piece.OnJudge(J::Lost, 0);
    At(piece, 152);
    EXPECT_TRUE(piece.IsFailed());
    EXPECT_FALSE(piece.CanDie());  // the failure effect runs first
    // The song time stands still at 153 while 80 steps add up to 1.33 seconds, so the failure
    // effect has to run on the step, not on the song time.
    for (int i = 0; i < 80; ++i) At(piece, 153);
    EXPECT_TRUE(piece.CanDie());
}

TEST(ObservatoryTest, AnEmptyPrepareFailsAtTheFirstTowerFrame) {
    ObservatorySetPiece piece(-1, 0, 0);
    At(piece, 117);
    EXPECT_FALSE(piece.IsFailed());
    // With nothing prepared the towers start full, but that counts as a failure only once the
    // immunity ends at 118 s.
    At(piece, 118);
    EXPECT_TRUE(piece.IsFailed());
}

TEST(ObservatoryTest, TheEndIsAtTwoHundredAndNineAndTheRopesStillCount) {
    ObservatorySetPiece piece(0, 0, 1);
    for (float t : {31.0f, 113.0f}) At(piece, t);
    At(piece, 209);
    EXPECT_TRUE(piece.IsEnded());
    EXPECT_EQ(piece.Phase(), S::Rope);
}

TEST(ObservatoryTest, TheSetPieceJoinsOnlyChapterFourPlays) {
    GlobalStaticInfo info;
    info.OnEnable();
    GameControl::playModePlugin = nullptr;
    info.selectedChapter = "chapter4";
    PrepareObservatoryPlay("s/observatory");
    EXPECT_NE(GameControl::playModePlugin, nullptr);
    // Another track must take the plugin away again, or it would join a play it does not belong
    // to.
    PrepareObservatoryPlay("s/firstlight");
    EXPECT_EQ(GameControl::playModePlugin, nullptr);
    info.selectedChapter = "chapter3";
    PrepareObservatoryPlay("s/observatory");
    EXPECT_EQ(GameControl::playModePlugin, nullptr);
    info.selectedChapter = "chapter4";
    GlobalStaticInfo::IsChallengeScene = true;
    PrepareObservatoryPlay("s/observatory");
    EXPECT_EQ(GameControl::playModePlugin, nullptr);
    // The flag is static and would stay set for later tests.
    GlobalStaticInfo::IsChallengeScene = false;
}

}  // namespace
}  // namespace zv::story

namespace zv::story {
namespace {

// What the set-piece shows follows its schedule: the bars from 31 s, the towers rising at 112 s and sinking after
// 113 s into the clean towers, the ropes drawn in one after another from 149 s and out again from 204 s.
TEST(ObservatoryLook, TheDrawingFollowsTheSchedule) {
    EXPECT_FALSE(ObservatoryLookAt(30.0f).sides);
    EXPECT_EQ(ObservatoryLookAt(30.0f).canvasAlpha, 0.0f);
    const ObservatoryLook opening = ObservatoryLookAt(32.0f);
    EXPECT_TRUE(opening.sides);
    EXPECT_GT(opening.canvasAlpha, 0.5f);
    EXPECT_LT(opening.canvasAlpha, 1.0f);
    EXPECT_FLOAT_EQ(ObservatoryLookAt(40.0f).canvasAlpha, 1.0f);
    EXPECT_FALSE(ObservatoryLookAt(111.0f).towers);
    const ObservatoryLook rising = ObservatoryLookAt(112.8f);
    EXPECT_TRUE(rising.towers);
    EXPECT_NEAR(rising.towerAt[0].y, 3.56f - 2.0f, 1e-3f);  // the rise has ended
    EXPECT_NEAR(rising.glitch, 3.0f, 1e-3f);
    const ObservatoryLook flicker = ObservatoryLookAt(113.05f);
    EXPECT_TRUE(flicker.towerLook);
    EXPECT_FALSE(ObservatoryLookAt(113.15f).towerLook);
    EXPECT_TRUE(ObservatoryLookAt(114.5f).towerLook);  // the flicker has settled on the tower look
    // The times are not asked for in order, 113.5 after 114.5, so a look must not depend on the
    // one before it.
    EXPECT_TRUE(ObservatoryLookAt(113.5f).station);
    EXPECT_FALSE(ObservatoryLookAt(116.0f).towers);
    EXPECT_TRUE(ObservatoryLookAt(116.0f).cleanTowers);
    EXPECT_FLOAT_EQ(ObservatoryLookAt(118.0f).stationNoise, 1.0f);
    const ObservatoryLook drawing = ObservatoryLookAt(149.45f);
    EXPECT_TRUE(drawing.ropes);
    EXPECT_GT(drawing.ropeShown[0], 0.0f);
    // The ropes are drawn in one after another: at 149.45 the first has begun and the last has
    // not.
    EXPECT_EQ(drawing.ropeShown[8], 0.0f);
    const ObservatoryLook held = ObservatoryLookAt(180.0f);
    // Fully drawn, a rope rests at its own base alpha, which need not be the same for all nine.
    for (int i = 0; i < 9; ++i) EXPECT_FLOAT_EQ(held.ropeShown[i], RopeBaseAlpha(i)) << i;
    EXPECT_FLOAT_EQ(held.squareL, 0.0f);
    const ObservatoryLook gone = ObservatoryLookAt(206.0f);
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(gone.ropeShown[i], 0.0f, 1e-4f) << i;
    EXPECT_NEAR(gone.squareR, 1.0f, 1e-4f);
}

}  // namespace
}  // namespace zv::story
