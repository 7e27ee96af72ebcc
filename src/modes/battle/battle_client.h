// The live half of the online battle: one enciphered WebSocket to the battle server for matching, bans, the ready
// handshake, live scores, the end-of-play report and the result. Runs on the game thread: `Update` polls the
// socket and runs the waits (retries, heartbeat, confirmation) on the injected clock. The screens call the
// operations and poll `BattleSession` and the flags here.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "modes/common/due_timers.h"
#include "online/wire/battle_frame.h"

namespace zv {
class Clock;
class Calendar;
}  // namespace zv

namespace zv::battle {

class BattleHost;
class BattleSession;
class BattleSocket;

// Seconds, as the protocol fixes them.
inline constexpr double kRetryWaitBanReady = 0.5;
inline constexpr double kRetryWaitDonePlaying = 0.6;
inline constexpr double kConfirmTimeout = 0.8;
inline constexpr double kConfirmPoll = 0.08;
inline constexpr double kRetryWaitGameOver = 0.3;
inline constexpr double kHeartbeatInterval = 2.5;
inline constexpr int kHeartbeatFailuresAllowed = 2;
inline constexpr double kForcedCloseDelay = 0.1;
inline constexpr int kApiVersion = 79;

struct BattleClientOptions {
    std::string serverUrl;  // http(s)://host:port of the battle server
    wire::BattleKey key;
};

class BattleInfoManager {
public:
    BattleInfoManager(BattleClientOptions options, BattleSession& session, BattleSocket& socket, BattleHost& host,
                      const Clock& clock, const Calendar& calendar);
    ~BattleInfoManager();

    // Polls the socket and runs what is due. Once a frame on the game thread.
    void Update();

    // The lobby's button: queued or connected, cancels and disconnects; otherwise connects and queues. `done`
    // runs when that has finished either way.
    void StartMatchButtonPressed(const std::string& battleToken, std::function<void()> done = {});
    void Connect(const std::string& battleToken, std::function<void()> done = {});
    void StartMatch();
    void CancelGame();
    void Disconnect();
    void BanChart(int chartIndex);  // -1 skips
    void PlayerReady();
    void UpdateScore(int score, int totalNote, int near, int received, int lost, bool isMiss);
    // Reports the end of the play with `BattleSession.battleResultID`; `done(true)` once acknowledged.
    void UpdateDonePlaying(std::function<void(bool)> done = {});
    void GameIsOver();
    void ForceDisconnect();

    [[nodiscard]] bool IsConnected() const { return isConnected; }
    [[nodiscard]] bool IsMatching() const { return isMatching; }

    bool isConnected = false;
    bool isMatching = false;
    std::vector<std::string> donePlayingNonce;
    int LatestEnemyScore = 0;

    // For the lobby: the address of the socket and the HTTP calls.
    [[nodiscard]] std::string SocketUrl() const;

private:
    void After(double seconds, std::function<void()> run);
    bool SendMessage(const std::string& action, const nlohmann::ordered_json& data, const std::string& nonce);
    void SendWithRetries(std::string action, nlohmann::ordered_json data, int attempt, int attempts, double wait);
    void DonePlayingAttempt(int attempt, std::function<void(bool)> done);
    void WaitForConfirmation(double start, std::vector<std::string> copy, std::function<void(bool)> done);
    void GameIsOverAttempt(int attempt);
    void HeartbeatStep(std::uint64_t generation, int failures);
    void StopHeartbeat();
    void CloseAndForget(int code, const std::string& reason);

    // Receiving.
    void OnFrame(const std::string& frame);
    void OnAction(const std::string& action, const nlohmann::ordered_json& data);
    void OnAcknowledgement(const nlohmann::ordered_json& message);

    BattleClientOptions options_;
    BattleSession& session_;
    BattleSocket& socket_;
    BattleHost& host_;
    const Clock& clock_;
    const Calendar& calendar_;
    modes::DueTimers timers_;
    std::uint64_t heartbeats_ = 0;  // counts heartbeat loops
    std::uint64_t heartbeat_ = 0;   // the live one; 0 when stopped
    bool hasSocket_ = false;
    bool receiving_ = false;           // the receive loop of this connection still reads
    std::function<void()> connectDone_;
};

}  // namespace zv::battle
