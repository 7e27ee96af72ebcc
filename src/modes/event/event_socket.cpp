/*
 * Drives an event battle over one socket without blocking: nothing connects, retries or times out
 * unless Update keeps being called. Outgoing messages go through Acknowledged, which resends until
 * the server confirms the nonce, or through Plain, which does not wait for an answer. Both
 * schedule their retries on timers_. Incoming start messages set flags in GlobalStaticInfo, and
 * confirmations reach their waiters through responses_.
 */
#include "modes/event/event_socket.h"

#include <algorithm>

#include "base/clock.h"
#include "base/log.h"
#include "core/handover/global_static_info.h"
#include "online/wire/battle_frame.h"

namespace zv::event {

using Json = nlohmann::ordered_json;

// The deadline is absolute: a wait registered at 10.0 with a time-out of 4.0 ends at the first
// Expire whose `now` is 14.0 or more.
void WebSocketResponseManager::RegisterRequest(const std::string& nonce, double timeoutSeconds, double now,
                                               std::function<void(bool)> done) {
    // A nonce already waited for keeps its first waiter.
    pending_.emplace(nonce, Waiter{now + timeoutSeconds, std::move(done)});
}

void WebSocketResponseManager::NotifyResponse(const std::string& nonce, bool isSuccess) {
    const auto found = pending_.find(nonce);
    if (found == pending_.end()) return;
    // The waiter leaves the map before it is called, because the callback may register or clear
    // waits and so invalidate `found`.
    auto done = std::move(found->second.done);
    pending_.erase(found);
    if (done) done(isSuccess);
}

void WebSocketResponseManager::ClearDictionary() {
    // Taking the whole map first means a wait registered by one of these callbacks lands in the
    // new map and is not failed along with the old ones.
    auto snapshot = std::exchange(pending_, {});
    for (auto& [nonce, waiter] : snapshot)
        if (waiter.done) waiter.done(false);
}

void WebSocketResponseManager::Expire(double now) {
    // Collected first and called after the loop, since a callback may change pending_ under the
    // iterator.
    std::vector<std::function<void(bool)>> expired;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->second.deadline <= now) {
            expired.push_back(std::move(it->second.done));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& done : expired)
        if (done) done(false);
}

QEBWebSocket::QEBWebSocket(std::string url, battle::BattleSocket& socket, const Clock& clock, const Calendar& calendar,
                           GlobalStaticInfo& info)
    : url_(std::move(url)), socket_(socket), clock_(clock), calendar_(calendar), info_(info) {}

void QEBWebSocket::After(double seconds, std::function<void()> run) {
    timers_.Add(clock_.Seconds() + seconds, std::move(run));
}

void QEBWebSocket::Update() {
    for (auto& event : socket_.Poll()) {
        if (std::holds_alternative<net::WsOpened>(event)) {
            // An opening that arrives when no attempt is running is ignored.
            if (!connecting_) continue;
            connecting_ = false;
            log::Info("WebSocket connected to server.");
            if (_isReceiving)
                log::Info("WebSocket已连接，接收任务已在运行");
            else
                _isReceiving = true;
            // Emptied before the call, so the callback runs once and may itself start a new
            // ConnectAsync.
            if (connectDone_) std::exchange(connectDone_, {})();
        } else if (auto* message = std::get_if<net::WsMessage>(&event)) {
            if (_isReceiving) OnMessage(message->data);
        } else if (auto* error = std::get_if<net::WsError>(&event)) {
            if (connecting_) {
                log::Warning("WebSocket连接错误: {}", error->message);
                connecting_ = false;
                // Attempts count from 0, so with ten allowed, attempt 9 is the last: 9 + 1 < 10
                // fails and no further one is scheduled.
                if (connectAttempt_ + 1 < kConnectAttempts) {
                    const int next = connectAttempt_ + 1;
                    After(kConnectPause, [this, next] { ConnectAttempt(next); });
                } else if (connectDone_) {
                    // The callback also runs when the attempts are used up. It tells that
                    // connecting has ended, not that it succeeded; IsOpen tells that.
                    std::exchange(connectDone_, {})();
                }
            } else if (_isReceiving) {
                EndReading(std::string("接收异常（连接已断开）: ") + error->message);
            }
        } else if (std::holds_alternative<net::WsClosed>(event)) {
            // The first error or close clears connecting_, so an error followed by a close uses up
            // one attempt, not two.
            if (connecting_) {
                connecting_ = false;
                log::Warning("WebSocket连接错误: closed while connecting");
                if (connectAttempt_ + 1 < kConnectAttempts) {
                    const int next = connectAttempt_ + 1;
                    After(kConnectPause, [this, next] { ConnectAttempt(next); });
                } else if (connectDone_) {
                    std::exchange(connectDone_, {})();
                }
                continue;
            }
            log::Info("服务器主动关闭连接");
            ForceDisconnectAsync();
        }
    }
    // Confirmations polled above are handled before Expire, so one that arrives in the same frame
    // as its deadline still counts.
    const double now = clock_.Seconds();
    responses_.Expire(now);
    timers_.RunDue(now);
}

void QEBWebSocket::ConnectAsync(std::function<void()> done) {
    connectDone_ = std::move(done);
    ConnectAttempt(0);
}

void QEBWebSocket::ConnectAttempt(int attempt) {
    connectAttempt_ = attempt;
    // Set before Connect, because Update reads the next open, error or close event as the outcome
    // of this attempt only while the flag is up.
    connecting_ = true;
    socket_.Connect(url_, {});
}

// Ends the reading only: the socket is not closed and waiters stay registered until they time out.
// Further messages are dropped until an opening sets _isReceiving again.
void QEBWebSocket::EndReading(const std::string& why) {
    log::Error("{}", why);
    // The reading of this connection is over: a new connection reads again.
    _isReceiving = false;
}

void QEBWebSocket::OnMessage(const std::string& text) {
    // Checked before parsing, so an oversized text never reaches the parser.
    if (text.size() > kMaxEventMessageBytes) return EndReading("未知错误:message of " + std::to_string(text.size()) + " bytes");
    // With exceptions switched off, malformed text yields a discarded value, which fails the
    // object test below.
    const Json message = Json::parse(text, nullptr, false);
    if (!message.is_object()) return EndReading("未知错误:" + std::string("a message that is no JSON object"));
    log::Info("{}", message.dump());
    if (message.contains("action")) {
        const std::string action = message["action"].is_string() ? message["action"].get<std::string>() : "";
        if (action == "start1") {
            log::Info("QEB2024 Battle Start1");
            info_.SetQEBReady1(true);
        } else if (action == "start2") {
            log::Info("QEB2024 Battle Start2");
            info_.SetQEBReady2(true);
            GameStartReport();
        }
        // A message with an action is never read as a confirmation, even if it carries a status
        // too.
        return;
    }
    if (!message.contains("status")) return;
    const std::string status = message["status"].is_string() ? message["status"].get<std::string>() : "";
    const std::string nonce = message.contains("nonce") && message["nonce"].is_string() ? message["nonce"].get<std::string>() : "";
    if (status == "ok") {
        responses_.NotifyResponse(nonce, true);
        log::Info("Event confirmation received {}", nonce);
    } else {
        // The waiter is not told: it runs into its time-out and the message is then sent again.
        log::Info("Event confirmation failed :{}", nonce);
    }
}

bool QEBWebSocket::Send(const std::string& action, const Json& data, const std::string& nonce) {
    Json envelope;
    envelope["action"] = action;
    envelope["timestamp"] = calendar_.UnixSeconds();
    envelope["data"] = data;
    envelope["nonce"] = nonce;
    return socket_.SendText(envelope.dump());
}

void QEBWebSocket::Acknowledged(std::string action, Json data, int attempt, bool closeAfter,
                                std::function<void(bool)> done) {
    // Attempts 0 to 9 send; the tenth failure arrives here as attempt 10, closes the connection
    // and reports false. The disconnect also fails the waits of other messages.
    if (attempt >= kAcknowledgedAttempts) {
        ForceDisconnectAsync();
        if (done) done(false);
        return;
    }
    // Copies everything it needs, because it runs from a timer or a confirmation after this call
    // has returned.
    auto retry = [this, action, data, attempt, closeAfter, done] {
        Acknowledged(action, data, attempt + 1, closeAfter, done);
    };
    if (!socket_.IsOpen()) {
        log::Info("Ws is not Open(playerReady)");
        After(kAttemptPause, retry);
        return;
    }
    // Each attempt has its own nonce, so a late confirmation of an attempt that timed out finds no
    // waiter and is ignored.
    const std::string nonce = wire::NewNonce();
    if (!Send(action, data, nonce)) {
        log::Warning("PlayerReadyAsync send error: send failed");
        // Attempt 8 still pauses, as 9 < 10; attempt 9 has no successor to wait for and goes
        // straight to the giving-up branch.
        if (attempt + 1 < kAcknowledgedAttempts) After(kAttemptPause, retry);
        else retry();
        return;
    }
    log::Info("PlayerReadyAsync match request.");
    responses_.RegisterRequest(nonce, kConfirmTimeout, clock_.Seconds(), [this, retry, attempt, closeAfter, done](bool ok) {
        if (ok) {
            if (closeAfter) {
                log::Info("服务器已确认!断开本次ws连接");
                // NotifyResponse has already removed this waiter, so clearing the waits here
                // cannot call it a second time with false.
                ForceDisconnectAsync();
            } else {
                log::Info("服务器已确认!");
            }
            if (done) done(true);
            return;
        }
        // Also reached when a disconnect clears the waits, which therefore counts as a failed
        // attempt and leads to a retry.
        log::Warning("等待确认超时,即将重试");
        if (attempt + 1 < kAcknowledgedAttempts) After(kAttemptPause, retry);
        else retry();
    });
}

void QEBWebSocket::PlayerReady1Async(const std::string& username, std::function<void(bool)> done) {
    Acknowledged("ready1", Json{{"name", username}}, 0, false, std::move(done));
}

void QEBWebSocket::PlayerReady2Async(std::function<void(bool)> done) {
    Acknowledged("ready2", Json::object(), 0, false, std::move(done));
}

void QEBWebSocket::QEBDone(int score, std::function<void(bool)> done) {
    Acknowledged("done", Json{{"score", score}}, 0, true, std::move(done));
}

void QEBWebSocket::Plain(std::string action, Json data, int attempt, int attempts) {
    // Only the "ok" report disconnects when its attempts run out. A score update has a single
    // attempt and schedules no retry, so a failed one is simply dropped.
    if (attempt >= attempts) {
        if (action == "ok") ForceDisconnectAsync();
        return;
    }
    auto retry = [this, action, data, attempt, attempts] { Plain(action, data, attempt + 1, attempts); };
    if (!socket_.IsOpen()) {
        log::Info("Ws is not Open(playerReady)");
        if (attempts > 1) After(kAttemptPause, retry);
        return;
    }
    if (!Send(action, data, wire::NewNonce())) {
        log::Warning("PlayerReadyAsync send error: send failed");
        if (attempts > 1) After(kAttemptPause, retry);
        return;
    }
    if (action == "ok") log::Info("PlayerReadyAsync match request.");
}

void QEBWebSocket::UpdateScore(int score) { Plain("scoreUpdate", Json{{"score", score}}, 0, 1); }

void QEBWebSocket::GameStartReport() { Plain("ok", Json::object(), 0, kReportAttempts); }

void QEBWebSocket::ForceDisconnectAsync() {
    // Waiters run while the socket is still as it was. One on its last attempt calls this method
    // again from inside, which ends because the map is already empty. Timers are left alone, so
    // scheduled retries still come due.
    responses_.ClearDictionary();
    if (socket_.IsOpen()) {
        socket_.Close(1000, "Game over");
        log::Info("WebSocket 关闭成功");
    }
    _isReceiving = false;
    log::Info("当前接收方法已清理");
    socket_.Dispose();
    connecting_ = false;
    log::Info("WebSocket 未连接，状态清理");
}

}  // namespace zv::event
