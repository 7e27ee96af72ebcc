// The judger of one snake segment: a slot for every half beat, perfect while a finger is near the moving snake
// point, lost when the finger leaves for too long or the slot's window passes. It judges itself as touches come.
#pragma once
#include "base/signal.h"
#include "play/judge/judge_slot.h"
#include "play/judge/judge_timing.h"
#include "play/judge/judge_touching.h"

#include <limits>
#include <memory>
#include <vector>

namespace zv {

class SnakeSubEvent;

class SliderJudgeSlot final : public JudgeSlot {
public:
    SliderJudgeSlot(float perfectTime, float begin, float end) : JudgeSlot(perfectTime, false), timeBegin(begin), timeEnd(end) {}
    [[nodiscard]] float HPMultiplier() const override { return 0.5f; }
    float timeBegin;  // open interval of judge time in which a touch makes the slot perfect
    float timeEnd;
};

class SliderJudgeTouching final : public IJudgeTouching {
public:
    // Half a beat at the head's tempo, from the chart's clock; the judge asks the snake's chart for it.
    SliderJudgeTouching(const SimpleJudgeTiming& timingMod, bool skipFirst, bool isLast, const SnakeSubEvent& head,
                        const SnakeSubEvent& tail);

    [[nodiscard]] Segment Dimension() const override;
    void OnRegister(JudgeSystem& judgeSystem) override;
    void UpdateTouchingState(JudgeSystem& judgeSystem, float currentTime, const JudgeTouch& touch,
                             std::vector<TouchingHitCallback>& results) override;
    void OnQueueHit(JudgeSystem&, const TouchingHitCallback&) override {}
    void UpdateTimeState(JudgeSystem& judgeSystem, float currentTime) override;

    // The snake point at a judge time, in the judge frame.
    [[nodiscard]] glm::vec2 PositionLerpTime(float time) const;
    [[nodiscard]] bool ShouldIgnore() const { return ignore_; }
    [[nodiscard]] std::vector<std::unique_ptr<SliderJudgeSlot>>& Slots() { return slots_; }
    [[nodiscard]] const SnakeSubEvent& Head() const { return *s1_; }
    [[nodiscard]] const SnakeSubEvent& Tail() const { return *s2_; }

    // (time, position, old result, new result, real): real is false for a lapse of holding that judges nothing.
    Signal<void(float, glm::vec2, EJudgeResult, EJudgeResult, bool)> slotsOnStateChange;

    static constexpr glm::vec2 ModeledRadius{0.1f, 0.1f};

private:
    std::vector<std::unique_ptr<SliderJudgeSlot>> slots_;
    const SnakeSubEvent* s1_;
    const SnakeSubEvent* s2_;
    float headTime_;
    float tailTime_;
    glm::vec2 headPos_;
    glm::vec2 tailPos_;
    bool ignore_;
    float noActTiming_ = 0.1f;
    float lastTouchTime_ = std::numeric_limits<float>::max();
    std::size_t startTS_ = 0;
};

// The slot times of a segment: from the head by repeated half beats (so rounding matches stored plays) while
// they stay at or before the end. A step that does not move forward stops the walk, and a segment that would
// have none gets one slot at its head.
[[nodiscard]] std::vector<float> SliderSlotTimes(float headTime, float half, float end);

}  // namespace zv
