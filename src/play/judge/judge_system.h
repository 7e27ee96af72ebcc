// The judge core: every judger and slot of a play, culled to those near the judge clock, offered each touch,
// the best-ranked candidates applied, lapses let happen, and results counted. Knows nothing of scenes: the play
// gives it the judge clock and the input clock through JudgeClocks.
#pragma once
#include "core/util/dimensional_culler.h"
#include "play/judge/judge_slot.h"
#include "play/judge/judge_touching.h"

#include <functional>
#include <memory>
#include <vector>

namespace zv {

class JudgeClocks {
public:
    virtual ~JudgeClocks() = default;
    // The judge clock: the draw clock without the video offset, seconds of chart time.
    [[nodiscard]] virtual float JudgeTime() const = 0;
    // The clock that stamps touch events, now.
    [[nodiscard]] virtual double InputNow() const = 0;
};

class JudgeSystem {
public:
    explicit JudgeSystem(const JudgeClocks& clocks) : clocks_(&clocks) {}
    JudgeSystem(const JudgeSystem&) = delete;
    JudgeSystem& operator=(const JudgeSystem&) = delete;

    [[nodiscard]] float JudgeTimeVar() const { return clocks_->JudgeTime(); }
    // An input-clock stamp in judge time: now in judge time minus the age of the stamp.
    [[nodiscard]] double MatchTouchTime(double rawTime) const {
        return rawTime - computedOffset_ + static_cast<double>(currentTimeSnapshot);
    }

    // Takes ownership; the culler, the list and then the judger's own slots learn of it.
    IJudgeTouching& RegisterJudger(std::unique_ptr<IJudgeTouching> judge);
    // The slot stays owned by its judger. Counting is its first subscriber, so later ones see counts that
    // already hold the change.
    void RegisterSlot(JudgeSlot& slot);

    void UpdateJudges(const JudgeTouch& touch);
    void UpdateTime();

    [[nodiscard]] int GetIgnoreCount() const;
    [[nodiscard]] int GetTrueCount() const;

    [[nodiscard]] const std::vector<JudgeSlot*>& Slots() const { return slots_; }
    [[nodiscard]] const std::vector<std::unique_ptr<IJudgeTouching>>& Judgers() const { return judgers_; }
    [[nodiscard]] std::size_t ActiveJudgerCount() const { return culler_.ActiveCount(); }

    JudgeSlotCounter SlotCount;
    int imperfectEarly = 0;  // perfects touched more than 0.03 s early
    int imperfectLate = 0;
    int worseEarly = 0;      // goods judged while the frame's judge time was before the note
    int worseLate = 0;
    float currentTimeSnapshot = 0.0f;  // judge time at the last UpdateJudges

    // An on-time perfect of a tap; the play's life rule hears it.
    std::function<void()> onSuperPerfect;

private:
    const JudgeClocks* clocks_;
    double computedOffset_ = 0.0;
    std::vector<JudgeSlot*> slots_;
    std::vector<std::unique_ptr<IJudgeTouching>> judgers_;
    DimensionalCuller<IJudgeTouching> culler_;
    std::vector<TouchingHitCallback> candidates_;  // kept between touches so judging does not allocate
};

}  // namespace zv
