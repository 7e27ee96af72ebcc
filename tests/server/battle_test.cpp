/*
 * Plays scripted battles between two peers against a real backend and checks what each side is
 * told and how the ratings move. A match runs in a fixed order that the fixture's helpers follow:
 * connect and queue, ban charts, report ready, relay scores, then upload a result over HTTP and
 * name it in "donePlaying" on the socket. The tests break off at different points of that path
 * through a closed connection, silence, or a bad frame. Time passes for the service only when a
 * test advances the shared calendar. Ratings are read back over HTTP, so they can be checked after
 * a socket has closed.
 */
#include "server/battle_peer.h"

#include "server/battle_records.h"
#include "server/battle_service.h"
#include "server/http_listener.h"

namespace zv::server::testing {
namespace {

// The inherited peer_ stays null here, so CallOk cannot be used; tests talk through the
// BattlePeers that Player creates.
class BattleTest : public BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        // The same folder again, on a calendar the service's timer may read while the test moves it.
        peer_.reset();
        // The first backend must be gone before the assignment below, whose right side would
        // otherwise start a second one on the same folder while the first still ran.
        backend_.reset();
        backend_ = StartOrFail(OptionsFor(data_, &shared_));
        ASSERT_TRUE(backend_);
    }

    // Each uid signs in with an access token of its own, so 101 and 102 are separate accounts.
    // Both read the battle key from the same data folder.
    std::unique_ptr<BattlePeer> Player(std::int64_t uid) { return std::make_unique<BattlePeer>(*backend_, data_, uid); }

    // Both connect and queue; returns what each was offered.
    std::pair<Json, Json> Match(BattlePeer& a, BattlePeer& b) {
        // Can be called again within a test: Connect makes a new socket and empties the backlog,
        // so messages of an earlier match are not mistaken for this one's.
        EXPECT_TRUE(a.Connect());
        EXPECT_TRUE(b.Connect());
        // The two players hide opposite things and give different levels, so a test can tell from
        // an offer whose settings were applied to it.
        EXPECT_EQ(a.AckOf(a.Send("startMatch", {{"isHiddenInfo", false}, {"isHiddenRating", true}, {"playerLevel", 7}}))["code"], "OK");
        EXPECT_EQ(b.AckOf(b.Send("startMatch", {{"isHiddenInfo", true}, {"isHiddenRating", false}, {"playerLevel", 3}}))["code"], "OK");
        Json offerA = a.Next("matchSuccess")["data"];
        Json offerB = b.Next("matchSuccess")["data"];
        // Consumed here although the content is not needed; otherwise it would stay in the
        // backlog.
        a.Next("matchConfirm");
        b.Next("matchConfirm");
        return {offerA, offerB};
    }

    // Both ban; returns the announced chart's address.
    std::string BanAndPick(BattlePeer& a, BattlePeer& b, int banA, int banB) {
        // Waiting for each acknowledgement makes a refused ban fail here, and not later as a
        // missing announcement.
        EXPECT_EQ(a.AckOf(a.Send("banChart", {{"chartIndex", banA}}))["code"], "OK");
        EXPECT_EQ(b.AckOf(b.Send("banChart", {{"chartIndex", banB}}))["code"], "OK");
        const Json chart = a.Next("annoFinnalChart")["data"];
        // Both sides must be told the same chart, or they would upload results for different ones.
        EXPECT_EQ(b.Next("annoFinnalChart")["data"], chart);
        return ChartAddress(chart["trackId"], chart["chartDiff"]);
    }

    // The acknowledgements are not awaited and stay in the backlog. That is harmless, because
    // AckOf compares nonces and drops the older ones it passes.
    void Ready(BattlePeer& a, BattlePeer& b) {
        a.Send("playerReady");
        b.Send("playerReady");
        a.Next("allPlayerReady");
        b.Next("allPlayerReady");
    }

    // hasMiss follows from `lost`: Score(9000, 20, 1) reports true and Score(5000, 10, 0) false.
    static Json Score(int score, int total, int lost) {
        return {{"score", score}, {"totalNote", total}, {"near", 1}, {"received", 0}, {"lost", lost}, {"hasMiss", lost > 0}};
    }
    // Declared in the derived class, so it is destroyed before the base's backend_ member would
    // be. The inherited TearDown resets the backend earlier than that, which keeps the pointer
    // handed to it valid for as long as it is used.
    SharedCalendar shared_{1'800'000'000'000};

    // The judge details are fixed so that a test can recognise them when they reach the opponent.
    static Json Done(const std::string& resultId) { return {{"resultId", resultId}, {"judgeDetails", {5, 3, 1, 1}}}; }
};

TEST_F(BattleTest, AFullMatchRelaysScoresAndRatesBothOnce) {
    auto a = Player(101);
    auto b = Player(102);
    const auto [offerA, offerB] = Match(*a, *b);
    EXPECT_EQ(offerA["roomId"], offerB["roomId"]);
    EXPECT_EQ(offerA["chartInfo"], offerB["chartInfo"]);
    EXPECT_EQ(offerA["chartInfo"]["trackList"].size(), 5u);
    EXPECT_EQ(offerA["opponentUsernameMask"], "[Player]");  // b hides its name
    EXPECT_EQ(offerB["opponentRating"], -1);                // a hides its rating
    EXPECT_EQ(offerB["opponentLevel"], 7);
    EXPECT_EQ(offerA["opponentBattleRating"], kStartingBattleRating);

    const std::string chart = BanAndPick(*a, *b, 0, 2);
    // The bans are positions in the offered lists, so track and difficulty are looked up at the
    // same index to get the banned address.
    for (int banned : {0, 2}) EXPECT_NE(chart, ChartAddress(offerA["chartInfo"]["trackList"][banned], offerA["chartInfo"]["diffList"][banned]));
    Ready(*a, *b);

    a->Send("updateScore", Score(5000, 10, 0));
    a->Send("updateScore", Score(9000, 20, 1));
    // Both updates were sent before either was read: each must arrive, in order and with no field
    // altered.
    EXPECT_EQ(b->Next("opponentScoreUpdate")["data"], Score(5000, 10, 0));
    EXPECT_EQ(b->Next("opponentScoreUpdate")["data"], Score(9000, 20, 1));
    b->Send("updateScore", Score(8000, 20, 0));
    EXPECT_EQ(a->Next("opponentScoreUpdate")["data"]["score"], 8000);

    // The score is uploaded over HTTP first, and the socket message then refers to it by result id
    // only.
    EXPECT_EQ(a->AckOf(a->Send("donePlaying", Done(a->Upload(chart, 950000))))["code"], "OK");
    EXPECT_EQ(b->AckOf(b->Send("donePlaying", Done(b->Upload(chart, 900000))))["code"], "OK");
    const Json overA = a->Next("gameOver")["data"];
    const Json overB = b->Next("gameOver")["data"];
    EXPECT_EQ(overA["isWin"], true);
    EXPECT_EQ(overB["isWin"], false);
    EXPECT_EQ(overA["beforeRating"], kStartingBattleRating);
    // Both start on the same rating, so the winner gains exactly what the loser gives up.
    EXPECT_EQ(overA["ratingChanges"], 16);
    EXPECT_EQ(overB["ratingChanges"], -16);
    EXPECT_EQ(overA["afterRating"], kStartingBattleRating + 16);
    // The opponent's rating is the one after the match, already lowered by 16.
    EXPECT_EQ(overA["opponentRating"], kStartingBattleRating - 16);
    EXPECT_EQ(overA["opponentScore"]["score"], 900000);
    EXPECT_EQ(overA["opponentJudgeDetails"], Json({5, 3, 1, 1}));

    // A repeated report of the end changes nothing more.
    EXPECT_EQ(a->AckOf(a->Send("donePlaying", Done("anything")))["code"], "NOT_PLAYING");
    a->Send("gameIsOver");
    b->Send("gameIsOver");
    // Neither player calls Close; the server is expected to end the connections after
    // "gameIsOver".
    a->WaitClosed();
    b->WaitClosed();
    EXPECT_EQ(a->Info()["data"]["battleRating"], kStartingBattleRating + 16);
    EXPECT_EQ(a->Info()["data"]["battleRatingRank"], 1);
    EXPECT_EQ(b->Info()["data"]["battleRating"], kStartingBattleRating - 16);

    const Json board = Json::parse(a->Call("GET", "/rank_list").body);
    // Fatal on purpose, since the next line indexes the first entry.
    ASSERT_EQ(board["data"]["rankList"].size(), 2u);
    EXPECT_EQ(board["data"]["rankList"][0]["rating"], kStartingBattleRating + 16);

    // The winner may report the room once.
    const std::string report = wire::SealBattleFrame(a->Key(), Json{{"roomId", offerA["roomId"]}, {"timestamp", 1}}.dump());
    EXPECT_EQ(Json::parse(a->Call("POST", "/report", report).body)["status"], "ok");
    // The same bytes sent again must be recognised as a repeat, not accepted as a second report.
    EXPECT_EQ(Json::parse(a->Call("POST", "/report", report).body)["code"], "ALREADY_REPORTED");
    EXPECT_EQ(a->Call("POST", "/report", "not a frame").status, 400);
}

TEST_F(BattleTest, DonePlayingTakesOnlyTheSendersResultOfTheFinalChart) {
    auto a = Player(101);
    auto b = Player(102);
    Match(*a, *b);
    const std::string chart = BanAndPick(*a, *b, -1, -1);
    Ready(*a, *b);
    // Each bad result breaks one condition only: this one is for the right chart but belongs to b,
    // the next belongs to a but is for another chart.
    const std::string othersResult = b->Upload(chart, 900000);
    const std::string otherChart = a->Upload("s/elsewhere/massive", 990000);
    EXPECT_EQ(a->AckOf(a->Send("donePlaying", Done(othersResult)))["code"], "BAD_RESULT");
    EXPECT_EQ(a->AckOf(a->Send("donePlaying", Done(otherChart)))["code"], "BAD_RESULT");
    // Here the shape is wrong: a number in place of the id text, and two judge counts where Done
    // sends four.
    EXPECT_EQ(a->AckOf(a->Send("donePlaying", {{"resultId", 12}, {"judgeDetails", {1, 2}}}))["code"], "BAD_INPUT");
    // Received makes a heartbeat round trip first, so "gameOver" is looked for after the server
    // has handled the refused reports.
    EXPECT_FALSE(b->Received("gameOver"));
}

TEST_F(BattleTest, APlayerWhoDropsOutLosesAndTheOtherIsToldOfIt) {
    auto a = Player(101);
    auto b = Player(102);
    Match(*a, *b);
    const std::string chart = BanAndPick(*a, *b, 1, 3);
    Ready(*a, *b);
    b->Close();
    EXPECT_EQ(a->Next("opponentOffline")["data"]["reason"], "disconnected");
    // The loss is settled at the disconnect, before a has finished its play.
    EXPECT_EQ(b->Info()["data"]["battleRating"], kStartingBattleRating - 16);
    // The one left still finishes its play and learns its settled result; the rating moved only once.
    EXPECT_EQ(a->AckOf(a->Send("donePlaying", Done(a->Upload(chart, 700000))))["code"], "OK");
    const Json over = a->Next("gameOver")["data"];
    EXPECT_EQ(over["isWin"], true);
    EXPECT_EQ(over["afterRating"], kStartingBattleRating + 16);
    // Still 16 and not 32: finishing after the settlement must not rate the match again.
    EXPECT_EQ(a->Info()["data"]["battleRating"], kStartingBattleRating + 16);

    // Both may match again at once.
    auto [again, _] = Match(*a, *b);
    EXPECT_EQ(again["chartInfo"]["trackList"].size(), 5u);
}

TEST_F(BattleTest, ASilentPeerTimesOutOfReadinessAndLoses) {
    auto a = Player(101);
    auto b = Player(102);
    Match(*a, *b);
    BanAndPick(*a, *b, -1, 0);
    // Waiting for this acknowledgement before moving the clock makes sure that only b counts as
    // silent.
    EXPECT_EQ(a->AckOf(a->Send("playerReady"))["code"], "OK");
    // One second past the window, so the deadline has passed without relying on the exact
    // boundary.
    shared_.Advance(static_cast<std::int64_t>(kReadyWindowSeconds * 1000) + 1000);
    EXPECT_EQ(b->Next("cancelMatch")["data"]["reason"], "timeout");
    EXPECT_EQ(b->WaitClosed().code, kCloseTimedOut);
    // The two sides get different reasons: the silent one timed out, the ready one lost its
    // opponent.
    EXPECT_EQ(a->Next("cancelMatch")["data"]["reason"], "opponent_left");
    EXPECT_EQ(a->Info()["data"]["battleRating"], kStartingBattleRating + 16);
    EXPECT_EQ(b->Info()["data"]["battleRating"], kStartingBattleRating - 16);
    a->Close();
    // The close is awaited so that a has left its old connection before it queues again.
    a->WaitClosed();
    Match(*a, *b);
}

TEST_F(BattleTest, APeerSilentAfterThePlayLosesAndTheOtherGetsItsResult) {
    auto a = Player(101);
    auto b = Player(102);
    Match(*a, *b);
    const std::string chart = BanAndPick(*a, *b, -1, -1);
    Ready(*a, *b);
    // The result is accepted before time advances, which leaves b as the only one with a play
    // outstanding.
    EXPECT_EQ(a->AckOf(a->Send("donePlaying", Done(a->Upload(chart, 500000))))["code"], "OK");
    shared_.Advance(static_cast<std::int64_t>(kPlayLimitSeconds * 1000) + 1000);
    EXPECT_EQ(b->WaitClosed().code, kCloseTimedOut);
    // Next keeps the messages it passes over, so this pair of calls does not check which of the
    // two came first.
    a->Next("opponentOffline");
    const Json over = a->Next("gameOver")["data"];
    EXPECT_EQ(over["isWin"], true);
    EXPECT_EQ(over["afterRating"], kStartingBattleRating + 16);
    EXPECT_EQ(b->Info()["data"]["battleRating"], kStartingBattleRating - 16);
}

TEST_F(BattleTest, AGarbageFrameEndsThatConnectionClearlyAndBothCanMatchAgain) {
    auto a = Player(101);
    auto b = Player(102);
    // Three stages of failure must look alike to the sender: text that is not base64, base64 that
    // is no sealed frame, and a properly sealed frame whose JSON is a list instead of an object.
    for (const std::string& garbage : {std::string("not base64 at all!"), wire::Base64Encode(std::string(48, 'x')),
                                      wire::SealBattleFrame(a->Key(), "[1, 2, 3]")}) {
        Match(*a, *b);
        a->SendRaw(garbage);
        const auto closed = a->WaitClosed();
        EXPECT_EQ(closed.code, kCloseBadFrame) << garbage;
        EXPECT_EQ(closed.reason, "frame does not decode");
        EXPECT_EQ(b->Next("cancelMatch")["data"]["reason"], "opponent_left");
        // b is closed each round so that the next Match starts with neither player connected.
        b->Close();
        b->WaitClosed();
    }
    Match(*a, *b);
    // One byte over the limit. The different close code shows it was refused for its size, not as
    // a frame that does not decode.
    a->SendRaw(std::string(kMaxWsMessageBytes + 1, 'A'));
    EXPECT_EQ(a->WaitClosed().code, 1009);  // too big
    EXPECT_EQ(b->Next("cancelMatch")["data"]["reason"], "opponent_left");
}

TEST_F(BattleTest, AloneInTheQueueTheSearchGoesOnUntilCancelled) {
    auto a = Player(101);
    ASSERT_TRUE(a->Connect());
    EXPECT_EQ(a->AckOf(a->Send("startMatch", {{"playerLevel", 1}}))["code"], "OK");
    // A second request while queued is refused and must not queue the player twice, as it could
    // then be matched with itself.
    EXPECT_EQ(a->AckOf(a->Send("startMatch", {{"playerLevel", 1}}))["code"], "IN_BATTLE_ALREADY");
    // 3'600'000 milliseconds is one hour; waiting alone must neither end the search nor produce an
    // opponent.
    shared_.Advance(3'600'000);
    EXPECT_FALSE(a->Received("matchSuccess"));
    EXPECT_FALSE(a->Received("cancelMatch"));
    EXPECT_EQ(a->AckOf(a->Send("cancelGame"))["code"], "OK");
    EXPECT_EQ(a->AckOf(a->Send("cancelGame"))["code"], "NOT_IN_QUEUE");
}

TEST_F(BattleTest, TheBearerTokenIsChecked) {
    auto a = Player(101);
    EXPECT_FALSE(a->Connect("not-the-token"));
    EXPECT_EQ(a->Call("GET", "/get_info", "", "not-the-token").status, 401);
    EXPECT_EQ(a->Call("GET", "/init_client", "", "").status, 401);
    // The same player connects with its own token, so the refusals above came from the token and
    // did not lock the account out.
    EXPECT_TRUE(a->Connect());
}

TEST_F(BattleTest, TheSeasonIsOpenAtEveryHourInTwoHalves) {
    auto a = Player(101);
    const Json season = Json::parse(a->Call("GET", "/init_client").body);
    EXPECT_EQ(season["data"]["battleSeasonStatus"], "STARTED");
    EXPECT_EQ(season["data"]["isNewUser"], true);
    // The calendar counts milliseconds and the reply seconds: 1'800'000'000'000 / 1000.
    EXPECT_EQ(season["data"]["serverTime"], 1'800'000'000);
    const Json info = a->Info()["data"];
    EXPECT_EQ(info["isEnableBattle"], true);
    // The two slots meet at 12:00 and together cover the day without a gap.
    EXPECT_EQ(info["timeSlot"], Json::parse(R"([{"start":"00:00","end":"12:00"},{"start":"12:00","end":"24:00"}])"));
}

}  // namespace
}  // namespace zv::server::testing
