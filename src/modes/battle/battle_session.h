// The one holder of the online battle's state between scenes: the battle token, the season and profile, the
// leaderboard, the match and its opponent, the chosen chart, the opponent's live score and the result. The battle
// client writes it; the battle screens poll it once a frame and lower the one-shot flags they consume.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "content/catalogue/difficulty.h"

namespace zv::battle {

class BattleSession {
public:
    // The holder the game shares between scenes; it lives for the whole process, so an earlier holder's token
    // and state always survive a scene change. Tests make their own.
    [[nodiscard]] static BattleSession& Instance();

    enum class SeasonStatus { NOT_STARTED = 0, STARTED = 1, ENDED = 2 };

    struct RankInfo {
        std::string username;
        std::string usernameMask;
        int rating = 0;
        std::string backgroundId;
        std::string titleId;
        std::string skinId;
    };

    struct Opponent_Info {
        std::string opponentId;
        int opponentRating = 0;
        bool opponentRatingHide = false;
        int opponentBattleRating = 0;
        std::string opponentStyle_Skin;
        std::string opponentStyle_Bg;
        std::string opponentStyle_Title;
        std::string opponentUsername;
        std::string opponentUsernameMask;
        bool opponentUsernameHide = false;
        int opponentLevel = 0;
        bool opponentZO = false;
    };

    struct OpponentResult_Score {
        int score = 0;
        int decrypted = 0;
        int decryptedPlus = 0;
        int received = 0;
        int lost = 0;
        std::string grade;
    };

    struct BattleTimeSlot {
        std::string start;  // "HH:MM" in the battle server's zone, UTC+8
        std::string end;
    };

    // Login and season.
    std::string battleToken;
    bool isMaintain = false;
    bool isBan = false;
    std::int64_t serverTime = 0;
    SeasonStatus battleSeasonStatus = SeasonStatus::NOT_STARTED;
    std::int64_t battleSeasonStartTime = 0;
    std::int64_t battleEndTime = 0;
    std::int64_t battleSeasonEndTime = 0;
    std::string battleSeasonId;
    bool isNewUser = false;
    std::string reason;
    std::int64_t endTime = 0;

    // The player's battle profile.
    int battleRating = 0;
    int battleRatingRank = 0;
    bool isBanned = false;
    std::int64_t unbanTime = 0;
    std::string announcement;
    std::vector<BattleTimeSlot> timeSlotsFromBackend;
    std::string _openTimes;
    // Open periods in local minutes of the day: start inclusive, end exclusive.
    std::vector<std::pair<int, int>> LocalOpenTimes;

    // Leaderboard.
    std::vector<RankInfo> rankList;
    bool rankListIsReady = false;
    std::int64_t rankingsUpdateTime = 0;

    // Match.
    bool stopMatching = false;
    bool battleOverNeedTips = false;
    std::string cancelMatchReason;
    bool _isMatchConfirm = false;
    bool _isMatchSuccess = false;
    bool isMatchSuccess = false;
    std::string roomId;
    Opponent_Info opponentInfo;
    std::vector<std::string> chartList;
    std::vector<int> diffList;
    std::vector<std::optional<int>> chartSpecialEffectList;

    // Ban and pick.
    std::vector<int> banChartIndex;
    bool opponentReady = false;
    std::string chartId;
    EDifficulty chartDif = EDifficulty::Detected;
    std::optional<int> chartSpeacialEffect;
    bool battlePlayersIsReady = false;

    // Play.
    int opponentScore = 0;
    bool opponentHasMiss = false;
    bool needUpdateScore = false;
    int enemyJudgeCount = 0;
    int enemyNear = 0;
    int enemyReceived = 0;
    int enemyLost = 0;
    std::string battleResultID;
    bool opponentOnlineStatus = false;
    std::string endEarlyReason;

    // Result.
    bool battleIsOver = false;
    std::optional<bool> isWin;
    int ratingChanges = 0;
    int afterRating = 0;
    OpponentResult_Score opponentResultScore;
    std::array<int, 4> opponentJudgeDetails{};
    bool needOneMoreRound = false;

    // Rebuilds `LocalOpenTimes` and `_openTimes` from `timeSlotsFromBackend` for a device whose zone is this many
    // minutes ahead of UTC.
    void SetLocalOpenTimes(int utcOffsetMinutes);
    // The battle is open at this local minute of the day (0 to 1439).
    [[nodiscard]] bool IsWithinOpenTimes(int localMinuteOfDay) const;
    // A new battle connection opened: what an aborted battle left must not act on the next one.
    void ResetForNewConnection();
};

// A clock time moved by a span within one day: ((total div 60) mod 24, total mod 60).
[[nodiscard]] std::pair<int, int> AdjustTimeWithOffset(int baseHour, int baseMinute, int offsetMinutes);

// The difficulty of a wire code: 0 Detected, 1 Invaded, 3 Chaotic, anything else Massive.
[[nodiscard]] EDifficulty DifficultyOfWire(int code);

}  // namespace zv::battle
