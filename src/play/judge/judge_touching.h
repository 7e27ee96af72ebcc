// What every judger offers the judge core: its active interval for culling, its slots, and its answer to a touch
// and to the passing of time; and the ranked candidate hits a touch produces.
#pragma once
#include "core/util/dimensional_culler.h"
#include "play/judge/fluid_touch.h"
#include "play/judge/judge_result.h"

namespace zv {

class IJudgeTouching;
class JudgeSystem;

using JudgeTouch = TouchWithUserData<TouchJudgeExtra>;

struct HitRank {
    int priority = 0;
    float key = 0.0f;
    friend bool operator==(const HitRank&, const HitRank&) = default;
    friend bool operator<(const HitRank& a, const HitRank& b) {
        return a.priority != b.priority ? a.priority < b.priority : a.key < b.key;
    }
};

struct TouchingHitCallback {
    IJudgeTouching* Target = nullptr;
    HitRank Rank;
    int MessageKey = 0;  // bits 0..2: 0 on time, 2 late, 4 early; bits 3 up: the 5 ms bin 0..39
    EJudgeResult MessageResult = EJudgeResult::None;
};

class IJudgeTouching : public IDimensionalCullee {
public:
    virtual void OnRegister(JudgeSystem& judgeSystem) = 0;
    virtual void UpdateTouchingState(JudgeSystem& judgeSystem, float currentTime, const JudgeTouch& touch,
                                     std::vector<TouchingHitCallback>& results) = 0;
    virtual void OnQueueHit(JudgeSystem& judgeSystem, const TouchingHitCallback& hit) = 0;
    virtual void UpdateTimeState(JudgeSystem& judgeSystem, float currentTime) = 0;

    [[nodiscard]] bool Active() const override { return active_; }
    void SetActive(bool on) override { active_ = on; }

private:
    bool active_ = false;
};

}  // namespace zv
