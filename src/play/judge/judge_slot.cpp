/*
 * Tells a slot's subscribers of a change before storing it, and keeps a count per result that
 * passes over values outside the enum's counted range.
 */
#include "play/judge/judge_slot.h"

namespace zv {

JudgeSlot::JudgeSlot(float perfectTime, bool shouldIgnore)
    : PerfectTime(perfectTime), ShouldBeJudged(!shouldIgnore) {
    // No subscriber can exist yet, so the starting result is announced to nobody;
    // JudgeSystem::RegisterSlot reads it when it begins counting the slot.
    SetResult(shouldIgnore ? EJudgeResult::Unjudge : EJudgeResult::None);
}

void JudgeSlot::SetResult(EJudgeResult result) {
    if (result == result_) return;
    const EJudgeResult old = result_;
    for (const ChangeHandler& handler : handlers_) handler(old, result);
    result_ = result;
}

namespace {
bool InRange(EJudgeResult result) {
    return static_cast<int>(result) >= 0 && static_cast<int>(result) < static_cast<int>(EJudgeResult::Count);
}
}  // namespace

JudgeSlotCounter& JudgeSlotCounter::AddCount(EJudgeResult result, int delta) {
    if (InRange(result)) counts_[static_cast<std::size_t>(result)] += delta;
    return *this;
}

int JudgeSlotCounter::GetCount(EJudgeResult result) const {
    return InRange(result) ? counts_[static_cast<std::size_t>(result)] : 0;
}

}  // namespace zv
