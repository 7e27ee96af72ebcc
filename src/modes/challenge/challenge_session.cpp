/*
 * Turns the course list and standings that the backend delivers into checked models, and holds
 * them with the state of a ranked run. Courses pass through FromInfo on their way into the
 * session, and the ones it rejects never reach the active list. A standing updates both the best
 * records and the matching active course, so the list should be in place before standings arrive.
 * Result ids gather only between StartPlay and EndPlay, with the play id serving as the marker of
 * a run.
 */
#include "modes/challenge/challenge_session.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <stdexcept>

#include "base/log.h"
#include "core/handover/global_static_info.h"
#include "online/wire/record_json.h"

namespace zv::challenge {
namespace {

// Reads one parameter as a whole decimal int. A missing entry, an empty text, trailing characters
// ("12a") and a value too big for int all end in std::out_of_range, so callers have one exception
// type to handle.
int ParamAt(const std::vector<std::string>& params, std::size_t index) {
    if (index >= params.size()) throw std::out_of_range("reward parameter " + std::to_string(index) + " is missing");
    int value = 0;
    const std::string& text = params[index];
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        throw std::out_of_range("reward parameter '" + text + "' is no number");
    return value;
}

}  // namespace

ChallengeModel::ChallengeReward::RewardType ChallengeModel::ChallengeReward::GetRewardType() const {
    // The cast does not check the range: a number without an enumerator passes through and matches
    // no named kind.
    return static_cast<RewardType>(ParamAt(rewardParams, 0));
}

int ChallengeModel::ChallengeReward::GetRewardAmount() const {
    // The kind is tested before parameter 1 is parsed. With {"0", "50"} the kind is DataParticle
    // and the amount 50; {"1", "50"} throws.
    if (GetRewardType() != RewardType::DataParticle) throw std::out_of_range("reward " + id + " pays no amount");
    return ParamAt(rewardParams, 1);
}

ChallengeModel::ChallengeReward::ConditionType ChallengeModel::ChallengeReward::GetRewardCondition() const {
    return static_cast<ConditionType>(ParamAt(conditionParams, 0));
}

int ChallengeModel::ChallengeReward::GetStarRequirement() const {
    if (GetRewardCondition() != ConditionType::FetchStar) throw std::out_of_range("reward " + id + " asks no stars");
    return ParamAt(conditionParams, 1);
}

std::optional<ChallengeModel> ChallengeModel::FromInfo(const ChallengeInfo& info) {
    const wire::ChallengeResItem& item = info.item;
    if (item.max_hp <= 0 || item.max_hp > kHpCap) {
        log::Warning("Challenge {} left out: max_hp {} is not a gauge", item.id, item.max_hp);
        return std::nullopt;
    }
    // Both lists must have the course length, since the charts are taken from one and the log
    // count from the other.
    if (info.charts.size() != static_cast<std::size_t>(kCourseTracks) ||
        item.chart_list.size() != static_cast<std::size_t>(kCourseTracks)) {
        log::Warning("Challenge {} left out: {} charts, a course has {}", item.id, item.chart_list.size(), kCourseTracks);
        return std::nullopt;
    }
    ChallengeModel model;
    model.id = item.id;
    // Any type number other than 1 becomes a common course.
    model.type = item.type == 1 ? Type::Special : Type::Common;
    model.isNew = item.is_new;
    model.playCostType = static_cast<PlayCost>(item.play_cost_type);
    model.gaugeType = static_cast<GaugeType>(item.gauge_type);
    model.playCost = item.play_cost;
    model.maxHp = item.max_hp;
    model.borders = item.borders;
    model.starBorders = item.star_borders;
    model.decryptedPlus = item.decrypted_plus;
    model.decrypted = item.decrypted;
    model.received = item.received;
    model.lost = item.lost;
    model.isTimeLimited = item.is_time_limited;
    model.untilTime = item.until_time;
    for (const auto& chart : info.charts) {
        // One unknown difficulty drops the whole course, because a model with fewer tracks would
        // break the fixed course length.
        try {
            model.charts.push_back({chart.trackId, ToEDifficulty(chart.difficulty)});
        } catch (const std::out_of_range&) {
            log::Warning("Challenge {} left out: '{}' is no difficulty", item.id, chart.difficulty);
            return std::nullopt;
        }
    }
    // Conditions come before rewards, as in the struct; both are string lists, so a swap would
    // still compile. Nothing is parsed here, so a malformed parameter throws only when a getter
    // reads it.
    for (const auto& reward : item.challenge_reward)
        model.rewards.push_back({reward.id, reward.condition_params, reward.reward_params});
    return model;
}

ChallengeBestRecord ChallengeBestRecord::FromStanding(const wire::ChallengeQueryInfoResItem& item) {
    ChallengeBestRecord record;
    record.totalScore = item.result_total_score;
    record.clearState = static_cast<ClearState>(item.clear_state);
    record.fcAdState = static_cast<FcAdState>(item.fc_ad_state);
    record.starCount = item.pass_star_count;
    record.maxViewChartCount = item.max_view_chart_count;
    record.playCost = item.play_cost;
    return record;
}

// Zero stands for "not given", separately for each change: decrypted 0, received -500 and lost 0
// give 1000, -500 and -100000. A course therefore cannot ask for a change of exactly 0.
ChallengeVariables BuildRunState(const ChallengeModel& model) {
    ChallengeVariables run;
    run.maxHp = run.hp = run.lowestHp = model.maxHp;
    run.borders = model.borders;
    run.starBorders = model.starBorders;
    run.decrypted = model.decrypted != 0 ? model.decrypted : kDefaultDecrypted;
    run.received = model.received != 0 ? model.received : kDefaultReceived;
    run.lost = model.lost != 0 ? model.lost : kDefaultLost;
    return run;
}

Session& Session::Instance() {
    static Session session;
    return session;
}

// The pointer leads into activeChallenges and is dangling once ReplaceActiveChallenges runs, so
// don't keep it. Null means the id is not on the list.
const ChallengeModel* Session::Find(const std::string& id) const {
    for (const auto& model : activeChallenges)
        if (model.id == id) return &model;
    return nullptr;
}

// Returns a copy and looks up with find, so asking about an unplayed course adds no entry.
ChallengeBestRecord Session::BestRecord(const std::string& id) const {
    const auto found = challengeBestRecordDict.find(id);
    if (found != challengeBestRecordDict.end()) return found->second;
    ChallengeBestRecord none;
    none.id = id;
    return none;
}

// Rejected courses are skipped and the rest keep their order. Best records and received rewards
// stay as they are.
void Session::ReplaceActiveChallenges(std::vector<ChallengeInfo> challenges) {
    activeChallenges.clear();
    for (const auto& info : challenges)
        if (auto model = ChallengeModel::FromInfo(info)) activeChallenges.push_back(std::move(*model));
}

std::vector<std::string> Session::ActiveChallengeIds(bool specialOnly) const {
    std::vector<std::string> ids;
    for (const auto& model : activeChallenges)
        if (!specialOnly || model.type == ChallengeModel::Type::Special) ids.push_back(model.id);
    return ids;
}

void Session::SetContestData(const wire::ContestData& contest) { contestData = contest; }

// The record is replaced, while reward ids are merged into the set, where repeats have no effect.
// The record is kept even if the course is not active; a later list replacement sets playCost from
// the list again.
void Session::StoreStanding(const wire::ChallengeQueryInfoResItem& standing) {
    challengeBestRecordDict[standing.id] = ChallengeBestRecord::FromStanding(standing);
    receivedRewardIdSet.insert(standing.get_reward_id_list.begin(), standing.get_reward_id_list.end());
    for (auto& model : activeChallenges)
        if (model.id == standing.id) model.playCost = standing.play_cost;
}

// Clearing the ids keeps results of an earlier run out of this one.
void Session::StartPlay(const std::string& playId) {
    rankPlayId = playId;
    resultIdList.clear();
}

void Session::EndPlay() {
    rankPlayId.clear();
    resultIdList.clear();
}

// Outside a ranked run the play id is empty and the result is dropped.
void Session::RecordChallengeResult(const std::string& resultId) {
    if (!rankPlayId.empty()) resultIdList.push_back(resultId);
}

// Empty only when nothing is selected. A selected id that is not on the active list is still
// returned, with false for special.
std::optional<std::pair<std::string, bool>> Session::SelectedChallenge() const {
    if (!GlobalStaticInfo::SelectedChallengeModel) return std::nullopt;
    const ChallengeModel* model = Find(*GlobalStaticInfo::SelectedChallengeModel);
    return std::pair{*GlobalStaticInfo::SelectedChallengeModel, model != nullptr && model->type == ChallengeModel::Type::Special};
}

}  // namespace zv::challenge
