// Two games, each with its own battle scene and its own socket, against one backend in this process: they match,
// ban, enter the play together, see each other's live score, report their plays and get opposite results that
// the leaderboard then shows.
#include "rank_fixture.h"

#include <chrono>
#include <thread>

#include "engine/widgets/label.h"
#include "modes/battle/engine_battle_socket.h"
#include "server/battle_peer.h"
#include "server/battle_records.h"

namespace zv::battle::testing {
namespace {

using server::testing::BattlePeer;
using server::testing::ChartAddress;

class BattleMatchTest : public server::testing::BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        ResetBattleState();
        UseEnglishTexts();
        info.OnEnable();
        const auto key = server::testing::BattleKeyOf(data_);
        for (int i = 0; i < 2; ++i) {
            accounts[i] = std::make_unique<BattlePeer>(*backend_, data_, 301 + i);
            auto socket = std::make_unique<EngineBattleSocket>();
            sockets[i] = socket.get();
            OpenSeason(sessions[i], 1'800'000'000);
            sessions[i].battleToken = accounts[i]->Token();
            sessions[i].battleRating = server::kStartingBattleRating;
            games[i] = std::make_unique<BattleGame>(sessions[i], backend_->Url(), key, std::move(socket),
                                                    std::make_shared<ManualCalendar>(1'800'000'000'000));
            LoadShippedContent(games[i]->world());
        }
    }
    void TearDown() override {
        for (auto& game : games) game.reset();
        for (auto& account : accounts) account.reset();
        ResetBattleState();
        BackendTest::TearDown();
    }
    // Both games run frames, in real time, until `done` holds.
    template <class Done>
    bool Until(Done done, double seconds = 20) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && std::chrono::steady_clock::now() < until) {
            for (auto& game : games) game->Frames(1, 1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }

    GlobalStaticInfo info;
    std::array<BattleSession, 2> sessions;
    std::array<std::unique_ptr<BattlePeer>, 2> accounts;
    std::array<std::unique_ptr<BattleGame>, 2> games;
    std::array<EngineBattleSocket*, 2> sockets{};
};

TEST_F(BattleMatchTest, TwoGamesMatchBanPlayAndGetOppositeResults) {
    for (auto& game : games) {
        game->Open();
        game->Find<RankMainManager>()->StartRank();
    }
    ASSERT_TRUE(Until([&] {
        return games[0]->Find<SelectSongManager>()->GetObject().ActiveSelf() &&
               games[1]->Find<SelectSongManager>()->GetObject().ActiveSelf();
    }));
    EXPECT_EQ(sessions[0].chartList, sessions[1].chartList);
    EXPECT_EQ(sessions[0].opponentInfo.opponentBattleRating, server::kStartingBattleRating);
    for (int i = 0; i < 2; ++i) {
        SelectSongManager* bp = games[i]->Find<SelectSongManager>();
        ASSERT_EQ(bp->CurrentSongItems.size(), 5u);
        bp->OnSelectSong(*bp->CurrentSongItems[static_cast<std::size_t>(i)]);
        bp->BanSongButtonEvent();
    }
    // The announcement, the final-chart animation's ready, both ready: each game opens its play.
    // Loading the song takes real time, more on a busy machine.
    ASSERT_TRUE(Until([&] { return games[0]->ActiveScene() == "GamePlay" && games[1]->ActiveScene() == "GamePlay"; }, 60))
        << games[0]->ActiveScene() << " " << games[1]->ActiveScene() << " chart " << sessions[0].chartId << " ready "
        << sessions[0].battlePlayersIsReady << sessions[1].battlePlayersIsReady << " announced "
        << sessions[0].opponentReady << sessions[1].opponentReady;
    ASSERT_EQ(sessions[0].chartId, sessions[1].chartId);
    EXPECT_NE(sessions[0].chartId, sessions[0].chartList[0]);
    EXPECT_NE(sessions[0].chartId, sessions[0].chartList[1]);
    EXPECT_EQ(sessions[0].banChartIndex.size(), 2u);
    EXPECT_TRUE(GlobalStaticInfo::IsBattleScene);

    // The play: live scores go from each to the other.
    games[0]->services->Client().UpdateScore(500000, 300, 2, 1, 0, false);
    games[1]->services->Client().UpdateScore(200000, 300, 10, 30, 12, true);
    ASSERT_TRUE(Until([&] { return sessions[1].opponentScore == 500000 && sessions[0].opponentScore == 200000; }));
    EXPECT_EQ(sessions[0].enemyLost, 12);
    EXPECT_EQ(sessions[1].enemyReceived, 1);

    // The end of each play: the upload, the report and back to the battle scene.
    int wire = 2;
    for (int d = 0; d <= 3; ++d)
        if (DifficultyOfWire(d) == sessions[0].chartDif) wire = d;
    const std::string chart = ChartAddress(sessions[0].chartId, wire);
    const int scores[2] = {990000, 400000};
    for (int i = 0; i < 2; ++i) {
        const std::string id = accounts[i]->Upload(chart, scores[i]);
        games[i]->services->uploadPlay = [id](const BestScoreItem&, std::function<void(std::optional<std::string>)> done) {
            done(id);
        };
        games[i]->services->ReportBattlePlay(BestScoreItem{});
        games[i]->world().Scenes().Load("Scenes/RankScenes");
    }
    ASSERT_TRUE(Until([&] {
        return games[0]->Find<RankResultSubManager>()->_isGameOver && games[1]->Find<RankResultSubManager>()->_isGameOver;
    }));
    Until([] { return false; }, 1.5);  // the reveal
    EXPECT_EQ(games[0]->Find<RankResultSubManager>()->P1WinOrLose->Text(), "Win");
    EXPECT_EQ(games[1]->Find<RankResultSubManager>()->P1WinOrLose->Text(), "Lose");
    EXPECT_EQ(sessions[0].afterRating, server::kStartingBattleRating + 16);
    EXPECT_EQ(sessions[1].afterRating, server::kStartingBattleRating - 16);
    EXPECT_EQ(games[1]->Find<RankResultSubManager>()->score2->Text(), "0990000");

    // Back in the lobby the leaderboard shows both, the winner first.
    for (auto& game : games) {
        game->Find<RankResultSubManager>()->ShowRankSettlementPanel();
        game->Find<RankResultSubManager>()->BackToBattleMenu();
    }
    sessions[0].rankingsUpdateTime = 0;
    games[0]->Find<RankMainManager>()->OpenRankingsInfo();
    ASSERT_TRUE(Until([&] { return games[0]->Find<RankingsManager>()->GetObject().ActiveInHierarchy(); }));
    ASSERT_EQ(sessions[0].rankList.size(), 2u);
    EXPECT_EQ(sessions[0].rankList[0].rating, server::kStartingBattleRating + 16);
    EXPECT_EQ(sessions[0].battleRatingRank, 1);
    EXPECT_EQ(games[0]->Find<RankingsManager>()->PlayerInfos.size(), 2u);
}

// A player who leaves during ban and pick: both games end on a usable screen and can match again.
TEST_F(BattleMatchTest, ALeaverDuringBanAndPickLeavesBothAbleToMatchAgain) {
    for (auto& game : games) {
        game->Open();
        game->Find<RankMainManager>()->StartRank();
    }
    ASSERT_TRUE(Until([&] {
        return games[0]->Find<SelectSongManager>()->GetObject().ActiveSelf() &&
               games[1]->Find<SelectSongManager>()->GetObject().ActiveSelf();
    }));
    games[1]->services->Client().ForceDisconnect();
    ASSERT_TRUE(Until([&] { return games[0]->ActiveScene() == "Menu" && games[1]->ActiveScene() == "Menu"; }));
    EXPECT_TRUE(sessions[0].battleOverNeedTips);
    for (auto& game : games) {
        game->Open();
        game->Find<RankMainManager>()->StartRank();
    }
    ASSERT_TRUE(Until([&] {
        return games[0]->Find<SelectSongManager>()->GetObject().ActiveSelf() &&
               games[1]->Find<SelectSongManager>()->GetObject().ActiveSelf();
    }));
}

// A frame that does not decode, sent during ban and pick: the server ends that connection, and both games end on
// the menu, able to match again.
TEST_F(BattleMatchTest, AGarbageFrameLeavesBothAbleToMatchAgain) {
    for (auto& game : games) {
        game->Open();
        game->Find<RankMainManager>()->StartRank();
    }
    ASSERT_TRUE(Until([&] {
        return games[0]->Find<SelectSongManager>()->GetObject().ActiveSelf() &&
               games[1]->Find<SelectSongManager>()->GetObject().ActiveSelf();
    }));
    ASSERT_TRUE(sockets[1]->SendText("this is no battle frame"));
    ASSERT_TRUE(Until([&] { return games[0]->ActiveScene() == "Menu" && games[1]->ActiveScene() == "Menu"; }));
    for (auto& game : games) {
        game->Open();
        game->Find<RankMainManager>()->StartRank();
    }
    EXPECT_TRUE(Until([&] {
        return games[0]->Find<SelectSongManager>()->GetObject().ActiveSelf() &&
               games[1]->Find<SelectSongManager>()->GetObject().ActiveSelf();
    }));
}

}  // namespace
}  // namespace zv::battle::testing
