// A scripted socket and host for the battle client: frames handed in arrive at the next Update, and what the client
// sends is kept, deciphered. The tests and the fuzz target of the client use them.
#pragma once

#include <deque>
#include <nlohmann/json.hpp>

#include "base/clock.h"
#include "modes/battle/battle_client.h"
#include "modes/battle/battle_ports.h"
#include "modes/battle/battle_session.h"

namespace zv::battle::testing {

using Json = nlohmann::ordered_json;

// One key serves both directions: SendText opens frames with it and Deliver seals them with it, so
// a client under test has to be built with this same key. The result of FromText is dereferenced
// unchecked, so the text must stay one that FromText accepts.
inline const wire::BattleKey& TestKey() {
    static const wire::BattleKey key = *wire::BattleKey::FromText("k3y0f16charactrs");
    return key;
}

class ScriptedSocket final : public BattleSocket {
public:
    // Connecting leaves the socket closed; until the test calls Accept, sends are refused.
    void Connect(const std::string& url, std::vector<std::pair<std::string, std::string>> headers) override {
        this->url = url;
        this->headers = std::move(headers);
        ++connects;
        open = false;
    }
    bool IsOpen() const override { return open; }
    // A refused send returns false and leaves no trace in `sent`. An accepted one is opened and
    // parsed on the spot, so the text must be sealed with TestKey and hold JSON.
    bool SendText(std::string text) override {
        if (!open || failSends) return false;
        sent.push_back(Json::parse(*wire::OpenBattleFrame(TestKey(), text)));
        return true;
    }
    // The close is recorded but queues no event, so the next Poll reports nothing about it.
    void Close(int code, std::string reason) override {
        closes.emplace_back(code, std::move(reason));
        open = false;
    }
    void Dispose() override { open = false; }
    // Takes the whole queue and leaves it empty, so an event is handed over once.
    std::vector<net::WsEvent> Poll() override { return std::exchange(events, {}); }

    void Accept() {
        open = true;
        events.emplace_back(net::WsOpened{});
    }
    void Deliver(const Json& message) {
        events.emplace_back(net::WsMessage{wire::SealBattleFrame(TestKey(), message.dump())});
    }
    // The text goes in unsealed, for frames that must fail to decode.
    void DeliverRaw(std::string text) { events.emplace_back(net::WsMessage{std::move(text)}); }
    std::vector<std::string> Actions() const {
        std::vector<std::string> out;
        for (const auto& message : sent) out.push_back(message["action"]);
        return out;
    }
    int Count(const std::string& action) const {
        int n = 0;
        for (const auto& message : sent) n += message["action"] == action;
        return n;
    }

    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::vector<net::WsEvent> events;
    std::vector<Json> sent;
    std::vector<std::pair<int, std::string>> closes;
    int connects = 0;
    bool open = false;
    bool failSends = false;
};

class ScriptedHost final : public BattleHost {
public:
    MatchPreferences Preferences() const override { return {false, true, 12}; }
    bool IsBattleScene() const override { return battleScene; }
    void GoToMenu() override { ++menuLoads; }
    std::string Text(const std::string& key) const override { return "text:" + key; }
    // Four different values, so a client that mixed up their order would show it.
    std::array<int, 4> LastJudgeDetails() const override { return {4, 3, 2, 1}; }

    bool battleScene = false;
    int menuLoads = 0;
};

}  // namespace zv::battle::testing
