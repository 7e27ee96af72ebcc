// The client of a seasonal event's battle server: one plain WebSocket of JSON messages. Every client announces
// itself, is told when to enter the play and when to start the song, streams its score and reports the final one.
// The announcements and the final score are sent again until the server confirms them by their nonce; the
// waits run on the game thread's clock, polled by Update.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "modes/battle/battle_ports.h"
#include "modes/common/due_timers.h"

namespace zv {
class Calendar;
class Clock;
class GlobalStaticInfo;
}  // namespace zv

namespace zv::event {

inline constexpr int kAcknowledgedAttempts = 10;
inline constexpr double kAttemptPause = 0.35;
inline constexpr double kConfirmTimeout = 4.0;
inline constexpr int kConnectAttempts = 10;
inline constexpr double kConnectPause = 0.5;
inline constexpr int kReportAttempts = 3;
// Far above any event message; a larger one ends the reading with an error.
inline constexpr std::size_t kMaxEventMessageBytes = 256u << 10;

// Pairs each acknowledged message with the server's confirmation by its nonce.
class WebSocketResponseManager {
public:
    // The waiter of a nonce: none until it is confirmed (true), fails (false) or times out (false).
    void RegisterRequest(const std::string& nonce, double timeoutSeconds, double now, std::function<void(bool)> done);
    void NotifyResponse(const std::string& nonce, bool isSuccess);
    // Every waiter sees its confirmation fail.
    void ClearDictionary();
    // Ends the waits whose time is up.
    void Expire(double now);
    [[nodiscard]] std::size_t Pending() const { return pending_.size(); }

private:
    struct Waiter {
        double deadline;
        std::function<void(bool)> done;
    };
    std::map<std::string, Waiter> pending_;
};

class QEBWebSocket {
public:
    QEBWebSocket(std::string url, battle::BattleSocket& socket, const Clock& clock, const Calendar& calendar,
                 GlobalStaticInfo& info);

    // Polls the socket and runs the waits that are due. Once a frame.
    void Update();

    void ConnectAsync(std::function<void()> done = {});
    void PlayerReady1Async(const std::string& username, std::function<void(bool)> done = {});
    void PlayerReady2Async(std::function<void(bool)> done = {});
    void UpdateScore(int score);
    // The final score; the connection closes once it is confirmed.
    void QEBDone(int score, std::function<void(bool)> done = {});
    void GameStartReport();
    void ForceDisconnectAsync();

    [[nodiscard]] bool IsReceiving() const { return _isReceiving; }
    [[nodiscard]] bool IsOpen() const { return socket_.IsOpen(); }
    [[nodiscard]] WebSocketResponseManager& Responses() { return responses_; }

private:
    void After(double seconds, std::function<void()> run);
    bool Send(const std::string& action, const nlohmann::ordered_json& data, const std::string& nonce);
    void Acknowledged(std::string action, nlohmann::ordered_json data, int attempt, bool closeAfter,
                      std::function<void(bool)> done);
    void Plain(std::string action, nlohmann::ordered_json data, int attempt, int attempts);
    void ConnectAttempt(int attempt);
    void OnMessage(const std::string& text);
    void EndReading(const std::string& why);

    std::string url_;
    battle::BattleSocket& socket_;
    const Clock& clock_;
    const Calendar& calendar_;
    GlobalStaticInfo& info_;
    WebSocketResponseManager responses_;
    modes::DueTimers timers_;
    bool _isReceiving = false;
    bool connecting_ = false;
    int connectAttempt_ = 0;
    std::function<void()> connectDone_;
};

}  // namespace zv::event
