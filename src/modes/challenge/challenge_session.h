// Challenge courses: the courses the backend offers, the player's best run of each, and `Session`, the holder that
// keeps them between scenes with the ranked run in progress and the result ids gathered during it. The course
// screens, the play and the backend client meet here.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "content/catalogue/difficulty.h"
#include "core/handover/play_modes.h"
#include "online/backend/challenge_session_port.h"

namespace zv::challenge {

// The number of tracks of a course; a course of another length is not offered.
inline constexpr int kCourseTracks = 4;
inline constexpr int kDefaultDecrypted = 1000;
inline constexpr int kDefaultReceived = -10000;
inline constexpr int kDefaultLost = -100000;
inline constexpr int kHpCap = 1'000'000;

struct ChallengeModel {
    enum class Type { Common = 0, Special = 1 };
    enum class PlayCost { Free = 0, DataParticle = 1, Navidata = 2 };
    enum class GaugeType { Border = 0, Alternate = 1 };

    struct ChallengeChartModel {
        std::string trackId;  // "s/" + the track name
        EDifficulty difficulty = EDifficulty::Massive;
    };

    struct ChallengeReward {
        enum class RewardType { DataParticle = 0, Title = 1, Frame = 2 };
        enum class ConditionType { Clear = 0, FetchStar = 1 };

        std::string id;
        std::vector<std::string> conditionParams;
        std::vector<std::string> rewardParams;

        [[nodiscard]] RewardType GetRewardType() const;
        // Throws std::out_of_range for any kind but data particles.
        [[nodiscard]] int GetRewardAmount() const;
        [[nodiscard]] ConditionType GetRewardCondition() const;
        // Throws std::out_of_range for any condition but a number of stars.
        [[nodiscard]] int GetStarRequirement() const;
    };

    std::string id;
    Type type = Type::Common;
    bool isNew = false;
    PlayCost playCostType = PlayCost::Free;
    GaugeType gaugeType = GaugeType::Border;
    int playCost = 0;
    int maxHp = kHpCap;
    std::vector<int> borders;
    std::vector<int> starBorders;
    int decryptedPlus = 0;
    int decrypted = 0;
    int received = 0;
    int lost = 0;
    bool isTimeLimited = false;
    std::int64_t untilTime = 0;
    std::vector<ChallengeChartModel> charts;
    std::vector<ChallengeReward> rewards;

    // The course as the list reply describes it; none (with a warning in the log) when it cannot be run: a gauge
    // that is not positive or above the cap, not exactly four charts, or a chart whose difficulty no track has.
    [[nodiscard]] static std::optional<ChallengeModel> FromInfo(const ChallengeInfo& info);
};

struct ChallengeBestRecord {
    enum class ClearState { NotPlayed = 0, Failed = 1, Clear = 2 };
    enum class FcAdState { NoFcAd = 0, FcNotAd = 1, Ad = 2 };

    std::string id;
    int totalScore = 0;
    ClearState clearState = ClearState::NotPlayed;
    FcAdState fcAdState = FcAdState::NoFcAd;
    int starCount = 0;
    int maxViewChartCount = 0;
    int playCost = 0;

    [[nodiscard]] static ChallengeBestRecord FromStanding(const wire::ChallengeQueryInfoResItem& item);
};

// The run state of a course as it starts: full gauge, the course's shields and stars, each HP change defaulted
// by itself when the course gives 0.
[[nodiscard]] ChallengeVariables BuildRunState(const ChallengeModel& model);

class Session final : public ChallengeSessionPort {
public:
    // The holder the game shares between scenes; tests make their own.
    [[nodiscard]] static Session& Instance();

    std::set<std::string> receivedRewardIdSet;
    std::vector<ChallengeModel> activeChallenges;
    std::optional<wire::ContestData> contestData;
    std::map<std::string, ChallengeBestRecord> challengeBestRecordDict;
    std::vector<std::string> resultIdList;
    std::string rankPlayId;

    [[nodiscard]] const ChallengeModel* Find(const std::string& id) const;
    // The best record of a course, or a not-played one.
    [[nodiscard]] ChallengeBestRecord BestRecord(const std::string& id) const;

    // ChallengeSessionPort.
    void ReplaceActiveChallenges(std::vector<ChallengeInfo> challenges) override;
    [[nodiscard]] std::vector<std::string> ActiveChallengeIds(bool specialOnly) const override;
    void SetContestData(const wire::ContestData& contest) override;
    void StoreStanding(const wire::ChallengeQueryInfoResItem& standing) override;
    void StartPlay(const std::string& playId) override;
    void EndPlay() override;
    void RecordChallengeResult(const std::string& resultId) override;
    [[nodiscard]] std::string RankPlayId() const override { return rankPlayId; }
    [[nodiscard]] std::vector<std::string> ResultIdList() const override { return resultIdList; }
    // From `GlobalStaticInfo::SelectedChallengeModel`.
    [[nodiscard]] std::optional<std::pair<std::string, bool>> SelectedChallenge() const override;
};

}  // namespace zv::challenge
