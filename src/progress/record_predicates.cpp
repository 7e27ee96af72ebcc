/*
 * Answers every question about a chart from its best record in the save, looked up by the address
 * Paddr::Chart builds from track and difficulty. The single-difficulty tests read either Score or
 * Flags and turn a missing record into 0, which fails them all. Meets picks one of those tests by
 * condition, and the any-difficulty forms repeat a test over the base difficulties. Nothing is
 * cached, so each call looks the record up again.
 */
#include "progress/record_predicates.h"

#include <array>

#include "content/catalogue/asset_address.h"
#include "core/save/storage_service.h"

namespace zv {
namespace {

// Zorvane and Chaotic are left out, so a full combo on Chaotic alone does not satisfy an
// any-difficulty question.
constexpr std::array kBaseDifficulties{EDifficulty::Detected, EDifficulty::Invaded, EDifficulty::Massive};

}  // namespace

// The optional keeps "no record" apart from a stored score of 0, a difference that the predicates
// below drop through value_or(0).
std::optional<int> RecordPredicates::Score(const std::string& addr, EDifficulty difficulty) const {
    const BestScoreRecord record = BestScoreStorage(save_->bestScores).QueryHighScore(Paddr::Chart(addr, difficulty));
    return record ? std::optional(record->score) : std::nullopt;
}

std::optional<int> RecordPredicates::Flags(const std::string& addr, EDifficulty difficulty) const {
    const BestScoreRecord record = BestScoreStorage(save_->bestScores).QueryHighScore(Paddr::Chart(addr, difficulty));
    return record ? std::optional(record->flags) : std::nullopt;
}

// Judged by score and not by a flag: 1010000 passes and 1009999 fails.
bool RecordPredicates::IsMax(const std::string& addr, EDifficulty difficulty) const {
    return Score(addr, difficulty).value_or(0) >= kFullScore;
}
// Tests its own bit only; IsFC and IsCleared likewise read theirs, so none of the three infers its
// answer from another flag.
bool RecordPredicates::IsAD(const std::string& addr, EDifficulty difficulty) const {
    return (Flags(addr, difficulty).value_or(0) & BestScoreItem::FLAG_AD) != 0;
}
bool RecordPredicates::IsFC(const std::string& addr, EDifficulty difficulty) const {
    return (Flags(addr, difficulty).value_or(0) & BestScoreItem::FLAG_FC) != 0;
}
bool RecordPredicates::IsCleared(const std::string& addr, EDifficulty difficulty) const {
    return (Flags(addr, difficulty).value_or(0) & BestScoreItem::FLAG_CLR) != 0;
}
// A record whose score is 0 counts as not played.
bool RecordPredicates::IsPlayed(const std::string& addr, EDifficulty difficulty) const {
    return Score(addr, difficulty).value_or(0) > 0;
}

bool RecordPredicates::Meets(const std::string& addr, EDifficulty difficulty, TargetCondition condition) const {
    switch (condition) {
        case TargetCondition::Clear: return IsCleared(addr, difficulty);
        case TargetCondition::FC: return IsFC(addr, difficulty);
        case TargetCondition::AD: return IsAD(addr, difficulty);
        case TargetCondition::MAX: return IsMax(addr, difficulty);
    }
    return false;
}

bool RecordPredicates::IsAnyDifficulty(const std::string& addr, TargetCondition condition) const {
    for (EDifficulty difficulty : kBaseDifficulties) {
        if (Meets(addr, difficulty, condition)) return true;
    }
    return false;
}

bool RecordPredicates::IsAnyDifficultyMAX(const std::string& addr) const {
    return IsAnyDifficulty(addr, TargetCondition::MAX);
}
bool RecordPredicates::IsAnyDifficultyAD(const std::string& addr) const {
    return IsAnyDifficulty(addr, TargetCondition::AD);
}
bool RecordPredicates::IsAnyDifficultyFC(const std::string& addr) const {
    return IsAnyDifficulty(addr, TargetCondition::FC);
}
bool RecordPredicates::IsAnyDifficultyCleared(const std::string& addr) const {
    return IsAnyDifficulty(addr, TargetCondition::Clear);
}
// Has its own loop because TargetCondition has no value for "played" that Meets could take.
bool RecordPredicates::IsAnyDifficultyPlayed(const std::string& addr) const {
    for (EDifficulty difficulty : kBaseDifficulties) {
        if (IsPlayed(addr, difficulty)) return true;
    }
    return false;
}

}  // namespace zv
