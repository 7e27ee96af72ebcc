// The receiving half of the battle client: each whole message is deciphered and dispatched into the session.
#include <nlohmann/json.hpp>

#include "base/log.h"
#include "modes/battle/battle_client.h"
#include "modes/battle/battle_ports.h"
#include "modes/battle/battle_session.h"

namespace zv::battle {

using Json = nlohmann::ordered_json;

namespace {

// This and the next three readers return a default for a missing field or a wrong type instead of
// throwing, so one odd field does not end the connection.
std::string Text(const Json& data, const char* name) {
    const auto found = data.find(name);
    return found != data.end() && found->is_string() ? found->get<std::string>() : std::string();
}

int Int(const Json& data, const char* name) {
    const auto found = data.find(name);
    // A number with a fraction part, even 12.0, is not an integer here and reads as 0.
    return found != data.end() && found->is_number_integer() ? found->get<int>() : 0;
}

bool Bool(const Json& data, const char* name) {
    const auto found = data.find(name);
    return found != data.end() && found->is_boolean() && found->get<bool>();
}

const Json& Object(const Json& data, const char* name) {
    // Static because a reference is returned; a local empty object would be gone by the time the
    // caller reads it.
    static const Json kEmpty = Json::object();
    const auto found = data.find(name);
    return found != data.end() && found->is_object() ? *found : kEmpty;
}

// Keeps "no value" apart from 0, which Int cannot do.
std::optional<int> OptionalInt(const Json& value) {
    return value.is_number_integer() ? std::optional<int>(value.get<int>()) : std::nullopt;
}

// The two messages may arrive in either order, so each handler sets its own flag and calls this;
// the second one completes the match.
void ConfirmMatchIfBoth(BattleSession& session) {
    if (session._isMatchConfirm && session._isMatchSuccess) {
        session.isMatchSuccess = true;
        log::Info("Match Success！");
    }
}

}  // namespace

void BattleInfoManager::OnFrame(const std::string& frame) {
    const auto plain = wire::OpenBattleFrame(options_.key, frame);
    // With exceptions switched off, bad JSON yields a discarded value, which the next test catches
    // together with a failed decipher and a non-object such as a list.
    const Json message = plain ? Json::parse(*plain, nullptr, false) : Json();
    if (!plain || message.is_discarded() || !message.is_object()) {
        // Reading on would leave the screens waiting on a connection kept alive by the heartbeat alone.
        log::Warning("battle frame does not decode ({} bytes); disconnecting", frame.size());
        ForceDisconnect();
        return;
    }
    // The list reads in OnAction throw on a wrong element type, for instance text in "diffList".
    // Fields stored before the throw stay in the session, but the connection is given up.
    try {
        if (message.contains("action")) {
            // Thrown so that this case takes the same disconnecting path as other unreadable
            // messages.
            if (!message["action"].is_string()) throw std::invalid_argument("action is not a text");
            OnAction(message["action"].get<std::string>(), Object(message, "data"));
        } else if (message.contains("status") && message.contains("code")) {
            // An acknowledgement is told by its fields and the lack of an action. A message that
            // fits neither shape is ignored.
            OnAcknowledgement(message);
        }
    } catch (const std::exception& e) {
        log::Warning("battle message cannot be read: {}; disconnecting", e.what());
        ForceDisconnect();
    }
}

// Copies one server message into the session for the screens to poll. Flags that announce a state
// are set after the data they stand for, and an unknown action changes nothing.
void BattleInfoManager::OnAction(const std::string& action, const Json& data) {
    BattleSession& s = session_;
    if (action == "matchSuccess") {
        log::Info("matchSuccess,Match Data Success");
        s.roomId = Text(data, "roomId");
        auto& o = s.opponentInfo;
        o.opponentId = Text(data, "opponentId");
        o.opponentRating = Int(data, "opponentRating");
        // A rating of -1 is the wire's mark for a hidden one; the value itself is stored as it
        // came.
        o.opponentRatingHide = o.opponentRating == -1;
        o.opponentBattleRating = Int(data, "opponentBattleRating");
        const Json& style = Object(data, "opponentStyle");
        o.opponentStyle_Skin = Text(style, "skin");
        o.opponentStyle_Bg = Text(style, "bg");
        o.opponentStyle_Title = Text(style, "title");
        o.opponentUsername = Text(data, "opponentUsername");
        o.opponentUsernameMask = Text(data, "opponentUsernameMask");
        o.opponentUsernameHide = o.opponentUsernameMask == "[Player]";
        o.opponentLevel = Int(data, "opponentLevel");
        o.opponentZO = Int(data, "opponentZO") == 1;
        const Json& charts = Object(data, "chartInfo");
        // A missing list becomes an empty one, while a list of the wrong type throws to OnFrame.
        s.chartList = charts.value("trackList", std::vector<std::string>{});
        s.diffList = charts.value("diffList", std::vector<int>{});
        // Emptied first because the entries are appended. Entries that are not integers stay in as
        // empty values, so positions still agree with the message.
        s.chartSpecialEffectList.clear();
        if (charts.contains("chartSpeacialEffectList") && charts["chartSpeacialEffectList"].is_array())
            for (const auto& effect : charts["chartSpeacialEffectList"]) s.chartSpecialEffectList.push_back(OptionalInt(effect));
        s._isMatchSuccess = true;
        ConfirmMatchIfBoth(s);
    } else if (action == "matchConfirm") {
        log::Info("matchConfirm is true");
        s._isMatchConfirm = true;
        ConfirmMatchIfBoth(s);
    } else if (action == "annoFinnalChart") {
        s.banChartIndex = data.value("banChartIndex", std::vector<int>{});
        s.chartId = Text(data, "trackId");
        s.chartDif = DifficultyOfWire(Int(data, "chartDiff"));
        // The key is tested first, since indexing a const JSON object with a missing key is
        // undefined.
        s.chartSpeacialEffect = data.contains("chartSpeacialEffect") ? OptionalInt(data["chartSpeacialEffect"]) : std::nullopt;
        s.opponentReady = true;
        log::Info("Finnal Chart: {}", s.chartId);
    } else if (action == "allPlayerReady") {
        s.battlePlayersIsReady = true;
        // Without the reset, the low scores at the start of this play would be dropped as late
        // packets whenever an earlier play had ended higher.
        LatestEnemyScore = 0;
        log::Info("AllPlayerReady, Enter Game");
    } else if (action == "opponentScoreUpdate") {
        const int score = Int(data, "score");
        // After 700, a packet with 650 is taken as overtaken and dropped whole, counters included.
        // An equal score passes, because its counters may have moved.
        if (score < LatestEnemyScore) {
            log::Info("丢弃慢包数据@score={}", score);
            return;
        }
        LatestEnemyScore = score;
        s.opponentScore = score;
        s.enemyJudgeCount = Int(data, "totalNote");
        s.enemyNear = Int(data, "near");
        s.enemyReceived = Int(data, "received");
        s.enemyLost = Int(data, "lost");
        s.opponentHasMiss = Bool(data, "hasMiss");
        s.opponentOnlineStatus = true;
        // The indicator takes this up in its next Update and clears it after refreshing.
        s.needUpdateScore = true;
        log::Info("收到对手分数同步信息");
    } else if (action == "gameOver") {
        log::Info("Game over message received");
        // Three outcomes are kept: won, lost, and no verdict when the field is absent or not a
        // boolean.
        s.isWin = data.contains("isWin") && data["isWin"].is_boolean() ? std::optional<bool>(data["isWin"].get<bool>())
                                                                        : std::nullopt;
        s.battleRating = Int(data, "beforeRating");
        s.ratingChanges = Int(data, "ratingChanges");
        s.afterRating = Int(data, "afterRating");
        s.opponentInfo.opponentBattleRating = Int(data, "opponentRating");
        const Json& score = Object(data, "opponentScore");
        s.opponentResultScore = {std::max(0, Int(score, "score")), Int(score, "decrypted"), Int(score, "decryptedPlus"),
                                 Int(score, "received"), Int(score, "lost"), Text(score, "grade")};
        // Zeroed first, so a list shorter than four leaves zeros and not the previous battle's
        // counts; further entries are ignored.
        s.opponentJudgeDetails = {};
        if (data.contains("opponentJudgeDetails") && data["opponentJudgeDetails"].is_array())
            for (std::size_t i = 0; i < 4 && i < data["opponentJudgeDetails"].size(); ++i)
                s.opponentJudgeDetails[i] = OptionalInt(data["opponentJudgeDetails"][i]).value_or(0);
        s.battleIsOver = true;
        // Cleared before GameIsOver, so that StopHeartbeat ends the loop but skips its menu change
        // and tips, which belong to a lost connection.
        isConnected = false;
        // The result answers a report of the play still waiting for its acknowledgement, which the server may
        // send after it: retrying it now would reach the next battle's connection.
        donePlayingNonce.clear();
        GameIsOver();
    } else if (action == "cancelMatch") {
        const std::string reason = Text(data, "reason");
        log::Info("cancelMatch! Game ends early,Cancel Match Reason Filling: {}", reason);
        // Flag and reason are stored before the disconnect, because StopHeartbeat looks at the
        // flag to decide whether to fill in its own text.
        s.battleOverNeedTips = true;
        s.cancelMatchReason = host_.Text("battle_cancel_match_reason_" + reason);
        ForceDisconnect();
    } else if (action == "opponentOffline") {
        // The connection is left open, so a later result can still come in.
        s.opponentOnlineStatus = false;
        s.battleIsOver = true;
        s.endEarlyReason = Text(data, "reason");
        // The default win is stored as a result, so that an earlier battle's outcome is not shown; a later
        // "gameOver" overwrites it.
        s.isWin = true;
        s.ratingChanges = 0;
        s.afterRating = s.battleRating;
        s.opponentResultScore = {};
        s.opponentJudgeDetails = {};
        log::Info("对方掉线，默认本局己方获胜");
    }
}

void BattleInfoManager::OnAcknowledgement(const Json& message) {
    const std::string status = Text(message, "status");
    const std::string code = Text(message, "code");
    if (status == "ok" && code == "OK") {
        if (!donePlayingNonce.empty()) {
            // Removing the nonce changes the list, which is what WaitForConfirmation watches.
            // Acknowledgements of other messages, such as a heartbeat, match nothing and leave the
            // wait running.
            std::erase(donePlayingNonce, Text(message, "nonce"));
            log::Info("DonePlaying Nonce is Receive");
        }
    } else if (code == "IN_BATTLE_ALREADY") {
        // The server's view overrules the flag that StartMatch and CancelGame set on sending: a
        // player already queued counts as matching, and one not in the queue does not.
        isMatching = true;
        log::Info("Already in the battle queue");
    } else if (code == "NOT_IN_QUEUE") {
        isMatching = false;
        log::Info("Not in the battle queue");
    }
}

}  // namespace zv::battle
