// What the battle service needs of the backend's database: battle tokens, players' cards, uploaded results, the
// battle ratings and the settlement of a match, which changes each rating at most once.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zv::server {

inline constexpr int kStartingBattleRating = 1000;

struct BattleCard {
    std::string username;
    std::string usernameId;
    std::string background;
    std::string title;
    int rating = 0;        // the play rating of the account
    int battleRating = kStartingBattleRating;
};

struct BattleResultRow {
    int score = 0;
    int grade = 0;
};

// How a match ended for its first seat.
enum class BattleOutcome { FirstWins, SecondWins, Draw };

struct RatingChange {
    int before = 0;
    int after = 0;
};

struct Settlement {
    RatingChange first;
    RatingChange second;
};

struct RankRow {
    std::string username;
    std::string usernameId;
    int rating = 0;
    std::string background;
    std::string title;
};

class BattleRecords {
public:
    virtual ~BattleRecords() = default;
    [[nodiscard]] virtual std::optional<std::int64_t> UidOfBattleToken(std::string_view token) = 0;
    [[nodiscard]] virtual BattleCard Card(std::int64_t uid) = 0;
    // The result only when it is this player's and of this chart address.
    [[nodiscard]] virtual std::optional<BattleResultRow> FindResult(std::int64_t uid, std::string_view resultId,
                                                                    std::string_view chartAddress) = 0;
    // Changes both ratings and records the room in one transaction. A room settled before gives nothing and
    // changes nothing.
    [[nodiscard]] virtual std::optional<Settlement> Settle(std::string_view roomId, std::int64_t first,
                                                           std::int64_t second, BattleOutcome outcome) = 0;
    [[nodiscard]] virtual bool HasPlayed(std::int64_t uid) = 0;
    [[nodiscard]] virtual int RankOf(std::int64_t uid) = 0;  // 1 for the best; 0 when unranked
    [[nodiscard]] virtual std::vector<RankRow> Leaderboard(int limit) = 0;
    // False when this player has reported this room before, or did not play in it.
    enum class ReportVerdict { Filed, AlreadyReported, NotAllowed };
    [[nodiscard]] virtual ReportVerdict Report(std::int64_t uid, std::string_view roomId) = 0;
};

// The rating change of one side: an expected-score rule with a fixed step, never below zero.
[[nodiscard]] RatingChange RateOne(int own, int other, double achieved);

}  // namespace zv::server
