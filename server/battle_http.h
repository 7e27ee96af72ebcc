// The battle service's HTTP half: season ("/init_client"), the player's profile ("/get_info"), the leaderboard
// ("/rank_list") and opponent reports ("/report"). Each request carries "Authorization: Bearer <battle token>".
#pragma once

#include <optional>
#include <string_view>

#include "server/http_types.h"

namespace zv {
class Calendar;
}
namespace zv::wire {
class BattleKey;
}

namespace zv::server {

class BattleRecords;
struct BattleConfig;

inline constexpr int kLeaderboardRows = 100;

// Nothing when `path` is none of the four.
[[nodiscard]] std::optional<HttpReply> HandleBattleHttp(std::string_view path, const HttpRequest& request,
                                                        BattleRecords& records, const BattleConfig& config,
                                                        const wire::BattleKey& key, const Calendar& calendar);

// The battle token of a request, or nothing without a well-formed bearer header.
[[nodiscard]] std::optional<std::string> BearerToken(const HttpRequest& request);

}  // namespace zv::server
