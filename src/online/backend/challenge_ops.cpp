// Challenge courses: the list, the player's standing, a ranked run's start and its outcome.
#include <nlohmann/json.hpp>

#include "base/log.h"
#include "core/save/dict_storage.h"
#include "core/save/save_state.h"
#include "online/backend/backend_api.h"
#include "online/backend/challenge_session_port.h"
#include "online/request/network_utils.h"
#include "online/request/send_typed.h"

namespace zv {

using Json = nlohmann::ordered_json;

namespace {

constexpr std::size_t kChartParts = 3;

void WarnLe(int code) { log::Warning("LE {}", code); }
void WarnNe(const std::string& message) { log::Warning("NE {}", message); }

}  // namespace

// Splits at every slash and keeps empty pieces, so a doubled or trailing slash counts as a part
// and is refused later. "s/abc/hard" gives trackId "s/abc" and difficulty "hard"; "s/abc/" has
// three parts too, but the last is empty, so the result is none.
std::optional<ChallengeInfo::Chart> ChallengeChart(const std::string& address) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = address.find('/', start);
        // The last piece has no slash after it, so it takes the rest of the string. For
        // "s/abc/hard" the pieces start at 0, 2 and 6.
        parts.push_back(address.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    // The count is tested first because parts[1] and parts[2] exist only once it holds.
    if (parts.size() != kChartParts || parts[1].empty() || parts[2].empty()) return std::nullopt;
    return ChallengeInfo::Chart{.trackId = "s/" + parts[1], .difficulty = parts[2]};
}

Routine BackendAPI::GetChallengeList() {
    // The port pointer is copied when the operation is made and used when the reply comes, so the
    // holder must outlive the request.
    ChallengeSessionPort* session = ports_.challenge;
    return SendKgServerEncrypted<wire::GetChallengeListRes>(
        *net_, "/rank/list", std::nullopt,
        [session](std::optional<wire::GetChallengeListRes> r) {
            if (!r || !session) return;
            // The new list is built apart and handed over in one call, so the holder does not see
            // it half filled. An empty reply leaves the old list standing.
            std::vector<ChallengeInfo> active;
            for (auto& item : r->data) {
                log::Info("Challenge Item: {}", wire::WriteRecord(item).dump());
                ChallengeInfo info{.item = item, .charts = {}};
                for (const auto& address : item.chart_list) {
                    // A refused address drops that chart alone and the course stays active.
                    // `charts` can therefore be shorter than `item.chart_list`, and an index into
                    // one need not fit the other.
                    if (auto chart = ChallengeChart(address)) info.charts.push_back(*chart);
                    else log::Warning("Challenge {}: chart address '{}' is not of three parts", item.id, address);
                }
                active.push_back(std::move(info));
            }
            session->ReplaceActiveChallenges(std::move(active));
        },
        WarnLe, WarnNe);
}

// An empty `selid` asks for every active course, special or not. Those ids are read now, not at
// sending, so the course list must already have been fetched; without a holder the request carries
// an empty id list.
Routine BackendAPI::GetChallengeQueryInfo(std::string selid) {
    ChallengeSessionPort* session = ports_.challenge;
    std::vector<std::string> ids;
    if (selid.empty()) {
        if (session) ids = session->ActiveChallengeIds(false);
    } else {
        ids.push_back(selid);
    }
    return SendKgServerEncrypted<wire::GetChallengeQueryInfoRes>(
        *net_, "/rank/query_info", Json{{"rank_id_list", ids}},
        [session](std::optional<wire::GetChallengeQueryInfoRes> r) {
            if (!r || !session) return;
            session->SetContestData(r->contest_info);
            for (const auto& standing : r->data) session->StoreStanding(standing);
        },
        WarnLe, WarnNe);
}

Routine BackendAPI::RankStartPlayRoutine(std::string rankId) {
    ChallengeSessionPort* session = ports_.challenge;
    return SendKgServerEncrypted<wire::RankStartPlayRes>(
        *net_, "/rank/start_play", Json{{"rank_id", rankId}},
        [session](std::optional<wire::RankStartPlayRes> r) {
            // The play id stored here is what RankResultRoutine later reads back through
            // RankPlayId, so this reply must have arrived before that operation is made.
            if (r && session) session->StartPlay(r->play_id);
        },
        WarnLe, WarnNe);
}

Routine BackendAPI::RankResultRoutine(int stars, bool clear) {
    ChallengeSessionPort* session = ports_.challenge;
    // The play id and the result ids are copied out of the holder while the run is still open.
    // EndPlay comes only in the reply, after the body has been built.
    Json body{{"play_id", session ? session->RankPlayId() : std::string()},
              {"result_id_list", session ? session->ResultIdList() : std::vector<std::string>{}},
              {"pass_star_count", stars},
              {"is_passed", clear},
              {"get_reward_list", Json::array()}};
    // The course selected when the request was made.
    const auto selected = session ? session->SelectedChallenge() : std::nullopt;
    return SendKgServerEncrypted<wire::RankResultRes>(
        *net_, "/rank/rank_result", std::move(body),
        [this, session, selected](std::optional<wire::RankResultRes> r) {
            // Without reply data nothing below runs, so this callback leaves the run open in the
            // holder.
            if (!r) return;
            if (session && selected) {
                // After a special course the standing of every active special course is fetched,
                // one request for each id; after another course, only its own.
                if (selected->second) {
                    for (const auto& id : session->ActiveChallengeIds(true)) Run(GetChallengeQueryInfo(id));
                } else {
                    Run(GetChallengeQueryInfo(selected->first));
                }
            }
            Run(RefreshUserInfoRoutine());
            DictStorage dict(*save_);
            // The reply carries whole balances, not differences: a `dp` of 1200 sets the balance
            // to 1200 whatever it was before.
            dict.SetDataParticle(r->eco.dp);
            dict.SetNavidata(r->eco.navi);
            if (r->has_new_style) Run(CheckStyles());
            if (session) session->EndPlay();
        },
        WarnLe, WarnNe);
}

// The fetch is awaited first so that the achievement checks run after its reply has been resolved.
// Whether the fetch succeeded is not tested here.
Routine BackendAPI::CheckStyles() {
    co_await FetchStylesRoutine();
    if (ports_.checkServerSideNew) {
        Routine check = ports_.checkServerSideNew();
        co_await check;
    }
}

}  // namespace zv
