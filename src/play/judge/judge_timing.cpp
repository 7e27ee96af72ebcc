/*
 * Turns a play time and a note time into a result by trying windows in the order they were added.
 * SimpleJudgeTiming adds the perfect window before the wider good one, and
 * ExtraConditionJudgeTiming puts a gate in front of another timing.
 */
#include "play/judge/judge_timing.h"

#include <cmath>

namespace zv {

TimingAnswer StaticListJudgeTiming::TimeToResultWithPriority(float playTimeSecs, float noteTimeSecs) const {
    for (const Entry& entry : entries_) {
        if (entry.condition(playTimeSecs, noteTimeSecs)) return {entry.result, entry.priority};
    }
    return {};
}

bool StaticListJudgeTiming::IsJudgable(float playTimeSecs, float noteTimeSecs) const {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (it->result != EJudgeResult::None && it->condition(playTimeSecs, noteTimeSecs)) return true;
    }
    return false;
}

SimpleJudgeTiming::SimpleJudgeTiming() {
    // Order matters, as the good window also covers perfect moments. With NoteTimer, 0.05 s off
    // gives Decrypted, 0.1 s gives Received and 0.125 s gives nothing. The window methods are
    // virtual and run only when a condition is tested, after construction.
    Add([this](float play, float note) { return std::fabs(play - note) <= PerfectTime(); }, EJudgeResult::Decrypted, 0);
    Add([this](float play, float note) { return std::fabs(play - note) <= GoodTime(); }, EJudgeResult::Received, 0);
}

const NoteTimer& NoteTimer::Shared() {
    static const NoteTimer timer;
    return timer;
}

TimingAnswer ExtraConditionJudgeTiming::TimeToResultWithPriority(float playTimeSecs, float noteTimeSecs) const {
    if (!extra_(playTimeSecs, noteTimeSecs)) return {};
    return wrapped_->TimeToResultWithPriority(playTimeSecs, noteTimeSecs);
}

bool ExtraConditionJudgeTiming::IsJudgable(float playTimeSecs, float noteTimeSecs) const {
    return extra_(playTimeSecs, noteTimeSecs) && wrapped_->IsJudgable(playTimeSecs, noteTimeSecs);
}

}  // namespace zv
