/*
 * Answers the battle service's plain HTTP requests from the records and the season configuration.
 * The dispatcher first decides whether method and path belong to it, then resolves the bearer
 * token to a uid, and only then builds a JSON reply. The three GET answers are read straight from
 * records and configuration, while a report arrives as an enciphered frame that must be opened
 * first. Nothing is kept between requests here; lasting state lives in the records object.
 */
#include "server/battle_http.h"

#include <nlohmann/json.hpp>

#include "base/clock.h"
#include "base/log.h"
#include "online/wire/battle_frame.h"
#include "server/battle_config.h"
#include "server/battle_records.h"

namespace zv::server {
namespace {

using Json = nlohmann::ordered_json;

// Counted in bytes and inclusive: 64 is accepted, 65 is answered with BAD_INPUT.
constexpr std::size_t kMaxRoomIdLength = 64;

HttpReply JsonAnswer(int status, const Json& body) {
    HttpReply reply;
    reply.status = status;
    reply.body = body.dump();
    return reply;
}

// The start is inclusive and the battle end exclusive: with 100 and 200, time 99 is NOT_STARTED,
// 100 is STARTED and 200 is ENDED. The settlement period therefore already reads as ENDED.
const char* SeasonStatus(const BattleConfig& config, std::int64_t now) {
    if (now < config.seasonStart) return "NOT_STARTED";
    if (now >= config.battleEnd) return "ENDED";
    return "STARTED";
}

Json SeasonInfo(BattleRecords& records, const BattleConfig& config, std::int64_t uid, std::int64_t now) {
    return {{"status", "ok"},
            {"code", "OK"},
            {"data",
             {{"serverTime", now},
              {"battleSeasonStatus", SeasonStatus(config, now)},
              {"battleSeasonStartTime", config.seasonStart},
              {"battleEndTime", config.battleEnd},
              {"battleSeasonEndTime", config.seasonEnd},
              {"battleSeasonId", config.seasonId},
              {"isNewUser", !records.HasPlayed(uid)}}}};
}

// Rating and rank come from the records, slots and announcement from the configuration; the ban
// and enable fields are constants.
Json PlayerInfo(BattleRecords& records, const BattleConfig& config, std::int64_t uid) {
    Json slots = Json::array();
    for (const auto& slot : config.timeSlots) slots.push_back({{"start", slot.start}, {"end", slot.end}});
    return {{"status", "ok"},
            {"code", "OK"},
            {"data",
             {{"battleRating", records.Card(uid).battleRating},
              {"battleRatingRank", records.RankOf(uid)},
              {"isBanned", false},
              {"unbanTime", 0},
              {"isEnableBattle", true},
              {"timeSlot", slots},
              {"announcement", config.announcement}}}};
}

Json RankList(BattleRecords& records) {
    Json rows = Json::array();
    for (const auto& row : records.Leaderboard(kLeaderboardRows))
        rows.push_back({{"username", row.username},
                        {"usernameMask", row.usernameId},
                        {"rating", row.rating},
                        {"styleInfo", {{"backgroundId", row.background}, {"titleId", row.title}, {"skinId", ""}}}});
    return {{"status", "ok"}, {"code", "OK"}, {"data", {{"rankList", rows}}}};
}

HttpReply FileReport(BattleRecords& records, const wire::BattleKey& key, std::int64_t uid, const HttpRequest& request) {
    const auto plain = wire::OpenBattleFrame(key, request.body);
    const Json body = plain ? Json::parse(*plain, nullptr, false) : Json();
    // The order of these tests matters: a frame that did not open leaves a null body, and looking
    // up roomId in a const object is valid only once contains() has confirmed the key.
    if (!plain || body.is_discarded() || !body.is_object() || !body.contains("roomId") || !body["roomId"].is_string() ||
        body["roomId"].get<std::string>().size() > kMaxRoomIdLength)
        return JsonAnswer(400, {{"status", "error"}, {"code", "BAD_INPUT"}});
    switch (records.Report(uid, body["roomId"].get<std::string>())) {
        case BattleRecords::ReportVerdict::Filed:
            log::Info("battle: {} reported the opponent of room {}", uid, body["roomId"].get<std::string>());
            return JsonAnswer(200, {{"status", "ok"}, {"code", "OK"}});
        case BattleRecords::ReportVerdict::AlreadyReported:
            return JsonAnswer(200, {{"status", "failed"}, {"code", "ALREADY_REPORTED"}});
        case BattleRecords::ReportVerdict::NotAllowed:
            break;
    }
    // NotAllowed leaves the switch and lands here. Refused reports still answer 200 with "failed";
    // 400 is kept for bodies that cannot be read.
    return JsonAnswer(200, {{"status", "failed"}, {"code", "NOT_IN_ROOM"}});
}

}  // namespace

std::optional<std::string> BearerToken(const HttpRequest& request) {
    static constexpr std::string_view kScheme = "Bearer ";
    const auto header = wire::FindHeader(request.headers, "Authorization");
    // The scheme match is case-sensitive and an empty token counts as none: "Bearer abc" gives
    // "abc", while "Bearer " and "bearer abc" give nothing.
    if (!header || !header->starts_with(kScheme) || header->size() == kScheme.size()) return std::nullopt;
    return header->substr(kScheme.size());
}

std::optional<HttpReply> HandleBattleHttp(std::string_view path, const HttpRequest& request, BattleRecords& records,
                                          const BattleConfig& config, const wire::BattleKey& key,
                                          const Calendar& calendar) {
    const bool get = request.method == "GET";
    const bool known = (get && (path == "/init_client" || path == "/get_info" || path == "/rank_list")) ||
                       (request.method == "POST" && path == "/report");
    // Decided before the token is looked at, so a foreign path, or a known one with the wrong
    // method, yields nothing rather than a 401.
    if (!known) return std::nullopt;
    const auto token = BearerToken(request);
    const auto uid = token ? records.UidOfBattleToken(*token) : std::nullopt;
    if (!uid) return JsonAnswer(401, {{"status", "error"}, {"code", "UNAUTHORIZED"}});
    if (path == "/init_client") return JsonAnswer(200, SeasonInfo(records, config, *uid, calendar.UnixSeconds()));
    if (path == "/get_info") return JsonAnswer(200, PlayerInfo(records, config, *uid));
    if (path == "/rank_list") return JsonAnswer(200, RankList(records));
    // Only POST /report can get this far, because the other accepted paths have returned above; a
    // new route needs its own branch before this line.
    return FileReport(records, key, *uid, request);
}

}  // namespace zv::server
