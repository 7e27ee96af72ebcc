// Plays and challenge courses: "/play/..." and "/rank/...".
#include <SQLiteCpp/SQLiteCpp.h>

#include <algorithm>
#include <cstdlib>

#include "base/clock.h"
#include "online/wire/record_json.h"
#include "server/account_data.h"
#include "server/content.h"
#include "server/secrets.h"
#include "server/store.h"

namespace zv::server {
namespace {

// Upper bounds on what one request may ask for: the length of a chart id, the plays in one
// migration upload and the courses in one query. The list limits matter because each element runs
// its own statements.
constexpr std::size_t kMaxChartId = 128;
constexpr std::size_t kMaxUploadsAtOnce = 5000;
constexpr std::size_t kMaxRankIds = 200;

// Shared by the single upload, which passes the whole body, and the migration upload, which passes
// one list element. A record that doesn't fit is turned from a RecordError into a refusal, so both
// callers answer bad plays in the same way.
wire::PlayUpload ReadPlay(const Json& body) {
    if (!body.is_object()) Refuse(Reason::BadInput, "play is not an object");
    wire::PlayUpload play;
    try {
        play = wire::ReadRecord<wire::PlayUpload>(body);
    } catch (const wire::RecordError& e) {
        Refuse(Reason::BadInput, e.what());
    }
    if (play.chart_id.empty() || play.chart_id.size() > kMaxChartId) Refuse(Reason::BadInput, "bad chart_id");
    // A negative count would lower the running totals, and a negative grade, once ORed into the
    // stored flags, would keep its sign bit for good.
    for (const int n : {play.score, play.grade, play.decrypted_plus_count, play.decrypted_count, play.received_count,
                        play.lost_count, play.combo, play.max_combo})
        if (n < 0) Refuse(Reason::BadInput, "negative count");
    return play;
}

// Sums over all plays of one chart, kept in the same row as the best play. The count columns
// beside them describe the best play alone. The field order matters, since StoredTotals and
// UploadMulti fill this by position.
struct Totals {
    int decrypted = 0;
    int received = 0;
    int lost = 0;
    int playTimes = 0;
};

// The game's own merge: the higher score wins (a tie keeps the stored record), flags of both are kept, and
// the totals are set by the caller.
void MergeBest(SQLite::Database& db, std::int64_t uid, const wire::PlayUpload& play, const Totals& totals) {
    // There is one row per player and chart. This lookup decides between updating that row and
    // inserting the first one.
    SQLite::Statement find(db, "SELECT score, grade FROM bests WHERE uid = ? AND chart_id = ?");
    find.bind(1, uid);
    find.bind(2, play.chart_id);
    if (find.executeStep()) {
        const int storedScore = find.getColumn(0).getInt();
        // Grade is a set of bits, so a flag once earned stays even when the play that brought it
        // scored lower. Stored 1 and new 4 give 5.
        const int flags = find.getColumn(1).getInt() | play.grade;
        const bool replace = storedScore < play.score;
        // Both texts start with the same five values and end with uid and chart_id; only the
        // winning play adds its seven columns in between. The running index lets one sequence of
        // binds serve both, so the order of the binds must follow the text.
        SQLite::Statement update(
            db, replace ? "UPDATE bests SET grade = ?, total_decrypted = ?, total_received = ?, total_lost = ?, "
                          "play_times = ?, score = ?, decrypted_plus_count = ?, decrypted_count = ?, "
                          "received_count = ?, lost_count = ?, combo = ?, max_combo = ? WHERE uid = ? AND chart_id = ?"
                        : "UPDATE bests SET grade = ?, total_decrypted = ?, total_received = ?, total_lost = ?, "
                          "play_times = ? WHERE uid = ? AND chart_id = ?");
        int i = 1;
        update.bind(i++, flags);
        update.bind(i++, totals.decrypted);
        update.bind(i++, totals.received);
        update.bind(i++, totals.lost);
        update.bind(i++, totals.playTimes);
        if (replace) {
            for (const int n : {play.score, play.decrypted_plus_count, play.decrypted_count, play.received_count,
                                play.lost_count, play.combo, play.max_combo})
                update.bind(i++, n);
        }
        update.bind(i++, uid);
        update.bind(i++, play.chart_id);
        update.exec();
        return;
    }
    // The new row's seq is one more than the player's largest, or 1 for the first chart. That
    // subquery holds the fifteenth placeholder, which is why uid is bound a second time at the
    // end.
    SQLite::Statement insert(db,
                             "INSERT INTO bests (uid, chart_id, score, grade, decrypted_plus_count, decrypted_count, "
                             "received_count, lost_count, combo, max_combo, total_decrypted, total_received, "
                             "total_lost, play_times, seq) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                             "(SELECT COALESCE(MAX(seq), 0) + 1 FROM bests WHERE uid = ?))");
    int i = 1;
    insert.bind(i++, uid);
    insert.bind(i++, play.chart_id);
    for (const int n : {play.score, play.grade, play.decrypted_plus_count, play.decrypted_count, play.received_count,
                        play.lost_count, play.combo, play.max_combo, totals.decrypted, totals.received, totals.lost,
                        totals.playTimes})
        insert.bind(i++, n);
    insert.bind(i++, uid);
    insert.exec();
}

// A chart not played before gives all zeros, so callers can add to the result without a special
// case.
Totals StoredTotals(SQLite::Database& db, std::int64_t uid, const std::string& chart) {
    SQLite::Statement q(db, "SELECT total_decrypted, total_received, total_lost, play_times FROM bests "
                            "WHERE uid = ? AND chart_id = ?");
    q.bind(1, uid);
    q.bind(2, chart);
    if (!q.executeStep()) return {};
    return {q.getColumn(0).getInt(), q.getColumn(1).getInt(), q.getColumn(2).getInt(), q.getColumn(3).getInt()};
}

// Has to run after MergeBest, because the rating is computed from the database and not from the
// play at hand. Also stores it in the account.
int RefreshRating(RouteContext& c) {
    auto account = c.store.FindAccount(c.uid);
    if (!account) Refuse(Reason::BadInput, "no account");
    account->rating = ComputeRating(c.db, c.uid);
    c.store.SaveAccount(*account);
    return account->rating;
}

Json UploadResult(RouteContext& c) {
    const wire::PlayUpload play = ReadPlay(c.body);
    // Read before the merge, which overwrites these columns. With 10 decrypted and 3 plays stored,
    // a play with 4 decrypted plus and 5 decrypted makes them 19 and 4.
    Totals totals = StoredTotals(c.db, c.uid, play.chart_id);
    totals.playTimes += 1;
    totals.decrypted += play.decrypted_plus_count + play.decrypted_count;
    totals.received += play.received_count;
    totals.lost += play.lost_count;
    MergeBest(c.db, c.uid, play, totals);
    const std::string resultId = RandomToken(12);
    // Every single upload gets a row here, whether or not it beat the best. RankResult later looks
    // up the score and chart by this id, so a course run can count a play that is no personal
    // record.
    SQLite::Statement insert(c.db, "INSERT INTO results (result_id, uid, chart_id, score, grade, created) "
                                   "VALUES (?, ?, ?, ?, ?, ?)");
    insert.bind(1, resultId);
    insert.bind(2, c.uid);
    insert.bind(3, play.chart_id);
    insert.bind(4, play.score);
    insert.bind(5, play.grade);
    insert.bind(6, c.calendar.UnixSeconds());
    insert.exec();
    Json reply = Ok();
    reply["rating"] = RefreshRating(c);
    reply["result_id"] = resultId;
    return reply;
}

// The migration upload: each element carries its own totals, which replace smaller stored ones.
Json UploadMulti(RouteContext& c) {
    const Json& list = Member(c.body, "result_list");
    if (!list.is_array() || list.size() > kMaxUploadsAtOnce) Refuse(Reason::BadInput, "result_list is not a list");
    for (const auto& element : list) {
        const wire::PlayUpload play = ReadPlay(element);
        // Read again for each element, so a chart that appears twice in the list is compared with
        // what its earlier element left behind.
        Totals totals = StoredTotals(c.db, c.uid, play.chart_id);
        // The play count decides for all four totals together. With 5 plays stored, an upload
        // claiming 7 replaces them and one claiming 3 leaves them. An equal count replaces too, so
        // sending the same list again does not add anything up. Missing numbers count as 0.
        if (play.play_times.value_or(0) >= totals.playTimes) {
            totals = {play.decrypted_statistic.value_or(0), play.received_statistic.value_or(0),
                      play.lost_statistic.value_or(0), play.play_times.value_or(0)};
        }
        MergeBest(c.db, c.uid, play, totals);
    }
    // Once after the loop is enough, since the rating is computed from all stored bests.
    RefreshRating(c);
    return Ok();
}

Json GetBest(RouteContext& c) {
    Json reply = Ok();
    reply["data"] = BestListJson(c.db, c.uid);
    return reply;
}

// The pointer leads into the content's own course list, so it is valid only while that list stays
// unchanged. Null means that no course has this id.
const Json* FindCourse(const ServerContent& content, const std::string& id) {
    for (const auto& course : content.courses)
        if (course.value("id", "") == id) return &course;
    return nullptr;
}

Json RankList(RouteContext& c) {
    Json reply = Ok();
    reply["data"] = c.content.courses;
    return reply;
}

Json QueryInfo(RouteContext& c) {
    const Json& ids = Member(c.body, "rank_id_list");
    if (!ids.is_array() || ids.size() > kMaxRankIds) Refuse(Reason::BadInput, "rank_id_list is not a list");
    Json data = Json::array();
    for (const auto& id : ids) {
        if (!id.is_string()) Refuse(Reason::BadInput, "rank id is not text");
        const Json* course = FindCourse(c.content, id.get<std::string>());
        // Ids of unknown courses are left out, so the reply may be shorter than the request; each
        // entry carries its id for matching.
        if (!course) continue;
        SQLite::Statement q(c.db, "SELECT clear_state, fc_ad_state, result_total_score, pass_star_count, rewards "
                                  "FROM rank_standing WHERE uid = ? AND rank_id = ?");
        q.bind(1, c.uid);
        q.bind(2, id.get<std::string>());
        const bool found = q.executeStep();
        // A course the player has not reported on yet has no standing row and is shown with zeros
        // and an empty reward list. The cost and the chart count come from the course itself.
        data.push_back({{"id", id},
                        {"fc_ad_state", found ? q.getColumn(1).getInt() : 0},
                        {"clear_state", found ? q.getColumn(0).getInt() : 0},
                        {"result_total_score", found ? q.getColumn(2).getInt() : 0},
                        {"pass_star_count", found ? q.getColumn(3).getInt() : 0},
                        {"play_cost", course->value("play_cost", 0)},
                        {"get_reward_id_list", found ? Json::parse(q.getColumn(4).getString()) : Json::array()},
                        {"max_view_chart_count", static_cast<int>(course->value("chart_list", Json::array()).size())}});
    }
    Json reply = Ok();
    reply["data"] = std::move(data);
    reply["contest_info"] = {{"contest_id", ""}, {"stage", 0}};
    return reply;
}

// Starting a run pays the course's cost (type 1 data particles, 2 navidata, 0 free); the game only checks the
// balance and learns the new one from the run's result.
Json StartPlay(RouteContext& c) {
    const std::string rankId = TextMember(c.body, "rank_id");
    const Json* course = FindCourse(c.content, rankId);
    if (!course) Refuse(Reason::UnknownCourse, "unknown course");
    const int cost = course->value("play_cost", 0);
    const int costType = course->value("play_cost_type", 0);
    // A course with no cost, or with cost type 0, leaves the account unread and unsaved.
    if (cost > 0 && costType != 0) {
        auto account = c.store.FindAccount(c.uid);
        if (!account) Refuse(Reason::BadInput, "no account");
        if (costType == 1) ChangeBalance(account->dp, -cost, kDataParticleCap, true);
        if (costType == 2) ChangeBalance(account->navi, -cost, kNavidataCap, true);
        c.store.SaveAccount(*account);
    }
    // One open run per account: a new start closes any run left open.
    SQLite::Statement close(c.db, "UPDATE rank_plays SET closed = 1 WHERE uid = ? AND closed = 0");
    close.bind(1, c.uid);
    close.exec();
    const std::string playId = RandomToken(12);
    // The row ties the play id to the player and the course. RankResult takes the course from here
    // and not from the report, so a run can't be reported for another course.
    SQLite::Statement insert(c.db, "INSERT INTO rank_plays (play_id, uid, rank_id, created) VALUES (?, ?, ?, ?)");
    insert.bind(1, playId);
    insert.bind(2, c.uid);
    insert.bind(3, rankId);
    insert.bind(4, c.calendar.UnixSeconds());
    insert.exec();
    Json reply = Ok();
    reply["play_id"] = playId;
    return reply;
}

// What the course pays for one report: each reward not yet received whose condition the run meets. Data
// particles are added to the wallet here; the ids are kept so that a reward is paid once.
struct Payout {
    // The received list holds the earlier ids as well as the new ones, so it can replace the
    // stored list as a whole.
    int dataParticles = 0;
    Json received = Json::array();
};

// A reward parameter: a number written as text, as the course list gives it (a bare number is taken too).
int ParamInt(const Json& value) {
    if (value.is_number_integer()) return value.get<int>();
    return value.is_string() ? std::atoi(value.get<std::string>().c_str()) : 0;
}

// Works on a copy of the received ids and writes nothing itself; RankResult stores the list and
// credits the particles. For example, condition ["1", "3"] with reward ["0", "50"] adds 50 when
// the run has 3 stars and nothing when it has 2.
Payout PayRewards(const Json& course, const Json& alreadyReceived, bool passed, int stars) {
    Payout payout;
    payout.received = alreadyReceived.is_array() ? alreadyReceived : Json::array();
    for (const auto& reward : course.value("challenge_reward", Json::array())) {
        if (!reward.is_object()) continue;
        const std::string id = reward.value("id", "");
        // Ids paid in this same call are in the list too, so an id that the course names twice is
        // paid once.
        if (id.empty() || std::find(payout.received.begin(), payout.received.end(), id) != payout.received.end())
            continue;
        const Json condition = reward.value("condition_params", Json::array());
        const Json pays = reward.value("reward_params", Json::array());
        if (!condition.is_array() || !pays.is_array() || condition.empty() || pays.empty()) continue;
        // The first parameter is the kind of condition: 0 asks for a passed run, 1 for at least as
        // many stars as the second parameter says. Any other kind is never met, and its id stays
        // out of the received list.
        const int kind = ParamInt(condition[0]);
        const bool met = kind == 0 ? passed
                         : kind == 1 && condition.size() > 1
                             ? stars >= ParamInt(condition[1])
                             : false;
        if (!met) continue;
        // Only a first parameter of 0 adds data particles, and a negative amount counts as
        // nothing.
        if (ParamInt(pays[0]) == 0 && pays.size() > 1) payout.dataParticles += std::max(0, ParamInt(pays[1]));
        payout.received.push_back(id);
    }
    return payout;
}

// A run's report takes effect once: the run is closed by it, and a second report of it is refused. Only the
// reporter's own results of the course's charts count towards its total.
Json RankResult(RouteContext& c) {
    const std::string playId = TextMember(c.body, "play_id");
    const Json& results = Member(c.body, "result_id_list");
    const int stars = IntMember(c.body, "pass_star_count");
    const Json& passed = Member(c.body, "is_passed");
    if (!results.is_array() || !passed.is_boolean() || stars < 0 || stars > 3) Refuse(Reason::BadInput, "bad report");
    // A foreign, an unknown and an already closed run all look the same here and are refused with
    // the same reason.
    SQLite::Statement run(c.db, "SELECT rank_id FROM rank_plays WHERE play_id = ? AND uid = ? AND closed = 0");
    run.bind(1, playId);
    run.bind(2, c.uid);
    if (!run.executeStep()) Refuse(Reason::NoOpenRun, "no open run");
    const std::string rankId = run.getColumn(0).getString();
    const Json* course = FindCourse(c.content, rankId);
    const Json charts = course ? course->value("chart_list", Json::array()) : Json::array();
    // Wider than the scores it sums, so a long list can't overflow it; it is cut down to the
    // column's range when stored.
    long long total = 0;
    for (const auto& id : results) {
        if (!id.is_string()) Refuse(Reason::BadInput, "result id is not text");
        // Looking up by uid as well keeps other players' results out. Ids that aren't found are
        // skipped, while an id that isn't text refuses the whole report.
        SQLite::Statement score(c.db, "SELECT score, chart_id FROM results WHERE result_id = ? AND uid = ?");
        score.bind(1, id.get<std::string>());
        score.bind(2, c.uid);
        if (!score.executeStep()) continue;
        // A result of a chart outside the course adds nothing, and the report still goes through.
        if (std::find(charts.begin(), charts.end(), score.getColumn(1).getString()) == charts.end()) continue;
        total += score.getColumn(0).getInt();
    }
    // From here on a repeat of this report fails the open run lookup above, which is what makes it
    // count once.
    SQLite::Statement closeRun(c.db, "UPDATE rank_plays SET closed = 1 WHERE play_id = ?");
    closeRun.bind(1, playId);
    closeRun.exec();
    Json received = Json::array();
    SQLite::Statement previous(c.db, "SELECT rewards FROM rank_standing WHERE uid = ? AND rank_id = ?");
    previous.bind(1, c.uid);
    previous.bind(2, rankId);
    // Parsed without exceptions: unreadable text gives a discarded value, which the next line
    // turns into an empty list.
    if (previous.executeStep()) received = Json::parse(previous.getColumn(0).getString(), nullptr, false);
    if (!received.is_array()) received = Json::array();
    const Payout payout = course ? PayRewards(*course, received, passed.get<bool>(), stars) : Payout{received};
    // The clear state as the game reads it: 1 a failed run, 2 a cleared one; the better one stays.
    SQLite::Statement standing(
        c.db,
        "INSERT INTO rank_standing (uid, rank_id, clear_state, result_total_score, pass_star_count, rewards) "
        "VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT (uid, rank_id) DO UPDATE SET "
        "clear_state = MAX(clear_state, excluded.clear_state), "
        "result_total_score = MAX(result_total_score, excluded.result_total_score), "
        "pass_star_count = MAX(pass_star_count, excluded.pass_star_count), rewards = excluded.rewards");
    // The three MAX terms keep each best value on its own, so a failed run after a cleared one
    // leaves the clear state at 2, yet may still raise the score. The rewards are overwritten
    // instead, as the new list already contains the old ids.
    standing.bind(1, c.uid);
    standing.bind(2, rankId);
    standing.bind(3, passed.get<bool>() ? 2 : 1);
    // QueryInfo reads this column back as a 32-bit int, so a larger total is stored as the largest
    // such value.
    standing.bind(4, static_cast<std::int64_t>(std::min<long long>(total, 2147483647LL)));
    standing.bind(5, stars);
    standing.bind(6, payout.received.dump());
    standing.exec();
    // Loaded even when nothing is paid, because the reply reports both balances.
    auto account = c.store.FindAccount(c.uid);
    if (!account) Refuse(Reason::BadInput, "no account");
    // The account is written only when there is something to credit, and the reply below then
    // shows the balance after it.
    if (payout.dataParticles > 0) {
        ChangeBalance(account->dp, payout.dataParticles, kDataParticleCap, false);
        c.store.SaveAccount(*account);
    }
    Json reply = Ok();
    reply["has_new_style"] = false;
    reply["eco"] = {{"dp", account->dp}, {"navi", account->navi}};
    return reply;
}

}  // namespace

// As in the mail routes, false marks the handlers that don't read the request body. QueryInfo
// changes nothing but is flagged true, since its ids arrive in the body.
std::vector<Route> PlayRoutes() {
    return {
        {"/play/upload_result", true, UploadResult}, {"/play/upload_multi_result", true, UploadMulti},
        {"/play/get_best", false, GetBest},          {"/rank/list", false, RankList},
        {"/rank/query_info", true, QueryInfo},       {"/rank/start_play", true, StartPlay},
        {"/rank/rank_result", true, RankResult},
    };
}

}  // namespace zv::server
