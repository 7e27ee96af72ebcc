/*
 * Drives the battle client through a scripted socket and host and checks the session fields, the
 * frames sent, the close codes and the menu loads. Connected() presses start, accepts the socket
 * and runs one update. Messages a test then delivers are handled by a later client.Update() or
 * Run(), so checks come after one of these. Time moves only when a test runs it, which lets the
 * retry tests pin down waits to fractions of a second.
 */
#include <gtest/gtest.h>

#include "battle_fakes.h"

namespace zv::battle::testing {
namespace {

// The payload defaults to an empty object, so a message without one still has a "data" member that
// is an object, not null.
Json Action(const std::string& action, Json data = Json::object()) { return {{"action", action}, {"data", data}}; }

TEST_F(BattleClientTest, ConnectingQueuesWithTheBearerTokenAndEnvelope) {
    Connected();
    EXPECT_EQ(socket.url, "ws://127.0.0.1:9/battle_ws");
    EXPECT_EQ(socket.headers[0], (std::pair<std::string, std::string>{"Authorization", "Bearer token-1"}));
    EXPECT_TRUE(client.isConnected);
    EXPECT_TRUE(client.isMatching);
    // The heartbeat goes out ahead of the queue request, which is why startMatch is read from
    // sent[1] below.
    EXPECT_EQ(socket.Actions(), (std::vector<std::string>{"heartbeat", "startMatch"}));
    const Json& start = socket.sent[1];
    EXPECT_EQ(start["data"], Json({{"isHiddenInfo", false}, {"isHiddenRating", true}, {"playerLevel", 12}}));
    // The fixture's calendar stands at 1'800'000'000'000 ms, and the envelope carries whole
    // seconds: divided by 1000 that is 1'800'000'000.
    EXPECT_EQ(start["timestamp"], 1'800'000'000);
    EXPECT_EQ(start["nonce"].get<std::string>().size(), 36u);
    // Pressed again while queued: cancel, then a normal close.
    client.StartMatchButtonPressed("token-1");
    EXPECT_EQ(socket.Actions().back(), "cancelGame");
    EXPECT_EQ(socket.closes.back(), (std::pair<int, std::string>{1000, "Disconnecting"}));
    EXPECT_FALSE(client.isMatching);
    EXPECT_FALSE(client.isConnected);
}

// The session outlives a connection, so whatever an earlier battle left in it has to be cleared by
// the next start; here every flag is raised and every counter filled before connecting.
TEST_F(BattleClientTest, ANewConnectionLowersWhatAnAbortedBattleLeftRaised) {
    session._isMatchConfirm = session._isMatchSuccess = session.isMatchSuccess = true;
    session.opponentReady = session.battlePlayersIsReady = session.needUpdateScore = session.battleIsOver = true;
    session.enemyNear = 3;
    session.enemyReceived = 4;
    session.enemyLost = 5;
    session.battleResultID = "result-of-the-last-battle";
    Connected();
    for (bool flag : {session._isMatchConfirm, session._isMatchSuccess, session.isMatchSuccess, session.opponentReady,
                      session.battlePlayersIsReady, session.needUpdateScore, session.battleIsOver})
        EXPECT_FALSE(flag);
    EXPECT_EQ(session.enemyNear + session.enemyReceived + session.enemyLost, 0);
    // "donePlaying" after a failed upload carries no stale result id.
    client.UpdateDonePlaying();
    EXPECT_EQ(socket.sent.back()["data"]["resultId"], "");
    EXPECT_EQ(socket.sent.back()["data"]["judgeDetails"], Json({4, 3, 2, 1}));
}

TEST_F(BattleClientTest, TheMatchNeedsBothMessagesInEitherOrder) {
    // A rating of -1 and the mask "[Player]" are how a hidden opponent arrives; they turn into the
    // two hide flags checked below.
    const Json success = Action("matchSuccess", {{"roomId", "r1"}, {"opponentRating", -1}, {"opponentUsernameMask", "[Player]"},
                                                 {"chartInfo", {{"trackList", {"s/a", "s/b"}}, {"diffList", {3, 2}},
                                                                {"chartSpeacialEffectList", {nullptr, 7}}}}});
    const Json confirm = Action("matchConfirm");
    for (const auto& order : {std::pair{success, confirm}, std::pair{confirm, success}}) {
        Connected();
        socket.Deliver(order.first);
        client.Update();
        // In the second pass this also relies on the new connection lowering the flag that the
        // first pass raised.
        EXPECT_FALSE(session.isMatchSuccess);
        socket.Deliver(order.second);
        client.Update();
        EXPECT_TRUE(session.isMatchSuccess);
        EXPECT_TRUE(session.opponentInfo.opponentRatingHide);
        EXPECT_TRUE(session.opponentInfo.opponentUsernameHide);
        // A null effect stays in the list as an empty optional, so the effects keep the same
        // indices as the charts.
        EXPECT_EQ(session.chartSpecialEffectList, (std::vector<std::optional<int>>{std::nullopt, 7}));
        // Without this the next pass's Connected() would press start while still queued, which
        // cancels the search instead of opening one.
        client.Disconnect();
    }
}

TEST_F(BattleClientTest, LateScoresAreDroppedUntilTheNextStart) {
    Connected();
    // Within a battle the opponent's score only rises: 7000 replaces 5000, and the 6000 that comes
    // after it is ignored.
    for (int score : {5000, 7000, 6000}) socket.Deliver(Action("opponentScoreUpdate", {{"score", score}, {"near", 2}}));
    client.Update();
    EXPECT_EQ(session.opponentScore, 7000);
    // The start of play drops that floor, so the 100 that follows is taken although it is far
    // below 7000.
    socket.Deliver(Action("allPlayerReady"));
    socket.Deliver(Action("opponentScoreUpdate", {{"score", 100}}));
    client.Update();
    EXPECT_EQ(session.opponentScore, 100);
    EXPECT_TRUE(session.needUpdateScore);
}

TEST_F(BattleClientTest, OpponentOfflineStoresTheDefaultWinUntilAGameOverReplacesIt) {
    Connected();
    // Values of a lost battle are put in first, so each check below proves that the default win
    // overwrote them. The rating after it is the current one, 1200, with a change of 0.
    session.battleRating = 1200;
    session.isWin = false;
    session.afterRating = 900;
    session.ratingChanges = -30;
    session.opponentResultScore.score = 880000;
    session.opponentJudgeDetails = {1, 2, 3, 4};
    socket.Deliver(Action("opponentOffline", {{"reason", "disconnected"}}));
    client.Update();
    EXPECT_TRUE(session.battleIsOver);
    EXPECT_EQ(session.isWin, std::optional<bool>(true));
    EXPECT_EQ(session.ratingChanges, 0);
    EXPECT_EQ(session.afterRating, 1200);
    EXPECT_EQ(session.opponentResultScore.score, 0);
    EXPECT_EQ(session.opponentJudgeDetails, (std::array<int, 4>{}));
    EXPECT_EQ(session.endEarlyReason, "disconnected");

    // The battle is already over on this side, yet the server's result still counts: 1200 + 16 =
    // 1216 replaces the default, and the client answers with gameIsOver.
    socket.Deliver(Action("gameOver", {{"isWin", true}, {"beforeRating", 1200}, {"ratingChanges", 16}, {"afterRating", 1216}}));
    client.Update();
    EXPECT_EQ(session.afterRating, 1216);
    EXPECT_EQ(session.ratingChanges, 16);
    EXPECT_EQ(socket.Actions().back(), "gameIsOver");
}

// isWin has three states: true, false and empty for a draw. It starts as true here, so a message
// without the field must clear it, not leave it alone. The score of -5 comes out as 0.
TEST_F(BattleClientTest, AGameOverWithoutIsWinIsADraw) {
    Connected();
    session.isWin = true;
    socket.Deliver(Action("gameOver", {{"opponentScore", {{"score", -5}}}}));
    client.Update();
    EXPECT_FALSE(session.isWin.has_value());
    EXPECT_EQ(session.opponentResultScore.score, 0);
}

// The frames fail at different depths: text that is not base64, a sealed frame whose action is a
// number, sealed text that is not JSON, and a known action whose track list holds numbers instead
// of strings.
TEST_F(BattleClientTest, AFrameThatDoesNotDecodeDisconnectsInsteadOfLeavingTheScreensWaiting) {
    for (const std::string& garbage : {std::string("%%% not base64"), wire::SealBattleFrame(TestKey(), "{\"action\": 5}"),
                                      wire::SealBattleFrame(TestKey(), "not json"),
                                      wire::SealBattleFrame(TestKey(), R"({"action":"matchSuccess","data":{"chartInfo":{"trackList":[1,2]}}})")}) {
        // Lowered before each pass, so that the check at the end speaks for this frame and not for
        // the one before.
        session.stopMatching = false;
        Connected();
        socket.DeliverRaw(garbage);
        Run(0.2);
        EXPECT_EQ(socket.closes.back(), (std::pair<int, std::string>{1000, "Game over"})) << garbage;
        EXPECT_FALSE(client.isConnected);
        EXPECT_TRUE(session.stopMatching);  // the lobby leaves its search and can match again
    }
    // After all those failures the same client can still connect and queue.
    Connected();
    EXPECT_TRUE(client.isMatching);
}

TEST_F(BattleClientTest, DonePlayingRetriesThreeTimesThenGivesUp) {
    Connected();
    session.battleResultID = "r-1";
    host.battleScene = true;
    client.isMatching = false;
    std::optional<bool> result;
    client.UpdateDonePlaying([&](bool ok) { result = ok; });
    Run(3.4);  // three waits of 0.8 s and two pauses of 0.6 s
    EXPECT_FALSE(result.has_value());
    // The waits and pauses add up to 3 x 0.8 + 2 x 0.6 = 3.6 s. At 3.4 s the callback must still
    // be silent, and by 3.8 s it must have reported failure and the client must have left for the
    // menu.
    Run(0.4);
    EXPECT_EQ(socket.Count("donePlaying"), 3);
    EXPECT_EQ(result, std::optional<bool>(false));
    EXPECT_TRUE(client.donePlayingNonce.empty());
    EXPECT_EQ(host.menuLoads, 1);
    EXPECT_EQ(session.cancelMatchReason, "text:dialog_body_battle_game_quit");
}

// An acknowledgement is matched to its report by nonce, so one that answers another nonce leaves
// the report waiting. The whole test runs about 0.3 s, less than the 0.8 s before a retry, hence
// the single donePlaying.
TEST_F(BattleClientTest, DonePlayingIsConfirmedByItsAcknowledgementOnly) {
    Connected();
    std::optional<bool> result;
    client.UpdateDonePlaying([&](bool ok) { result = ok; });
    socket.Deliver({{"status", "ok"}, {"code", "OK"}, {"nonce", "someone-else"}});
    Run(0.1);
    EXPECT_FALSE(result.has_value());
    socket.Deliver({{"status", "ok"}, {"code", "OK"}, {"nonce", socket.sent.back()["nonce"]}});
    Run(0.2);
    EXPECT_EQ(result, std::optional<bool>(true));
    EXPECT_EQ(socket.Count("donePlaying"), 1);
}

// The second player's report is answered by the result before its acknowledgement: no retry follows, and a new
// search made at once is left alone.
TEST_F(BattleClientTest, TheResultAnswersAReportStillWaitingForItsAcknowledgement) {
    Connected();
    host.battleScene = true;
    client.isMatching = false;
    std::optional<bool> result;
    client.UpdateDonePlaying([&](bool ok) { result = ok; });
    socket.Deliver(Action("gameOver", {{"isWin", false}, {"beforeRating", 1000}, {"ratingChanges", -16}, {"afterRating", 984}}));
    // Well inside the first 0.8 s wait, so the success can only come from the gameOver; no
    // acknowledgement was delivered.
    Run(0.3);
    EXPECT_EQ(result, std::optional<bool>(true));
    EXPECT_TRUE(session.battleIsOver);
    host.battleScene = false;
    Connected();
    // Longer than the 3.6 s of a full retry cycle. A retry left over from the old report would
    // show up as a second donePlaying, or would end the new search by giving up.
    Run(4.0);
    EXPECT_EQ(socket.Count("donePlaying"), 1);
    EXPECT_TRUE(client.isConnected);
    EXPECT_TRUE(client.isMatching);
}

TEST_F(BattleClientTest, BanWhileClosedTriesTwiceThenLeavesForTheMenu) {
    Connected();
    client.isMatching = false;
    // The socket closes without the client having asked for it, so the ban finds it shut when it
    // tries to send.
    socket.open = false;
    client.BanChart(2);
    // One failed try is not enough to leave; the second has to fail within the 1.1 s that both
    // runs add up to.
    Run(0.4);
    EXPECT_EQ(host.menuLoads, 0);
    Run(0.7);
    EXPECT_EQ(host.menuLoads, 1);
    EXPECT_EQ(session.cancelMatchReason, "text:dialog_body_battle_bp_quit");
    EXPECT_FALSE(client.isConnected);
}

TEST_F(BattleClientTest, ThreeHeartbeatFailuresInARowGiveTheConnectionUp) {
    Connected();
    // Set after Connected(), so the heartbeat sent on connecting still went through.
    socket.failSends = true;
    Run(2.5 * 3 + 0.1);  // the first beat succeeded; three failures follow, each with its wait
    EXPECT_TRUE(client.isConnected);
    // The client has to hold on past 7.6 s and give up by 10.3 s: the wait after the third failure
    // must also run out first.
    Run(2.7);
    EXPECT_FALSE(client.isConnected);
    EXPECT_TRUE(session.stopMatching);
}

TEST_F(BattleClientTest, ServerCancelShowsItsReasonAndLeaves) {
    Connected();
    client.isMatching = false;
    socket.Deliver(Action("cancelMatch", {{"reason", "opponent_left"}}));
    Run(0.2);
    EXPECT_TRUE(session.battleOverNeedTips);
    // The server's reason is the ending of a text key, so "opponent_left" selects the text
    // battle_cancel_match_reason_opponent_left.
    EXPECT_EQ(session.cancelMatchReason, "text:battle_cancel_match_reason_opponent_left");
    EXPECT_EQ(host.menuLoads, 1);
}

}  // namespace
}  // namespace zv::battle::testing
