// 200 matches at once on one backend over loopback, each player sending ten scores a second: how long a score
// takes from one player's send to the other's receipt. The aim is a 99th percentile under 20 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <thread>

#include "base/clock.h"
#include "base/durable_file.h"
#include "base/log.h"
#include "engine/net/http_client.h"
#include "engine/net/websocket_client.h"
#include "online/wire/battle_frame.h"
#include "online/wire/cipher.h"
#include "online/wire/headers.h"
#include "server/backend.h"

namespace {

using Json = nlohmann::ordered_json;
using Steady = std::chrono::steady_clock;

// Two players per match, so the run signs in and connects 400 players.
constexpr int kMatches = 200;
constexpr double kScoreInterval = 0.1;  // ten a second per player
// At one score per 0.1 s this is about 50 scores per player, near 20,000 for the run.
constexpr double kPlaySeconds = 5;

// One simulated client. `nextScore` is the due time of its next score in seconds since play began;
// `sent` is both how many scores it has sent and the number the next one will carry.
struct Player {
    std::string battleToken;
    std::unique_ptr<zv::net::WebSocketClient> socket;
    std::vector<Json> inbox;
    double nextScore = 0;
    int sent = 0;
};

// Owns the backend under test and what the players share: one HTTP client for signing in and the
// battle key for every frame. All calls come from the benchmark's own thread, and arrived messages
// move only while Pump runs.
class Harness {
public:
    // The backend must have started before client.json is read, because starting is what writes
    // that file with the battle key. A failed start is thrown as its message, so the benchmark
    // never runs against a half-built harness.
    explicit Harness(const std::filesystem::path& data) {
        zv::server::BackendOptions options;
        options.dataDir = data;
        options.contentDir = std::filesystem::path(ZV_ASSETS_DIR) / "server";
        auto started = zv::server::Backend::Start(options);
        if (auto* error = std::get_if<std::string>(&started)) throw std::runtime_error(*error);
        backend_ = std::move(std::get<0>(started));
        key_ =
            zv::wire::BattleKey::FromText(Json::parse(*zv::ReadWholeFile(data / "client.json")).value("battleKey", ""));
    }

    // Signs a player in and returns its battle token.
    std::string SignIn(std::int64_t uid) {
        // First step: plain JSON to the account server, which creates the account the first time
        // it sees the uid. For uid 1000 the access token is 23 characters long, above the
        // backend's minimum of 16.
        zv::net::HttpRequest login;
        login.method = "POST";
        login.url = backend_->Url() + "/account/login";
        login.body = Json{{"uid", uid},   {"access_token", "bench-access-token-" + std::to_string(uid)},
                          {"status", ""}, {"session", ""},
                          {"msg", ""},    {"sdkmsg", ""}}
                         .dump();
        const Json account = Json::parse(Send(login).body);
        // Second step: the session from the first reply authorises "/user/login", whose sealed
        // reply carries the battle token. A reply that does not open with the request key gives an
        // empty token.
        zv::net::HttpRequest request;
        request.url = backend_->Url() + std::string(zv::wire::kPathBase) + "/user/login";
        zv::wire::ClientHeaders client{
            .deviceId = "bench", .session = account.value("session", ""), .uid = std::to_string(uid)};
        for (auto& header : zv::wire::RequestHeaders(client)) request.headers.push_back(header);
        const auto key = *zv::wire::RequestKey::FromHex(backend_->RequestKeyHex());
        const auto plain = zv::wire::Open(key, Send(request).body);
        return plain ? Json::parse(*plain).value("battle_token", "") : "";
    }

    void Connect(Player& player) {
        player.socket = std::make_unique<zv::net::WebSocketClient>();
        zv::net::WsOptions options;
        options.url = "ws://127.0.0.1:" + std::to_string(backend_->Port()) + "/battle_ws";
        options.headers = {{"Authorization", "Bearer " + player.battleToken}};
        player.socket->Connect(options);
    }

    // Seals one action into a battle frame with a fresh nonce and the shared battle key, then
    // hands it to the player's socket.
    void SendAction(Player& player, const std::string& action, const Json& data = Json::object()) {
        player.socket->SendText(
            zv::wire::SealBattleFrame(*key_, zv::wire::BattleEnvelope(action, 0, data, zv::wire::NewNonce())));
    }

    // Moves every arrived message into its player's inbox; `onScore` sees relayed scores as they come.
    template <class OnScore>
    void Pump(std::vector<Player>& players, OnScore onScore) {
        // Scores go straight to the callback and are not kept, so the inboxes hold only the few
        // messages that mark the stages of a match.
        for (std::size_t i = 0; i < players.size(); ++i)
            for (auto& event : players[i].socket->Poll())
                if (auto* message = std::get_if<zv::net::WsMessage>(&event)) {
                    // A frame that cannot be opened becomes an empty object; it has no action and
                    // lands in the inbox, where it matches no wait.
                    Json json = Json::parse(zv::wire::OpenBattleFrame(*key_, message->data).value_or("{}"));
                    if (json.value("action", "") == "opponentScoreUpdate")
                        onScore(i, json["data"]["score"].get<int>());
                    else
                        players[i].inbox.push_back(std::move(json));
                }
    }

    // Inbox messages are never removed, so a stage stays reached once its message has arrived,
    // however late it is looked for.
    static bool Has(const Player& player, const std::string& action) {
        return std::any_of(player.inbox.begin(), player.inbox.end(),
                           [&](const Json& m) { return m.value("action", "") == action; });
    }

private:
    // Turns the callback client into a blocking call by polling until the result is in. The
    // callback writes to a local by reference, which is sound because the loop cannot end before
    // it has run.
    zv::net::HttpResult Send(zv::net::HttpRequest request) {
        std::optional<zv::net::HttpResult> result;
        http_.Send(std::move(request), [&](zv::net::HttpResult r) { result = std::move(r); });
        while (!result) {
            http_.Poll();
            std::this_thread::yield();
        }
        return *result;
    }

    // Declared before `http_`, which is constructed from it and destroyed before it.
    zv::SteadyClock clock_;
    zv::net::HttpClient http_{clock_};
    std::unique_ptr<zv::server::Backend> backend_;
    std::optional<zv::wire::BattleKey> key_;
};

// Pumps all sockets until `done` holds, dropping any score that arrives meanwhile. The limit of 60
// seconds is for each wait, not for the whole set-up.
template <class Done>
void WaitFor(Harness& harness, std::vector<Player>& players, Done done) {
    const auto until = Steady::now() + std::chrono::seconds(60);
    while (!done()) {
        harness.Pump(players, [](std::size_t, int) {});
        if (Steady::now() > until) throw std::runtime_error("the matches did not start in time");
        std::this_thread::yield();
    }
}

void BM_BattleRelay(benchmark::State& state) {
    // The process id keeps two runs apart, and the folder is emptied first so that every account
    // starts new.
    const auto data = std::filesystem::temp_directory_path() / ("zv-bench-battle-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    for (auto _ : state) {
        Harness harness(data);
        // Declared after the harness so that the sockets are destroyed before the backend they
        // talk to.
        std::vector<Player> players(2 * kMatches);
        for (std::size_t i = 0; i < players.size(); ++i)
            players[i].battleToken = harness.SignIn(1000 + static_cast<std::int64_t>(i));
        for (auto& player : players) harness.Connect(player);
        WaitFor(harness, players, [&] {
            return std::all_of(players.begin(), players.end(), [](const Player& p) { return p.socket->IsOpen(); });
        });
        // Queue one pair at a time so that players 2k and 2k + 1 meet.
        for (std::size_t i = 0; i < players.size(); ++i) {
            // The even player queues and the loop goes on; after the odd one it waits for the
            // confirmation. Without that wait, players of different pairs could be matched and the
            // pairing used below would not hold.
            harness.SendAction(players[i], "startMatch", {{"playerLevel", 1}});
            if (i % 2 == 1) WaitFor(harness, players, [&] { return Harness::Has(players[i], "matchConfirm"); });
        }
        // All players act before any is waited for, so the 200 matches pass this stage side by
        // side.
        for (auto& player : players) harness.SendAction(player, "banChart", {{"chartIndex", -1}});
        WaitFor(harness, players, [&] {
            return std::all_of(players.begin(), players.end(),
                               [](const Player& p) { return Harness::Has(p, "annoFinnalChart"); });
        });
        for (auto& player : players) harness.SendAction(player, "playerReady");
        WaitFor(harness, players, [&] {
            return std::all_of(players.begin(), players.end(),
                               [](const Player& p) { return Harness::Has(p, "allPlayerReady"); });
        });

        // The score sent is the sender's message number; its send time is kept per sender.
        std::vector<std::vector<Steady::time_point>> sentAt(players.size());
        std::vector<double> relayMs;
        relayMs.reserve(static_cast<std::size_t>(players.size() * kPlaySeconds / kScoreInterval));
        const auto start = Steady::now();
        // Spreads the first scores evenly over one interval: with 400 players they fall due 0.25
        // ms apart, instead of 400 at once every 0.1 s.
        for (std::size_t i = 0; i < players.size(); ++i)
            players[i].nextScore = kScoreInterval * static_cast<double>(i) / static_cast<double>(players.size());
        const auto seconds = [&] { return std::chrono::duration<double>(Steady::now() - start).count(); };
        // Sending stops after `kPlaySeconds`; the extra second only pumps, so that the last scores
        // can still arrive and be counted.
        while (seconds() < kPlaySeconds + 1) {
            const double now = seconds();
            for (std::size_t i = 0; i < players.size(); ++i) {
                Player& player = players[i];
                if (now >= kPlaySeconds || now < player.nextScore) continue;
                // Advances from the due time and not from `now`, so a late pass does not lower the
                // rate: the player catches up, one score per pass.
                player.nextScore += kScoreInterval;
                // Stored before the send so that sealing counts towards the delay. One entry is
                // added for each increment of `sent`, which keeps score n at index n.
                sentAt[i].push_back(Steady::now());
                harness.SendAction(player, "updateScore",
                                   {{"score", player.sent++},
                                    {"totalNote", 1},
                                    {"near", 0},
                                    {"received", 0},
                                    {"lost", 0},
                                    {"hasMiss", false}});
            }
            harness.Pump(players, [&](std::size_t receiver, int score) {
                // Flipping the lowest bit gives the other player of a pair: 6 becomes 7 and 7
                // becomes 6.
                const std::size_t sender = receiver ^ 1;
                // The bounds check keeps a score that this sender has not sent from indexing
                // outside its list.
                if (score >= 0 && static_cast<std::size_t>(score) < sentAt[sender].size())
                    relayMs.push_back(
                        std::chrono::duration<double, std::milli>(Steady::now() - sentAt[sender][score]).count());
            });
        }
        std::sort(relayMs.begin(), relayMs.end());
        std::size_t expected = 0;
        for (const auto& sends : sentAt) expected += sends.size();
        // Picks from the sorted list by position: with 20,000 samples, 0.99 gives 19,799.01 and so
        // index 19,799. The empty case is tested first because `size() - 1` would wrap round.
        const auto at = [&](double q) {
            return relayMs.empty() ? 0.0 : relayMs[static_cast<std::size_t>(q * (relayMs.size() - 1))];
        };
        state.counters["relayP50Ms"] = at(0.50);
        state.counters["relayP99Ms"] = at(0.99);
        state.counters["relayMaxMs"] = relayMs.empty() ? 0.0 : relayMs.back();
        state.counters["relayed"] = static_cast<double>(relayMs.size());
        // Set beside "relayed" to show how many scores did not arrive in time.
        state.counters["sent"] = static_cast<double>(expected);
        state.counters["under20MsAtP99"] = at(0.99) < 20.0 ? 1 : 0;
    }
    std::filesystem::remove_all(data);
}
// Each iteration would overwrite the counters of the one before, so there is one. Wall time is
// reported because the relaying is done by other threads too.
BENCHMARK(BM_BattleRelay)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
