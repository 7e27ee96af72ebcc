/*
 * Judges one straight segment of a snake as a row of slots half a beat apart. The constructor lays
 * out the slots and their windows; touches near the moving point then make open slots perfect, and
 * UpdateTimeState loses those left untouched. The two share lastTouchTime_, which tells how long
 * the snake has been let go. Both report through slotsOnStateChange.
 */
#include "play/judge/slider_judge.h"

#include "content/chart/chart.h"
#include "content/chart/note_event.h"
#include "play/judge/judge_system.h"

#include <algorithm>
#include <cmath>

namespace zv {

namespace {
constexpr int kHalfBeatPulses = 2520;
constexpr float kLastSlotLead = 0.01f;  // the last segment ends a half beat early, but never before its head
constexpr float kSnakeHalfSize = 4.242f;
constexpr float kOffSnakeShow = 0.02f;  // off the snake this long shows as let go, without judging
// A half beat of an absurd tempo would give a segment millions of slots; a real chart needs a few thousand.
constexpr std::size_t kMaxSlotsPerSegment = 1u << 16;

float HalfBeat(const SnakeSubEvent& head) {
    if (head.chart == nullptr) return 0.0f;
    const auto& clock = head.chart->musicTimeZ;
    // Measured at the head's own pulse, so one length serves the whole segment.
    return static_cast<float>(clock.PulseToTime(head.pulse + kHalfBeatPulses)) - head.ToTimeFloat();
}
}  // namespace

std::vector<float> SliderSlotTimes(float headTime, float half, float end) {
    std::vector<float> times;
    for (float d = headTime; d <= end;) {
        times.push_back(d);
        if (times.size() >= kMaxSlotsPerSegment) break;
        const float next = d + half;
        // Stops when the step is zero, negative, not a number or too small to change a float, so a
        // head without a chart gets a single slot.
        if (!(next > d)) break;
        d = next;
    }
    // An end before the head still yields one slot; Dimension relies on the list never being
    // empty.
    if (times.empty()) times.push_back(headTime);
    return times;
}

SliderJudgeTouching::SliderJudgeTouching(const SimpleJudgeTiming& timingMod, bool skipFirst, bool isLast,
                                         const SnakeSubEvent& head, const SnakeSubEvent& tail)
    : s1_(&head),
      s2_(&tail),
      headTime_(head.ToTimeFloat()),
      tailTime_(tail.ToTimeFloat()),
      headPos_(head.X(), head.Y()),
      tailPos_(tail.X(), tail.Y()),
      ignore_(head.HasFlag(NoteFlags::NoJudge) && tail.HasFlag(NoteFlags::NoJudge)) {
    const float half = HalfBeat(head);
    float end = tailTime_;
    // With head 2.0, tail 3.0 and half beat 0.25 the end is 2.76, so the slots fall at 2.0, 2.25,
    // 2.5 and 2.75, with none at the tail.
    if (isLast) end = std::max(tailTime_ - half + kLastSlotLead, headTime_ + kLastSlotLead);
    const float window = timingMod.PerfectTime();
    for (const float d : SliderSlotTimes(headTime_, half, end)) {
        slots_.push_back(std::make_unique<SliderJudgeSlot>(d, d - window, d + window + half));
    }
    // The second slot takes over the first one's opening time, so no touchable time is lost; a
    // lone slot is kept.
    if (skipFirst && slots_.size() >= 2) {
        slots_[1]->timeBegin = slots_[0]->timeBegin;
        slots_.erase(slots_.begin());
    }
}

Segment SliderJudgeTouching::Dimension() const {
    return {slots_.front()->timeBegin - 1.0f, slots_.back()->timeEnd + 1.0f};
}

void SliderJudgeTouching::OnRegister(JudgeSystem& judgeSystem) {
    // The system keeps pointers to these slots, so none may be erased from here on.
    for (auto& slot : slots_) judgeSystem.RegisterSlot(*slot);
}

glm::vec2 SliderJudgeTouching::PositionLerpTime(float time) const {
    const float span = tailTime_ - headTime_;
    // A segment of no length sits at its tail.
    float f = span != 0.0f ? (time - headTime_) / span : 1.0f;
    f = std::isnan(f) ? 0.0f : std::clamp(f, 0.0f, 1.0f);
    return headPos_ + (tailPos_ - headPos_) * f;
}

void SliderJudgeTouching::UpdateTouchingState(JudgeSystem&, float t, const JudgeTouch& touch,
                                              std::vector<TouchingHitCallback>&) {
    if (ignore_) return;
    const glm::vec2 p = PositionLerpTime(t);
    const glm::vec2 q = touch.userData.normalizedPosition;
    // Written as a negated test so that a position that is not a number counts as off the snake.
    if (!(std::fabs(q.x - p.x) < kSnakeHalfSize + ModeledRadius.x && std::fabs(q.y - p.y) < kSnakeHalfSize + ModeledRadius.y)) {
        return;
    }
    if (t > slots_.front()->timeBegin) lastTouchTime_ = t;
    // Neighbouring windows overlap, so one touch can settle two slots: with a 0.06 window and half
    // beats of 0.25, slots at 2.0 and 2.25 are both open at 2.2.
    for (auto& slot : slots_) {
        if (slot->Result() == EJudgeResult::None && slot->timeBegin < t && t < slot->timeEnd) {
            slot->SetResult(EJudgeResult::Decrypted);
            slotsOnStateChange.Emit(t, p, EJudgeResult::None, EJudgeResult::Decrypted, true);
        }
    }
}

void SliderJudgeTouching::UpdateTimeState(JudgeSystem&, float t) {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        SliderJudgeSlot& slot = *slots_[i];
        if (slot.Result() != EJudgeResult::None) continue;
        // A slot is lost when its window closes, or sooner if it is the one at startTS_, already
        // open, and the snake has gone untouched for longer than noActTiming_.
        if (t > slot.timeEnd || (i == startTS_ && t > slot.timeBegin && lastTouchTime_ + noActTiming_ < t)) {
            slot.SetResult(EJudgeResult::Lost);
            if (i == startTS_) startTS_ = i + 1;
            slotsOnStateChange.Emit(t, PositionLerpTime(slot.timeEnd), EJudgeResult::None, EJudgeResult::Lost, true);
        } else if (i > startTS_ && t > slots_[i - 1]->timeBegin && t < slot.timeBegin && t > lastTouchTime_ + noActTiming_) {
            // The slot before has opened but this one has not: a snake let go this long loses it
            // ahead of its window, and startTS_ moves on to the next.
            slot.SetResult(EJudgeResult::Lost);
            startTS_ = i + 1;
            slotsOnStateChange.Emit(t, PositionLerpTime(t), EJudgeResult::None, EJudgeResult::Lost, true);
        } else if (t > lastTouchTime_ + kOffSnakeShow) {
            // Repeated at each call while the slot stays unresolved, so listeners must accept the
            // same report many times.
            slotsOnStateChange.Emit(t, PositionLerpTime(t), EJudgeResult::None, EJudgeResult::Lost, false);
        }
    }
}

}  // namespace zv
