/*
 * Keeps battle ratings, settled matches and reports in SQLite tables beside the accounts, sessions
 * and results it reads. Each public method takes the shared mutex for its whole run, and the
 * private helpers whose names end in Locked rely on the caller holding it. Ratings change only in
 * Settle, where the match row, keyed by room, decides whether the room still counts. Reports are
 * accepted against those same match rows, so a room must be settled before a player can report it.
 */
#include "server/sqlite_battle_records.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <algorithm>
#include <cmath>

#include "base/clock.h"
#include "server/secrets.h"
#include "server/store.h"

namespace zv::server {

// Elo's expectation with a step of 32 points: an even match moves each rating by 16.
constexpr double kRatingStep = 32;
// A lead of 400 points means expected odds of ten to one.
constexpr double kRatingSpread = 400;

// Returns the rating before and after one match, where `achieved` is 1 for a win, 0.5 for a draw
// and 0 for a loss. With 1400 against 1000 the expectation is about 0.909: a win adds 3, a draw
// takes 13 and a loss takes 29. The result stops at zero, so a loser near the bottom can give up
// fewer points than the winner gains.
RatingChange RateOne(int own, int other, double achieved) {
    const double expected = 1.0 / (1.0 + std::pow(10.0, (other - own) / kRatingSpread));
    const int change = static_cast<int>(std::lround(kRatingStep * (achieved - expected)));
    return {own, std::max(0, own + change)};
}

namespace {

// The keys carry the once-only rules: one match for each room and one report for each player and
// room. The inserts below lean on them through OR IGNORE, so loosening a key would let repeats
// count.
constexpr const char* kTables = R"sql(
CREATE TABLE IF NOT EXISTS battle_ratings (
  uid INTEGER PRIMARY KEY,
  rating INTEGER NOT NULL,
  played INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS battle_matches (
  room_id TEXT PRIMARY KEY,
  first_uid INTEGER NOT NULL,
  second_uid INTEGER NOT NULL,
  outcome INTEGER NOT NULL,
  created INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS battle_reports (
  uid INTEGER NOT NULL,
  room_id TEXT NOT NULL,
  created INTEGER NOT NULL,
  PRIMARY KEY (uid, room_id)
);
)sql";

// Holds references only, so the store, the mutex and the calendar must outlive it. The mutex is
// not recursive: a public method that called another public one would lock it twice.
class SqliteBattleRecords final : public BattleRecords {
public:
    SqliteBattleRecords(Store& store, std::mutex& lock, const Calendar& calendar)
        : db_(store.Db()), store_(store), lock_(lock), calendar_(calendar) {
        // Construction takes the lock too, so the caller must not already hold it.
        std::lock_guard guard(lock_);
        db_.exec(kTables);
    }

    std::optional<std::int64_t> UidOfBattleToken(std::string_view token) override {
        if (token.empty() || token.size() > 512) return std::nullopt;
        std::lock_guard guard(lock_);
        SQLite::Statement q(db_, "SELECT uid FROM sessions WHERE token_hash = ? AND kind = 'battle'");
        // Sessions store hashes, so the incoming token is hashed before the lookup. Only rows of
        // kind 'battle' match; a session of another kind gives nullopt.
        q.bind(1, HashToken(token));
        if (!q.executeStep()) return std::nullopt;
        return q.getColumn(0).getInt64();
    }

    // An unknown uid still gets a card: the account fields keep their defaults and the battle
    // rating is the starting one. The account's own `rating` and the battle rating are separate
    // numbers.
    BattleCard Card(std::int64_t uid) override {
        std::lock_guard guard(lock_);
        BattleCard card;
        if (const auto account = store_.FindAccount(uid)) {
            card.username = account->username;
            card.usernameId = account->usernameId;
            card.background = account->background;
            card.title = account->title;
            card.rating = account->rating;
        }
        card.battleRating = RatingLocked(uid);
        return card;
    }

    // The result id, the player and the chart must all match, so another player's result or one
    // from a different chart reads as not found.
    std::optional<BattleResultRow> FindResult(std::int64_t uid, std::string_view resultId,
                                              std::string_view chartAddress) override {
        std::lock_guard guard(lock_);
        SQLite::Statement q(db_, "SELECT score, grade FROM results WHERE result_id = ? AND uid = ? AND chart_id = ?");
        q.bind(1, std::string(resultId));
        q.bind(2, uid);
        q.bind(3, std::string(chartAddress));
        if (!q.executeStep()) return std::nullopt;
        return BattleResultRow{q.getColumn(0).getInt(), q.getColumn(1).getInt()};
    }

    // Records the match and moves both ratings in one transaction, so a failure between the steps
    // leaves none of them behind.
    std::optional<Settlement> Settle(std::string_view roomId, std::int64_t first, std::int64_t second,
                                     BattleOutcome outcome) override {
        std::lock_guard guard(lock_);
        SQLite::Transaction transaction(db_);
        SQLite::Statement insert(db_, "INSERT OR IGNORE INTO battle_matches (room_id, first_uid, second_uid, outcome, "
                                      "created) VALUES (?, ?, ?, ?, ?)");
        insert.bind(1, std::string(roomId));
        insert.bind(2, first);
        insert.bind(3, second);
        insert.bind(4, static_cast<int>(outcome));
        insert.bind(5, calendar_.UnixSeconds());
        // No inserted row means this room is already settled. Returning without a commit rolls
        // back, and the ratings stay as the first settlement left them.
        if (insert.exec() == 0) return std::nullopt;
        // Both ratings are read before either is written, since each change must be worked out
        // from the opponent's rating before the match.
        const int a = RatingLocked(first);
        const int b = RatingLocked(second);
        const double achieved = outcome == BattleOutcome::FirstWins ? 1.0 : outcome == BattleOutcome::Draw ? 0.5 : 0.0;
        // The second player achieves what the first did not. From 1000 each, a first win gives
        // 1016 and 984; if a first player at 1400 loses to 1000, they end at 1371 and 1029.
        Settlement settlement{RateOne(a, b, achieved), RateOne(b, a, 1.0 - achieved)};
        WriteLocked(first, settlement.first.after);
        WriteLocked(second, settlement.second.after);
        transaction.commit();
        return settlement;
    }

    bool HasPlayed(std::int64_t uid) override {
        std::lock_guard guard(lock_);
        SQLite::Statement q(db_, "SELECT played FROM battle_ratings WHERE uid = ?");
        q.bind(1, uid);
        return q.executeStep() && q.getColumn(0).getInt() > 0;
    }

    // The rank is one more than the number of players ahead, and 0 means no battle played yet.
    // Equal ratings go by lower uid, the same tie rule as the leaderboard: with ratings 1200, 1100
    // and 1100, the higher uid of the tied pair is third.
    int RankOf(std::int64_t uid) override {
        std::lock_guard guard(lock_);
        SQLite::Statement own(db_, "SELECT rating FROM battle_ratings WHERE uid = ? AND played > 0");
        own.bind(1, uid);
        if (!own.executeStep()) return 0;
        SQLite::Statement q(db_, "SELECT COUNT(*) FROM battle_ratings WHERE played > 0 AND (rating > ? OR "
                                 "(rating = ? AND uid < ?))");
        q.bind(1, own.getColumn(0).getInt());
        q.bind(2, own.getColumn(0).getInt());
        q.bind(3, uid);
        q.executeStep();
        return q.getColumn(0).getInt() + 1;
    }

    std::vector<RankRow> Leaderboard(int limit) override {
        std::lock_guard guard(lock_);
        // The inner join leaves out a rating whose account row is gone, and the uid in the
        // ordering keeps ties in a steady order between calls.
        SQLite::Statement q(db_, "SELECT a.username, a.username_id, r.rating, a.background, a.title FROM battle_ratings r "
                                 "JOIN accounts a ON a.uid = r.uid WHERE r.played > 0 ORDER BY r.rating DESC, r.uid "
                                 "LIMIT ?");
        q.bind(1, limit);
        std::vector<RankRow> rows;
        while (q.executeStep())
            rows.push_back({q.getColumn(0).getString(), q.getColumn(1).getString(), q.getColumn(2).getInt(),
                            q.getColumn(3).getString(), q.getColumn(4).getString()});
        return rows;
    }

    ReportVerdict Report(std::int64_t uid, std::string_view roomId) override {
        std::lock_guard guard(lock_);
        SQLite::Transaction transaction(db_);
        SQLite::Statement played(db_, "SELECT 1 FROM battle_matches WHERE room_id = ? AND (first_uid = ? OR second_uid = ?)");
        played.bind(1, std::string(roomId));
        played.bind(2, uid);
        played.bind(3, uid);
        // Only the two players of a settled match may report it; an unknown room and a stranger
        // get the same answer.
        if (!played.executeStep()) return ReportVerdict::NotAllowed;
        SQLite::Statement insert(db_, "INSERT OR IGNORE INTO battle_reports (uid, room_id, created) VALUES (?, ?, ?)");
        insert.bind(1, uid);
        insert.bind(2, std::string(roomId));
        insert.bind(3, calendar_.UnixSeconds());
        // An ignored insert changes no row, which is how a repeated report is told from a new one.
        const bool fresh = insert.exec() > 0;
        transaction.commit();
        return fresh ? ReportVerdict::Filed : ReportVerdict::AlreadyReported;
    }

private:
    // Reading does not create a row, so a player without one gets the starting rating and stays
    // off the leaderboard.
    int RatingLocked(std::int64_t uid) {
        SQLite::Statement q(db_, "SELECT rating FROM battle_ratings WHERE uid = ?");
        q.bind(1, uid);
        return q.executeStep() ? q.getColumn(0).getInt() : kStartingBattleRating;
    }

    // Stores the finished rating, not a difference, and counts one battle: a new row starts at
    // played = 1, and an existing one goes up by one. It must run once for each player in a match.
    void WriteLocked(std::int64_t uid, int rating) {
        SQLite::Statement q(db_, "INSERT INTO battle_ratings (uid, rating, played) VALUES (?, ?, 1) "
                                 "ON CONFLICT(uid) DO UPDATE SET rating = excluded.rating, played = played + 1");
        q.bind(1, uid);
        q.bind(2, rating);
        q.exec();
    }

    SQLite::Database& db_;
    Store& store_;
    std::mutex& lock_;
    const Calendar& calendar_;
};

}  // namespace

std::unique_ptr<BattleRecords> MakeSqliteBattleRecords(Store& store, std::mutex& lock, const Calendar& calendar) {
    return std::make_unique<SqliteBattleRecords>(store, lock, calendar);
}

}  // namespace zv::server
