// What the challenge-course operations write into the challenge holder, which lives with the challenge mode
// above; connected once in app/.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "online/wire/records.h"

namespace zv {

// One server-defined course as the list reply gives it, with its charts read.
struct ChallengeInfo {
    struct Chart {
        std::string trackId;     // "s/" + the address's second part
        std::string difficulty;  // the third part, a difficulty name
    };
    wire::ChallengeResItem item;
    std::vector<Chart> charts;
};

class ChallengeSessionPort {
public:
    virtual ~ChallengeSessionPort() = default;
    virtual void ReplaceActiveChallenges(std::vector<ChallengeInfo> challenges) = 0;
    // Ids of the active courses in list order; only the special ones when asked.
    [[nodiscard]] virtual std::vector<std::string> ActiveChallengeIds(bool specialOnly) const = 0;
    virtual void SetContestData(const wire::ContestData& contest) = 0;
    // Replaces the course's best record, adds its received rewards and sets the active course's play cost.
    virtual void StoreStanding(const wire::ChallengeQueryInfoResItem& standing) = 0;
    virtual void StartPlay(const std::string& playId) = 0;
    virtual void EndPlay() = 0;
    // Kept only while a ranked run is open.
    virtual void RecordChallengeResult(const std::string& resultId) = 0;
    [[nodiscard]] virtual std::string RankPlayId() const = 0;
    [[nodiscard]] virtual std::vector<std::string> ResultIdList() const = 0;
    // The course being played: its id and whether it is special.
    [[nodiscard]] virtual std::optional<std::pair<std::string, bool>> SelectedChallenge() const = 0;
};

// A chart address of three parts ("s/<word>/<difficulty>") as a course chart; none when it has another shape.
[[nodiscard]] std::optional<ChallengeInfo::Chart> ChallengeChart(const std::string& address);

}  // namespace zv
