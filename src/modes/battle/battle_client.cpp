/*
 * Sends the player's requests over one socket and turns the loss of that socket into session flags
 * or a return to the menu. Update drains the socket events and then runs the due timers; retries,
 * heartbeat and delayed close are closures queued on those timers. Connect stores a callback that
 * the opened event, or a failure before it, consumes once, and from then on the heartbeat loop
 * watches the connection. Bans, readiness and the end report fall back to ForceDisconnect when
 * their attempts run out, and StopHeartbeat then picks what the screens are told.
 */
#include "modes/battle/battle_client.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "base/clock.h"
#include "base/log.h"
#include "modes/battle/battle_ports.h"
#include "modes/battle/battle_session.h"

namespace zv::battle {

using Json = nlohmann::ordered_json;

// The session, socket, host, clock and calendar are held by reference, so they must outlive the
// client and its queued timers.
BattleInfoManager::BattleInfoManager(BattleClientOptions options, BattleSession& session, BattleSocket& socket,
                                     BattleHost& host, const Clock& clock, const Calendar& calendar)
    : options_(std::move(options)), session_(session), socket_(socket), host_(host), clock_(clock), calendar_(calendar) {}

BattleInfoManager::~BattleInfoManager() = default;

std::string BattleInfoManager::SocketUrl() const {
    std::string url = options_.serverUrl;
    if (url.starts_with("https://"))
        url = "wss://" + url.substr(8);
    else if (url.starts_with("http://"))
        url = "ws://" + url.substr(7);
    while (url.ends_with("/")) url.pop_back();
    return url + "/battle_ws";
}

// Stores an absolute due time and returns no handle, so a queued step cannot be withdrawn. A
// closure that may outlive its purpose has to check the state itself, as HeartbeatStep does with
// its loop number.
void BattleInfoManager::After(double seconds, std::function<void()> run) {
    timers_.Add(clock_.Seconds() + seconds, std::move(run));
}

// Events come before timers, so an acknowledgement that arrived in this frame is seen before a
// confirmation wait is judged to have timed out.
void BattleInfoManager::Update() {
    for (auto& event : socket_.Poll()) {
        if (std::holds_alternative<net::WsOpened>(event) && connectDone_) {
            isConnected = true;
            receiving_ = true;
            session_.ResetForNewConnection();
            log::Info("WebSocket connected to server.");
            heartbeat_ = ++heartbeats_;
            // isConnected must already be true here, because HeartbeatStep returns at once without
            // it. The first heartbeat goes out immediately, not after the interval.
            HeartbeatStep(heartbeat_, 0);
            // The member is emptied before the callback runs, so the callback may call Connect
            // again and store a new one without losing it.
            std::exchange(connectDone_, {})();
        } else if (auto* message = std::get_if<net::WsMessage>(&event)) {
            if (receiving_) OnFrame(message->data);
        } else if (std::holds_alternative<net::WsClosed>(event) || std::holds_alternative<net::WsError>(event)) {
            const std::string why = std::holds_alternative<net::WsError>(event) ? std::get<net::WsError>(event).message
                                                                                : std::get<net::WsClosed>(event).reason;
            receiving_ = false;  // the heartbeat notices the loss and gives the connection up
            // A callback still stored means the connection never opened, so the attempt ends here
            // with isConnected false. After an open, isConnected stays true on purpose: the
            // failing heartbeats need it to reach ForceDisconnect.
            if (connectDone_) {
                log::Warning("WebSocket连接错误: {}", why);
                isConnected = false;
                socket_.Dispose();
                hasSocket_ = false;
                std::exchange(connectDone_, {})();
            }
        }
    }
    const double now = clock_.Seconds();
    timers_.RunDue(now);
}

void BattleInfoManager::StartMatchButtonPressed(const std::string& battleToken, std::function<void()> done) {
    if (isConnected) {
        // The cancel needs an open socket, so it has to precede Disconnect.
        CancelGame();
        Disconnect();
        if (done) done();
        return;
    }
    Connect(battleToken, [this, done = std::move(done)] {
        // The callback also runs after a failed connection, hence the test before queueing.
        if (isConnected) StartMatch();
        if (done) done();
    });
}

void BattleInfoManager::Connect(const std::string& battleToken, std::function<void()> done) {
    // An empty callback is replaced by a no-op, because Update reads a non-empty connectDone_ as
    // "a connection is pending" and would otherwise ignore the opened event.
    connectDone_ = done ? std::move(done) : [] {};
    hasSocket_ = true;
    socket_.Connect(SocketUrl(), {{"Authorization", "Bearer " + battleToken},
                                  {"X-Api-Version", std::to_string(kApiVersion)}});
}

// The nonce comes from the caller so that DonePlayingAttempt can remember it and match the
// acknowledgement. False covers both a closed socket and a refused send.
bool BattleInfoManager::SendMessage(const std::string& action, const Json& data, const std::string& nonce) {
    if (!socket_.IsOpen()) return false;
    return socket_.SendText(
        wire::SealBattleFrame(options_.key, wire::BattleEnvelope(action, calendar_.UnixSeconds(), data, nonce)));
}

void BattleInfoManager::StartMatch() {
    if (!socket_.IsOpen()) return;
    const MatchPreferences preferences = host_.Preferences();
    if (!SendMessage("startMatch",
                     Json{{"isHiddenInfo", preferences.hideName},
                          {"isHiddenRating", preferences.hideRating},
                          {"playerLevel", preferences.playerLevel}},
                     wire::NewNonce())) {
        log::Warning("StartMatchAsync send error: socket closed");
        return;
    }
    log::Info("StartMatchAsync match request.");
    // Set after the send succeeded, so a failed request does not leave the lobby showing a queue.
    // OnAcknowledgement can still correct it.
    isMatching = true;
}

void BattleInfoManager::CancelGame() {
    if (!socket_.IsOpen()) return;
    if (!SendMessage("cancelGame", Json::object(), wire::NewNonce())) {
        log::Warning("cancelGameAsync send error: socket closed");
        return;
    }
    log::Info("cancelGameAsync match request.");
    isMatching = false;
}

// Closes at once and leaves the session and the scene alone, unlike ForceDisconnect. The heartbeat
// loop is not stopped here; its next step ends on the cleared isConnected or on a newer loop
// number.
void BattleInfoManager::Disconnect() {
    if (hasSocket_ && socket_.IsOpen()) {
        socket_.Close(1000, "Disconnecting");
        log::Info("WebSocket disconnected.");
    }
    socket_.Dispose();
    hasSocket_ = false;
    receiving_ = false;
    isConnected = false;
}

void BattleInfoManager::BanChart(int chartIndex) {
    SendWithRetries("banChart", Json{{"chartIndex", chartIndex}}, 0, 2, kRetryWaitBanReady);
}

void BattleInfoManager::PlayerReady() { SendWithRetries("playerReady", Json::object(), 0, 2, kRetryWaitBanReady); }

// A send taken by the socket counts as success; no acknowledgement is awaited. With two attempts
// and a wait of 0.5, a socket that stays closed is tried at 0 and 0.5 seconds and given up at 1.0,
// while a refused send on the last attempt gives up at once.
void BattleInfoManager::SendWithRetries(std::string action, Json data, int attempt, int attempts, double wait) {
    const auto next = [this, action, data, attempt, attempts, wait] {
        if (attempt + 1 < attempts)
            SendWithRetries(action, data, attempt + 1, attempts, wait);
        else
            ForceDisconnect();
    };
    if (!socket_.IsOpen()) {
        log::Warning("Ws is not Open({})", action);
        After(wait, next);
        return;
    }
    if (SendMessage(action, data, wire::NewNonce())) {
        if (action == "playerReady") log::Info("PlayerReadyAsync match request.");
        return;
    }
    log::Warning("{} send error: socket closed", action == "playerReady" ? "PlayerReadyAsync" : "BanChartAsync");
    if (attempt + 1 < attempts)
        After(wait, next);
    else
        ForceDisconnect();
}

void BattleInfoManager::UpdateScore(int score, int totalNote, int near, int received, int lost, bool isMiss) {
    if (!socket_.IsOpen()) return;
    const Json data{{"score", score}, {"totalNote", totalNote}, {"near", near},
                    {"received", received}, {"lost", lost}, {"hasMiss", isMiss}};
    if (!SendMessage("updateScore", data, wire::NewNonce())) {
        log::Warning("UpdateScoreAsync send error: socket closed");
        return;
    }
    log::Info("UpdateScoreAsync match request.");
}

void BattleInfoManager::UpdateDonePlaying(std::function<void(bool)> done) {
    DonePlayingAttempt(0, done ? std::move(done) : [](bool) {});
}

void BattleInfoManager::DonePlayingAttempt(int attempt, std::function<void(bool)> done) {
    constexpr int kAttempts = 3;
    // Shared by the closed socket, the refused send and the timeout. After the third attempt it
    // clears the pending nonces and starts the disconnect before reporting false. If all three
    // time out, that takes at least 3 * 0.8 + 2 * 0.6 = 3.6 seconds.
    const auto failed = [this, attempt, done] {
        if (attempt + 1 < kAttempts) {
            After(kRetryWaitDonePlaying, [this, attempt, done] { DonePlayingAttempt(attempt + 1, done); });
            return;
        }
        donePlayingNonce.clear();
        ForceDisconnect();
        done(false);
    };
    if (!socket_.IsOpen()) {
        log::Warning("Ws is not Open(donePlaying)");
        failed();
        return;
    }
    const std::string nonce = wire::NewNonce();
    // Recorded before the send, so that the snapshot handed to WaitForConfirmation contains it.
    // Nonces of earlier attempts stay in the list.
    donePlayingNonce.push_back(nonce);
    const auto judge = host_.LastJudgeDetails();
    const Json data{{"resultId", session_.battleResultID}, {"judgeDetails", judge}};
    if (!SendMessage("donePlaying", data, nonce)) {
        log::Warning("UpdateDonePlayingAsync send error: socket closed");
        failed();
        return;
    }
    log::Info("UpdateDonePlayingAsync match request.");
    WaitForConfirmation(clock_.Seconds(), donePlayingNonce, [this, done, failed](bool confirmed) {
        if (confirmed) {
            log::Info("'donePlaying' is confirmed the message");
            done(true);
            return;
        }
        log::Warning("'donePlaying' time out, Retry");
        failed();
    });
}

// Any change of the pending list confirms: a late acknowledgement of an earlier attempt counts too.
void BattleInfoManager::WaitForConfirmation(double start, std::vector<std::string> copy, std::function<void(bool)> done) {
    // Tested before the timeout, so a confirmation found on the last poll still wins. A "gameOver"
    // message empties the list and therefore ends the wait as confirmed too.
    if (donePlayingNonce != copy) {
        donePlayingNonce.clear();
        done(true);
        return;
    }
    if (clock_.Seconds() - start >= kConfirmTimeout) {
        done(false);
        return;
    }
    // The original start is passed on, so the 0.8 seconds run from the send and not from the
    // latest poll.
    After(kConfirmPoll, [this, start, copy = std::move(copy), done] { WaitForConfirmation(start, copy, done); });
}

void BattleInfoManager::GameIsOver() { GameIsOverAttempt(0); }

void BattleInfoManager::GameIsOverAttempt(int attempt) {
    constexpr int kAttempts = 2;
    // Both outcomes end in the disconnect; the retry merely gives the message a second chance.
    // After "gameOver" isConnected is already false, so StopHeartbeat returns without changing the
    // scene.
    const auto finish = [this] {
        log::Info("Game is Over, WebSocket connection closed.");
        ForceDisconnect();
    };
    if (!socket_.IsOpen()) return finish();
    if (SendMessage("gameIsOver", Json::object(), wire::NewNonce())) {
        log::Info("GameIsOverAsync match request.");
        return finish();
    }
    log::Warning("GameIsOverAsync send error: socket closed");
    if (attempt + 1 < kAttempts)
        After(kRetryWaitGameOver, [this, attempt] { GameIsOverAttempt(attempt + 1); });
    else
        finish();
}

void BattleInfoManager::HeartbeatStep(std::uint64_t loop, int failures) {
    // Each connection gets a new loop number, so a step left over from loop 1 stops here once loop
    // 2 is live.
    if (heartbeat_ != loop || !isConnected) return;
    if (SendMessage("heartbeat", Json::object(), wire::NewNonce())) {
        log::Info("Heartbeat sent.");
        After(kHeartbeatInterval, [this, loop] { HeartbeatStep(loop, 0); });
        return;
    }
    log::Warning("Heartbeat error: socket not open");
    const int count = failures + 1;
    After(kHeartbeatInterval, [this, loop, count] {
        if (heartbeat_ != loop) return;  // cancelled during the wait
        // With 2 failures allowed, the third one in a row gives up, 7.5 seconds after the first
        // failed send. A successful send starts the count again at 0.
        if (count > kHeartbeatFailuresAllowed) {
            log::Warning("Heartbeat Failures : {} \n Stopping Heartbeat.", count);
            ForceDisconnect();
            return;
        }
        HeartbeatStep(loop, count);
    });
}

// Leaves isConnected set, because StopHeartbeat runs next and does its work only while that flag
// is true.
void BattleInfoManager::CloseAndForget(int code, const std::string& reason) {
    socket_.Close(code, reason);
    socket_.Dispose();
    hasSocket_ = false;
    receiving_ = false;
}

void BattleInfoManager::ForceDisconnect() {
    if (hasSocket_ && socket_.IsOpen()) {
        // Incoming frames are dropped from this moment, although the socket stays open for another
        // 0.1 seconds before the close.
        receiving_ = false;
        After(kForcedCloseDelay, [this] {
            CloseAndForget(1000, "Game over");
            log::Info("WebSocket 关闭成功");
            log::Info("WebSocket 已关闭并清理");
            StopHeartbeat();
        });
        return;
    }
    if (hasSocket_) {
        socket_.Dispose();
        hasSocket_ = false;
        receiving_ = false;
        log::Info("WebSocket 未连接，状态清理");
    }
    StopHeartbeat();
}

void BattleInfoManager::StopHeartbeat() {
    // Loop numbers start at 1, so 0 matches no loop. It is cleared before the isConnected test,
    // since "gameOver" drops that flag early and the loop must stop all the same.
    heartbeat_ = 0;
    if (!isConnected) return;
    const bool battleScene = host_.IsBattleScene();
    if (isMatching && !battleScene) {
        log::Info("匹配中断连，取消连接");
        isConnected = false;
        isMatching = false;
        session_.stopMatching = true;
        return;
    }
    if (!isMatching && battleScene) {
        log::Info("对战过程中断连 回到大厅");
        isConnected = false;
        session_.battleOverNeedTips = true;
        session_.cancelMatchReason = host_.Text("dialog_body_battle_game_quit");
        host_.GoToMenu();
        return;
    }
    // "cancelMatch" sets this flag along with the server's reason before disconnecting, so that
    // reason is kept; otherwise the general text is filled in.
    if (!session_.battleOverNeedTips) {
        log::Info("BP界面断连，回到大厅");
        session_.battleOverNeedTips = true;
        session_.cancelMatchReason = host_.Text("dialog_body_battle_bp_quit");
    }
    log::Info("服务器告知cancelMatch，回到主大厅");
    host_.GoToMenu();
    isConnected = false;
    isMatching = false;
}

}  // namespace zv::battle
