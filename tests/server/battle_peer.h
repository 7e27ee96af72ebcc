// A scripted battle player for tests and benchmarks: signs in through the backend, then speaks the battle
// socket's enciphered frames through the engine's WebSocket client. It is no part of the game.
#pragma once

#include <atomic>
#include <deque>

#include "base/durable_file.h"
#include "engine/net/websocket_client.h"
#include "online/wire/battle_frame.h"
#include "server/backend_fixture.h"

namespace zv::server::testing {

// A calendar that the battle service's timer thread may read while the test moves it.
class SharedCalendar final : public Calendar {
public:
    explicit SharedCalendar(std::int64_t unixMilliseconds) : now_(unixMilliseconds) {}
    [[nodiscard]] std::int64_t UnixMilliseconds() const override { return now_.load(); }
    [[nodiscard]] int UtcOffsetSecondsAt(std::int64_t) const override { return 0; }
    void Advance(std::int64_t milliseconds) { now_ += milliseconds; }

private:
    std::atomic<std::int64_t> now_;
};

inline wire::BattleKey BattleKeyOf(const std::filesystem::path& dataDir) {
    const Json client = Json::parse(ReadWholeFile(dataDir / "client.json").value_or("{}"));
    return *wire::BattleKey::FromText(client.value("battleKey", ""));
}

// The chart address the game uploads for a track and a wire difficulty.
inline std::string ChartAddress(const std::string& track, int wireDifficulty) {
    static constexpr const char* kNames[] = {"detected", "invaded", "massive", "chaotic"};
    return track + "/" + kNames[wireDifficulty >= 0 && wireDifficulty <= 3 ? wireDifficulty : 2];
}

class BattlePeer {
public:
    BattlePeer(Backend& backend, const std::filesystem::path& dataDir, std::int64_t uid)
        : http_(backend), key_(BattleKeyOf(dataDir)), port_(backend.Port()) {
        EXPECT_EQ(http_.SignIn(uid, std::string(kToken) + std::to_string(uid)).value("status", ""), "OK");
        const auto login = http_.Call("/user/login");
        token_ = login ? login->value("battle_token", "") : "";
        EXPECT_FALSE(token_.empty());
    }

    // Opens a fresh connection; true once the server took it.
    bool Connect(std::optional<std::string> token = std::nullopt) {
        socket_ = std::make_unique<net::WebSocketClient>();
        backlog_.clear();
        closed_.reset();
        net::WsOptions options;
        options.url = "ws://127.0.0.1:" + std::to_string(port_) + "/battle_ws";
        options.headers = {{"Authorization", "Bearer " + token.value_or(token_)}, {"X-Api-Version", "79"}};
        socket_->Connect(options);
        bool opened = false;
        Pump([&] { return opened || closed_.has_value(); }, &opened);
        return opened;
    }

    std::string Send(const std::string& action, const Json& data = Json::object()) {
        const std::string nonce = wire::NewNonce();
        socket_->SendText(wire::SealBattleFrame(key_, wire::BattleEnvelope(action, 1'800'000'000, data, nonce)));
        return nonce;
    }
    void SendRaw(std::string text) { socket_->SendText(std::move(text)); }
    void Close() { socket_->Close(1000, "leaving"); }

    // The next message of this kind ("action", or "ack" for an acknowledgement); what comes before it is kept.
    Json Next(const std::string& kind) {
        std::optional<Json> found;
        Pump([&] {
            for (auto it = backlog_.begin(); it != backlog_.end(); ++it)
                if (KindOf(*it) == kind) {
                    found = *it;
                    backlog_.erase(it);
                    return true;
                }
            return closed_.has_value();
        });
        if (!found) {
            ADD_FAILURE() << "no " << kind << " before the connection closed";
            return Json::object();
        }
        return *found;
    }
    // The acknowledgement of one message.
    Json AckOf(const std::string& nonce) {
        for (;;) {
            Json ack = Next("ack");
            if (ack.empty() || ack.value("nonce", "") == nonce) return ack;
        }
    }
    // Whether a message of this kind has arrived, after a round trip that follows everything sent so far.
    bool Received(const std::string& kind) {
        AckOf(Send("heartbeat"));
        for (const auto& message : backlog_)
            if (KindOf(message) == kind) return true;
        return false;
    }
    net::WsClosed WaitClosed() {
        Pump([&] { return closed_.has_value(); });
        return closed_.value_or(net::WsClosed{-1, "still open"});
    }

    // Uploads a play of this chart and returns its result id.
    std::string Upload(const std::string& chartAddress, int score) {
        const auto reply = http_.Call("/play/upload_result",
                                      Json{{"score", score}, {"grade", 3}, {"decrypted_plus_count", 90},
                                           {"decrypted_count", 8}, {"received_count", 2}, {"lost_count", 0},
                                           {"chart_id", chartAddress}, {"combo", 100}, {"max_combo", 100}});
        return reply ? reply->value("result_id", "") : "";
    }

    // A battle HTTP call with the bearer token.
    net::HttpResult Call(const std::string& method, const std::string& path, std::string body = "",
                         std::optional<std::string> token = std::nullopt) {
        net::HttpRequest request;
        request.method = method;
        request.url = http_.Url() + path;
        request.headers = {{"Authorization", "Bearer " + token.value_or(token_)}, {"X-Api-Version", "79"},
                           {"X-Language", "en"}};
        if (method == "POST") request.headers.emplace_back("Content-Type", "application/json");
        request.body = std::move(body);
        return http_.Send(request);
    }
    Json Info() { return Json::parse(Call("GET", "/get_info").body, nullptr, false); }
    const wire::BattleKey& Key() const { return key_; }
    const std::string& Token() const { return token_; }
    Peer& Http() { return http_; }

private:
    static std::string KindOf(const Json& message) {
        return message.contains("action") ? message["action"].get<std::string>() : "ack";
    }

    template <class Done>
    void Pump(Done done, bool* opened = nullptr) {
        const auto until = std::chrono::steady_clock::now() + kTransferBound;
        while (!done() && std::chrono::steady_clock::now() < until) {
            for (auto& event : socket_->Poll()) {
                if (std::holds_alternative<net::WsOpened>(event) && opened) *opened = true;
                if (auto* message = std::get_if<net::WsMessage>(&event)) {
                    const auto plain = wire::OpenBattleFrame(key_, message->data);
                    EXPECT_TRUE(plain) << "the server sent a frame that does not decode";
                    if (plain) backlog_.push_back(Json::parse(*plain));
                }
                if (auto* closed = std::get_if<net::WsClosed>(&event)) closed_ = *closed;
                if (auto* error = std::get_if<net::WsError>(&event)) closed_ = net::WsClosed{0, error->message};
            }
            std::this_thread::yield();
        }
    }

    Peer http_;
    wire::BattleKey key_;
    std::uint16_t port_;
    std::string token_;
    std::unique_ptr<net::WebSocketClient> socket_;
    std::deque<Json> backlog_;
    std::optional<net::WsClosed> closed_;
};

}  // namespace zv::server::testing
