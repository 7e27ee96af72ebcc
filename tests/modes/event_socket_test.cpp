// The event battle client against a scripted socket of plain JSON messages: confirmations by nonce, retries and
// their time-outs, the two start signals, and reading again after a broken read.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "base/clock.h"
#include "core/handover/global_static_info.h"
#include "modes/event/event_socket.h"

namespace zv::event {
namespace {

using Json = nlohmann::ordered_json;

// Takes the place of the network under the client. Whatever the client sends is parsed and kept in
// `sent`, and whatever a test queues through Accept, Deliver or Confirm reaches the client only
// when it polls during its Update. A test therefore queues an event first and then calls Update or
// Run before it looks at the outcome.
class PlainSocket final : public battle::BattleSocket {
public:
    // Only counts the attempt: the socket stays closed until Accept, so the test decides whether
    // an attempt succeeds or meets a queued error.
    void Connect(const std::string& url, std::vector<std::pair<std::string, std::string>>) override {
        this->url = url;
        ++connects;
    }
    bool IsOpen() const override { return open; }
    // A closed socket refuses the text and records nothing, so `sent` holds only what went out.
    // Text that is not JSON makes the parse throw, which fails the test.
    bool SendText(std::string text) override {
        if (!open) return false;
        sent.push_back(Json::parse(text));
        return true;
    }
    void Close(int, std::string) override {
        open = false;
        ++closes;
    }
    void Dispose() override { open = false; }
    // Hands over the queue and leaves it empty, so an event is delivered once.
    std::vector<net::WsEvent> Poll() override { return std::exchange(events, {}); }

    void Accept() {
        open = true;
        events.emplace_back(net::WsOpened{});
    }
    void Deliver(std::string text) { events.emplace_back(net::WsMessage{std::move(text)}); }
    // The message must carry a nonce, normally one taken from `sent`. Another status than "ok"
    // answers a known nonce without confirming it.
    void Confirm(const Json& message, const char* status = "ok") {
        Deliver(Json{{"status", status}, {"nonce", message["nonce"]}}.dump());
    }
    // The key is read from a const object, where it must exist, so every sent message needs an
    // "action".
    int Count(const std::string& action) const {
        return static_cast<int>(std::count_if(sent.begin(), sent.end(), [&](const Json& m) { return m["action"] == action; }));
    }

    std::string url;
    int connects = 0;
    int closes = 0;
    bool open = false;
    std::vector<Json> sent;
    std::vector<net::WsEvent> events;
};

class EventSocketTest : public ::testing::Test {
protected:
    void SetUp() override { info.OnEnable(); }
    // The clock moves before each Update, so a time-out is noticed at the first step that reaches
    // it, up to 0.05 s late by default.
    void Run(double seconds, double step = 0.05) {
        for (double t = 0; t < seconds; t += step) {
            clock.Advance(step);
            client.Update();
        }
    }
    // Accept has to come after ConnectAsync and before Update, because the client starts receiving
    // only once it has read the queued opening.
    void Open() {
        client.ConnectAsync();
        socket.Accept();
        client.Update();
        ASSERT_TRUE(client.IsReceiving());
    }

    ManualClock clock;
    ManualCalendar calendar{1800000000000};
    GlobalStaticInfo info;
    PlainSocket socket;
    // Members are built in the order of declaration, so the client, which is given the five above,
    // has to stay last.
    QEBWebSocket client{"ws://event.example:25555/", socket, clock, calendar, info};
};

TEST_F(EventSocketTest, ReadyIsSentAgainUntilTheServerConfirmsItsNonce) {
    Open();
    std::optional<bool> confirmed;
    client.PlayerReady1Async("Kit", [&](bool ok) { confirmed = ok; });
    ASSERT_EQ(socket.sent.size(), 1u);
    EXPECT_EQ(socket.sent[0]["data"]["name"], "Kit");
    EXPECT_EQ(socket.sent[0]["nonce"].get<std::string>().size(), 36u);
    socket.Confirm(socket.sent[0], "busy");  // a failed confirmation does not end the wait early
    // Counted from the first send, 3.9 s is still inside the 4 s wait. At 4.4 s the wait and the
    // 0.35 s pause are over, and at 8.9 s so is the second round, which ends near 8.7 s.
    Run(3.9);
    EXPECT_EQ(socket.Count("ready1"), 1);
    Run(0.5);  // timed out, then a pause
    EXPECT_EQ(socket.Count("ready1"), 2);
    Run(4.5);
    ASSERT_EQ(socket.Count("ready1"), 3);
    EXPECT_NE(socket.sent[1]["nonce"], socket.sent[2]["nonce"]);
    socket.Confirm(socket.sent[0]);  // an old nonce changes nothing
    client.Update();
    EXPECT_FALSE(confirmed.has_value());
    socket.Confirm(socket.sent[2]);
    client.Update();
    EXPECT_EQ(confirmed, std::optional<bool>(true));
    Run(10);
    EXPECT_EQ(socket.Count("ready1"), 3);
}

TEST_F(EventSocketTest, AnUnconfirmedFinalScoreGivesUpAfterTenAttemptsAndCloses) {
    Open();
    std::optional<bool> result;
    client.QEBDone(990000, [&](bool ok) { result = ok; });
    // Ten waits of 4 s with nine pauses between them make 43.15 s. This stops at 42.15 s, inside
    // the tenth wait, and the next run goes on to 44.15 s, past the end.
    Run(10 * 4.0 + 9 * 0.35 - 1.0);
    EXPECT_FALSE(result.has_value());
    Run(2.0);
    EXPECT_EQ(socket.Count("done"), 10);
    EXPECT_EQ(result, std::optional<bool>(false));
    EXPECT_FALSE(socket.IsOpen());
    EXPECT_FALSE(client.IsReceiving());
}

TEST_F(EventSocketTest, AConfirmedFinalScoreClosesTheConnection) {
    Open();
    client.QEBDone(123);
    socket.Confirm(socket.sent.back());
    client.Update();
    EXPECT_EQ(socket.closes, 1);
    EXPECT_EQ(client.Responses().Pending(), 0u);
}

TEST_F(EventSocketTest, StartSignalsRaiseTheFlagsOnceAndTheSecondIsAnswered) {
    Open();
    int raised2 = 0;
    // Adds 1 for each change to true, so a second raise of the flag would show as 2.
    info.OnQEBReady2Changed.Add([&](bool value) { raised2 += value; });
    socket.Deliver(R"({"action":"start1"})");
    socket.Deliver(R"({"action":"start2"})");
    socket.Deliver(R"({"action":"start2"})");
    socket.Deliver(R"({"action":"elsewhere"})");
    client.Update();
    EXPECT_TRUE(info.QEBReady1());
    EXPECT_TRUE(info.QEBReady2());
    EXPECT_EQ(raised2, 1);
    // Both start2 messages are answered although the flag rose once, so a repeated signal still
    // gets its reply.
    EXPECT_EQ(socket.Count("ok"), 2);
}

TEST_F(EventSocketTest, AScoreWhileClosedIsDroppedWithoutRetry) {
    // Sending a score does not open a connection, and the score is not kept for later.
    client.UpdateScore(5);
    Run(2);
    EXPECT_TRUE(socket.sent.empty());
    EXPECT_EQ(socket.connects, 0);
}

// A broken read used to leave the client believing it still read: a new connection then never read again.
TEST_F(EventSocketTest, AfterABrokenReadANewConnectionReadsAgain) {
    Open();
    socket.Deliver("not json");
    client.Update();
    EXPECT_FALSE(client.IsReceiving());
    socket.Deliver(R"({"action":"start1"})");
    client.Update();
    EXPECT_FALSE(info.QEBReady1());  // nothing is read until the next connection
    Open();
    socket.Deliver(R"({"action":"start1"})");
    client.Update();
    EXPECT_TRUE(info.QEBReady1());
}

// A large message arrives whole and is read; only one beyond the generous limit ends the reading.
TEST_F(EventSocketTest, LongMessagesAreReadWholeUpToTheLimit) {
    Open();
    client.PlayerReady2Async();
    Json confirmation{{"status", "ok"}, {"nonce", socket.sent.back()["nonce"]}, {"padding", std::string(8000, 'x')}};
    socket.Deliver(confirmation.dump());
    client.Update();
    EXPECT_EQ(client.Responses().Pending(), 0u);
    EXPECT_TRUE(client.IsReceiving());
    socket.Deliver(std::string(kMaxEventMessageBytes + 1, ' '));
    client.Update();
    EXPECT_FALSE(client.IsReceiving());
}

TEST_F(EventSocketTest, ConnectingTriesTenTimesHalfASecondApart) {
    bool done = false;
    client.ConnectAsync([&] { done = true; });
    for (int i = 0; i < 10; ++i) {
        // The error is read on the first step and the half-second pause ends within the 0.55 s, so
        // each of the first nine rounds leads to a new attempt. The tenth error ends the series.
        socket.events.emplace_back(net::WsError{"refused"});
        Run(0.55);
    }
    EXPECT_EQ(socket.connects, 10);
    // The callback marks the end of the attempts, not their success; IsReceiving tells the two
    // apart.
    EXPECT_TRUE(done);
    EXPECT_FALSE(client.IsReceiving());
}

}  // namespace
}  // namespace zv::event
