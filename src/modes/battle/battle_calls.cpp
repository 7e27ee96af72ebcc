/*
 * Sends the battle server's requests and copies the replies into the shared BattleSession. Each
 * call builds its request with Request, hands it to the HTTP client together with a callback, and
 * returns; Update then polls the client and starts postponed season retries, so without it no
 * retry runs. The reply callbacks check Succeeded first, then read the body through ObjectOf, Data
 * and Field, which put defaults in place of missing or ill-typed values. A 2xx reply can still
 * carry a refusal in its status field, and the calls differ in the words they look for there.
 */
#include "modes/battle/battle_calls.h"

#include <nlohmann/json.hpp>

#include "base/clock.h"
#include "base/log.h"
#include "modes/battle/battle_client.h"
#include "modes/battle/battle_session.h"

namespace zv::battle {
namespace {

using Json = nlohmann::ordered_json;

// Redirects count as failures too: 204 passes, 302 and 404 do not.
bool Succeeded(const net::HttpResult& result) {
    return result.outcome == net::HttpOutcome::Response && result.status >= 200 && result.status < 300;
}

// Describes a result that Succeeded refused: a 404 gives "HTTP 404", and the client's own error
// text serves when there was neither a response nor a timeout.
std::string FailureText(const net::HttpResult& result) {
    if (result.outcome == net::HttpOutcome::Response) return "HTTP " + std::to_string(result.status);
    if (result.outcome == net::HttpOutcome::TimedOut) return "timed out";
    return result.error;
}

// A reply body as a JSON object; a body that is none reads as an empty object.
Json ObjectOf(const std::string& body) {
    // With exceptions turned off, malformed text parses to a discarded value, which is_object
    // refuses.
    Json json = Json::parse(body, nullptr, false);
    return json.is_object() ? json : Json::object();
}

// A value of the wrong type makes get throw and then counts as missing: a rating sent as the
// string "12" reads as the fallback 0.
template <class T>
T Field(const Json& object, const char* name, T fallback) {
    const auto found = object.find(name);
    if (found == object.end()) return fallback;
    try {
        return found->get<T>();
    } catch (const Json::exception&) {
        return fallback;
    }
}

// Returns a reference into reply, so reply must be a named object that outlives its use; kEmpty is
// static to keep the other case valid as well.
const Json& Data(const Json& reply) {
    static const Json kEmpty = Json::object();
    const auto found = reply.find("data");
    return found != reply.end() && found->is_object() ? *found : kEmpty;
}

}  // namespace

BattleCalls::BattleCalls(BattleCallsOptions options, BattleSession& session, net::HttpClient& http, BusyOverlay& busy,
                         const Clock& clock, const Calendar& calendar)
    : options_(std::move(options)), session_(session), http_(http), busy_(busy), clock_(clock), calendar_(calendar) {}

void BattleCalls::Update() {
    http_.Poll();
    const double now = clock_.Seconds();
    // Due waits are moved out before any of them runs, because a retry may lead to a new entry in
    // waits_, which must not happen while erase_if walks it.
    std::vector<Pending> due;
    std::erase_if(waits_, [&](Pending& wait) {
        if (wait.due > now) return false;
        due.push_back(std::move(wait));
        return true;
    });
    for (auto& wait : due) wait.run();
}

net::HttpRequest BattleCalls::Request(const std::string& method, const std::string& path, const std::string& token) const {
    net::HttpRequest request;
    request.method = method;
    // Paths bring their own leading slash, so a server URL ending in "//" joined with "/report"
    // still has just one slash between them.
    std::string base = options_.serverUrl;
    while (base.ends_with("/")) base.pop_back();
    request.url = base + path;
    request.headers = {{"Authorization", "Bearer " + token},
                       {"X-Api-Version", std::to_string(kApiVersion)},
                       {"X-Language", options_.language}};
    if (method == "POST") request.headers.emplace_back("Content-Type", "application/json");
    request.timeoutSeconds = kBattleRequestTimeoutSeconds;
    return request;
}

void BattleCalls::GetBattleSeasonInfo(const std::string& battleToken, std::function<void(bool)> result) {
    // Comes before the token check, so the overlay is told on the empty-token path too.
    busy_.Inactivate();
    if (battleToken.empty()) {
        result(false);
        return;
    }
    SeasonAttempt(battleToken, 1, std::move(result));
}

// Makes one try of the season request. A failed first try queues the second in waits_ for a later
// Update; once attempt reaches kSeasonAttempts (2), the caller gets false. result is held back
// while a retry is pending, so the whole chain answers once.
void BattleCalls::SeasonAttempt(std::string token, int attempt, std::function<void(bool)> result) {
    http_.Send(Request("GET", "/init_client", token), [this, token, attempt, result](net::HttpResult reply) {
        if (!Succeeded(reply)) {
            // Set from the first failure on, so the session reads as under maintenance during the
            // retry wait; a good second reply clears it.
            session_.isMaintain = true;
            log::Warning("Warning,result(0) != 2XX{}", FailureText(reply));
            if (attempt < kSeasonAttempts) {
                // Captured by value, since the lambda runs after this callback has returned.
                waits_.push_back({clock_.Seconds() + kSeasonRetryWaitSeconds,
                                  [this, token, attempt, result] { SeasonAttempt(token, attempt + 1, result); }});
                return;
            }
            log::Warning("result(0) GET Failed: {}", attempt);
            result(false);
            return;
        }
        log::Info("HTTP result(0): \n{}", reply.body);
        const Json body = ObjectOf(reply.body);
        const Json& data = Data(body);
        // BAN and MAINTENANCE settle both flags; any other code sets isMaintain and leaves isBan
        // as it was.
        if (Field<std::string>(body, "status", "") == "error") {
            const std::string code = Field<std::string>(body, "code", "");
            if (code == "BAN") {
                session_.isMaintain = false;
                session_.isBan = true;
            } else {
                session_.isMaintain = true;
                if (code == "MAINTENANCE") session_.isBan = false;
            }
            // Without this check, Data's empty object would overwrite the earlier reason and
            // endTime with blanks.
            if (body.contains("data") && body["data"].is_object()) {
                session_.reason = Field<std::string>(data, "reason", "");
                session_.endTime = Field<std::int64_t>(data, "endTime", 0);
            }
        } else {
            session_.isMaintain = false;
            session_.isBan = false;
            session_.serverTime = Field<std::int64_t>(data, "serverTime", 0);
            const std::string status = Field<std::string>(data, "battleSeasonStatus", "");
            using Status = BattleSession::SeasonStatus;
            if (status == "STARTED")
                session_.battleSeasonStatus = Status::STARTED;
            else if (status == "ENDED")
                session_.battleSeasonStatus = Status::ENDED;
            else {
                // An absent or unknown status is logged and then treated as NOT_STARTED.
                if (status != "NOT_STARTED") log::Error("BattleSeasonStatus Not Found");
                session_.battleSeasonStatus = Status::NOT_STARTED;
            }
            session_.battleSeasonStartTime = Field<std::int64_t>(data, "battleSeasonStartTime", 0);
            session_.battleEndTime = Field<std::int64_t>(data, "battleEndTime", 0);
            session_.battleSeasonEndTime = Field<std::int64_t>(data, "battleSeasonEndTime", 0);
            session_.battleSeasonId = Field<std::string>(data, "battleSeasonId", "");
            session_.isNewUser = Field<bool>(data, "isNewUser", false);
        }
        // True means the server answered, not that battle is open: a banned player gets true as
        // well, so callers must look at the session's flags.
        result(true);
    }, owner_.Token());
}

// result may be empty, and calling an empty std::function throws, so each use is guarded.
void BattleCalls::GetMoreBattleSeasonInfo(const std::string& battleToken, std::function<void(bool)> result) {
    if (result) busy_.Activate();
    if (battleToken.empty()) {
        if (result) result(false);
        return;
    }
    http_.Send(Request("GET", "/get_info", battleToken), [this, result](net::HttpResult reply) {
        if (!Succeeded(reply)) {
            if (result) result(false);
            log::Warning("Warning,result(1) != 2XX{}", FailureText(reply));
            return;
        }
        log::Info("HTTP result(1): \n{}", reply.body);
        const Json body = ObjectOf(reply.body);
        const Json& data = Data(body);
        session_.battleRating = Field<int>(data, "battleRating", 0);
        session_.battleRatingRank = Field<int>(data, "battleRatingRank", 0);
        session_.isBanned = Field<bool>(data, "isBanned", false);
        session_.unbanTime = Field<std::int64_t>(data, "unbanTime", 0);
        // The reply states the opposite, so a missing isEnableBattle reads as false and puts the
        // session under maintenance.
        session_.isMaintain = !Field<bool>(data, "isEnableBattle", false);
        // Emptied first, so a reply replaces the slots instead of adding to them; one without
        // timeSlot leaves none.
        session_.timeSlotsFromBackend.clear();
        if (data.contains("timeSlot") && data["timeSlot"].is_array())
            for (const auto& slot : data["timeSlot"])
                if (slot.is_object())
                    session_.timeSlotsFromBackend.push_back({Field<std::string>(slot, "start", ""), Field<std::string>(slot, "end", "")});
        session_.announcement = Field<std::string>(data, "announcement", "");
        session_.SetLocalOpenTimes(options_.utcOffsetMinutes);
        if (result) result(true);
    }, owner_.Token());
}

// Answers only through the session. An HTTP failure leaves the previous list and its ready flag
// alone, while a "failed" reply clears the flag but keeps the old rows.
void BattleCalls::GetBattleRankList(const std::string& battleToken) {
    if (battleToken.empty()) return;
    http_.Send(Request("GET", "/rank_list", battleToken), [this](net::HttpResult reply) {
        if (!Succeeded(reply)) {
            log::Warning("Warning, result != 2XX: {}", FailureText(reply));
            return;
        }
        log::Info("HTTP result(rank list info): \n{}", reply.body);
        const Json body = ObjectOf(reply.body);
        if (Field<std::string>(body, "status", "") == "failed") {
            log::Warning("RankList reply failed\n{}", Field<std::string>(body, "code", ""));
            session_.rankListIsReady = false;
            return;
        }
        std::vector<BattleSession::RankInfo> rows;
        const Json& data = Data(body);
        if (data.contains("rankList") && data["rankList"].is_array())
            for (const auto& row : data["rankList"]) {
                // Field would otherwise turn such an entry into a row of blanks.
                if (!row.is_object()) continue;
                // A row without styleInfo stays in the list, with its three style ids empty.
                const Json style = row.contains("styleInfo") && row["styleInfo"].is_object() ? row["styleInfo"] : Json::object();
                rows.push_back({Field<std::string>(row, "username", ""), Field<std::string>(row, "usernameMask", ""),
                                Field<int>(row, "rating", 0), Field<std::string>(style, "backgroundId", ""),
                                Field<std::string>(style, "titleId", ""), Field<std::string>(style, "skinId", "")});
            }
        session_.rankList = std::move(rows);
        session_.rankListIsReady = true;
        session_.rankingsUpdateTime = calendar_.UnixSeconds();
    }, owner_.Token());
}

void BattleCalls::ReportOpponent(const std::string& battleToken, std::function<void(bool, std::string)> onResult) {
    if (battleToken.empty()) return;
    net::HttpRequest request = Request("POST", "/report", battleToken);
    // ordered_json keeps insertion order, so roomId precedes timestamp in the text that is sealed.
    request.body = wire::SealBattleFrame(options_.key,
                                         Json{{"roomId", session_.roomId}, {"timestamp", calendar_.UnixSeconds()}}.dump());
    http_.Send(std::move(request), [onResult](net::HttpResult reply) {
        if (!Succeeded(reply)) {
            onResult(false, "Network Error:" + FailureText(reply));
            log::Warning("Warning,report != 2XX{}", FailureText(reply));
            return;
        }
        log::Info("HTTP report: \n{}", reply.body);
        const Json body = ObjectOf(reply.body);
        const std::string status = Field<std::string>(body, "status", "");
        const std::string code = Field<std::string>(body, "code", "");
        // Acceptance is the absence of both failure words; only when one is present does code
        // choose the outcome and the text key.
        if (status != "failed" && status != "error") {
            log::Info("您已成功举报");
            onResult(true, "dialog_body_battle_report_success");
        } else if (code == "ALREADY_REPORTED") {
            log::Info("本局已举报");
            onResult(false, "dialog_body_battle_report_again");
        } else if (code == "NOT_ALLOW_REPORT") {
            // Kept as the protocol has it: a reporter who filed too many is shown success.
            log::Info("恶意举报过多");
            onResult(true, "dialog_body_battle_report_success");
        } else {
            onResult(false, "dialog_body_battle_report_other_error");
        }
    }, owner_.Token());
}

}  // namespace zv::battle
