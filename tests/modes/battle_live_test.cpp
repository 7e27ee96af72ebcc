// The game's battle client against a real backend in process on loopback, with a scripted opponent.
#include <gtest/gtest.h>

#include <condition_variable>

#include "modes/battle/battle_calls.h"
#include "modes/battle/battle_client.h"
#include "modes/battle/battle_session.h"
#include "modes/battle/engine_battle_socket.h"
#include "battle_fakes.h"
#include "server/battle_peer.h"
#include "server/battle_records.h"

namespace zv::battle::testing {
namespace {

using server::testing::BattlePeer;
using server::testing::ChartAddress;

// Stands in for the busy overlay without drawing anything; holds is the number of activations not
// yet released, 0 when the overlay is free.
class NoOverlay final : public BusyOverlay {
public:
    void Activate() override { ++holds; }
    void Inactivate() override { --holds; }
    int holds = 0;
};

// Puts the game's own client and HTTP calls on one session against the backend that BackendTest
// provides. Both write their outcomes to that session, so the tests read them there. The account
// `me` lends its token to both and uploads results on the client's behalf.
class BattleLiveTest : public server::testing::BackendTest {
protected:
    // The base goes first, since the account, the battle key and the URLs below are all taken from
    // its backend and data folder.
    void SetUp() override {
        BackendTest::SetUp();
        me = std::make_unique<BattlePeer>(*backend_, data_, 201);
        key = server::testing::BattleKeyOf(data_);
        client = std::make_unique<BattleInfoManager>(BattleClientOptions{backend_->Url(), *key}, session, socket, host,
                                                     clock, calendar_);
        calls = std::make_unique<BattleCalls>(BattleCallsOptions{backend_->Url(), "en", *key, 8 * 60}, session, http,
                                              overlay, clock, calendar_);
    }

    // Real sockets take real time, so here the client's clock follows the steady one.
    template <class Done>
    void Until(Done done) {
        // The bound is in real time, so a message that never comes fails the test instead of
        // hanging it. The condition is called again on every turn and once more at the end, so it
        // should only look at state.
        const auto until = std::chrono::steady_clock::now() + server::testing::kTransferBound;
        while (!done() && std::chrono::steady_clock::now() < until) {
            clock.Set(steady.Seconds());
            client->Update();
            calls->Update();
            std::this_thread::yield();
        }
        ASSERT_TRUE(done());
    }

    SteadyClock steady;
    ManualClock clock;
    BattleSession session;
    EngineBattleSocket socket;
    ScriptedHost host;
    NoOverlay overlay;
    net::HttpClient http{clock};
    std::unique_ptr<BattlePeer> me;
    std::optional<wire::BattleKey> key;
    // Declared after the session, sockets, host and clocks they are built on, so they are
    // destroyed before them.
    std::unique_ptr<BattleInfoManager> client;
    std::unique_ptr<BattleCalls> calls;
};

TEST_F(BattleLiveTest, TheGameClientPlaysAWholeMatchAgainstAScriptedPeer) {
    auto peer = std::make_unique<BattlePeer>(*backend_, data_, 202);
    client->StartMatchButtonPressed(me->Token());
    // The client is in the queue before the peer connects, so the peer's startMatch finds an
    // opponent waiting.
    Until([&] { return client->isConnected && client->isMatching; });
    ASSERT_TRUE(peer->Connect());
    peer->Send("startMatch", {{"playerLevel", 4}});
    Until([&] { return session.isMatchSuccess; });
    EXPECT_EQ(session.chartList.size(), 5u);
    client->isMatching = false;  // as the lobby does when it moves on
    peer->Next("matchSuccess");

    client->BanChart(0);
    peer->Send("banChart", {{"chartIndex", 1}});
    Until([&] { return session.opponentReady; });
    // The chart's id comes from the client's session and its difficulty from the peer's message.
    // The address they form is used for both uploads, so the two results are for the same chart.
    const std::string chart = ChartAddress(session.chartId, static_cast<int>(peer->Next("annoFinnalChart")["data"]["chartDiff"]));
    client->PlayerReady();
    peer->Send("playerReady");
    Until([&] { return session.battlePlayersIsReady; });
    host.battleScene = true;

    // Scores cross in both directions: the peer's 4321 lands in the client's session, and the
    // client's 5000 reaches the peer as opponentScoreUpdate.
    peer->Send("updateScore", {{"score", 4321}, {"totalNote", 9}, {"near", 1}, {"received", 1}, {"lost", 0}, {"hasMiss", false}});
    Until([&] { return session.needUpdateScore; });
    EXPECT_EQ(session.opponentScore, 4321);
    client->UpdateScore(5000, 9, 0, 0, 0, false);
    EXPECT_EQ(peer->Next("opponentScoreUpdate")["data"]["score"], 5000);

    // The upload has to come first, because donePlaying carries the id it returns.
    session.battleResultID = me->Upload(chart, 990000);
    std::optional<bool> acknowledged;
    client->UpdateDonePlaying([&](bool ok) { acknowledged = ok; });
    // The acknowledgement comes while the peer is still playing; the battle itself ends only once
    // the peer has reported too.
    Until([&] { return acknowledged.has_value(); });
    EXPECT_TRUE(*acknowledged);
    // 100 against 990000 makes the client the winner, which the peer's own gameOver confirms with
    // isWin false.
    peer->Send("donePlaying", {{"resultId", peer->Upload(chart, 100)}, {"judgeDetails", {0, 0, 0, 0}}});
    Until([&] { return session.battleIsOver; });
    EXPECT_EQ(session.isWin, std::optional<bool>(true));
    EXPECT_EQ(session.afterRating, server::kStartingBattleRating + 16);
    EXPECT_EQ(session.opponentResultScore.score, 100);
    EXPECT_EQ(peer->Next("gameOver")["data"]["isWin"], false);

    std::optional<bool> info;
    calls->GetMoreBattleSeasonInfo(me->Token(), [&](bool ok) { info = ok; });
    Until([&] { return info.has_value(); });
    // Asked for over HTTP, the season info gives the same rating as the gameOver did, 16 above the
    // starting one.
    EXPECT_EQ(session.battleRating, server::kStartingBattleRating + 16);
    EXPECT_EQ(session.battleRatingRank, 1);
    EXPECT_TRUE(session.IsWithinOpenTimes(0));
    calls->GetBattleRankList(me->Token());
    Until([&] { return session.rankListIsReady; });
    EXPECT_EQ(session.rankList.size(), 2u);

    std::optional<std::pair<bool, std::string>> report;
    // The same opponent is reported twice: the first report is accepted, and the second gets the
    // text for a repeated one.
    for (const char* expected : {"dialog_body_battle_report_success", "dialog_body_battle_report_again"}) {
        // Emptied so that Until waits for the new answer and does not stop at the previous one.
        report.reset();
        calls->ReportOpponent(me->Token(), [&](bool ok, std::string text) { report = std::pair{ok, text}; });
        Until([&] { return report.has_value(); });
        EXPECT_EQ(report->second, expected);
    }
}

// Until is not used here, as it would tie the clock to real time. The clock moves only by Advance,
// so both timeouts pass without any real waiting.
TEST_F(BattleLiveTest, ASeasonRequestThatIsNeverAnsweredTimesOutAndFails) {
    std::mutex gate;
    std::condition_variable opened;
    bool release = false;
    int inside = 0;  // requests held in the seam; the test waits for them to leave before its locals go
    backend_->SetFaultSeam([&](const server::HttpRequest& request) -> std::optional<server::HttpReply> {
        // Only the season request is held; all others return nullopt here and are not blocked.
        if (request.target != "/init_client") return std::nullopt;
        std::unique_lock lock(gate);
        ++inside;
        opened.wait(lock, [&] { return release; });
        --inside;
        opened.notify_all();
        return server::TextReply(503, "late");
    });
    std::optional<bool> result;
    calls->GetBattleSeasonInfo(me->Token(), [&](bool ok) { result = ok; });
    calls->Update();
    clock.Advance(kBattleRequestTimeoutSeconds + 0.01);
    calls->Update();  // the first attempt times out; the retry waits a second
    EXPECT_TRUE(session.isMaintain);
    EXPECT_FALSE(result.has_value());
    // This update, with the wait over, starts the second attempt. It gets its own full timeout,
    // and only when that runs out does the callback report failure.
    clock.Advance(kSeasonRetryWaitSeconds);
    calls->Update();
    clock.Advance(kBattleRequestTimeoutSeconds + 0.01);
    calls->Update();
    EXPECT_EQ(result, std::optional<bool>(false));
    // The seam holds references to this test's locals, so held requests are let go and counted out
    // before those locals are destroyed. Waiting gives up the gate, which the requests need in
    // order to leave.
    std::unique_lock lock(gate);
    release = true;
    opened.notify_all();
    opened.wait(lock, [&] { return inside == 0; });
    // Unlocked before the seam is removed, so a request entering it now can take the gate and,
    // with release already true, pass straight through.
    lock.unlock();
    backend_->SetFaultSeam(nullptr);
}

TEST_F(BattleLiveTest, TheSeasonAfterLogin) {
    std::optional<bool> result;
    calls->GetBattleSeasonInfo(me->Token(), [&](bool ok) { result = ok; });
    Until([&] { return result.has_value(); });
    EXPECT_TRUE(*result);
    EXPECT_EQ(session.battleSeasonStatus, BattleSession::SeasonStatus::STARTED);
    EXPECT_TRUE(session.isNewUser);
    EXPECT_FALSE(session.isMaintain);
    result.reset();
    // With an empty token the callback fires before the call returns: the result is checked
    // without any update in between.
    calls->GetBattleSeasonInfo("", [&](bool ok) { result = ok; });
    EXPECT_EQ(result, std::optional<bool>(false));
}

}  // namespace
}  // namespace zv::battle::testing
