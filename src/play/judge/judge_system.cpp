/*
 * Offers a touch to the judgers in the active set, applies the best-ranked candidates, and lets
 * the passing of time settle the rest. Registering a judger makes it register its slots, whose
 * changes then keep SlotCount up to date. The active set is culled in UpdateTime, so touches meet
 * the set left by the last such call.
 */
#include "play/judge/judge_system.h"

#include <algorithm>

namespace zv {

IJudgeTouching& JudgeSystem::RegisterJudger(std::unique_ptr<IJudgeTouching> judge) {
    // Taken before the moves below, which leave the pointer empty.
    IJudgeTouching& added = *judge;
    culler_.Add(added);
    judgers_.push_back(std::move(judge));
    added.OnRegister(*this);
    return added;
}

void JudgeSystem::RegisterSlot(JudgeSlot& slot) {
    slots_.push_back(&slot);
    SlotCount.AddCount(slot.Result(), 1);
    slot.SubscribeResultChange([this](EJudgeResult oldResult, EJudgeResult newResult) {
        SlotCount.AddCount(oldResult, -1);
        SlotCount.AddCount(newResult, 1);
    });
}

void JudgeSystem::UpdateJudges(const JudgeTouch& touch) {
    // Both clocks are sampled together so that MatchTouchTime can convert stamps: with input now
    // 10.0 and judge time 5.0, a stamp of 9.98 becomes 4.98.
    computedOffset_ = clocks_->InputNow();
    const float t = JudgeTimeVar();
    currentTimeSnapshot = t;
    candidates_.clear();
    for (IJudgeTouching* judger : culler_.ActiveCache()) judger->UpdateTouchingState(*this, t, touch, candidates_);
    if (candidates_.empty()) return;
    // A touch has a handful of candidates: an insertion sort keeps their order and allocates nothing.
    for (std::size_t i = 1; i < candidates_.size(); ++i) {
        for (std::size_t j = i; j > 0 && candidates_[j].Rank < candidates_[j - 1].Rank; --j) {
            std::swap(candidates_[j], candidates_[j - 1]);
        }
    }
    const HitRank best = candidates_.front().Rank;
    // Equal ranks judge every note of the group.
    for (const TouchingHitCallback& candidate : candidates_) {
        // The list is sorted, so the first different rank ends the winning group.
        if (!(candidate.Rank == best)) break;
        candidate.Target->OnQueueHit(*this, candidate);
    }
}

void JudgeSystem::UpdateTime() {
    const float t = JudgeTimeVar();
    culler_.Cull(t);
    for (IJudgeTouching* judger : culler_.ActiveCache()) judger->UpdateTimeState(*this, t);
}

int JudgeSystem::GetIgnoreCount() const {
    return static_cast<int>(std::count_if(slots_.begin(), slots_.end(), [](const JudgeSlot* s) { return !s->ShouldBeJudged; }));
}

int JudgeSystem::GetTrueCount() const { return static_cast<int>(slots_.size()) - GetIgnoreCount(); }

}  // namespace zv
