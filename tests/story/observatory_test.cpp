#include "story/setpieces/observatory.h"

#include "play/game_control.h"
#include "story/road_fixture.h"

#include <gtest/gtest.h>

namespace zv::story {
namespace {

using S = ObservatorySetPiece::State;
using J = EJudgeResult;

void At(ObservatorySetPiece& piece, float time) { piece.Tick(time, 1.0f / 60.0f); }

TEST(ObservatoryTest, HelpGrowsWithFailuresUntilTheFirstClear) {
    struct Case { int progress, failures, ropes, help; };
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
    for (int i = 0; i < 500; ++i) piece.OnJudge(J::Decrypted, 0);
    EXPECT_EQ(piece.PreparePoint(), 10000);
    EXPECT_EQ(piece.PreparePercent(), 100);
    At(piece, 113);
    EXPECT_EQ(piece.TowerPoints(), (std::array<int, 3>{0, 0, 0}));
    piece.OnJudge(J::Lost, -1);  // immune until 118 s
    At(piece, 118);
    EXPECT_EQ(piece.Phase(), S::Tower);
    piece.OnJudge(J::Lost, -1);
    piece.OnJudge(J::Received, 0);
    piece.OnJudge(J::Decrypted, 1);
    piece.OnJudge(J::Lost, -2);  // exactly on an edge: no tower
    piece.OnJudge(J::Lost, 2);
    EXPECT_EQ(piece.TowerPoints(), (std::array<int, 3>{250, 50, 0}));
    At(piece, 147);
    At(piece, 150);
    EXPECT_EQ(piece.Phase(), S::Rope);
    for (int miss = 0; miss < 17; ++miss) piece.OnJudge(J::Lost, 0);
    At(piece, 151);
    EXPECT_FALSE(piece.IsFailed());
    EXPECT_EQ(piece.RopeAlpha(0), 0.0f);
    EXPECT_EQ(piece.RopeAlpha(8), 0.5f);
    piece.OnJudge(J::Lost, 0);
    At(piece, 152);
    EXPECT_TRUE(piece.IsFailed());
    EXPECT_FALSE(piece.CanDie());  // the failure effect runs first
    for (int i = 0; i < 80; ++i) At(piece, 153);
    EXPECT_TRUE(piece.CanDie());
}

TEST(ObservatoryTest, AnEmptyPrepareFailsAtTheFirstTowerFrame) {
    ObservatorySetPiece piece(-1, 0, 0);
    At(piece, 117);
    EXPECT_FALSE(piece.IsFailed());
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
    PrepareObservatoryPlay("s/firstlight");
    EXPECT_EQ(GameControl::playModePlugin, nullptr);
    info.selectedChapter = "chapter3";
    PrepareObservatoryPlay("s/observatory");
    EXPECT_EQ(GameControl::playModePlugin, nullptr);
    info.selectedChapter = "chapter4";
    GlobalStaticInfo::IsChallengeScene = true;
    PrepareObservatoryPlay("s/observatory");
    EXPECT_EQ(GameControl::playModePlugin, nullptr);
    GlobalStaticInfo::IsChallengeScene = false;
}

}  // namespace
}  // namespace zv::story
