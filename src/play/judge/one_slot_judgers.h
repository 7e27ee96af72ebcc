// Judgers of one note each: a tap must be touched within its window in the first frame that judges the touch; a
// link is perfect for any touch, new or held, inside its area as it passes.
#pragma once
#include "play/judge/judge_positioning.h"
#include "play/judge/judge_slot.h"
#include "play/judge/judge_timing.h"
#include "play/judge/judge_touching.h"

#include <memory>

namespace zv {

struct OffsetDisplay {
    bool valid = false;
    int milliseconds = 0;
};

class OneSlotJudgeTouching : public IJudgeTouching {
public:
    OneSlotJudgeTouching(std::unique_ptr<IJudgePositioning> position, const IJudgeTiming& timing,
                         std::unique_ptr<INoteTimeProvider> noteTime);

    // From one second before the note to one and a half after.
    [[nodiscard]] Segment Dimension() const override;
    void OnRegister(JudgeSystem& judgeSystem) override;
    void OnQueueHit(JudgeSystem& judgeSystem, const TouchingHitCallback& hit) override;
    void UpdateTouchingState(JudgeSystem& judgeSystem, float currentTime, const JudgeTouch& touch,
                             std::vector<TouchingHitCallback>& results) override;
    void UpdateTimeState(JudgeSystem& judgeSystem, float currentTime) override;

    [[nodiscard]] JudgeSlot& Slot() { return slot_; }
    [[nodiscard]] const IJudgePositioning& Positioning() const { return *positioning_; }
    [[nodiscard]] float NoteTime() const { return noteTime_->NoteTime(); }

    // The last signed offset that a tap candidate showed; the offset hint reads it.
    inline static OffsetDisplay OffsetDisplayData;

protected:
    // A fake note: its slot is never judged.
    [[nodiscard]] bool Ignored() const { return !slot_.ShouldBeJudged; }
    [[nodiscard]] static bool IgnoredBy(const IJudgePositioning& positioning);

    std::unique_ptr<IJudgePositioning> positioning_;
    const IJudgeTiming* timing_;
    std::unique_ptr<INoteTimeProvider> noteTime_;
    JudgeSlot slot_;
};

class TapJudgeTouching final : public OneSlotJudgeTouching {
public:
    using OneSlotJudgeTouching::OneSlotJudgeTouching;
    void UpdateTouchingState(JudgeSystem& judgeSystem, float currentTime, const JudgeTouch& touch,
                             std::vector<TouchingHitCallback>& results) override;
    void OnQueueHit(JudgeSystem& judgeSystem, const TouchingHitCallback& hit) override;
};

class LinkJudgeTouching final : public OneSlotJudgeTouching {
public:
    LinkJudgeTouching(std::unique_ptr<IJudgePositioning> position, const IJudgeTiming& timing,
                      std::unique_ptr<INoteTimeProvider> noteTime);
    void UpdateTouchingState(JudgeSystem& judgeSystem, float currentTime, const JudgeTouch& touch,
                             std::vector<TouchingHitCallback>& results) override;
};

// Counts a tap's 5 ms bin (0..39) into the play's two timing histograms.
void RecordTimingBin(int bin);

}  // namespace zv
