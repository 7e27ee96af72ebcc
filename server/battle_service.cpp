/*
 * Runs two-player matches as a state machine driven by decoded frames and by Tick, with one mutex
 * over the shared state. Receive decodes a frame, Dispatch routes its action to a handler, and the
 * returned refusal code becomes the acknowledgement. startMatch queues a connection and Pair joins
 * two of them in a Room, which moves through bans, readiness and play until both results are in.
 * Departures, and deadlines that cost a player the match, go through LeaveLocked, which settles an
 * unfinished match and drops the room once both seats are empty. The handlers and the methods
 * ending in Locked expect the mutex to be held.
 */
#include "server/battle_service.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <random>

#include "base/clock.h"
#include "base/log.h"
#include "server/battle_records.h"
#include "server/secrets.h"

namespace zv::server {
namespace {

using Json = nlohmann::ordered_json;

// A client value above its bound is treated like a missing or malformed one, not clamped: a
// playerLevel of 100000 becomes 0, and a score of 10000001 makes updateScore answer BAD_INPUT.
constexpr int kMaxPlayerLevel = 99999;
constexpr int kMaxScore = 10'000'000;
constexpr int kMaxNotes = 1'000'000;
constexpr std::size_t kMaxResultIdLength = 64;

// Rooms only move forward. Over is set only when both players have reported a result; a match
// ended by a departure keeps its phase and is marked by Room::settled instead.
enum class Phase { Ban, Ready, Play, Over };

// Filled at pairing with what the match needs from the connection and the records, so messages
// about this player can still be built after the connection is gone.
struct Seat {
    BattleService::ConnectionId connection = 0;  // 0 once the player has left
    std::int64_t uid = 0;
    BattleCard card;
    bool hideName = false;
    bool hideRating = false;
    int level = 0;
    // Index into Room::offer, or -1 for a skipped ban. Empty means undecided, which is what holds
    // the room in the Ban phase.
    std::optional<int> ban;
    bool ready = false;
    std::optional<BattleResultRow> result;
    std::array<int, 4> judge{};
    // The last accepted updateScore, read again for the gameOver totals. It stays an empty object
    // if none came, and those totals then read as 0.
    Json lastScore = Json::object();
};

struct Room {
    std::string id;
    Phase phase = Phase::Ban;
    std::array<Seat, 2> seats;
    std::vector<PoolChart> offer;
    std::size_t finalChart = 0;
    // In seconds on the scale of Now(). Set at pairing and again on entering Ready and Play; Tick
    // ignores it once the room is settled.
    double deadline = 0;
    // Keeps a match from being rated twice. Also set when both players time out, where nothing is
    // rated at all.
    bool settled = false;
};

struct Connection {
    std::int64_t uid = 0;
    BattleLink link;
    // Mirrors whether the id is in queue_, so the flag and the queue must change together.
    bool queued = false;
    // Empty while in no room. It stays set after a finished match, so the same connection cannot
    // queue again.
    std::string roomId;
    // What startMatch said, kept until pairing.
    bool hideName = false;
    bool hideRating = false;
    int level = 0;
};

// Accepts only a JSON integer within low and high, both included, so 5.0 and "5" are refused. The
// range is checked on 64 bits before the cast: 3000000000 is refused rather than wrapped into an
// int.
std::optional<int> IntIn(const Json& data, const char* name, int low, int high) {
    const auto found = data.find(name);
    if (found == data.end() || !found->is_number_integer()) return std::nullopt;
    const auto value = found->get<std::int64_t>();
    if (value < low || value > high) return std::nullopt;
    return static_cast<int>(value);
}

bool BoolOr(const Json& data, const char* name, bool fallback) {
    const auto found = data.find(name);
    return found != data.end() && found->is_boolean() ? found->get<bool>() : fallback;
}

}  // namespace

class BattleService::State {
public:
    // Only references to the records and the clock are kept, so both must outlive the service.
    State(BattleConfig config, wire::BattleKey key, BattleRecords& records, const Calendar& clock)
        : config_(std::move(config)), key_(std::move(key)), records_(records), clock_(clock),
          random_(std::random_device{}()) {}

    // The older connection goes through LeaveLocked, so a match it was in is lost, not carried
    // over to the new connection. The link is closed first because LeaveLocked erases the entry
    // that holds it.
    ConnectionId Open(std::int64_t uid, BattleLink link) {
        std::lock_guard lock(mutex_);
        for (auto& [id, other] : connections_) {
            if (other.uid != uid) continue;
            other.link.close(kCloseReplaced, "connected again");
            LeaveLocked(id);
            // The loop must stop here, since its current entry has just been erased. One hit is
            // enough: each Open leaves a single connection per uid.
            break;
        }
        // Ids count up from 1, which leaves 0 free to mean an empty seat.
        const ConnectionId id = ++lastId_;
        connections_[id] = Connection{.uid = uid, .link = std::move(link)};
        return id;
    }

    // Has no effect for an id that is already removed, for example when the service itself ended
    // the connection.
    void Closed(ConnectionId id) {
        std::lock_guard lock(mutex_);
        LeaveLocked(id);
    }

    void Receive(ConnectionId id, std::string_view frame) {
        std::lock_guard lock(mutex_);
        const auto found = connections_.find(id);
        if (found == connections_.end()) return;
        const auto plain = wire::OpenBattleFrame(key_, frame);
        // With false as the last argument parse returns a discarded value instead of throwing, so
        // bad JSON takes the same closing branch as a frame that does not open.
        Json message = plain ? Json::parse(*plain, nullptr, false) : Json();
        if (!plain || message.is_discarded() || !message.is_object() || !message.contains("action") ||
            !message["action"].is_string()) {
            log::Warning("battle: player {} sent a frame that does not decode; closing", found->second.uid);
            found->second.link.close(kCloseBadFrame, "frame does not decode");
            LeaveLocked(id);
            return;
        }
        const std::string action = message["action"].get<std::string>();
        const Json data = message.contains("data") && message["data"].is_object() ? message["data"] : Json::object();
        const std::string nonce = message.contains("nonce") && message["nonce"].is_string()
                                      ? message["nonce"].get<std::string>().substr(0, 64)
                                      : std::string();
        Connection& connection = found->second;
        // Notices sent by the handler, such as matchSuccess or gameOver, go out before this
        // message's own acknowledgement.
        const std::string refusal = Dispatch(id, connection, action, data);
        // gameIsOver erases the map entry, which leaves the connection reference dangling, so
        // nothing may be sent through it.
        if (!connections_.contains(id)) return;  // the handler ended the connection
        if (refusal.empty())
            SendLocked(connection, Json{{"status", "ok"}, {"code", "OK"}, {"nonce", nonce}});
        else
            SendLocked(connection, Json{{"status", "error"}, {"code", refusal}, {"nonce", nonce}});
    }

    void Tick() {
        std::lock_guard lock(mutex_);
        const double now = Now();
        // Ids are collected first because a time-out can erase its room, which would break the
        // iteration. It never erases another room, so the later at() lookups succeed.
        std::vector<std::string> late;
        for (const auto& [id, room] : rooms_)
            if (!room.settled && now >= room.deadline) late.push_back(id);
        for (const auto& id : late) TimeOutLocked(rooms_.at(id));
    }

    // Needs no lock: the configuration does not change after construction.
    const BattleConfig& Config() const { return config_; }
    double Now() const { return static_cast<double>(clock_.UnixMilliseconds()) / 1000.0; }
    std::size_t Queued() const {
        std::lock_guard lock(mutex_);
        return queue_.size();
    }
    std::size_t Rooms() const {
        std::lock_guard lock(mutex_);
        return rooms_.size();
    }

private:
    // The empty text accepts the message; any other is the refusal code of its acknowledgement.
    std::string Dispatch(ConnectionId id, Connection& connection, const std::string& action, const Json& data) {
        if (action == "heartbeat") return "";
        if (action == "startMatch") return StartMatch(id, connection, data);
        if (action == "cancelGame") return CancelGame(id, connection);
        // Handled before the room lookup, so it also works outside a room. Sent while the match is
        // still unsettled, it counts as leaving and loses the match.
        if (action == "gameIsOver") {
            connection.link.close(1000, "game over");
            LeaveLocked(id);
            return "";
        }
        // From here on a seat is required, so outside a room even an unknown action is answered
        // with NOT_IN_ROOM.
        Room* room = RoomOf(connection);
        if (!room) return "NOT_IN_ROOM";
        Seat& seat = SeatOf(*room, id);
        if (action == "banChart") return BanChart(*room, seat, data);
        if (action == "playerReady") return PlayerReady(*room, seat);
        if (action == "updateScore") return UpdateScore(*room, seat, data);
        if (action == "donePlaying") return DonePlaying(*room, seat, data);
        return "UNKNOWN_ACTION";
    }

    std::string StartMatch(ConnectionId id, Connection& connection, const Json& data) {
        if (connection.queued || !connection.roomId.empty()) return "IN_BATTLE_ALREADY";
        connection.hideName = BoolOr(data, "isHiddenInfo", false);
        connection.hideRating = BoolOr(data, "isHiddenRating", false);
        connection.level = IntIn(data, "playerLevel", 0, kMaxPlayerLevel).value_or(0);
        // The flag and the queue entry come before Pair, which may match this connection at once
        // and clear the flag again.
        connection.queued = true;
        queue_.push_back(id);
        Pair();
        return "";
    }

    std::string CancelGame(ConnectionId id, Connection& connection) {
        if (!connection.queued) return "NOT_IN_QUEUE";
        connection.queued = false;
        std::erase(queue_, id);
        return "";
    }

    // Pairs strictly in order of arrival, without looking at ratings. The earlier player gets seat
    // 0.
    void Pair() {
        while (queue_.size() >= 2) {
            const ConnectionId a = queue_.front();
            queue_.pop_front();
            const ConnectionId b = queue_.front();
            queue_.pop_front();
            Room room;
            room.id = RandomToken(12);
            room.deadline = Now() + kBanWindowSeconds;
            // A copy is shuffled so the configured pool keeps its order. The pool must hold at
            // least kOfferedCharts charts for the range taken below to be valid.
            std::vector<PoolChart> pool = config_.pool;
            std::shuffle(pool.begin(), pool.end(), random_);
            room.offer.assign(pool.begin(), pool.begin() + static_cast<std::ptrdiff_t>(kOfferedCharts));
            for (std::size_t i = 0; i < 2; ++i) {
                const ConnectionId cid = i == 0 ? a : b;
                Connection& c = connections_.at(cid);
                c.queued = false;
                c.roomId = room.id;
                room.seats[i] = Seat{.connection = cid, .uid = c.uid, .card = records_.Card(c.uid),
                                     .hideName = c.hideName, .hideRating = c.hideRating, .level = c.level};
            }
            // room.id still works as the key because std::move is only a cast and the actual move
            // happens in the assignment, after the lookup. Afterwards room is moved-from, so only
            // stored is used.
            auto& stored = rooms_[room.id] = std::move(room);
            for (std::size_t i = 0; i < 2; ++i) {
                Connection& c = connections_.at(stored.seats[i].connection);
                SendLocked(c, Json{{"action", "matchSuccess"}, {"data", MatchData(stored, i)}});
                SendLocked(c, Json{{"action", "matchConfirm"}, {"data", Json::object()}});
            }
            log::Info("battle: room {} pairs {} and {}", stored.id, stored.seats[0].uid, stored.seats[1].uid);
        }
    }

    // Describes the opponent of the given seat, so each player gets a different message. The chart
    // lists run parallel to room.offer, and that order is what chartIndex refers to when banning.
    Json MatchData(const Room& room, std::size_t seat) const {
        const Seat& other = room.seats[1 - seat];
        Json tracks = Json::array();
        Json diffs = Json::array();
        Json effects = Json::array();
        for (const auto& chart : room.offer) {
            tracks.push_back(chart.track);
            diffs.push_back(chart.wireDifficulty);
            effects.push_back(nullptr);
        }
        return Json{{"roomId", room.id},
                    {"opponentId", other.card.usernameId},
                    {"opponentRating", other.hideRating ? -1 : other.card.rating},
                    {"opponentBattleRating", other.card.battleRating},
                    {"opponentStyle", {{"skin", ""}, {"bg", other.card.background}, {"title", other.card.title}}},
                    {"opponentUsername", other.hideName ? std::string() : other.card.username},
                    {"opponentUsernameMask", other.hideName ? std::string("[Player]") : other.card.usernameId},
                    {"opponentLevel", other.level},
                    {"chartInfo", {{"trackList", tracks}, {"diffList", diffs}, {"chartSpeacialEffectList", effects}}}};
    }

    // With five charts offered, chartIndex runs from -1, a skip, to 4. A ban cannot be changed,
    // and both players may ban the same chart. The second ban triggers the announcement.
    std::string BanChart(Room& room, Seat& seat, const Json& data) {
        if (room.phase != Phase::Ban) return "NOT_BANNING";
        if (seat.ban) return "ALREADY_BANNED";
        const auto index = IntIn(data, "chartIndex", -1, static_cast<int>(room.offer.size()) - 1);
        if (!index) return "BAD_INPUT";
        seat.ban = *index;
        if (room.seats[0].ban && room.seats[1].ban) Announce(room);
        return "";
    }

    void Announce(Room& room) {
        // Collects the offer indices nobody banned: with five charts and bans 1 and 3 it holds 0,
        // 2 and 4, and a draw of 1 picks chart 2. A skip of -1 matches no index. The draw needs at
        // least one entry, which an offer of three or more charts guarantees.
        std::vector<std::size_t> left;
        for (std::size_t i = 0; i < room.offer.size(); ++i)
            if (room.seats[0].ban != static_cast<int>(i) && room.seats[1].ban != static_cast<int>(i)) left.push_back(i);
        room.finalChart = left[std::uniform_int_distribution<std::size_t>(0, left.size() - 1)(random_)];
        // Must precede the StartPlay call below, which would otherwise have its phase and deadline
        // overwritten.
        room.phase = Phase::Ready;
        room.deadline = Now() + kReadyWindowSeconds;
        const PoolChart& chart = room.offer[room.finalChart];
        const Json message{{"action", "annoFinnalChart"},
                           {"data",
                            {{"banChartIndex", {room.seats[0].ban.value_or(-1), room.seats[1].ban.value_or(-1)}},
                             {"trackId", chart.track},
                             {"chartDiff", chart.wireDifficulty},
                             {"chartSpeacialEffect", nullptr}}}};
        SendRoomLocked(room, message);
        // A ready sent before the announcement counts once it is made.
        if (room.seats[0].ready && room.seats[1].ready) StartPlay(room);
    }

    std::string PlayerReady(Room& room, Seat& seat) {
        // A repeated ready after play began is acknowledged without effect.
        if (room.phase == Phase::Play || room.phase == Phase::Over) return "";
        seat.ready = true;
        if (room.phase == Phase::Ready && room.seats[0].ready && room.seats[1].ready) StartPlay(room);
        return "";
    }

    void StartPlay(Room& room) {
        room.phase = Phase::Play;
        room.deadline = Now() + kPlayLimitSeconds;
        SendRoomLocked(room, Json{{"action", "allPlayerReady"}, {"data", Json::object()}});
    }

    // One bad field refuses the whole message and leaves lastScore as it was. These figures feed
    // the display and the final totals; they do not decide who wins.
    std::string UpdateScore(Room& room, Seat& seat, const Json& data) {
        if (room.phase != Phase::Play) return "NOT_PLAYING";
        const auto score = IntIn(data, "score", 0, kMaxScore);
        const auto total = IntIn(data, "totalNote", 0, kMaxNotes);
        const auto near = IntIn(data, "near", 0, kMaxNotes);
        const auto received = IntIn(data, "received", 0, kMaxNotes);
        const auto lost = IntIn(data, "lost", 0, kMaxNotes);
        const auto miss = data.find("hasMiss");
        if (!score || !total || !near || !received || !lost || miss == data.end() || !miss->is_boolean())
            return "BAD_INPUT";
        seat.lastScore = Json{{"score", *score}, {"totalNote", *total}, {"near", *near},
                              {"received", *received}, {"lost", *lost}, {"hasMiss", miss->get<bool>()}};
        // The opponent is found by comparing addresses, so seat must be a reference into
        // room.seats and not a copy.
        Seat& other = room.seats[&seat == &room.seats[0] ? 1 : 0];
        if (other.connection != 0)
            SendLocked(connections_.at(other.connection),
                       Json{{"action", "opponentScoreUpdate"}, {"data", seat.lastScore}});
        return "";
    }

    // Everything is checked before the seat is changed, so a refused message can be corrected and
    // sent again.
    std::string DonePlaying(Room& room, Seat& seat, const Json& data) {
        if (room.phase != Phase::Play) return "NOT_PLAYING";
        if (seat.result) return "";  // a repeat of an acknowledged message that was lost on the way
        const auto id = data.find("resultId");
        const auto judge = data.find("judgeDetails");
        if (id == data.end() || !id->is_string() || id->get<std::string>().size() > kMaxResultIdLength ||
            judge == data.end() || !judge->is_array() || judge->size() != 4)
            return "BAD_INPUT";
        std::array<int, 4> counts{};
        for (std::size_t i = 0; i < 4; ++i) {
            if (!(*judge)[i].is_number_integer() || (*judge)[i].get<std::int64_t>() < 0 ||
                (*judge)[i].get<std::int64_t>() > kMaxNotes)
                return "BAD_INPUT";
            counts[i] = (*judge)[i].get<int>();
        }
        // The lookup is tied to this player and the room's final chart. The score that decides the
        // match comes from the row found here, not from the client's message.
        const auto result = records_.FindResult(seat.uid, id->get<std::string>(), ChartAddressOf(room.offer[room.finalChart]));
        if (!result) return "BAD_RESULT";
        seat.result = result;
        seat.judge = counts;
        Seat& other = room.seats[&seat == &room.seats[0] ? 1 : 0];
        if (room.settled) {
            // The opponent left earlier and the match is already counted: tell this player what it came to.
            SendGameOver(room, seat, true, settlement_[room.id]);
            return "";
        }
        // The first to finish gets only the acknowledgement; gameOver goes to both when the second
        // result arrives.
        if (!other.result) return "";
        const BattleOutcome outcome = room.seats[0].result->score > room.seats[1].result->score   ? BattleOutcome::FirstWins
                                      : room.seats[0].result->score < room.seats[1].result->score ? BattleOutcome::SecondWins
                                                                                                  : BattleOutcome::Draw;
        // Has to run before SendGameOver, which reports the rating changes stored here.
        SettleLocked(room, outcome);
        room.phase = Phase::Over;
        for (std::size_t i = 0; i < 2; ++i) {
            // A draw leaves won empty and isWin becomes null. For FirstWins seat 0 compares true
            // with true and wins, while seat 1 compares true with false and loses; SecondWins
            // gives the reverse.
            const std::optional<bool> won = outcome == BattleOutcome::Draw ? std::nullopt
                                                                           : std::optional<bool>((outcome == BattleOutcome::FirstWins) == (i == 0));
            SendGameOver(room, room.seats[i], won, settlement_[room.id]);
        }
        return "";
    }

    // Written from the point of view of seat. An opponent who left without a result shows score 0
    // and an empty grade.
    void SendGameOver(Room& room, Seat& seat, std::optional<bool> won, const Settlement& settlement) {
        if (seat.connection == 0) return;
        const bool first = &seat == &room.seats[0];
        const RatingChange own = first ? settlement.first : settlement.second;
        const RatingChange theirs = first ? settlement.second : settlement.first;
        const Seat& other = room.seats[first ? 1 : 0];
        // Example: judge counts starting 2 and 3 give near 5; with total 1000, received 30 and
        // lost 10, decryptedPlus is 1000 - 30 - 10 - 5 = 955. If the opponent never sent a score
        // update, the totals are 0 and the difference would go negative, hence the max with 0.
        const int near = other.judge[0] + other.judge[1];
        const int total = other.lastScore.value("totalNote", 0);
        const int received = other.lastScore.value("received", 0);
        const int lost = other.lastScore.value("lost", 0);
        Json data;
        data["isWin"] = won ? Json(*won) : Json(nullptr);
        data["beforeRating"] = own.before;
        data["ratingChanges"] = own.after - own.before;
        data["afterRating"] = own.after;
        data["opponentRating"] = theirs.after;
        data["opponentScore"] = {{"score", other.result ? other.result->score : 0},
                                 {"decrypted", near},
                                 {"decryptedPlus", std::max(0, total - received - lost - near)},
                                 {"received", received},
                                 {"lost", lost},
                                 {"grade", other.result ? std::to_string(other.result->grade) : std::string()}};
        data["opponentJudgeDetails"] = other.judge;
        SendLocked(connections_.at(seat.connection), Json{{"action", "gameOver"}, {"data", data}});
    }

    // If Settle returns nothing the room still counts as settled, and the later settlement_
    // lookups yield a default Settlement.
    void SettleLocked(Room& room, BattleOutcome outcome) {
        if (room.settled) return;
        room.settled = true;
        if (auto settlement = records_.Settle(room.id, room.seats[0].uid, room.seats[1].uid, outcome))
            settlement_[room.id] = *settlement;
    }

    // A player's connection ends or leaves its room: out of the queue, and a match in progress is lost.
    void LeaveLocked(ConnectionId id) {
        const auto found = connections_.find(id);
        if (found == connections_.end()) return;
        // Moved into a local because roomId is still needed after the entry is erased.
        Connection connection = std::move(found->second);
        connections_.erase(found);
        std::erase(queue_, id);
        const auto roomAt = rooms_.find(connection.roomId);
        if (roomAt == rooms_.end()) return;
        Room& room = roomAt->second;
        const std::size_t mine = room.seats[0].connection == id ? 0 : 1;
        // Keeps the rule that a nonzero seat id is a key of connections_; the at() lookups throw
        // otherwise.
        room.seats[mine].connection = 0;
        Seat& other = room.seats[1 - mine];
        // Leaving costs the match from the ban phase on, not only during play.
        if (room.phase != Phase::Over && !room.settled) {
            SettleLocked(room, mine == 0 ? BattleOutcome::SecondWins : BattleOutcome::FirstWins);
            if (other.connection != 0) {
                Connection& stays = connections_.at(other.connection);
                // During play the remaining player keeps the room and can still finish and report.
                // Before play there is nothing left to finish, so the player is detached and may
                // queue again on the same connection.
                if (room.phase == Phase::Play) {
                    SendLocked(stays, Json{{"action", "opponentOffline"}, {"data", {{"reason", "disconnected"}}}});
                    // Whoever already reported the end of the play is waiting for the result: it is settled now.
                    if (other.result) SendGameOver(room, other, true, settlement_[room.id]);
                } else {
                    SendLocked(stays, Json{{"action", "cancelMatch"}, {"data", {{"reason", "opponent_left"}}}});
                    stays.roomId.clear();
                    other.connection = 0;
                }
            }
        }
        // The settlement is kept until now because a remaining player's later donePlaying reads
        // it. It is erased first, since its key lives inside the room.
        if (room.seats[0].connection == 0 && room.seats[1].connection == 0) {
            settlement_.erase(room.id);
            rooms_.erase(roomAt);
        }
    }

    void TimeOutLocked(Room& room) {
        // Whoever had not done their part by the deadline counts as gone.
        std::vector<ConnectionId> silent;
        for (const Seat& seat : room.seats) {
            const bool done = room.phase == Phase::Ban    ? seat.ban.has_value()
                              : room.phase == Phase::Ready ? seat.ready
                                                          : seat.result.has_value();
            if (!done && seat.connection != 0) silent.push_back(seat.connection);
        }
        // Only a missed ban is forgiven. Announce sets the new phase and deadline, so the next
        // Tick does not time the room out again.
        if (room.phase == Phase::Ban && silent.size() < 2) {
            // A ban not sent in time is a skip; the match goes on.
            for (Seat& seat : room.seats)
                if (!seat.ban) seat.ban = -1;
            Announce(room);
            return;
        }
        if (silent.size() == 2) {
            // Neither did their part: nobody played, so nobody is rated.
            room.settled = true;
            // With settled already true, LeaveLocked neither rates the match nor notifies the
            // other player. The second removal erases the room, so room must not be touched after
            // this loop.
            for (ConnectionId cid : silent) {
                Connection& c = connections_.at(cid);
                SendLocked(c, Json{{"action", "cancelMatch"}, {"data", {{"reason", "timeout"}}}});
                c.link.close(kCloseTimedOut, "timed out");
                LeaveLocked(cid);
            }
            return;
        }
        // Reached in Ready or Play with one silent player. LeaveLocked gives the win to the other,
        // who in Play has already reported and so gets gameOver at once.
        for (ConnectionId cid : silent) {
            Connection& c = connections_.at(cid);
            SendLocked(c, Json{{"action", "cancelMatch"}, {"data", {{"reason", "timeout"}}}});
            c.link.close(kCloseTimedOut, "timed out");
            LeaveLocked(cid);
        }
    }

    Room* RoomOf(const Connection& connection) {
        const auto found = rooms_.find(connection.roomId);
        return found == rooms_.end() ? nullptr : &found->second;
    }
    // Returns seat 1 for any id that is not in seat 0, so the id must belong to this room.
    static Seat& SeatOf(Room& room, ConnectionId id) { return room.seats[room.seats[0].connection == id ? 0 : 1]; }

    void SendLocked(Connection& connection, const Json& message) {
        connection.link.send(wire::SealBattleFrame(key_, message.dump()));
    }
    void SendRoomLocked(Room& room, const Json& message) {
        for (const Seat& seat : room.seats)
            if (seat.connection != 0) SendLocked(connections_.at(seat.connection), message);
    }

    BattleConfig config_;
    wire::BattleKey key_;
    BattleRecords& records_;
    const Calendar& clock_;
    // Held while link callbacks run, and not recursive: a callback must not call back into the
    // service on the same thread.
    mutable std::mutex mutex_;
    std::mt19937_64 random_;
    ConnectionId lastId_ = 0;
    std::map<ConnectionId, Connection> connections_;
    std::deque<ConnectionId> queue_;
    std::map<std::string, Room> rooms_;
    std::map<std::string, Settlement> settlement_;
};

BattleService::BattleService(BattleConfig config, wire::BattleKey key, BattleRecords& records, const Calendar& clock)
    : state_(std::make_unique<State>(std::move(config), std::move(key), records, clock)) {}
// Defaulted here and not in the header because unique_ptr can delete State only where the class is
// complete.
BattleService::~BattleService() = default;
BattleService::ConnectionId BattleService::Open(std::int64_t uid, BattleLink link) {
    return state_->Open(uid, std::move(link));
}
void BattleService::Receive(ConnectionId connection, std::string_view frame) { state_->Receive(connection, frame); }
void BattleService::Closed(ConnectionId connection) { state_->Closed(connection); }
void BattleService::Tick() { state_->Tick(); }
const BattleConfig& BattleService::Config() const { return state_->Config(); }
std::size_t BattleService::QueuedPlayers() const { return state_->Queued(); }
std::size_t BattleService::OpenRooms() const { return state_->Rooms(); }

}  // namespace zv::server
