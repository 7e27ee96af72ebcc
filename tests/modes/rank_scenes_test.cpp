// The battle scene against a scripted battle server: the lobby's search, the match-found animation opening ban
// and pick, the bans and the announced chart, the ready sent by the animation, the result and its settlement,
// and the rankings.
#include "rank_fixture.h"

#include "battle_fakes.h"

#include <chrono>
#include <thread>
#include "engine/anim/animator.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"

namespace zv::battle::testing {
namespace {

constexpr std::int64_t kNow = 1'800'000'000;

Json MatchSuccess() {
    return Json{{"action", "matchSuccess"},
                {"data",
                 {{"roomId", "room-1"}, {"opponentId", "9"}, {"opponentRating", 120000}, {"opponentBattleRating", 1300},
                  {"opponentStyle", {{"skin", "yun/default"}, {"bg", "BGDefault"}, {"title", "NWelcomeBack"}}},
                  {"opponentUsername", "Rival"}, {"opponentUsernameMask", "0042"}, {"opponentLevel", 7},
                  {"chartInfo",
                   {{"trackList", {"s/magdalena", "s/argonovice", "s/wintercube", "s/downfall", "s/slash"}},
                    {"diffList", {0, 1, 3, 2, 2}}}}}}};
}

class RankScenesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetBattleState();
        UseEnglishTexts();
        info.OnEnable();
        OpenSeason(session, kNow);
        auto scripted = std::make_unique<ScriptedSocket>();
        socket = scripted.get();
        game = std::make_unique<BattleGame>(session, "http://127.0.0.1:9", TestKey(), std::move(scripted),
                                            std::make_shared<ManualCalendar>(kNow * 1000));
        LoadShippedContent(game->world());
    }
    void TearDown() override {
        game.reset();
        ResetBattleState();
    }
    // Into the lobby's search, connected and queued.
    RankMainManager& Searching() {
        game->Open();
        RankMainManager* lobby = game->Find<RankMainManager>();
        lobby->StartRank();
        lobby->StartRank();  // a second press while the first is handled sends nothing
        game->Frames(1);
        socket->Accept();
        game->Frames(3);
        EXPECT_EQ(socket->connects, 1);
        EXPECT_EQ(socket->Count("startMatch"), 1);
        EXPECT_TRUE(lobby->IsRank);
        return *lobby;
    }
    SelectSongManager& BanPick() {
        RankMainManager& lobby = Searching();
        socket->Deliver(MatchSuccess());
        socket->Deliver(Json{{"action", "matchConfirm"}, {"data", Json::object()}});
        game->Frames(2);
        EXPECT_FALSE(lobby.IsRank);
        SelectSongManager* bp = game->Find<SelectSongManager>();
        EXPECT_FALSE(bp->GetObject().ActiveSelf());
        game->Frames(60);  // the match-found animation opens ban and pick
        EXPECT_TRUE(bp->GetObject().ActiveSelf());
        return *bp;
    }

    GlobalStaticInfo info;
    BattleSession session;
    ScriptedSocket* socket = nullptr;
    std::unique_ptr<BattleGame> game;
};

TEST_F(RankScenesTest, TheLobbyShowsTheSeasonAndTheTier) {
    game->Open();
    RankMainManager* lobby = game->Find<RankMainManager>();
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(lobby->CurrentStage->Text(), "Season open");
    EXPECT_NE(lobby->SeasonExpirationTime->Text().find("\n3 "), std::string::npos);
    EXPECT_NE(lobby->SeasonExpirationTime->Text().find(" 5 "), std::string::npos);
    EXPECT_EQ(lobby->CurrentRankNum->Text(), "<size=40>76</size> / 1024");
    // The server's hours are UTC+8: on a device at UTC they start at 16:00.
    EXPECT_NE(lobby->DailyOpenTime->Text().find("04:00 ~ 16:00\n16:00 ~ 04:00"), std::string::npos)
        << lobby->DailyOpenTime->Text();
    EXPECT_EQ(lobby->StartName->Text(), "FIND A MATCH");
}

// A search whose connection is lost goes back to idle with the match button usable again, even after the
// confirmation had disabled it.
TEST_F(RankScenesTest, ALostSearchLeavesAUsableMatchButton) {
    RankMainManager& lobby = Searching();
    socket->Deliver(Json{{"action", "matchConfirm"}, {"data", Json::object()}});
    game->Frames(2);
    EXPECT_FALSE(lobby.StartButton->Interactable());
    socket->events.emplace_back(net::WsClosed{1006, "gone"});
    socket->open = false;
    game->Frames(40, 0.25);  // the heartbeat gives the connection up
    EXPECT_FALSE(lobby.IsRank);
    EXPECT_TRUE(lobby.StartButton->Interactable());
    EXPECT_FALSE(session.stopMatching);
    lobby.StartRank();
    game->Frames(1);
    EXPECT_EQ(socket->connects, 2);
}

TEST_F(RankScenesTest, BansAreShownAndTheAnimationSendsTheReady) {
    SelectSongManager& bp = BanPick();
    ASSERT_EQ(bp.CurrentSongItems.size(), 5u);
    EXPECT_NE(bp.CurrentSongItems[2]->Level->Text().find("Chaotic"), std::string::npos);  // wire 3
    EXPECT_EQ(bp.PlayerInfos[1]->Name->Text(), "Rival<color=#666>#0042</color>");
    bp.OnSelectSong(*bp.CurrentSongItems[2]);
    EXPECT_EQ(bp.SureButtonText->Text(), "BAN");
    bp.OnSelectSong(*bp.CurrentSongItems[2]);
    EXPECT_EQ(bp.SureButtonText->Text(), "SKIP");
    bp.OnSelectSong(*bp.CurrentSongItems[2]);
    bp.BanSongButtonEvent();
    game->Frames(1);
    ASSERT_EQ(socket->Count("banChart"), 1);
    EXPECT_EQ(socket->sent.back()["data"]["chartIndex"], 2);
    socket->Deliver(Json{{"action", "annoFinnalChart"},
                         {"data", {{"banChartIndex", {2, 0}}, {"trackId", "s/downfall"}, {"chartDiff", 2}}}});
    game->Frames(2);
    EXPECT_EQ(bp.CurrentSongItems[2]->lastTrigger, "Self");
    EXPECT_EQ(bp.CurrentSongItems[0]->lastTrigger, "Opponent");
    EXPECT_EQ(bp.CurrentSongItems[1]->lastTrigger, "");
    EXPECT_EQ(socket->Count("playerReady"), 0);
    game->Frames(60);  // the final-chart animation
    EXPECT_EQ(socket->Count("playerReady"), 1);
    EXPECT_EQ(bp.PrepareTitle->Text(), "downfall");
    socket->Deliver(Json{{"action", "allPlayerReady"}, {"data", Json::object()}});
    // The play opens once the chart and the song are loaded (on the loader's own thread, in real time).
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (game->ActiveScene() != "GamePlay" && std::chrono::steady_clock::now() < giveUp) {
        game->Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(GlobalStaticInfo::IsBattleScene);
    EXPECT_EQ(game->ActiveScene(), "GamePlay");
    EXPECT_TRUE(session.opponentOnlineStatus);
    EXPECT_NE(Messenger::ChartHandle, nullptr);
}

TEST_F(RankScenesTest, BothPlayersBanningOneChartMarksItForBoth) {
    SelectSongManager& bp = BanPick();
    socket->Deliver(Json{{"action", "annoFinnalChart"},
                         {"data", {{"banChartIndex", {1, 1}}, {"trackId", "s/slash"}, {"chartDiff", 2}}}});
    game->Frames(2);
    EXPECT_EQ(bp.CurrentSongItems[1]->lastTrigger, "Bouth");
    // The announcement came while the ban was still open: the skip goes out at once, once.
    EXPECT_EQ(socket->Count("banChart"), 1);
    EXPECT_EQ(socket->sent.back()["data"]["chartIndex"], -1);
}

// A chart the game cannot load leaves ban and pick: no lock is left, the carrier goes, and the battle ends for
// the menu, from where the player can match again.
TEST_F(RankScenesTest, AnAnnouncedChartThatCannotLoadEndsTheBattleCleanly) {
    const Ref<SelectSongManager> bp(&BanPick());
    socket->Deliver(Json{{"action", "annoFinnalChart"},
                         {"data", {{"banChartIndex", {-1, -1}}, {"trackId", "s/nosuchtrack"}, {"chartDiff", 1}}}});
    game->Frames(10);
    EXPECT_TRUE(!bp || !bp->TWorker);  // the screen has gone with the scene, and the carrier with it or before
    EXPECT_FALSE(socket->open);
    EXPECT_TRUE(session.battleOverNeedTips);
    EXPECT_EQ(game->ActiveScene(), "Menu");
    game->Open();
    game->Find<RankMainManager>()->StartRank();
    game->Frames(1);
    EXPECT_EQ(socket->connects, 2);
}

TEST_F(RankScenesTest, TheResultWaitsForTheGameOverThenShowsTheLossAndItsSettlement) {
    GlobalStaticInfo::IsBattleScene = true;
    session.chartId = "s/downfall";
    session.chartDif = EDifficulty::Massive;
    session.battleRating = 2060;
    game->Open();
    RankResultSubManager* result = game->Find<RankResultSubManager>();
    ASSERT_TRUE(result->GetObject().ActiveSelf());
    EXPECT_FALSE(game->Find<RankMainManager>()->GetObject().ActiveSelf());
    game->Frames(10);
    EXPECT_FLOAT_EQ(result->ResultCanvas->alpha, 0.0f);
    session.battleIsOver = true;
    session.isWin = false;
    session.ratingChanges = -15;
    session.afterRating = 2040;
    session.opponentResultScore.score = 1003000;
    game->Frames(40);
    EXPECT_FLOAT_EQ(result->ResultCanvas->alpha, 1.0f);
    EXPECT_EQ(result->P1WinOrLose->Text(), "Lose");
    EXPECT_EQ(result->P2WinOrLose->Text(), "Win");
    EXPECT_EQ(result->score2->Text(), "1003000");
    EXPECT_EQ(result->BattleChangeNum->Text(), "- 15");
    result->ShowRankSettlementPanel();
    result->ShowRankSettlementPanel();
    EXPECT_FALSE(GlobalStaticInfo::IsBattleScene);
    auto* settle = game->Find<WinLossSettlementAnimationController>();
    EXPECT_EQ(settle->rankResult, 2);  // 2060 is tier 2, 2040 tier 1
    game->Frames(150);
    EXPECT_EQ(result->UserScoreText->Text(), "<size=50>1016</size>  / 1024");
    EXPECT_NEAR(result->UserScoreBar->fillAmount, 1016.0f / 1024.0f, 1e-4);
    result->BackToBattleMenu();
    game->Frames(30);
    EXPECT_EQ(session.battleRating, 2040);
    EXPECT_TRUE(game->Find<RankMainManager>()->GetObject().ActiveSelf());
    EXPECT_FALSE(result->GetObject().ActiveSelf());
}

TEST_F(RankScenesTest, OneMoreRoundSearchesAgainFromTheLobby) {
    GlobalStaticInfo::IsBattleScene = true;
    game->Open();
    session.battleIsOver = true;
    game->Frames(40);
    RankResultSubManager* result = game->Find<RankResultSubManager>();
    result->ShowRankSettlementPanel();
    result->OneMoreRound();
    game->Frames(30);
    EXPECT_EQ(socket->connects, 1);
    EXPECT_FALSE(session.needOneMoreRound);
}

// Without a leaderboard position the own row shows neither medal nor number on the plain background, and no
// award row is lit.
TEST_F(RankScenesTest, RankingsAndAwardsOfAPlayerWithoutAPosition) {
    session.battleRatingRank = 0;
    session.rankList = {{"Ada", "0001", 5200, "BGDefault", "NWelcomeBack", "vuderi/default"},
                        {"Bo", "0002", 3000, "", "", ""},
                        {"Cy", "0003", 900, "", "", ""}};
    session.rankListIsReady = true;
    session.rankingsUpdateTime = kNow;
    game->Open();
    RankMainManager* lobby = game->Find<RankMainManager>();
    lobby->OpenRankingsInfo();
    game->Frames(20);
    auto* rankings = game->Find<RankingsManager>();
    ASSERT_TRUE(rankings->GetObject().ActiveInHierarchy());
    ASSERT_EQ(rankings->PlayerInfos.size(), 3u);
    EXPECT_FALSE(rankings->MyInfo->Ranking1to3Img->GetObject().ActiveSelf());
    EXPECT_FALSE(rankings->MyInfo->RankingNum->GetObject().ActiveSelf());
    EXPECT_EQ(rankings->MyInfo->backgroundKind, 2);  // the plain row of the player
    auto* first = rankings->PlayerInfos[0]->GetComponent<RankingsItemController>();
    EXPECT_TRUE(first->Ranking1to3Img->GetObject().ActiveSelf());
    EXPECT_EQ(first->RankingScore->Text(), "80");  // tier 5 counts on from 5120
    EXPECT_EQ(first->data.RankingIdNum, 5);
    EXPECT_NE(rankings->UptadeTime->Text().find("(UTC+00)"), std::string::npos);
    lobby->ClosePanel();
    game->Frames(20);
    lobby->OpenPhaseAwardPanel();
    game->Frames(20);
    auto* awards = game->Find<PhaseAwardManager>();
    EXPECT_EQ(awards->R_playerCurrentRanking, -1);
    EXPECT_EQ(awards->L_playerCurrentRankLevel, 1);
    for (const auto& row : awards->RightList) EXPECT_FLOAT_EQ(row->color.r, 0.0f);
    EXPECT_FLOAT_EQ(awards->LeftList[1]->color.r, 1.0f);
}

}  // namespace
}  // namespace zv::battle::testing
